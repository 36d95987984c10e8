// libFuzzer target: any bytes as a ".x" file, every object decoded as the engine decodes it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/mesh.h"
#include "engine/xfile/xfile.h"

namespace {
void visit(const rigview::engine::x::XObject& o, const rigview::engine::x::XFile& f, int depth) {
  using namespace rigview::engine;
  if (depth > 80) return;
  (void)x::lay_out(o, f.templates);
  if (o.is("Mesh")) {
    try {
      (void)load_mesh_object(o);
    } catch (const x::XFileError&) {
    }
  }
  for (const auto& c : o.children)
    if (c.object && !c.is_reference) visit(*c.object, f, depth + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rigview::engine;
  try {
    const x::XFile f = x::parse_xfile(std::span(data, size));
    for (const auto& o : f.objects) visit(*o, f, 0);
  } catch (const x::XFileError&) {
  }
  return 0;
}
