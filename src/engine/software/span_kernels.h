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

// sampling::fraction(): the fraction by truncation, 0 outside +-2^23 and for NaN.
template <class L>
typename L::F fraction(typename L::F coord) {
  const auto in_range =
      L::bit_and(L::greater(coord, L::set1(-8388608.0f)), L::less(coord, L::set1(8388608.0f)));
  // Lanes out of range are 0 before the conversion and their fraction is 0 after it.
  typename L::F whole = L::to_float(L::truncate(L::bit_and(coord, in_range)));
  whole = L::sub(whole, L::bit_and(L::greater(whole, coord), L::set1(1.0f)));
  return L::bit_and(L::sub(coord, whole), in_range);
}

// sampling::point_texel() for a fraction.
template <class L>
typename L::I point_texel(typename L::F f, typename L::F size, typename L::I size_i) {
  const typename L::I i = L::truncate(L::mul(f, size));
  return L::select_i(L::less_i(i, size_i), i, L::add_i(size_i, L::set1i(-1)));
}

// sampling::level_of_detail(), operation for operation.
template <class L>
typename L::I level_of_detail(typename L::F u, typename L::F v, typename L::F w, const sampling::Gradients& g,
                              typename L::F width, typename L::F height) {
  using F = typename L::F;
  using I = typename L::I;
  const F wdx = L::set1(g.wdx), wdy = L::set1(g.wdy);
  const F dudx = L::mul(L::sub(L::set1(g.udx), L::mul(u, wdx)), w);
  const F dvdx = L::mul(L::sub(L::set1(g.vdx), L::mul(v, wdx)), w);
  const F dudy = L::mul(L::sub(L::set1(g.udy), L::mul(u, wdy)), w);
  const F dvdy = L::mul(L::sub(L::set1(g.vdy), L::mul(v, wdy)), w);
  const I magnitude = L::set1i(0x7FFFFFFF);
  auto bits = [&](F x) { return L::bit_and_i(L::as_int(x), magnitude); };
  I m = bits(L::mul(dudx, width));
  for (const I b : {bits(L::mul(dvdx, height)), bits(L::mul(dudy, width)), bits(L::mul(dvdy, height))})
    m = L::select_i(L::less_i(m, b), b, m);
  return L::template shift_right_signed<15>(L::add_i(m, L::set1i(-0x3F800000)));
}

// sampling::lerp() on every lane: the two 16-bit fields of a lane multiplied by the weight in 16-bit
// lanes, which is what the one-lane routine does in 32 bits (no field carries into the next).
template <class L>
typename L::I lerp(typename L::I a, typename L::I b, typename L::I f) {
  using I = typename L::I;
  const I f2 = L::bit_or_i(f, L::template shift_left<16>(f));
  const I g2 = L::sub_i(L::set1i(0x01000100), f2);
  const I low = L::set1i(0x00FF00FF), round = L::set1i(0x00800080);
  const I rb =
      L::add16(L::add16(L::mul16(L::bit_and_i(a, low), g2), L::mul16(L::bit_and_i(b, low), f2)), round);
  const I ag = L::add16(L::add16(L::mul16(L::bit_and_i(L::template shift_right<8>(a), low), g2),
                                 L::mul16(L::bit_and_i(L::template shift_right<8>(b), low), f2)),
                        round);
  return L::bit_or_i(L::template shift_right16<8>(rb),
                     L::bit_and_i(ag, L::set1i(static_cast<int>(0xFF00FF00u))));
}

