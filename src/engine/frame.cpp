/*
 * Builds and draws a tree of frames that own meshes and child frames through shared pointers.
 * Loading parses an X file. Frame objects become child frames whose FrameTransformMatrix is their
 * local matrix, Mesh objects become meshes, and AnimationSets go to the given animation. Skin bone
 * names are then checked and skinned meshes re-parented. UpdateFrames caches world and inverse
 * matrices top-down. Render walks the enabled tree twice, composing each local matrix onto the
 * world transform and restoring it on the way out. Setters such as SetPosition rebuild the local
 * matrix from its stored parts, overwriting what combine or loading put there.
 */
#include "engine/frame.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "engine/animation.h"
#include "engine/xfile/xfile.h"

namespace rigview::engine {

void CD3DFrame::SetPreRenderCallback(std::shared_ptr<FrameCallback> cb, std::int32_t id) {
  pre_ = std::move(cb);
  pre_id_ = id;
}

void CD3DFrame::SetPostRenderCallback(std::shared_ptr<FrameCallback> cb, std::int32_t id) {
  post_ = std::move(cb);
  post_id_ = id;
}

void CD3DFrame::AddChild(FramePtr child) {
  children_.push_back(std::move(child));  // geometric growth: many children stay linear
}
void CD3DFrame::AddMesh(MeshPtr mesh) {
  meshes_.push_back(std::move(mesh));
}

MeshPtr CD3DFrame::AddD3DXMesh(std::shared_ptr<MeshGeometry> geometry) {
  auto m = std::make_shared<CD3DMesh>();
  m->InitFromD3DXMesh(std::move(geometry));
  AddMesh(m);
  return m;
}

void CD3DFrame::rebuild_local() {
  // Any matrix set by LoadFrame or combine is lost here, since local_ is rebuilt from the four
  // stored parts alone.
  local_ = affine_transformation(scale_, center_, orientation_, position_);
}

void CD3DFrame::SetPosition(Vec3 v) {
  position_ = v;
  rebuild_local();
}
void CD3DFrame::SetOrientation(Quaternion q) {
  orientation_ = q;
  rebuild_local();
}
void CD3DFrame::SetScale(float s) {
  scale_ = s;
  rebuild_local();
}
void CD3DFrame::SetOrientationCenter(Vec3 v) {
  center_ = v;
  rebuild_local();
}

MeshPtr CD3DFrame::GetChildMesh(int i) const {
  // Out-of-range indices, negative ones included, give null instead of throwing.
  return i >= 0 && i < static_cast<int>(meshes_.size()) ? meshes_[i] : nullptr;
}

FramePtr CD3DFrame::GetChildFrame(int i) const {
  return i >= 0 && i < static_cast<int>(children_.size()) ? children_[i] : nullptr;
}

// Depth first, pre-order: the frame, its meshes, then its children; Enabled plays no part.
FoundObject CD3DFrame::FindChildObject(const std::string& name, int flags) {
  if (ObjectName == name) return this;
  for (const auto& m : meshes_)
    if (m->ObjectName == name) return m.get();
  for (const auto& c : children_) {
    FoundObject found = c->FindChildObject(name, flags);
    // A child's whole subtree is searched before the next child, and the first hit wins when names
    // repeat.
    if (!std::holds_alternative<std::monostate>(found)) return found;
  }
  return {};
}

void CD3DFrame::Destroy() {
  // Only this frame's references are dropped; a child or mesh is freed when no other holder shares
  // it.
  children_ = {};
  meshes_ = {};
}

void CD3DFrame::SetFVF(Device& dev, std::uint32_t fvf) {
  for (const auto& m : meshes_) m->SetFVF(dev, fvf);
  for (const auto& c : children_) c->SetFVF(dev, fvf);
}
void CD3DFrame::FlipNormals() {
  for (const auto& m : meshes_) m->FlipNormals();
  for (const auto& c : children_) c->FlipNormals();
}
void CD3DFrame::ComputeNormals() {
  for (const auto& m : meshes_) m->ComputeNormals();
  for (const auto& c : children_) c->ComputeNormals();
}
void CD3DFrame::Optimize() {
  for (const auto& m : meshes_) m->Optimize();
  for (const auto& c : children_) c->Optimize();
}
void CD3DFrame::ComputeBoundingVolumes() {
  for (const auto& m : meshes_) m->ComputeBoundingVolumes();
  for (const auto& c : children_) c->ComputeBoundingVolumes();
}

// This frame is treated as a root, whatever its parent.
void CD3DFrame::UpdateFrames() {
  update(Matrix::identity());
}

void CD3DFrame::update(const Matrix& parent_world) {
  // A child translated by (1,0,0) under a parent translated by (5,0,0) ends at x = 6.
  world_ = local_ * parent_world;
  if (auto inv = inverse(world_)) inverse_ = *inv;  // a singular world keeps the previous inverse
  for (const auto& c : children_) c->update(world_);
}

void CD3DFrame::Render(Device& dev) {
  dev.SetTransform(TransformType::World, Matrix::identity());
  // The passes differ only in the flags each mesh's RenderEx gets and the blend state. The second
  // runs with source-alpha blending, which is switched off afterwards while SrcBlend and DestBlend
  // stay as set.
  render_subtree(dev, true, false);
  dev.SetRenderState(RenderState::AlphaBlendEnable, 1);
  dev.SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
  dev.SetRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
  dev.SetTransform(TransformType::World, Matrix::identity());
  render_subtree(dev, false, true);
  dev.SetRenderState(RenderState::AlphaBlendEnable, 0);
}

void CD3DFrame::render_subtree(Device& dev, bool opaque, bool translucent) {
  if (!Enabled) return;
  // Saving and restoring the incoming world lets every sibling start from the same parent
  // transform.
  const Matrix saved = dev.GetTransform(TransformType::World);
  dev.SetTransform(TransformType::World, local_ * saved);
  // The pre-callback sees this frame's world already set; the post-callback runs after the
  // parent's is restored.
  if (pre_) pre_->Callback(pre_id_);
  for (const auto& m : meshes_) m->RenderEx(dev, opaque, translucent);
  for (const auto& c : children_) c->render_subtree(dev, opaque, translucent);
  dev.SetTransform(TransformType::World, saved);
  if (post_) post_->Callback(post_id_);
}

void CD3DFrame::combine(int type, const Matrix& m) {
  switch (type) {
    case kCombineBefore:
      local_ = m * local_;
      break;
    case kCombineAfter:
      local_ = local_ * m;
      break;
    case kCombineReplace:
      local_ = m;
      break;
    // An unknown type leaves the local matrix untouched, so the Add methods then do nothing.
    default:
      break;
  }
}

void CD3DFrame::AddRotation(int type, float x, float y, float z, float angle) {
  combine(type, rotation_axis({x, y, z}, angle));
}
void CD3DFrame::AddScale(int type, float x, float y, float z) {
  combine(type, scaling(x, y, z));
}
void CD3DFrame::AddTranslation(int type, float x, float y, float z) {
  combine(type, translation(x, y, z));
}

namespace {

// Loads a Mesh object into a new mesh of `frame`; a damaged one throws with the mesh and frame named.
void load_mesh(Device& dev, const x::XObject& o, CD3DFrame& frame, TextureCache* textures) {
  // The mesh is attached only after it loads fully, so a thrown error leaves the frame without it.
  auto mesh = std::make_shared<CD3DMesh>();
  try {
    mesh->InitFromXOF(dev, o, textures);
  } catch (const x::XFileError& e) {
    // The message is prefixed with the mesh and its direct frame, for example "mesh 'm' in frame
    // 'f': ...".
    throw x::XFileError("mesh '" + o.name + "' in frame '" + frame.ObjectName + "': " + e.what());
  } catch (const std::bad_alloc&) {
    throw x::XFileError("mesh '" + o.name + "' in frame '" + frame.ObjectName + "': too large for memory");
  }
  frame.AddMesh(mesh);
}

// Counts a mesh the file gave and looks for the frames its skin names.
void check_mesh(const CD3DMesh& m, CD3DFrame& root, LoadReport& report) {
  ++report.meshes;
  // A bone whose name resolves to no frame in root's whole tree adds one warning; a name that
  // matches only a mesh still counts as missing.
  for (const SkinBone& b : m.skin())
    if (!std::holds_alternative<CD3DFrame*>(root.FindChildObject(b.frame)))
      report.warnings.push_back("mesh '" + m.ObjectName + "': its skin names frame '" + b.frame +
                                "', which the file does not have");
}

void check_meshes(const CD3DFrame& f, CD3DFrame& root, LoadReport& report, int depth) {
  for (const auto& m : f.meshes()) check_mesh(*m, root, report);
  // Recursion stops at 64 levels, bounding stack use on deep trees.
  if (depth < 64)
    for (const auto& c : f.children()) check_meshes(*c, root, report, depth + 1);
}

}  // namespace

FramePtr CD3DFrame::LoadFrame(Device& dev, const x::XObject& object, CD3DFrame& parent,
                              TextureCache* textures, int depth) {
  auto frame = std::make_shared<CD3DFrame>();
  frame->ObjectName = object.name;
  parent.AddChild(frame);  // attached before its own children are read
  for (const auto& child : object.children) {
    const x::XObject* o = child.object;
    // References are skipped: only objects written inside this frame become its children or
    // meshes.
    if (!o || child.is_reference) continue;
    if (o->is("Frame")) {
      // Frames nested deeper than this are dropped with their meshes and no message.
      if (depth < 64) LoadFrame(dev, *o, *frame, textures, depth + 1);
    } else if (o->is("Mesh")) {
      load_mesh(dev, *o, *frame, textures);
    } else if (o->is("FrameTransformMatrix")) {
      // Sixteen values fill the matrix row by row; a second FrameTransformMatrix in the same frame
      // replaces the first.
      x::ValueCursor c(*o);
      Matrix m;
      for (auto& row : m.m)
        for (float& v : row) v = c.next_float();
      frame->local_ = m;
    }
  }
  return frame;
}

// In the bind pose every bone's matrix undoes its offset matrix, so a skinned mesh's vertices stand where
// they are written, in the space of the file's root, whatever the matrices of the frames above the mesh.
// Such meshes move into an unnamed child frame whose matrix undoes those, so they are drawn there.
void CD3DFrame::place_skinned_meshes(const Matrix& parent_in_file, int depth) {
  // parent_in_file carries the product of the ancestors' file matrices from the top-level file
  // frame down.
  const Matrix world = local_ * parent_in_file;
  if (depth < 64)
    for (const auto& c : children_) c->place_skinned_meshes(world, depth + 1);
  const auto skinned = [](const MeshPtr& m) { return !m->skin().empty(); };
  // Only an exact identity skips the move. A frame scaled by 2 holding a skinned mesh gets a new
  // child scaled by 0.5 that takes the mesh.
  if (world == Matrix::identity() || std::none_of(meshes_.begin(), meshes_.end(), skinned)) return;
  const auto undo = inverse(world);
  if (!undo) return;  // nothing can undo a flattening matrix: drawn where the frame puts it
  auto placed = std::make_shared<CD3DFrame>();
  placed->local_ = *undo;
  // Skinned meshes keep their order in the new child; unskinned ones stay under this frame.
  std::copy_if(meshes_.begin(), meshes_.end(), std::back_inserter(placed->meshes_), skinned);
  std::erase_if(meshes_, skinned);
  // Added last, the unnamed child is drawn after the frame's other children.
  children_.push_back(std::move(placed));
}

bool CD3DFrame::InitFromFile(Device& dev, const std::filesystem::path& file, CD3DFrame* parent,
                             CD3DAnimation* anim_parent, TextureCache* textures, LoadReport* report) {
  x::XFile f;
  try {
    // A parse failure attaches nothing, and is recorded only when the caller gave a report.
    f = x::load_xfile(file);
  } catch (const x::XFileError& e) {
    if (report) report->problems.emplace_back(e.what());
    return false;
  }
  LoadReport local;
  // Without a caller's report, problems and warnings collect in a local report that is then
  // discarded.
  LoadReport& r = report ? *report : local;
  r.problems.insert(r.problems.end(), f.abandoned.begin(), f.abandoned.end());
  // Only what this call adds is counted and checked below; meshes and children from earlier loads
  // are left alone.
  const std::size_t first_child = children_.size(), first_mesh = meshes_.size();
  auto abandoned = [&](const x::XObject& o, const std::string& why) {
    r.problems.push_back(o.type + " '" + o.name + "' abandoned: " + why);
  };
  for (const auto& o : f.objects) {
    try {
      if (o->is("Frame")) {
        LoadFrame(dev, *o, *this, textures);
      } else if (o->is("Mesh")) {
        load_mesh(dev, *o, *this, textures);
      } else if (o->is("AnimationSet") && anim_parent) {
        anim_parent->LoadAnimationSet(dev, *o, *this, textures);
      }
    } catch (const x::XFileError& e) {
      abandoned(*o, e.what());  // what it had already attached stays
    } catch (const std::bad_alloc&) {
      abandoned(*o, "too large for the memory there is");
    }
  }
  // What this file added: its meshes counted, their skins' frames looked for.
  for (std::size_t i = first_mesh; i < meshes_.size(); ++i) check_mesh(*meshes_[i], *this, r);
  for (std::size_t i = first_child; i < children_.size(); ++i) {
    // Skin names resolve against this whole frame, so a bone frame from an earlier file loaded
    // into it counts as found.
    check_meshes(*children_[i], *this, r, 0);
    // Placement starts from identity at each top-level file frame, since this frame's own matrix
    // is not part of the file.
    children_[i]->place_skinned_meshes(Matrix::identity(), 0);
  }
  // shared_from_this requires this frame to be owned by a shared_ptr already; it throws
  // std::bad_weak_ptr otherwise.
  if (parent) parent->AddChild(shared_from_this());
  return true;
}

FramePtr NewChildFrame(CD3DFrame* parent) {
  auto f = std::make_shared<CD3DFrame>();
  // With a null parent the caller holds the only reference to the new frame.
  if (parent) parent->AddChild(f);
  return f;
}

}  // namespace rigview::engine
