/*
 * The value checks and parsers behind the command line. Each parser must consume the whole text or
 * it returns none, and it refuses non-finite numbers and values out of range. refusal maps each
 * Check to one of these parsers or to a fixed word list and returns the message shown after the
 * option and its value. The file checks look at the path's status: they refuse status errors,
 * except a missing report, then folders where a file is wanted, anything that is not a regular
 * file, and files the process cannot read, using the system's own error text.
 */
#include "cmdline/checks.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "snapshot/export.h"
#include "util/file_read.h"

namespace rigview::cmdline {
namespace {

constexpr std::string_view kCameraCommands[] = {"in",    "out",     "up",    "down", "left", "right",
                                                "reset", "viewall", "found", "base", "axes", "lights"};

// Maps a view name to its tilt and turn in degrees, the same pair that "TILT,TURN" gives.
struct NamedView {
  std::string_view name;
  ViewTurn turn;
};
// Negative tilt brings the top towards the viewer.
constexpr NamedView kViews[] = {
    {"front", {0, 0}}, {"above", {-35, 0}}, {"side", {-25, -50}}, {"back", {-25, 180}}};

// A whole finite number; from_chars alone would take "nan" and "inf".
std::optional<float> parse_finite(std::string_view text) {
  // from_chars takes no leading blank or '+', so "+1" is refused, and "1.5x" fails because ptr
  // stops short of the end.
  float v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

// Empty parts are kept: "1,,2" gives three parts and "" gives one, so a missing field fails in the
// number parser rather than shifting the fields.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::optional<std::string> file_refusal(const std::string& value, Check check) {
  std::error_code ec;
  // status follows symbolic links, so a link is judged by what it points to.
  const auto status = std::filesystem::status(value, ec);
  // For a folder any status error is refused, a missing path included.
  if (check == Check::Directory) {
    if (ec) return ec.message();
    if (!std::filesystem::is_directory(status))
      return std::make_error_code(std::errc::not_a_directory).message();
    return std::nullopt;
  }
  if (ec) {
    // Only a missing report passes; any other status error is refused even for a report.
    if (check == Check::ReportFile && ec == std::errc::no_such_file_or_directory) return std::nullopt;
    return ec.message();
  }
  if (std::filesystem::is_directory(status)) return std::make_error_code(std::errc::is_a_directory).message();
  // A FIFO would hang the reader and a device such as /dev/zero never end.
  if (!std::filesystem::is_regular_file(status)) return not_a_regular_file().message();
  // access checks with the real user and group IDs and leaves errno set, which becomes the
  // message.
  if (::access(value.c_str(), R_OK) != 0) return std::error_code(errno, std::system_category()).message();
  return std::nullopt;
}

}  // namespace

std::optional<float> parse_coordinate(std::string_view text) {
  const auto v = parse_finite(text);
  // Example: "-5" passes, "2e6" is refused for exceeding 1e6, and "inf" is refused by
  // parse_finite.
  if (!v || std::fabs(*v) > kMaxCoordinate) return std::nullopt;
  return v;
}

std::optional<Size> parse_size(std::string_view text) {
  // Only a lowercase 'x' splits, so "941X642" is refused. "0x10" splits into "0" and "10" and
  // fails on the zero width.
  const auto parts = split(text, 'x');
  if (parts.size() != 2) return std::nullopt;
  Size s{};
  for (auto [part, side] : {std::pair{parts[0], &s.width}, std::pair{parts[1], &s.height}}) {
    const auto r = std::from_chars(part.data(), part.data() + part.size(), *side);
    if (part.empty() || r.ec != std::errc() || r.ptr != part.data() + part.size() || *side < 1 ||
        *side > kMaxSide)
      return std::nullopt;
  }
  return s;
}

std::optional<std::uint32_t> parse_colour(std::string_view text) {
  // "336699", "0x336699" and "#336699" all give 0x336699. from_chars itself takes no prefix, so
  // "0x0x1" is refused.
  if (text.starts_with("0x") || text.starts_with("0X"))
    text.remove_prefix(2);
  else if (text.starts_with('#'))
    text.remove_prefix(1);
  std::uint32_t rgb = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
  // At most six digits keeps the value within 24 bits. "fff" gives 0x000fff; short forms are not
  // expanded.
  if (text.empty() || text.size() > 6 || r.ec != std::errc() || r.ptr != text.data() + text.size())
    return std::nullopt;
  return rgb;
}

std::optional<DragValue> parse_drag(std::string_view text) {
  auto parts = split(text, ',');
  DragValue d{};
  // An optional fifth field picks the button: "10,20,30,40,right" sets right_button. Any other
  // fifth word leaves five parts and is refused.
  if (parts.size() == 5 && (parts[4] == "left" || parts[4] == "right")) {
    d.right_button = parts[4] == "right";
    parts.pop_back();
  }
  if (parts.size() != 4) return std::nullopt;
  float* const fields[] = {&d.x0, &d.y0, &d.x1, &d.y1};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto v = parse_coordinate(parts[i]);
    if (!v) return std::nullopt;
    *fields[i] = *v;
  }
  return d;
}

