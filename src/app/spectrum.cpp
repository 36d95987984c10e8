#include "app/spectrum.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rigview::app {

std::uint8_t fixByte(float value) {
  if (value > 255.0f) value = 255.0f;
  if (value < 0.0f) value = 0.0f;
  return static_cast<std::uint8_t>(std::nearbyint(value));  // default rounding mode: halves to even
}

namespace {

// One hue phase: which channel moves, in which direction, and whether leaving it takes an extra step
// off the multiplier (the rising phases do).
struct Phase {
  int channel;  // 0 red, 1 green, 2 blue
  bool rising;
};
constexpr Phase kPhases[] = {{1, true}, {0, false}, {2, true}, {1, false}, {0, true}, {2, false}};
constexpr int kLastPhase = 6;  // the hue stays put once it is back at red

}  // namespace

std::vector<Rgb> drawspectrum(int width, int height, int lightness) {
  if (width <= 0 || height <= 0) return {};
  std::vector<Rgb> pixels(static_cast<std::size_t>(width) * height);
  const float s = 1530.0f / static_cast<float>(width);
  const float level = static_cast<float>(lightness);
  float c[3] = {255.0f, 0.0f, 0.0f};
  float m = 1.5f;
  int phase = 0;
  for (int x = 0; x < width; ++x) {
    const float top[3] = {c[0], c[1], c[2]};
    for (int y = 0; y < height; ++y) {
      pixels[static_cast<std::size_t>(y) * width + x] = {fixByte(c[0]), fixByte(c[1]), fixByte(c[2])};
      // A one-row picture has no fade (and no division by zero).
      if (height == 1) continue;
      for (int k = 0; k < 3; ++k)
        if (std::nearbyint(c[k]) != level) c[k] = c[k] + (level - top[k]) / static_cast<float>(height - 1);
    }
    c[0] = top[0], c[1] = top[1], c[2] = top[2];
    if (phase == kLastPhase) continue;
    const Phase& p = kPhases[phase];
    float& v = c[p.channel];
    if (p.rising) {
      v = top[p.channel] + m * s;
      m = m - s / 255.0f;
      if (v >= 255.0f) {
        m = m - s / 255.0f;
        ++phase;
      }
    } else {
      v = top[p.channel] - m * s;
      m = m + s / 255.0f;
      if (v <= 0.0f) ++phase;
    }
  }
  return pixels;
}

std::string colour_code(Rgb c) {
  char text[7];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

std::uint32_t code_value(const std::string& code) {
  if (code.empty() || code.size() > 6) return 0;
  char* end = nullptr;
  const unsigned long v = std::strtoul(code.c_str(), &end, 16);
  return *end == '\0' ? static_cast<std::uint32_t>(v) : 0;
}

}  // namespace rigview::app
