#pragma once
// The pixel runs of spans.h written once over a vector width `L`, a struct of the few vector operations
// they need. Included by one source file per instruction set (spans_sse2.cpp, spans_avx2.cpp), each with
// its own SPAN_NAMESPACE and `Lanes`, so the AVX2 build of a kernel can never stand in for the SSE2 one.
// Nothing here calls a library routine: an inline function compiled for AVX2 could otherwise be picked by the
// linker for callers on CPUs without it.
//
// Each step mirrors the one-pixel loop in raster.cpp operation for operation.

#include <cstdint>
#include <type_traits>

#include "engine/software/spans.h"

namespace rigview::engine::SPAN_NAMESPACE {

// Calls group(x, lanes, whole) for pixels first..last, L::kLanes at a time; `lanes` marks the pixels of
// the group that are in the run, `whole` (std::true_type or std::false_type) says they all are. The last,
// partial group is a masked one where the CPU can load and store single lanes; elsewhere it is moved
// back to end at `last` and redraws a few pixels, which gives them the same bytes again (runs do not
// blend). Returns the first pixel left for the caller.
template <class L, class Group>
int for_each_group(int x, int last, Group group) {
  const int first = x;
  for (; x + L::kLanes - 1 <= last; x += L::kLanes) group(x, L::all_true(), std::true_type{});
  if (x > last) return x;
  if constexpr (L::kMaskedMemory) {
    group(x, L::first_lanes(last - x + 1), std::false_type{});
    return last + 1;
  } else {
    if (last - first + 1 < L::kLanes) return x;
    group(last - L::kLanes + 1, L::all_true(), std::true_type{});
    return last + 1;
  }
}

// Loads and stores of a group: whole groups read and write every lane (lanes that fail keep what they
// held), partial ones touch only their lanes, since the rest may lie past the tile, where another thread
// draws, or past the buffer.
template <class L, bool kWhole>
typename L::F load_depth(const float* p, typename L::F lanes) {
  if constexpr (kWhole)
    return L::load(p);
  else
    return L::load_part(p, lanes);
}
template <class L, bool kWhole>
void store_depth(float* p, typename L::F pass, typename L::F z, typename L::F held) {
  if constexpr (kWhole)
    L::store(p, L::select(pass, z, held));
  else
    L::store_part(p, pass, z);
}
template <class L, bool kWhole>
void store_colour(std::uint32_t* p, typename L::F pass, typename L::I colour) {
  const typename L::I mask = L::as_int(pass);
  if constexpr (kWhole)
    L::store_i(p, L::select_i(mask, colour, L::load_i(p)));
  else
    L::store_part_i(p, mask, colour);
}

// The depth test and write for one group: which lanes pass, or none.
template <class L, bool kWhole>
typename L::F depth_pass(const SpanRow& row, int x, typename L::F lanes, typename L::F z) {
  const typename L::F stored = load_depth<L, kWhole>(row.depth + x, lanes);
  // NaN depth passes, as in the one-pixel loop.
  const typename L::F pass = row.depth_test ? L::bit_and(L::not_greater(z, stored), lanes) : lanes;
  if (row.depth_write && !L::none(pass)) store_depth<L, kWhole>(row.depth + x, pass, z, stored);
  return pass;
}

template <class L>
int solid_run(const SpanRow& row, std::uint32_t colour, int first, int last) {
  using F = typename L::F;
  const F rz = L::set1(row.rz), zdx = L::set1(row.zdx), ox = L::set1(row.ox);
  const typename L::I c = L::set1i(static_cast<int>(colour));
  return for_each_group<L>(first, last, [&](int x, F lanes, auto whole) {
    constexpr bool kWhole = decltype(whole)::value;
    const F dx = L::sub(L::to_float(L::add_i(L::set1i(x), L::iota())), ox);
    const F pass = depth_pass<L, kWhole>(row, x, lanes, L::add(rz, L::mul(dx, zdx)));
    if (!L::none(pass)) store_colour<L, kWhole>(row.color + x, pass, c);
  });
}

// Wrap addressing onto 0 .. size - 1 as raster.cpp's wrap(): the fraction by truncation, 0 outside
// +-2^23 and for NaN.
template <class L>
typename L::I wrap(typename L::F coord, typename L::F size, typename L::I size_i) {
  const auto in_range =
      L::bit_and(L::greater(coord, L::set1(-8388608.0f)), L::less(coord, L::set1(8388608.0f)));
  // Lanes out of range are 0 before the conversion and their fraction is 0 after it.
  typename L::F whole = L::to_float(L::truncate(L::bit_and(coord, in_range)));
  whole = L::sub(whole, L::bit_and(L::greater(whole, coord), L::set1(1.0f)));
  const typename L::F f = L::bit_and(L::sub(coord, whole), in_range);
  const typename L::I i = L::truncate(L::mul(f, size));
  const typename L::I below = L::less_i(i, size_i);
  return L::select_i(below, i, L::add_i(size_i, L::set1i(-1)));
}

// A channel of packed pixels as 0..1: (p >> shift) & 0xFF, divided by 255.
template <class L, int kShift>
typename L::F channel(typename L::I p) {
  return L::div(L::to_float(L::bit_and_i(L::template shift_right<kShift>(p), L::set1i(0xFF))),
                L::set1(255.0f));
}

// Clamped to 0..1 (NaN becomes 0), scaled to a byte and rounded: Rgba::pack() for one channel.
template <class L>
typename L::I to_byte(typename L::F v) {
  const typename L::F clamped = L::min(L::max(v, L::set1(0.0f)), L::set1(1.0f));
  return L::truncate(L::add(L::mul(clamped, L::set1(255.0f)), L::set1(0.5f)));
}

template <class L>
int textured_run(const SpanRow& row, const TexturedRow& t, int first, int last) {
  using F = typename L::F;
  using I = typename L::I;
  const F rz = L::set1(row.rz), zdx = L::set1(row.zdx), ox = L::set1(row.ox);
  const F rw = L::set1(t.rw), wdx = L::set1(t.wdx), ru = L::set1(t.ru), udx = L::set1(t.udx);
  const F rv = L::set1(t.rv), vdx = L::set1(t.vdx);
  const F width = L::to_float(L::set1i(t.width)), height = L::to_float(L::set1i(t.height));
  const I width_i = L::set1i(t.width), height_i = L::set1i(t.height);
  const F cb = L::set1(t.colour[0]), cg = L::set1(t.colour[1]), cr = L::set1(t.colour[2]);
  return for_each_group<L>(first, last, [&](int x, F lanes, auto whole) {
    constexpr bool kWhole = decltype(whole)::value;
    const F dx = L::sub(L::to_float(L::add_i(L::set1i(x), L::iota())), ox);
    const F pass = depth_pass<L, kWhole>(row, x, lanes, L::add(rz, L::mul(dx, zdx)));
    if (L::none(pass)) return;
    const F w = L::div(L::set1(1.0f), L::add(rw, L::mul(dx, wdx)));
    const F u = L::mul(L::add(ru, L::mul(dx, udx)), w), v = L::mul(L::add(rv, L::mul(dx, vdx)), w);
    const I tx = wrap<L>(u, width, width_i), ty = wrap<L>(v, height, height_i);
    alignas(32) std::int32_t xs[L::kLanes], ys[L::kLanes];
    alignas(32) std::uint32_t texels[L::kLanes];
    L::store_i(xs, tx);
    L::store_i(ys, ty);
    for (int k = 0; k < L::kLanes; ++k)
      texels[k] = t.texels[static_cast<std::ptrdiff_t>(ys[k]) * t.width + xs[k]];
    const I texel = L::load_i(texels);
    // The colour times the texel; the texel's alpha replaces the colour's.
    const I b = to_byte<L>(L::mul(cb, channel<L, 0>(texel)));
    const I g = to_byte<L>(L::mul(cg, channel<L, 8>(texel)));
    const I r = to_byte<L>(L::mul(cr, channel<L, 16>(texel)));
    const I a = to_byte<L>(channel<L, 24>(texel));
    const I packed = L::bit_or_i(L::bit_or_i(b, L::template shift_left<8>(g)),
                                 L::bit_or_i(L::template shift_left<16>(r), L::template shift_left<24>(a)));
    store_colour<L, kWhole>(row.color + x, pass, packed);
  });
}

// The entry points spans.cpp calls, for the including file's `Lanes`.
int draw_solid_run(const SpanRow& row, std::uint32_t colour, int first, int last) {
  return solid_run<Lanes>(row, colour, first, last);
}
int draw_textured_run(const SpanRow& row, const TexturedRow& tex, int first, int last) {
  return textured_run<Lanes>(row, tex, first, last);
}

}  // namespace rigview::engine::SPAN_NAMESPACE
