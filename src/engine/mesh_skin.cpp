// The skin of a Mesh object: its header and one SkinWeights object per bone, read and checked. The
// fixed-function devices draw a skinned mesh in its bind pose, as its vertices are written.
#include <cmath>
#include <set>

#include "engine/mesh.h"
#include "engine/xfile/xfile.h"

namespace rigview::engine {
namespace {

using x::ValueCursor;
using x::XFileError;
using x::XObject;

// Weights a little outside 0..1 are rounding in exporters; further out they are damage.
constexpr float kWeightSlack = 1e-3f;

SkinBone read_bone(const XObject& o, std::uint32_t vertex_count) {
  ValueCursor c(o);
  SkinBone bone;
  bone.frame = c.next_string();
  if (bone.frame.empty()) throw XFileError("skin weights name no frame");
  const std::uint32_t n = c.next_dword();
  if (n > c.remaining() / 2) throw XFileError("more skin weights than values");
  bone.vertices.resize(n);
  for (auto& v : bone.vertices) {
    v = c.next_dword();
    if (v >= vertex_count) throw XFileError("skin weight vertex out of range");
  }
  bone.weights.resize(n);
  for (float& w : bone.weights) {
    w = c.next_float();
    if (!(w >= -kWeightSlack && w <= 1 + kWeightSlack)) throw XFileError("skin weight outside 0..1");
  }
  for (auto& row : bone.offset.m)
    for (float& v : row) {
      v = c.next_float();
      if (!std::isfinite(v)) throw XFileError("skin offset matrix not finite");
    }
  return bone;
}

}  // namespace

std::vector<SkinBone> read_skin(const XObject& mesh, std::uint32_t vertex_count) {
  std::vector<SkinBone> bones;
  const XObject* header = nullptr;
  for (const auto& child : mesh.children) {
    const XObject* o = child.object;
    if (!o || child.is_reference) continue;
    if (o->is("XSkinMeshHeader")) {
      if (header) throw XFileError("two skin headers");
      header = o;
    } else if (o->is("SkinWeights")) {
      bones.push_back(read_bone(*o, vertex_count));
    }
  }
  if (!header) {
    if (!bones.empty()) throw XFileError("skin weights without a skin header");
    return bones;
  }
  ValueCursor h(*header);
  const std::uint32_t per_vertex = h.next_dword();
  (void)h.next_dword();  // the most bones one face uses: nothing here depends on it
  const std::uint32_t count = h.next_dword();
  if (count != bones.size()) throw XFileError("skin header counts another number of bones");
  std::set<std::string_view> names;
  std::vector<std::uint32_t> influences(vertex_count, 0);
  for (const SkinBone& b : bones) {
    if (!names.insert(b.frame).second) throw XFileError("two skin weights for frame '" + b.frame + "'");
    for (std::uint32_t v : b.vertices)
      if (++influences[v] > per_vertex)
        throw XFileError("more bones on a vertex than the skin header allows");
  }
  return bones;
}

}  // namespace rigview::engine
