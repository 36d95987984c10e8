#pragma once
// CD3DMesh: one triangle mesh with a material and a texture per subset, drawn in an opaque and a
// translucent pass with its own materials, with one override material, or with the device's state.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/geometry.h"

namespace rigview::engine {

namespace x {
struct XObject;
}

// One bone of a skinned mesh: the frame that moves it, the mesh positions it moves with their weights,
// and the matrix from the mesh's bind pose into the bone's space.
struct SkinBone {
  std::string frame;
  std::vector<std::uint32_t> vertices;  // indices of the Mesh object's positions
  std::vector<float> weights;
  Matrix offset;
};

class CD3DMesh {
 public:
  std::shared_ptr<MeshGeometry> mesh;  // null when nothing is loaded
  bool bUseMaterials = false;
  bool bUseMaterialOverride = false;
  std::string ObjectName;
  float SphereRadius = 0;
  bool bHasSphere = false;

  void Init() { bUseMaterials = true; }
  Vec3 SphereCenter() const { return sphere_center_; }

  // Loads the first mesh of a whole file (searching frames too); false when it cannot be read.
  bool InitFromFile(Device& dev, const std::filesystem::path& file, TextureCache* textures = nullptr);
  // Loads a Mesh object. Throws x::XFileError for a damaged one.
  bool InitFromXOF(Device& dev, const x::XObject& meshdata, TextureCache* textures = nullptr);
  void InitFromD3DXMesh(std::shared_ptr<MeshGeometry> geometry);

  void Optimize();
  void SetFVF(Device& dev, std::uint32_t fvf);
  void ComputeNormals();
  void FlipNormals();
  void Translate(float x, float y, float z);
  void GetLocalBox(Vec3& min_ext, Vec3& max_ext) const;
  void Destroy();
  void ComputeBoundingVolumes();

  void RenderEx(Device& dev, bool bDrawOpaqueSubsets, bool bDrawAlphaSubsets);
  void Render(Device& dev);

  int GetMaterialCount() const { return static_cast<int>(materials_.size()); }
  void SetMaterialOverride(const Material& m) {
    override_ = m;
    bUseMaterialOverride = true;
  }
  Material GetMaterialOverride() const { return override_; }
  void SetMaterialCount(int n);
  void SetMaterialTexture(int i, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetMaterialTexture(int i) const;
  void SetMaterial(int i, const Material& m);
  Material GetMaterial(int i) const;
  const std::string& GetTextureName(int i) const { return texture_names_.at(i); }
  // The bones of a skinned mesh as read; the devices draw the bind pose.
  const std::vector<SkinBone>& skin() const { return skin_; }

  static const char* ClassName() { return "CD3DMesh"; }
  void InvalidateDeviceObjects() {}
  void RestoreDeviceObjects(Device&) {}

 private:
  void load_materials(Device& dev, const std::vector<Material>& materials,
                      const std::vector<std::string>& names, TextureCache* textures);

  Vec3 sphere_center_;
  Material override_;
  std::vector<Material> materials_;
  std::vector<std::shared_ptr<Texture>> textures_;
  std::vector<std::string> texture_names_;
  std::vector<SkinBone> skin_;
};

// The geometry and materials of a Mesh object: polygons turned into fans, vertices split per
// (position, normal) pair, material indices per triangle, vertex colours when the mesh has them; one
// default material when it lists none. Throws x::XFileError for a damaged object.
struct LoadedMesh {
  MeshGeometry geometry;
  std::vector<Material> materials;
  std::vector<std::string> texture_names;
  std::vector<SkinBone> skin;  // empty for a mesh without skin
};
LoadedMesh load_mesh_object(const x::XObject& mesh);
// The skin (XSkinMeshHeader and SkinWeights children) of a Mesh object with vertex_count positions,
// checked against its header; empty without one. Throws x::XFileError for a damaged skin.
std::vector<SkinBone> read_skin(const x::XObject& mesh, std::uint32_t vertex_count);

}  // namespace rigview::engine
