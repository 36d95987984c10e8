/*
 * Finds what lies under a pixel of the view. ViewportPick clears earlier hits, then ViewportPickEx
 * walks the frame tree from the root using the device's viewport, projection and view. For each
 * frame it casts a ray from the pixel and tests each of the frame's meshes, then recurses into the
 * children. Each hit appends its record, frame and mesh at one shared index in three parallel
 * vectors.
 */
#include "engine/pick.h"

namespace rigview::engine {
namespace {
constexpr float kFar = 1e38f;
}  // namespace

bool CD3DPick::GetRecord(int i, float& u, float& v, float& dist, std::uint32_t& face) const {
  if (i < 0 || i >= GetCount()) return false;
  u = records_[i].u, v = records_[i].v, dist = records_[i].dist, face = records_[i].face;
  return true;
}

CD3DFrame* CD3DPick::GetFrame(int i) const {
  return i >= 0 && i < GetCount() ? frames_[i] : nullptr;
}
CD3DMesh* CD3DPick::GetMesh(int i) const {
  return i >= 0 && i < GetCount() ? meshes_[i] : nullptr;
}

int CD3DPick::FindNearest() const {
  float best = kFar;
  int index = -1;
  // A strict comparison keeps the earlier record on equal distances; returns -1 when there are no
  // records.
  for (int k = 0; k < GetCount(); ++k)
    if (records_[k].dist < best) best = records_[k].dist, index = k;
  return index;
}

void CD3DPick::Destroy() {
  records_ = {};
  frames_ = {};
  meshes_ = {};
}

bool CD3DPick::ViewportPick(Device& dev, CD3DFrame& frame, float x, float y) {
  Destroy();
  return ViewportPickEx(frame, dev.GetViewport(), dev.GetTransform(TransformType::Projection),
                        dev.GetTransform(TransformType::View), Matrix::identity(), x, y);
}

bool CD3DPick::ViewportPickEx(CD3DFrame& frame, const Viewport& viewport, const Matrix& proj,
                              const Matrix& view, const Matrix& world, float x, float y) {
  // A disabled frame also hides its whole subtree.
  if (!frame.Enabled) return false;
  const Matrix w = frame.GetMatrix() * world;
  // Unprojecting through the frame's accumulated world matrix puts the ray in the mesh's own
  // space.
  const Vec3 origin = unproject({x, y, 0}, viewport, proj, view, w);
  const Vec3 far = unproject({x, y, 1}, viewport, proj, view, w);
  const Vec3 dir = far - origin;  // not normalised: dist is the fraction from near to far plane
  bool result = false;
  for (const auto& mesh : frame.meshes()) {
    if (mesh->mesh) {
      if (const auto hit = mesh->mesh->intersect(origin, dir)) {
        records_.push_back(Record{1, hit->face, hit->u, hit->v, hit->dist});
        frames_.push_back(&frame);
        meshes_.push_back(mesh.get());
      }
    }
    // Set for every mesh entry, whether it was hit or not.
    result = true;
  }
  for (const auto& child : frame.children())
    result = ViewportPickEx(*child, viewport, proj, view, w, x, y) || result;
  return result;
}

}  // namespace rigview::engine