// sampling::bilinear() with each lane's own level.
template <class L>
typename L::I bilinear(const sampling::MipView& mips, typename L::I level, typename L::F fu,
                       typename L::F fv) {
  using I = typename L::I;
  static_assert(sizeof(MipLevel) == 3 * sizeof(std::int32_t));
  const auto* table = reinterpret_cast<const std::int32_t*>(mips.levels);
  const auto* texels = reinterpret_cast<const std::int32_t*>(mips.texels);
  const I one = L::set1i(1), zero = L::set1i(0);
  const I at = L::add_i(L::add_i(level, level), level);
  const I width = L::gather(table, at), height = L::gather(table, L::add_i(at, one));
  const I offset = L::gather(table, L::add_i(at, L::set1i(2)));
  const I su =
      L::truncate(L::add(L::mul(fu, L::to_float(L::template shift_left<8>(width))), L::set1(128.0f)));
  const I sv =
      L::truncate(L::add(L::mul(fv, L::to_float(L::template shift_left<8>(height))), L::set1(128.0f)));
  I x0 = L::sub_i(L::template shift_right<8>(su), one), y0 = L::sub_i(L::template shift_right<8>(sv), one);
  I x1 = L::add_i(x0, one), y1 = L::add_i(y0, one);
  x0 = L::select_i(L::less_i(x0, zero), L::sub_i(width, one), x0);
  y0 = L::select_i(L::less_i(y0, zero), L::sub_i(height, one), y0);
  x1 = L::select_i(L::equal_i(x1, width), zero, x1);
  y1 = L::select_i(L::equal_i(y1, height), zero, y1);
  const I row0 = L::add_i(offset, L::mul_small(y0, width)), row1 = L::add_i(offset, L::mul_small(y1, width));
  const I fx = L::bit_and_i(su, L::set1i(255)), fy = L::bit_and_i(sv, L::set1i(255));
  const I top = lerp<L>(L::gather(texels, L::add_i(row0, x0)), L::gather(texels, L::add_i(row0, x1)), fx);
  const I bottom = lerp<L>(L::gather(texels, L::add_i(row1, x0)), L::gather(texels, L::add_i(row1, x1)), fx);
  return lerp<L>(top, bottom, fy);
}

// sampling::smooth_texel(): both levels on every lane, the second weighted 0 where the one-lane routine
// takes only the first (a weight of 0 gives the first exactly).
template <class L>
typename L::I smooth_texel(const sampling::MipView& mips, typename L::F fu, typename L::F fv,
                           typename L::I lod) {
  using I = typename L::I;
  const I zero = L::set1i(0), last = L::set1i(static_cast<int>(mips.count) - 1);
  const I magnified = L::less_i(lod, L::set1i(1));
  I level = L::select_i(magnified, zero, L::template shift_right_signed<8>(lod));
  I f = L::select_i(magnified, zero, L::bit_and_i(lod, L::set1i(255)));
  const I between = L::less_i(level, last);
  f = L::select_i(between, f, zero);
  level = L::select_i(between, level, last);
  const I next = L::select_i(between, L::add_i(level, L::set1i(1)), last);
  return lerp<L>(bilinear<L>(mips, level, fu, fv), bilinear<L>(mips, next, fu, fv), f);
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
  const sampling::Gradients& grad = t.gradients;
  const F rw = L::set1(t.rw), wdx = L::set1(grad.wdx), ru = L::set1(t.ru), udx = L::set1(grad.udx);
  const F rv = L::set1(t.rv), vdx = L::set1(grad.vdx);
  const sampling::MipView& mips = t.mips;
  const int tex_width = mips.levels[0].width, tex_height = mips.levels[0].height;
  const F width = L::to_float(L::set1i(tex_width)), height = L::to_float(L::set1i(tex_height));
  const I width_i = L::set1i(tex_width), height_i = L::set1i(tex_height);
  const F cb = L::set1(t.colour[0]), cg = L::set1(t.colour[1]), cr = L::set1(t.colour[2]);
  return for_each_group<L>(first, last, [&](int x, F lanes, auto whole) {
    constexpr bool kWhole = decltype(whole)::value;
    const F dx = L::sub(L::to_float(L::add_i(L::set1i(x), L::iota())), ox);
    const F pass = depth_pass<L, kWhole>(row, x, lanes, L::add(rz, L::mul(dx, zdx)));
    if (L::none(pass)) return;
    const F w = L::div(L::set1(1.0f), L::add(rw, L::mul(dx, wdx)));
    const F u = L::mul(L::add(ru, L::mul(dx, udx)), w), v = L::mul(L::add(rv, L::mul(dx, vdx)), w);
    const F fu = fraction<L>(u), fv = fraction<L>(v);
    I texel;
    if (t.smooth) {
      texel = smooth_texel<L>(mips, fu, fv, level_of_detail<L>(u, v, w, grad, width, height));
    } else {
      alignas(32) std::int32_t xs[L::kLanes], ys[L::kLanes];
      alignas(32) std::uint32_t texels[L::kLanes];
      L::store_i(xs, point_texel<L>(fu, width, width_i));
      L::store_i(ys, point_texel<L>(fv, height, height_i));
      const std::uint32_t* level0 = mips.texels;
      for (int k = 0; k < L::kLanes; ++k)
        texels[k] = level0[static_cast<std::ptrdiff_t>(ys[k]) * tex_width + xs[k]];
      texel = L::load_i(texels);
    }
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
