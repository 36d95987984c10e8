#pragma once
// A colour as four floats (blue, green, red, alpha: the byte order of a 0xAARRGGBB pixel in memory) for
// the rasterizer's per-pixel arithmetic. On x86-64 the four channels are one SSE2 register (SSE2 is part
// of the architecture, so no run-time choice is needed); elsewhere plain floats. Both do the same IEEE
// operations in the same order, so they give the same bytes.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rigview::engine {

#if defined(__SSE2__)

struct Rgba {
  __m128 v;

  static Rgba of(float r, float g, float b, float a) { return {_mm_setr_ps(b, g, r, a)}; }
  static Rgba all(float x) { return {_mm_set1_ps(x)}; }
  // A pixel's channels in 0..1.
  static Rgba unpack(std::uint32_t c) {
    const __m128i zero = _mm_setzero_si128();
    __m128i i = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c)), zero);
    i = _mm_unpacklo_epi16(i, zero);
    return {_mm_div_ps(_mm_cvtepi32_ps(i), _mm_set1_ps(255.0f))};
  }
  // Clamped to 0..1 (NaN becomes 0) and rounded to bytes.
  std::uint32_t pack() const {
    const __m128 clamped = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    __m128i i = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
    i = _mm_packs_epi32(i, i);
    i = _mm_packus_epi16(i, i);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(i));
  }
  float alpha() const { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3))); }
  // This colour's red, green and blue with another's alpha.
  Rgba with_alpha_of(Rgba o) const {
    const __m128 mask = _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, -1));
    return {_mm_or_ps(_mm_andnot_ps(mask, v), _mm_and_ps(mask, o.v))};
  }
  friend Rgba operator+(Rgba a, Rgba b) { return {_mm_add_ps(a.v, b.v)}; }
  friend Rgba operator*(Rgba a, Rgba b) { return {_mm_mul_ps(a.v, b.v)}; }
};

#else

struct Rgba {
  float c[4];  // blue, green, red, alpha

  static Rgba of(float r, float g, float b, float a) { return {{b, g, r, a}}; }
  static Rgba all(float x) { return {{x, x, x, x}}; }
  static Rgba unpack(std::uint32_t p) {
    Rgba o;
    for (int i = 0; i < 4; ++i) o.c[i] = static_cast<float>((p >> (8 * i)) & 0xFF) / 255.0f;
    return o;
  }
  std::uint32_t pack() const {
    std::uint32_t p = 0;
    for (int i = 0; i < 4; ++i) {
      float x = c[i] > 0 ? c[i] : 0;  // NaN becomes 0
      x = x < 1 ? x : 1;
      p |= static_cast<std::uint32_t>(x * 255.0f + 0.5f) << (8 * i);
    }
    return p;
  }
  float alpha() const { return c[3]; }
  Rgba with_alpha_of(Rgba o) const { return {{c[0], c[1], c[2], o.c[3]}}; }
  friend Rgba operator+(Rgba a, Rgba b) {
    return {{a.c[0] + b.c[0], a.c[1] + b.c[1], a.c[2] + b.c[2], a.c[3] + b.c[3]}};
  }
  friend Rgba operator*(Rgba a, Rgba b) {
    return {{a.c[0] * b.c[0], a.c[1] * b.c[1], a.c[2] * b.c[2], a.c[3] * b.c[3]}};
  }
};

#endif

}  // namespace rigview::engine
