/*
 * Routes the two pixel-run entry points through a table of function pointers chosen once at
 * start-up. runs_for gives each SpanIsa a static table, or null where the build lacks those
 * routines or the CPU lacks AVX2. initial_isa picks the widest available unless RIGVIEW_SPANS
 * names another, and g_runs holds the choice. Each draw call loads g_runs and calls through it,
 * and use_span_isa replaces it.
 */
#include "engine/software/spans.h"

#include <strings.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace rigview::engine {

#if defined(RIGVIEW_SPANS_SSE2)
namespace sse2 {
int draw_solid_run(const SpanRow& row, std::uint32_t colour, int first, int last);
int draw_textured_run(const SpanRow& row, const TexturedRow& tex, int first, int last);
}  // namespace sse2
#endif
#if defined(RIGVIEW_SPANS_AVX2)
namespace avx2 {
int draw_solid_run(const SpanRow& row, std::uint32_t colour, int first, int last);
int draw_textured_run(const SpanRow& row, const TexturedRow& tex, int first, int last);
}  // namespace avx2
#endif

namespace {

struct Runs {
  SpanIsa isa;
  int (*solid)(const SpanRow&, std::uint32_t, int, int);
  int (*textured)(const SpanRow&, const TexturedRow&, int, int);
};

// The scalar runs draw nothing and return first, so the caller draws the whole run one pixel at a
// time.
int no_solid_run(const SpanRow&, std::uint32_t, int first, int) {
  return first;
}
int no_textured_run(const SpanRow&, const TexturedRow&, int first, int) {
  return first;
}

// Indexed by SpanIsa; null where this build or this CPU has no such runs.
const Runs* runs_for(SpanIsa isa) {
  static const Runs scalar{SpanIsa::Scalar, no_solid_run, no_textured_run};
  switch (isa) {
    case SpanIsa::Scalar:
      return &scalar;
    case SpanIsa::Sse2:
#if defined(RIGVIEW_SPANS_SSE2)
    {
      static const Runs runs{SpanIsa::Sse2, sse2::draw_solid_run, sse2::draw_textured_run};
      return &runs;
    }
#else
      return nullptr;
#endif
    case SpanIsa::Avx2:
#if defined(RIGVIEW_SPANS_AVX2)
      // Tested on every call, so a build with AVX2 routines reports Avx2 as unsupported on a CPU
      // without it.
      if (__builtin_cpu_supports("avx2")) {
        static const Runs runs{SpanIsa::Avx2, avx2::draw_solid_run, avx2::draw_textured_run};
        return &runs;
      }
#endif
      return nullptr;
  }
  return nullptr;
}

SpanIsa widest_supported() {
  // Widest first; Scalar always has a table, so it is the fallback.
  for (SpanIsa isa : {SpanIsa::Avx2, SpanIsa::Sse2})
    if (runs_for(isa)) return isa;
  return SpanIsa::Scalar;
}

// RIGVIEW_SPANS=scalar|sse2|avx2 picks narrower runs, for measuring; the widest the CPU has otherwise.
SpanIsa initial_isa() {
  const char* env = std::getenv("RIGVIEW_SPANS");
  if (!env || !*env) return widest_supported();
  for (SpanIsa isa : {SpanIsa::Scalar, SpanIsa::Sse2, SpanIsa::Avx2})
    if (strcasecmp(env, span_isa_name(isa)) == 0 && runs_for(isa)) return isa;
  const SpanIsa widest = widest_supported();
  std::fprintf(stderr, "rigview: RIGVIEW_SPANS is '%s', not scalar, sse2 or avx2 on this CPU; using %s\n",
               env, span_isa_name(widest));
  return widest;
}

// Initialised before main, so the variable is read once per process.
std::atomic<const Runs*> g_runs{runs_for(initial_isa())};

}  // namespace

bool span_isa_supported(SpanIsa isa) {
  return runs_for(isa) != nullptr;
}

SpanIsa span_isa() {
  // Every table is a function-local static that lives until the program ends, so a relaxed load is
  // enough.
  return g_runs.load(std::memory_order_relaxed)->isa;
}

const char* span_isa_name(SpanIsa isa) {
  switch (isa) {
    case SpanIsa::Scalar:
      return "scalar";
    case SpanIsa::Sse2:
      return "SSE2";
    case SpanIsa::Avx2:
      return "AVX2";
  }
  return "?";
}

bool use_span_isa(SpanIsa isa) {
  const Runs* runs = runs_for(isa);
  if (!runs) return false;
  // A draw already under way may finish with the previous table, since readers load relaxed.
  g_runs.store(runs);
  return true;
}

int draw_solid_run(const SpanRow& row, std::uint32_t colour, int first, int last) {
  return g_runs.load(std::memory_order_relaxed)->solid(row, colour, first, last);
}

int draw_textured_run(const SpanRow& row, const TexturedRow& tex, int first, int last) {
  return g_runs.load(std::memory_order_relaxed)->textured(row, tex, first, last);
}

}  // namespace rigview::engine
