#pragma once
// The engine's math types, single precision, in the row-vector, left-handed conventions: a point is a
// row vector multiplied on the left (v' = v x M), the translation sits in the fourth row, and A x B
// applies A first.
#include <array>
#include <cstdint>

namespace rigview::engine {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  bool operator==(const Vec4&) const = default;
};

// (x, y, z, w); the identity rotation is (0, 0, 0, 1).
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  bool operator==(const Quaternion&) const = default;
};

// Stored row by row: m[row][column], m[3][0..2] the translation.
struct Matrix {
  std::array<std::array<float, 4>, 4> m{};
  static Matrix identity();
  static Matrix zero() { return {}; }
  bool operator==(const Matrix&) const = default;
};

// Red, green, blue, alpha in 0..1.
struct ColorValue {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const ColorValue&) const = default;

  // A colour given as 0xAARRGGBB, each channel to 0..1.
  static ColorValue from_argb(std::uint32_t c) {
    auto channel = [c](int shift) { return static_cast<float>((c >> shift) & 0xFF) / 255.0f; };
    return {channel(16), channel(8), channel(0), channel(24)};
  }
};

struct Viewport {
  unsigned x = 0, y = 0, width = 0, height = 0;
  float min_z = 0, max_z = 1;
  bool operator==(const Viewport&) const = default;
};

}  // namespace rigview::engine
