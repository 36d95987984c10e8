// The pixel runs eight pixels at a time with AVX2. This file alone is built with -mavx2 and is called
// only where the CPU says it has AVX2.
#include <immintrin.h>

#include <cstdint>

// span_kernels.h opens this namespace, so its templates find this file's Lanes unqualified.
#define SPAN_NAMESPACE avx2

namespace rigview::engine::avx2 {

// Each vector operation span_kernels.h asks of L, one AVX2 instruction apiece over eight 32-bit
// lanes; masks are lanes of all ones or all zeros.
struct Lanes {
  using F = __m256;
  using I = __m256i;
  // With masked memory the tail is one partial group: a run over pixels 0..9 draws 0..7 whole,
  // then 8 and 9 with first_lanes(2).
  static constexpr int kLanes = 8;

  static F set1(float x) { return _mm256_set1_ps(x); }
  static I set1i(int x) { return _mm256_set1_epi32(x); }
  static I iota() { return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7); }
  static F add(F a, F b) { return _mm256_add_ps(a, b); }
  static F sub(F a, F b) { return _mm256_sub_ps(a, b); }
  static F mul(F a, F b) { return _mm256_mul_ps(a, b); }
  static F div(F a, F b) { return _mm256_div_ps(a, b); }
  static F min(F a, F b) { return _mm256_min_ps(a, b); }
  static F max(F a, F b) { return _mm256_max_ps(a, b); }
  static F to_float(I i) { return _mm256_cvtepi32_ps(i); }
  // Truncates toward zero; NaN and values beyond the int range give 0x80000000, which is why
  // fraction() zeroes such lanes first.
  static I truncate(F f) { return _mm256_cvttps_epi32(f); }
  // Masked loads and stores for the last group of a run, which touch only its lanes.
  static constexpr bool kMaskedMemory = true;
  // Lane k is set where n > k, so first_lanes(2) sets lanes 0 and 1.
  static F first_lanes(int n) { return _mm256_castsi256_ps(_mm256_cmpgt_epi32(set1i(n), iota())); }
  static F load(const float* p) { return _mm256_loadu_ps(p); }
  static void store(float* p, F v) { _mm256_storeu_ps(p, v); }
  static I load_i(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
  static void store_i(void* p, I v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
  // Lanes whose mask sign bit is clear read 0 and touch no memory, so nothing past the buffer is
  // read.
  static F load_part(const float* p, F mask) { return _mm256_maskload_ps(p, _mm256_castps_si256(mask)); }
  static void store_part(float* p, F mask, F v) { _mm256_maskstore_ps(p, _mm256_castps_si256(mask), v); }
  static void store_part_i(void* p, I mask, I v) { _mm256_maskstore_epi32(static_cast<int*>(p), mask, v); }
  static F all_true() { return _mm256_castsi256_ps(_mm256_set1_epi32(-1)); }
  // Unordered compare: true when either side is NaN, so a NaN depth passes the test.
  static F not_greater(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_NGT_UQ); }
  // Ordered compares are false for NaN, so fraction() counts NaN lanes as out of range.
  static F greater(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_GT_OQ); }
  static F less(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_LT_OQ); }
  static bool none(F mask) { return _mm256_movemask_ps(mask) == 0; }
  static F bit_and(F a, F b) { return _mm256_and_ps(a, b); }
  static F select(F mask, F a, F b) {
    return _mm256_or_ps(_mm256_and_ps(mask, a), _mm256_andnot_ps(mask, b));
  }
  static I as_int(F mask) { return _mm256_castps_si256(mask); }
  static I add_i(I a, I b) { return _mm256_add_epi32(a, b); }
  static I sub_i(I a, I b) { return _mm256_sub_epi32(a, b); }
  static I equal_i(I a, I b) { return _mm256_cmpeq_epi32(a, b); }
  // Keeps the low 32 bits of a full 32-bit product, so row offsets need no 2^15 limit here.
  static I mul_small(I a, I b) { return _mm256_mullo_epi32(a, b); }
  static I add16(I a, I b) { return _mm256_add_epi16(a, b); }
  // Keeps the low 16 bits of each 16-bit product; lerp's largest, 255 × 256, fits.
  static I mul16(I a, I b) { return _mm256_mullo_epi16(a, b); }
  template <int kBits>
  static I shift_right16(I a) {
    return _mm256_srli_epi16(a, kBits);
  }
  // Scale 4: indices count 32-bit elements, so a level's fields are three apart and texel offsets
  // are in texels.
  static I gather(const std::int32_t* base, I index) { return _mm256_i32gather_epi32(base, index, 4); }
  // AVX2 only compares for greater, so the operands are swapped; the compare is signed.
  static I less_i(I a, I b) { return _mm256_cmpgt_epi32(b, a); }
  static I bit_and_i(I a, I b) { return _mm256_and_si256(a, b); }
  static I bit_or_i(I a, I b) { return _mm256_or_si256(a, b); }
  static I select_i(I mask, I a, I b) {
    return _mm256_or_si256(_mm256_and_si256(mask, a), _mm256_andnot_si256(mask, b));
  }
  template <int kBits>
  static I shift_left(I a) {
    return _mm256_slli_epi32(a, kBits);
  }
  template <int kBits>
  static I shift_right_signed(I a) {
    // An arithmetic shift keeps the sign, so a level of detail below 0 stays negative.
    return _mm256_srai_epi32(a, kBits);
  }
  template <int kBits>
  static I shift_right(I a) {
    // A logical shift fills with zeros, as taking bytes out of a packed pixel needs.
    return _mm256_srli_epi32(a, kBits);
  }
};

}  // namespace rigview::engine::avx2

#include "engine/software/span_kernels.h"
