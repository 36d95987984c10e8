#pragma once
// The value checks of the command line: each parser gives the value or none, each check the reason a
// value is refused or nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cmdline/args.h"

namespace rigview::cmdline {

struct Size {
  int width, height;
};
struct DragValue {
  float x0, y0, x1, y1;
  bool right_button = false;
};
struct ViewTurn {
  float tilt, turn;  // degrees about x, then about y
};

// A pixel coordinate: a finite number within ±kMaxCoordinate, so it converts to int without overflow.
inline constexpr float kMaxCoordinate = 1e6f;
inline constexpr int kMaxSide = 16384;

std::optional<float> parse_coordinate(std::string_view text);
std::optional<Size> parse_size(std::string_view text);
std::optional<std::uint32_t> parse_colour(std::string_view text);
std::optional<DragValue> parse_drag(std::string_view text);
std::optional<ViewTurn> parse_view(std::string_view text);
bool is_camera_command(std::string_view text);
// Seconds between refreshes: a finite number from 0.1 to a day.
std::optional<double> parse_seconds(std::string_view text);
// A whole number from 1 to a billion.
std::optional<long long> parse_count(std::string_view text);

// Why `value` does not pass `check`; none when it does.
std::optional<std::string> refusal(Check check, const std::string& value);

}  // namespace rigview::cmdline
