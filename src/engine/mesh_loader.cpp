// From a Mesh object of a ".x" file to render geometry and subset materials.
#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "engine/math/math.h"
#include "engine/mesh.h"
#include "engine/xfile/xfile.h"

namespace rigview::engine {
namespace {

using x::ValueCursor;
using x::XFileError;
using x::XObject;

Vec3 next_vec3(ValueCursor& c) {
  const float a = c.next_float(), b = c.next_float(), d = c.next_float();
  return {a, b, d};
}

// Faces as one flat index list: face f holds indices[start[f] .. start[f + 1]).
struct Faces {
  std::vector<std::uint32_t> start{0};
  std::vector<std::uint32_t> indices;
  std::size_t size() const { return start.size() - 1; }
  std::uint32_t corners(std::size_t f) const { return start[f + 1] - start[f]; }
  std::uint32_t at(std::size_t f, std::uint32_t k) const { return indices[start[f] + k]; }
};

Faces read_faces(ValueCursor& c, std::uint32_t limit) {
  const std::uint32_t n = c.next_dword();
  if (n > c.remaining()) throw XFileError("more faces than values");
  Faces faces;
  faces.start.reserve(n + 1);
  faces.indices.reserve(std::min<std::size_t>(c.remaining(), 4u * n));
  for (std::uint32_t f = 0; f < n; ++f) {
    const std::uint32_t k = c.next_dword();
    if (k > c.remaining()) throw XFileError("face larger than its values");
    for (std::uint32_t j = 0; j < k; ++j) {
      const std::uint32_t i = c.next_dword();
      if (i >= limit) throw XFileError("face index out of range");
      faces.indices.push_back(i);
    }
    faces.start.push_back(static_cast<std::uint32_t>(faces.indices.size()));
  }
  return faces;
}

// The material a mesh without a material list, or a material reference that names nothing, is drawn with.
Material default_material() {
  Material m;
  m.diffuse = {1, 1, 1, 1};
  return m;
}

// Exporters often write one normal per face corner, equal ones included: faces are pointed at the first
// normal of each value, so that a position takes one render vertex per distinct normal.
void share_equal_normals(const std::vector<Vec3>& normals, Faces& faces) {
  struct Hash {
    std::size_t operator()(const std::array<std::uint32_t, 3>& k) const {
      return (static_cast<std::size_t>(k[0]) * 0x9E3779B1u) ^ (static_cast<std::size_t>(k[1]) * 0x85EBCA77u) ^
             k[2];
    }
  };
  std::unordered_map<std::array<std::uint32_t, 3>, std::uint32_t, Hash> first;
  std::vector<std::uint32_t> canonical(normals.size());
  for (std::uint32_t i = 0; i < normals.size(); ++i) {
    std::array<std::uint32_t, 3> bits;
    std::memcpy(bits.data(), &normals[i], sizeof bits);
    canonical[i] = first.emplace(bits, i).first->second;
  }
  for (auto& i : faces.indices) i = canonical[i];
}

Material read_material(const XObject& m, std::string& texture) {
  ValueCursor c(m);
  Material out;
  out.diffuse = {c.next_float(), c.next_float(), c.next_float(), c.next_float()};
  out.power = c.next_float();
  out.specular = {c.next_float(), c.next_float(), c.next_float(), 1};
  out.emissive = {c.next_float(), c.next_float(), c.next_float(), 1};
  texture.clear();
  for (const auto& child : m.children)
    if (child.object && child.object->is("TextureFilename")) {
      ValueCursor t(*child.object);
      if (t.remaining()) texture = t.next_string();
    }
  return out;
}

}  // namespace

LoadedMesh load_mesh_object(const XObject& object) {
  ValueCursor c(object);
  const std::uint32_t n_positions = c.next_dword();
  if (n_positions > c.remaining() / 3) throw XFileError("more vertices than values");
  std::vector<Vec3> positions(n_positions);
  for (auto& p : positions) p = next_vec3(c);
  const auto faces = read_faces(c, n_positions);

  std::vector<Vec3> normals;
  Faces face_normals;
  std::vector<std::pair<float, float>> uvs;
  std::vector<std::uint32_t> face_materials;
  std::vector<ColorValue> colours;  // per position, when the mesh has vertex colours
  LoadedMesh out;
  for (const auto& child : object.children) {
    const XObject* o = child.object;
    if (!o || child.is_reference) continue;
    if (o->is("MeshNormals")) {
      ValueCursor n(*o);
      const std::uint32_t count = n.next_dword();
      if (count > n.remaining() / 3) throw XFileError("more normals than values");
      normals.resize(count);
      for (auto& v : normals) v = next_vec3(n);
      face_normals = read_faces(n, count);
      share_equal_normals(normals, face_normals);
    } else if (o->is("MeshTextureCoords")) {
      ValueCursor t(*o);
      const std::uint32_t count = t.next_dword();
      if (count > t.remaining() / 2) throw XFileError("more texture coordinates than values");
      uvs.resize(count);
      for (auto& [u, v] : uvs) {
        u = t.next_float();
        v = t.next_float();
      }
    } else if (o->is("MeshMaterialList")) {
      ValueCursor l(*o);
      const std::uint32_t n_materials = l.next_dword();
      const std::uint32_t n_indexes = l.next_dword();
      if (n_indexes > l.remaining()) throw XFileError("more material indices than values");
      // Bounds the default materials that may stand in for missing ones by what the file holds.
      if (n_materials > o->children.size() + n_indexes)
        throw XFileError("more materials than the list holds");
      face_materials.resize(n_indexes);
      for (auto& i : face_materials) {
        i = l.next_dword();
        if (i >= n_materials) throw XFileError("material index out of range");
      }
      // Child i is material i, inline or by reference; a reference to nothing keeps its place.
      for (const auto& m : o->children) {
        if (out.materials.size() == n_materials) break;
        std::string texture;
        if (m.object && m.object->is("Material"))
          out.materials.push_back(read_material(*m.object, texture));
        else if (m.is_reference && !m.object)
          out.materials.push_back(default_material());
        else
          continue;
        out.texture_names.push_back(texture);
      }
    } else if (o->is("MeshVertexColors")) {
      ValueCursor v(*o);
      const std::uint32_t count = v.next_dword();
      if (count > v.remaining() / 5) throw XFileError("more vertex colours than values");
      colours.assign(n_positions, ColorValue{1, 1, 1, 1});
      for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t at = v.next_dword();
        if (at >= n_positions) throw XFileError("vertex colour index out of range");
        colours[at] = {v.next_float(), v.next_float(), v.next_float(), v.next_float()};
      }
    }
  }
  out.skin = read_skin(object, n_positions);
  // Faces whose material the list does not give (or every face, without a list) are drawn with the
  // default material, never left out.
  std::size_t needed = face_materials.empty() ? 1 : 0;
  for (std::uint32_t i : face_materials) needed = std::max<std::size_t>(needed, i + std::size_t{1});
  if (out.materials.size() < needed) {
    out.materials.resize(needed, default_material());
    out.texture_names.resize(needed);
  }
  const bool use_normals = !normals.empty() && face_normals.size() == faces.size();

