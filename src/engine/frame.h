#pragma once
// CD3DFrame: a node of the scene graph with a name, a local transform, meshes, child frames and an
// Enabled switch; filled from ".x" files, drawn in two passes, searched by name.
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/device.h"
#include "engine/math/math.h"
#include "engine/mesh.h"

namespace rigview::engine {

class CD3DAnimation;

namespace x {
struct XObject;
}

// Called around a frame's drawing with the id it was registered with.
class FrameCallback {
 public:
  virtual ~FrameCallback() = default;
  virtual void Callback(std::int32_t id) = 0;
};

// How AddRotation, AddScale and AddTranslation combine their matrix M with a frame's local matrix.
enum Combine : int {
  kCombineBefore = 0,   // local := M x local: M acts first, in the frame's own coordinates
  kCombineAfter = 1,    // local := local x M: M acts after everything already in the local matrix
  kCombineReplace = 2,  // local := M
};

class CD3DFrame;
using FramePtr = std::shared_ptr<CD3DFrame>;

// What reading a model file read and left out, for callers that say so.
struct LoadReport {
  int meshes = 0;                     // meshes read from the file
  std::vector<std::string> problems;  // each object or mesh that could not be read, and why
  std::vector<std::string> warnings;  // what was read but does not hold together (a skin's missing bones)
};
using MeshPtr = std::shared_ptr<CD3DMesh>;

// What FindChildObject finds: a frame, a mesh, or nothing.
using FoundObject = std::variant<std::monostate, CD3DFrame*, CD3DMesh*>;

// Frames are held by shared reference (create them with NewChildFrame or make_shared).
class CD3DFrame : public std::enable_shared_from_this<CD3DFrame> {
 public:
  std::string ObjectName;
  bool Enabled = true;

  void SetPreRenderCallback(std::shared_ptr<FrameCallback> cb, std::int32_t id);
  void SetPostRenderCallback(std::shared_ptr<FrameCallback> cb, std::int32_t id);
  void AddChild(FramePtr child);
  void SetPosition(Vec3 v);
  Vec3 GetPosition() const { return {local_.m[3][0], local_.m[3][1], local_.m[3][2]}; }
  void SetOrientation(Quaternion q);
  Quaternion GetOrientation() const { return orientation_; }
  void SetScale(float s);
  float GetScale() const { return scale_; }
  void SetOrientationCenter(Vec3 v);
  Vec3 GetOrientationCenter() const { return center_; }
  void AddMesh(MeshPtr mesh);
  MeshPtr AddD3DXMesh(std::shared_ptr<MeshGeometry> geometry);
  Matrix GetMatrix() const { return local_; }
  void SetMatrix(const Matrix& m) { local_ = m; }
  int GetChildMeshCount() const { return static_cast<int>(meshes_.size()); }
  MeshPtr GetChildMesh(int i) const;    // null for an invalid index
  FramePtr GetChildFrame(int i) const;  // null for an invalid index
  int GetChildFrameCount() const { return static_cast<int>(children_.size()); }
  FoundObject FindChildObject(const std::string& name, int flags = 0);
  void Destroy();

  // Reads a ".x" file into this frame; false when it cannot be opened. An error inside one top-level
  // object abandons that object only; `report`, when given, counts the meshes read and names what
  // was left out.
  bool InitFromFile(Device& dev, const std::filesystem::path& file, CD3DFrame* parent = nullptr,
                    CD3DAnimation* anim_parent = nullptr, TextureCache* textures = nullptr,
                    LoadReport* report = nullptr);

  void SetFVF(Device& dev, std::uint32_t fvf);
  void FlipNormals();
  void ComputeNormals();
  void Optimize();
  void ComputeBoundingVolumes();

  void UpdateFrames();
  Matrix GetUpdatedMatrix() const { return world_; }
  const Matrix& GetInverseMatrix() const { return inverse_; }
  void Render(Device& dev);
  static const char* ClassName() { return "CD3DFrame"; }

  // How the new matrix M meets the local one (see Combine); any other value leaves the local matrix as it is.
  void AddRotation(int combine, float x, float y, float z, float angle);
  void AddScale(int combine, float x, float y, float z);
  void AddTranslation(int combine, float x, float y, float z);
  Vec3 TransformCoord(Vec3 v) const { return transform_coord(v, world_); }
  Vec3 TransformNormal(Vec3 v) const { return transform_normal(v, world_); }
  Vec3 InverseTransformCoord(Vec3 v) const { return transform_coord(v, inverse_); }
  Vec3 InverseTransformNormal(Vec3 v) const { return transform_normal(v, inverse_); }
  void InvalidateDeviceObjects() {}
  void RestoreDeviceObjects(Device&) {}

  const std::vector<FramePtr>& children() const { return children_; }
  const std::vector<MeshPtr>& meshes() const { return meshes_; }

  // Loads a Frame object as a new child of `parent` (its name, meshes, matrix and child frames).
  static FramePtr LoadFrame(Device& dev, const x::XObject& object, CD3DFrame& parent, TextureCache* textures,
                            int depth = 0);

 private:
  void rebuild_local();
  void combine(int type, const Matrix& m);
  void update(const Matrix& parent_world);
  void render_subtree(Device& dev, bool opaque, bool translucent);
  void place_skinned_meshes(const Matrix& parent_in_file, int depth);

  Matrix local_ = Matrix::identity();
  Matrix world_ = Matrix::zero();
  Matrix inverse_ = Matrix::zero();
  std::vector<FramePtr> children_;
  std::vector<MeshPtr> meshes_;
  std::shared_ptr<FrameCallback> pre_, post_;
  std::int32_t pre_id_ = 0, post_id_ = 0;
  Vec3 position_;
  Quaternion orientation_;
  Vec3 center_;
  float scale_ = 1;
};

// Creates a frame and, when a parent is given, appends it to the parent's children.
FramePtr NewChildFrame(CD3DFrame* parent);

}  // namespace rigview::engine
