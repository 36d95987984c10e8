#pragma once
// The two commonest kinds of pixel run, drawn four pixels at a time with SSE2 (part of x86-64, so always
// there) or eight at a time with AVX2 where the CPU has it, chosen once at run time. Each pixel gets
// exactly the bytes the one-pixel-at-a-time loop in raster.cpp gives it: the same IEEE operations in the
// same order, so a picture does not depend on the CPU's vector width or where a run is cut.
#include <cstdint>

#include "engine/software/texture_sampling.h"

namespace rigview::engine {

// One row of a triangle: where its pixels go and its depth along the row, z(x) = rz + (x - ox) * zdx.
struct SpanRow {
  std::uint32_t* color;
  float* depth;
  float rz, zdx, ox;
  bool depth_test, depth_write;
};

// A texture modulated by one colour, perspective-correct: 1 / w, u / w and v / w along the row as
// row value + (x - ox) * ddx. Colours are blue, green, red, alpha in 0..1.
struct TexturedRow {
  sampling::MipView mips;
  bool smooth;  // trilinear, else point sampling of level 0
  float rw, ru, rv;
  sampling::Gradients gradients;
  float colour[4];
};

// Each draws pixels from `first` on in whole groups and returns the first pixel it left for the caller
// to draw one at a time (never past last + 1).
int draw_solid_run(const SpanRow& row, std::uint32_t colour, int first, int last);
int draw_textured_run(const SpanRow& row, const TexturedRow& tex, int first, int last);

// The vector instructions the runs use: the widest the CPU has unless told otherwise. Scalar draws
// nothing in the runs (the caller draws every pixel), for comparing and measuring.
enum class SpanIsa { Scalar, Sse2, Avx2 };
bool span_isa_supported(SpanIsa isa);
SpanIsa span_isa();
const char* span_isa_name(SpanIsa isa);
// Not thread-safe against drawing: for tests and benchmarks between frames. False when unsupported.
bool use_span_isa(SpanIsa isa);

}  // namespace rigview::engine
