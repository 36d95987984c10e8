// The pixel runs four pixels at a time with SSE2.
#include <emmintrin.h>

#include <cstdint>

// span_kernels.h opens this namespace, so its templates use the Lanes below.
#define SPAN_NAMESPACE sse2

namespace rigview::engine::sse2 {

// The same operations as the AVX2 Lanes, four lanes wide, using only SSE2 instructions, which
// every x86-64 CPU has.
struct Lanes {
  using F = __m128;
  using I = __m128i;
  // Without masked memory, a run over pixels 0..9 draws groups at 0 and 4, then one at 6 that
  // redraws 6 and 7; a run shorter than four is left whole to the caller.
  static constexpr int kLanes = 4;

  static F set1(float x) { return _mm_set1_ps(x); }
  static I set1i(int x) { return _mm_set1_epi32(x); }
  static I iota() { return _mm_setr_epi32(0, 1, 2, 3); }
  static F add(F a, F b) { return _mm_add_ps(a, b); }
  static F sub(F a, F b) { return _mm_sub_ps(a, b); }
  static F mul(F a, F b) { return _mm_mul_ps(a, b); }
  static F div(F a, F b) { return _mm_div_ps(a, b); }
  static F min(F a, F b) { return _mm_min_ps(a, b); }
  static F max(F a, F b) { return _mm_max_ps(a, b); }
  static F to_float(I i) { return _mm_cvtepi32_ps(i); }
  // Truncation toward zero; NaN or out-of-range lanes give 0x80000000.
  static I truncate(F f) { return _mm_cvttps_epi32(f); }
  // No single-lane loads and stores: every group is whole, and the masked ones are never asked for.
  static constexpr bool kMaskedMemory = false;
  static F load(const float* p) { return _mm_loadu_ps(p); }
  static void store(float* p, F v) { _mm_storeu_ps(p, v); }
  static I load_i(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
  static void store_i(void* p, I v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
  static F all_true() { return _mm_castsi128_ps(_mm_set1_epi32(-1)); }
  // True where either side is NaN, so a NaN depth passes.
  static F not_greater(F a, F b) { return _mm_cmpngt_ps(a, b); }
  // Ordered compares are false for NaN.
  static F greater(F a, F b) { return _mm_cmpgt_ps(a, b); }
  static F less(F a, F b) { return _mm_cmplt_ps(a, b); }
  static bool none(F mask) { return _mm_movemask_ps(mask) == 0; }
  static F bit_and(F a, F b) { return _mm_and_ps(a, b); }
  static F select(F mask, F a, F b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
  static I as_int(F mask) { return _mm_castps_si128(mask); }
  static I add_i(I a, I b) { return _mm_add_epi32(a, b); }
  static I sub_i(I a, I b) { return _mm_sub_epi32(a, b); }
  static I equal_i(I a, I b) { return _mm_cmpeq_epi32(a, b); }
  // Products of values below 2^15 (the high halves are 0): one multiply-add of 16-bit halves.
  static I mul_small(I a, I b) { return _mm_madd_epi16(a, b); }
  static I add16(I a, I b) { return _mm_add_epi16(a, b); }
  // Keeps the low 16 bits of each 16-bit product, enough for lerp's weights of at most 256 times a
  // byte.
  static I mul16(I a, I b) { return _mm_mullo_epi16(a, b); }
  template <int kBits>
  static I shift_right16(I a) {
    // Shifts each 16-bit half on its own, so lerp takes the high byte of each half.
    return _mm_srli_epi16(a, kBits);
  }
  // No gather instruction: the lanes' indices are read one by one.
  static I gather(const std::int32_t* base, I index) {
    // Aligned to 16 because _mm_store_si128 requires it.
    alignas(16) std::int32_t i[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(i), index);
    // setr puts i[0] in lane 0, keeping each texel in its index's lane.
    return _mm_setr_epi32(base[i[0]], base[i[1]], base[i[2]], base[i[3]]);
  }
  // A signed compare, as indices and sizes are signed.
  static I less_i(I a, I b) { return _mm_cmplt_epi32(a, b); }
  static I bit_and_i(I a, I b) { return _mm_and_si128(a, b); }
  static I bit_or_i(I a, I b) { return _mm_or_si128(a, b); }
  static I select_i(I mask, I a, I b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
  }
  template <int kBits>
  static I shift_left(I a) {
    return _mm_slli_epi32(a, kBits);
  }
  template <int kBits>
  static I shift_right_signed(I a) {
    // An arithmetic shift, keeping negative levels of detail negative.
    return _mm_srai_epi32(a, kBits);
  }
  template <int kBits>
  static I shift_right(I a) {
    return _mm_srli_epi32(a, kBits);
  }
};

}  // namespace rigview::engine::sse2

#include "engine/software/span_kernels.h"