  // One render vertex per distinct (position, normal) pair. Most positions take one normal: the first
  // pair of each position is kept in a table, further pairs in a hash map.
  constexpr std::uint32_t kNone = UINT32_MAX;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> first_pair(positions.size(), {kNone, kNone});
  std::unordered_map<std::uint64_t, std::uint32_t> other_pairs;
  out.geometry.vertices.reserve(positions.size());
  auto vertex = [&](std::uint32_t p, std::uint32_t n) {
    if (!use_normals) n = 0;
    auto& first = first_pair[p];
    if (first.first == n) return first.second;
    const std::uint64_t key = (static_cast<std::uint64_t>(p) << 32) | n;
    if (first.first != kNone)
      if (auto it = other_pairs.find(key); it != other_pairs.end()) return it->second;
    MeshVertex v;
    v.position = positions[p];
    if (use_normals) v.normal = normals[n];
    if (p < uvs.size()) v.u = uvs[p].first, v.v = uvs[p].second;
    if (!colours.empty()) v.colour = colours[p];
    const auto index = static_cast<std::uint32_t>(out.geometry.vertices.size());
    out.geometry.vertices.push_back(v);
    if (first.first == kNone)
      first = {n, index};
    else
      other_pairs.emplace(key, index);
    return index;
  };
  out.geometry.triangles.reserve(faces.indices.size());
  for (std::size_t f = 0; f < faces.size(); ++f) {
    const std::uint32_t corners = faces.corners(f);
    if (use_normals && face_normals.corners(f) != corners) throw XFileError("face and normal face differ");
    // Fewer material indices than faces: the last one goes on for the rest.
    const std::uint32_t material =
        face_materials.empty() ? 0 : face_materials[std::min(f, face_materials.size() - 1)];
    auto normal = [&](std::uint32_t k) { return use_normals ? face_normals.at(f, k) : 0u; };
    for (std::uint32_t k = 2; k < corners; ++k) {  // a fan from the first corner
      const std::uint32_t a = vertex(faces.at(f, 0), normal(0));
      const std::uint32_t b = vertex(faces.at(f, k - 1), normal(k - 1));
      const std::uint32_t d = vertex(faces.at(f, k), normal(k));
      out.geometry.triangles.push_back({a, b, d});
      out.geometry.attributes.push_back(material);
    }
  }
  std::uint32_t fvf = kFvfXyz;
  if (use_normals) fvf |= kFvfNormal;
  if (!colours.empty()) fvf |= kFvfDiffuse;
  if (!uvs.empty()) fvf |= kFvfTex1;
  out.geometry.fvf = fvf;
  return out;
}

std::optional<MeshGeometry::Hit> MeshGeometry::intersect(Vec3 origin, Vec3 dir) const {
  std::optional<Hit> best;
  for (std::size_t f = 0; f < triangles.size(); ++f) {
    const auto& t = triangles[f];
    const auto hit = intersect_triangle(vertices[t[0]].position, vertices[t[1]].position,
                                        vertices[t[2]].position, origin, dir);
    if (hit && (!best || hit->dist < best->dist))
      best = Hit{static_cast<std::uint32_t>(f), hit->u, hit->v, hit->dist};
  }
  return best;
}

}  // namespace rigview::engine