std::optional<ViewTurn> parse_view(std::string_view text) {
  // Names are tried first. Otherwise the text must be two finite numbers, each within ±360, so
  // "-35,0" equals "above".
  for (const NamedView& v : kViews)
    if (text == v.name) return v.turn;
  const auto parts = split(text, ',');
  if (parts.size() != 2) return std::nullopt;
  const auto tilt = parse_finite(parts[0]), turn = parse_finite(parts[1]);
  if (!tilt || !turn || std::fabs(*tilt) > 360 || std::fabs(*turn) > 360) return std::nullopt;
  return ViewTurn{*tilt, *turn};
}

bool is_camera_command(std::string_view text) {
  for (std::string_view c : kCameraCommands)
    if (text == c) return true;
  return false;
}

std::optional<double> parse_seconds(std::string_view text) {
  const auto v = parse_finite(text);
  // v is a float and is compared with 0.1f, so the text "0.1" parses to exactly that bound and
  // passes.
  if (!v || *v < 0.1f || *v > 86400) return std::nullopt;
  return *v;
}

std::optional<long long> parse_count(std::string_view text) {
  long long v = 0;
  // Only whole decimal numbers pass: "1e3" and "2.0" are refused because ptr stops early.
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || v < 1 || v > 1000000000)
    return std::nullopt;
  return v;
}

std::optional<std::string> refusal(Check check, const std::string& value) {
  switch (check) {
    case Check::Flag:
      return std::nullopt;
    case Check::Text:
    // Any non-empty text passes here, so an output of "-" needs no file check.
    case Check::OutputFile:
      if (value.empty()) return "wants a value that is not empty";
      return std::nullopt;
    case Check::Directory:
    case Check::InputFile:
    case Check::ReportFile:
      // An empty name is refused before the filesystem is asked about it.
      if (value.empty()) return "wants a file name";
      return file_refusal(value, check);
    case Check::Size:
      if (!parse_size(value)) return "wants WIDTHxHEIGHT, such as 941x642, each 1 to 16384";
      return std::nullopt;
    case Check::Colour:
      if (!parse_colour(value)) return "wants a colour such as 0x336699";
      return std::nullopt;
    case Check::Device:
      if (value != "reference" && value != "opengl") return "wants reference or opengl";
      return std::nullopt;
    case Check::Command:
      if (!is_camera_command(value))
        return "wants one of in, out, up, down, left, right, reset, viewall, base, axes, lights";
      return std::nullopt;
    case Check::Drag:
      if (!parse_drag(value)) return "wants X0,Y0,X1,Y1[,left|right] with pixel coordinates";
      return std::nullopt;
    case Check::View:
      if (!parse_view(value)) return "wants front, above, side, back or TILT,TURN in degrees";
      return std::nullopt;
    case Check::Coordinate:
      if (!parse_coordinate(value)) return "wants a pixel coordinate (a number)";
      return std::nullopt;
    case Check::Format:
      // This check runs only for commands that name no formats of their own; Args handles the
      // others.
      if (!snapshot::parse_export_format(value)) return "wants html, json, text, glpi or prometheus";
      return std::nullopt;
    case Check::Seconds:
      if (!parse_seconds(value)) return "wants a number of seconds from 0.1 to 86400";
      return std::nullopt;
    case Check::Count:
      if (!parse_count(value)) return "wants a whole number from 1 to 1000000000";
      return std::nullopt;
    case Check::Anonymize:
      if (value != "blank" && value != "hash") return "wants blank or hash (--anonymize=hash)";
      return std::nullopt;
  }
  // Reached only for a Check value outside the enumerators.
  return std::nullopt;
}

}  // namespace rigview::cmdline
