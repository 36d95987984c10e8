/*
 * CD3DMesh pairs a shared MeshGeometry with three parallel arrays (materials, textures, texture
 * names), and subset i is drawn with entry i. Loading fills these from an .x Mesh object, either
 * given directly or the first one found in a file. InitFromD3DXMesh wraps existing geometry with
 * one default material and materials switched off. Render draws every subset, while RenderEx
 * splits subsets by diffuse alpha into an opaque pass and a translucent pass. SetFVF and Optimize
 * swap in a newly built MeshGeometry, so other holders of the old pointer keep the old data; the
 * normal and translate edits change the shared geometry in place.
 */
#include "engine/mesh.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

#include "engine/math/math.h"
#include "engine/xfile/xfile.h"

namespace rigview::engine {

// Restores the state of a new mesh. Both loaders call this first, so a failed load leaves no
// geometry behind.
void CD3DMesh::Destroy() {
  materials_.clear();
  textures_.clear();
  texture_names_.clear();
  skin_.clear();
  bUseMaterials = true;
  mesh.reset();
}

// After this call the three arrays have one entry per material, and a texture stays null without a
// cache or a name. names must have at least as many entries as materials.
void CD3DMesh::load_materials(Device& dev, const std::vector<Material>& materials,
                              const std::vector<std::string>& names, TextureCache* textures) {
  materials_ = materials;
  texture_names_ = names;
  textures_.assign(materials.size(), nullptr);
  for (std::size_t i = 0; i < materials_.size(); ++i) {
    materials_[i].ambient = materials_[i].diffuse;  // the file's ambient is not used
    if (textures && !texture_names_[i].empty())
      textures_[i] = textures->LoadTextureCached(dev, texture_names_[i]);
  }
}

// load_mesh_object throws for a damaged object before anything is assigned, so the mesh stays
// empty and the exception reaches the caller. A normal return is always true.
bool CD3DMesh::InitFromXOF(Device& dev, const x::XObject& meshdata, TextureCache* textures) {
  Destroy();
  ObjectName = meshdata.name;
  LoadedMesh loaded = load_mesh_object(meshdata);  // throws for a damaged object
  mesh = std::make_shared<MeshGeometry>(std::move(loaded.geometry));
  skin_ = std::move(loaded.skin);
  load_materials(dev, loaded.materials, loaded.texture_names, textures);
  return true;
}

namespace {
// Depth-first and pre-order. Reference children are skipped, so a Mesh reached only by reference
// is not found. Below depth 64, branches are given up.
const x::XObject* first_mesh(const x::XObject& o, int depth) {
  if (o.is("Mesh")) return &o;
  if (depth > 64) return nullptr;
  for (const auto& c : o.children)
    if (c.object && !c.is_reference)
      if (const auto* m = first_mesh(*c.object, depth + 1)) return m;
  return nullptr;
}
}  // namespace

// The first top-level object holding a Mesh anywhere wins, and later objects are ignored.
// XFileError and bad_alloc from reading or loading become false; other exceptions propagate.
bool CD3DMesh::InitFromFile(Device& dev, const std::filesystem::path& file, TextureCache* textures) {
  Destroy();
  try {
    const x::XFile f = x::load_xfile(file);
    for (const auto& o : f.objects)
      if (const x::XObject* m = first_mesh(*o, 0)) return InitFromXOF(dev, *m, textures);
  } catch (const x::XFileError&) {
  } catch (const std::bad_alloc&) {
  }
  return false;
}

// With bUseMaterials false, Render draws each subset with whatever material and texture the device
// already has.
void CD3DMesh::InitFromD3DXMesh(std::shared_ptr<MeshGeometry> geometry) {
  mesh = std::move(geometry);
  bUseMaterials = false;
  materials_.assign(1, Material{});
  textures_.assign(1, nullptr);
  texture_names_.assign(1, "");
}

// A negative count becomes 0. Existing entries are kept, and added ones are default-constructed.
void CD3DMesh::SetMaterialCount(int n) {
  const auto size = static_cast<std::size_t>(std::max(n, 0));
  materials_.resize(size);
  textures_.resize(size);
  texture_names_.resize(size);
}

void CD3DMesh::SetMaterialTexture(int i, std::shared_ptr<Texture> texture) {
  // at throws std::out_of_range for a bad index, as do the three accessors below.
  textures_.at(i) = std::move(texture);
}
std::shared_ptr<Texture> CD3DMesh::GetMaterialTexture(int i) const {
  return textures_.at(i);
}
void CD3DMesh::SetMaterial(int i, const Material& m) {
  materials_.at(i) = m;
}
Material CD3DMesh::GetMaterial(int i) const {
  return materials_.at(i);
}

// Only subsets 0 to n-1, one per material, are drawn. With materials on, a subset is opaque only
// at alpha exactly 1. The override sends all subsets to one pass by its own alpha. With neither,
// every subset is drawn in the opaque pass with the device's current state, and the translucent
// pass is skipped.
void CD3DMesh::RenderEx(Device& dev, bool opaque, bool alpha) {
  if (!mesh) return;
  const auto n = static_cast<std::uint32_t>(materials_.size());
  if (opaque) {
    for (std::uint32_t i = 0; i < n; ++i) {
      if (bUseMaterials) {
        if (materials_[i].diffuse.a != 1.0f) continue;
        dev.SetMaterial(materials_[i]);
        dev.SetTexture(0, textures_[i]);
      } else if (bUseMaterialOverride) {
        if (override_.diffuse.a != 1.0f) continue;
        dev.SetTexture(0, textures_[i]);
        dev.SetMaterial(override_);
      }
      dev.DrawSubset(mesh, i);
    }
  }
  if (alpha && (bUseMaterials || bUseMaterialOverride)) {
    for (std::uint32_t i = 0; i < n; ++i) {
      if (bUseMaterials) {
        if (!(materials_[i].diffuse.a < 1.0f)) continue;
        dev.SetMaterial(materials_[i]);
        dev.SetTexture(0, textures_[i]);
      } else {
        if (!(override_.diffuse.a < 1.0f)) continue;
        dev.SetMaterial(override_);
        dev.SetTexture(0, textures_[i]);
      }
      dev.DrawSubset(mesh, i);
    }
  }
}

// A single pass with no alpha split; the material override is not applied here.
void CD3DMesh::Render(Device& dev) {
  if (!mesh) return;
  for (std::uint32_t i = 0; i < materials_.size(); ++i) {
    if (bUseMaterials) {
      dev.SetMaterial(materials_[i]);
      dev.SetTexture(0, textures_[i]);
    }
    dev.DrawSubset(mesh, i);
  }
}

void CD3DMesh::GetLocalBox(Vec3& lo, Vec3& hi) const {
  lo = hi = Vec3{};
  // No geometry or no vertices gives a box of two zero points.
  if (!mesh || mesh->vertices.empty()) return;
  lo = hi = mesh->vertices[0].position;
  for (const auto& v : mesh->vertices) {
    lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
    hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
  }
}

// Centre of the vertices, radius to the farthest one.
void CD3DMesh::ComputeBoundingVolumes() {
  // The centre is the vertex average, not the box centre, so the sphere need not be the smallest
  // one. bHasSphere is set even with no vertices (radius 0 at the origin).
  sphere_center_ = {};
  SphereRadius = 0;
  if (mesh && !mesh->vertices.empty()) {
    Vec3 sum;
    for (const auto& v : mesh->vertices) sum = sum + v.position;
    sphere_center_ = sum * (1.0f / static_cast<float>(mesh->vertices.size()));
    for (const auto& v : mesh->vertices)
      SphereRadius = std::max(SphereRadius, length(v.position - sphere_center_));
  }
  bHasSphere = true;
}

// Area-weighted face normals summed per vertex.
void CD3DMesh::ComputeNormals() {
  if (!mesh) return;
  for (auto& v : mesh->vertices) v.normal = {};
  for (const auto& t : mesh->triangles) {
    const Vec3 a = mesh->vertices[t[0]].position, b = mesh->vertices[t[1]].position,
               c = mesh->vertices[t[2]].position;
    // The cross product's length is twice the triangle's area, so larger faces weigh more. A
    // vertex used by no triangle keeps a zero normal.
    const Vec3 n = cross(b - a, c - a);
    for (auto i : t) mesh->vertices[i].normal = mesh->vertices[i].normal + n;
  }
  for (auto& v : mesh->vertices) v.normal = normalize(v.normal);
  mesh->fvf |= kFvfNormal;
}

void CD3DMesh::FlipNormals() {
  // Only the exact position-normal-texture format is changed; adding, say, kFvfDiffuse makes this
  // a no-op. Translate follows the same rule.
  if (!mesh || mesh->fvf != kFvfPositionNormalTex) return;
  for (auto& v : mesh->vertices) v.normal = v.normal * -1.0f;
}

void CD3DMesh::Translate(float x, float y, float z) {
  if (!mesh || mesh->fvf != kFvfPositionNormalTex) return;
  for (auto& v : mesh->vertices) v.position = v.position + Vec3{x, y, z};
}

// A copy in the new format: components the format lacks are dropped, new ones start at zero.
void CD3DMesh::SetFVF(Device&, std::uint32_t fvf) {
  // Positions are always kept. Bits other than normal and texture are only recorded in fvf.
  if (!mesh) return;
  auto copy = std::make_shared<MeshGeometry>(*mesh);
  for (auto& v : copy->vertices) {
    if (!(fvf & kFvfNormal)) v.normal = {};
    if (!(fvf & kFvfTex1)) v.u = v.v = 0;
  }
  copy->fvf = fvf;
  mesh = std::move(copy);
}

// Triangles sorted by subset (stable), then vertices renumbered in order of first use, so each subset's
// triangles are contiguous and neighbouring triangles share recently used vertices.
void CD3DMesh::Optimize() {
  // attributes must hold one entry per triangle. Vertices used by no triangle are dropped. For
  // example, attributes [1, 0] put face 1 first, and its vertices get numbers 0 to 2.
  if (!mesh) return;
  auto out = std::make_shared<MeshGeometry>();
  out->fvf = mesh->fvf;
  std::vector<std::size_t> order(mesh->triangles.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return mesh->attributes[a] < mesh->attributes[b]; });
  std::vector<std::uint32_t> remap(mesh->vertices.size(), UINT32_MAX);
  for (std::size_t f : order) {
    std::array<std::uint32_t, 3> t{};
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t old = mesh->triangles[f][k];
      // UINT32_MAX marks a vertex not yet copied, so a vertex shared by several faces is copied
      // once.
      if (remap[old] == UINT32_MAX) {
        remap[old] = static_cast<std::uint32_t>(out->vertices.size());
        out->vertices.push_back(mesh->vertices[old]);
      }
      t[k] = remap[old];
    }
    out->triangles.push_back(t);
    out->attributes.push_back(mesh->attributes[f]);
  }
  mesh = std::move(out);
}

}  // namespace rigview::engine
