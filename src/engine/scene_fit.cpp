#include "engine/scene_fit.h"

#include <algorithm>
#include <cmath>

namespace rigview::engine {
namespace {

void add_frame(const CD3DFrame& f, const Matrix& parent_world, Box& box, int depth) {
  const Matrix world = f.GetMatrix() * parent_world;
  for (const auto& m : f.meshes())
    if (m->mesh)
      for (const MeshVertex& v : m->mesh->vertices) box.add(transform_coord(v.position, world));
  if (depth < 64)
    for (const auto& c : f.children()) add_frame(*c, world, box, depth + 1);
}

}  // namespace

void Box::add(Vec3 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
  if (empty) {
    lo = hi = p;
    empty = false;
    return;
  }
  lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
  hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}

Box scene_bounds(const CD3DFrame& root) {
  Box box;
  add_frame(root, Matrix::identity(), box, 0);
  return box;
}

Camera fit_camera(const Box& box, float fov_y, float aspect) {
  // A point (or nothing) still gets a camera that can look at it from a little way off.
  const Box b = box.empty ? Box{{-1, -1, -1}, {1, 1, 1}, false} : box;
  const Vec3 centre = (b.lo + b.hi) * 0.5f;
  const Vec3 half = (b.hi - b.lo) * 0.5f;
  // A margin of 5 % around the picture's edge.
  const float tan_y = std::tan(fov_y / 2) / 1.05f, tan_x = tan_y * aspect;
  // The camera on the line through the centre along +z, just far enough back that every corner is
  // inside both halves of the view: the corner nearest the camera, at the side, decides.
  const float depth = std::max({half.x / tan_x, half.y / tan_y, 1e-4f});
  const float eye_z = b.lo.z - depth;
  const float extent = std::max({half.x, half.y, half.z, 1e-4f});
  Camera c;
  c.view = look_at_lh({centre.x, centre.y, eye_z}, centre, {0, 1, 0});
  c.projection = perspective_fov_lh(fov_y, aspect, depth * 0.5f, b.hi.z - eye_z + extent);
  return c;
}

}  // namespace rigview::engine
