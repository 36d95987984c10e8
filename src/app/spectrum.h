#pragma once
// The colour dialog's arithmetic, free of Qt: the hue spectrum fading to a grey level, the float-to-byte
// rounding, and the six-digit code of a picked colour.
#include <cstdint>
#include <string>
#include <vector>

namespace rigview::app {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Clamps to 0..255, then rounds to the nearest whole number, halves to even.
std::uint8_t fixByte(float value);

// A width x height picture, row by row: hues from red through yellow, green, cyan, blue and magenta
// along the top, each column fading down to the grey level `lightness` at the bottom.
std::vector<Rgb> drawspectrum(int width, int height, int lightness);

// "RRGGBB", upper-case, two digits each.
std::string colour_code(Rgb c);

// The background colour (0x00RRGGBB) a code stands for; an empty or unreadable code reads as 0.
std::uint32_t code_value(const std::string& code);

}  // namespace rigview::app
