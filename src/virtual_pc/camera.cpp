#include "virtual_pc/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rigview {

using engine::Vec3;

Sphere enclosing(const Sphere& a, const Sphere& b) {
  const float d = engine::length(b.centre - a.centre);
  if (d + b.radius <= a.radius) return a;
  if (d + a.radius <= b.radius) return b;
  const float radius = (d + a.radius + b.radius) / 2;
  // The new centre lies on the line between the two, `radius` from the far side of each.
  return {a.centre + (b.centre - a.centre) * ((radius - a.radius) / d), radius};
}

float fit_factor(float aspect) {
  if (!(aspect > 0) || aspect >= kDesignedAspect) return 1;
  return kDesignedAspect / aspect;
}

Vec3 PcCamera::eye(float aspect) const {
  return target + offset() * fit_factor(aspect);
}

float limit_excess(const PcCamera& c, const CameraLimits& l, float aspect) {
  const float inside = l.model_radius + l.near_margin - engine::length(c.eye(aspect) - l.model_centre);
  const float beyond = engine::length(c.offset()) - l.far_distance;
  const float astray = engine::length(c.target - l.model_centre) - l.model_radius;
  return std::max(0.0f, inside) + std::max(0.0f, beyond) + std::max(0.0f, astray);
}

namespace {

// The new camera when it is within bounds or nearer to them than the old one; the old one otherwise.
PcCamera bounded(const PcCamera& old, const PcCamera& next, const CameraLimits& l, float aspect) {
  const float excess = limit_excess(next, l, aspect);
  return excess == 0 || excess < limit_excess(old, l, aspect) ? next : old;
}

}  // namespace

PcCamera after_command(const PcCamera& camera, CameraCommand command, const CameraLimits& limits,
                       float aspect) {
  PcCamera c = camera;
  switch (command) {
    case CameraCommand::In:
      c.zoom += 1;
      break;
    case CameraCommand::Out:
      c.zoom -= 1;
      break;
    case CameraCommand::Left:
      c.pan_x += 1;
      break;
    case CameraCommand::Right:
      c.pan_x -= 1;
      break;
    case CameraCommand::Up:
      c.pan_y -= 1;
      break;
    case CameraCommand::Down:
      c.pan_y += 1;
      break;
  }
  return bounded(camera, c, limits, aspect);
}

PcCamera after_pan(const PcCamera& camera, float dx, float dy, int view_width, int view_height,
                   const CameraLimits& limits, float field_of_view) {
  if (view_width <= 0 || view_height <= 0) return camera;
  const float aspect = static_cast<float>(view_width) / static_cast<float>(view_height);
  const Vec3 eye = camera.eye(aspect);
  const Vec3 forward = engine::normalize(camera.target - eye);
  const Vec3 right = engine::normalize(engine::cross({0, 1, 0}, forward));
  const Vec3 up = engine::cross(forward, right);
  // Model units per pixel at the depth of the point looked at.
  const float unit =
      2 * engine::length(camera.target - eye) * std::tan(field_of_view / 2) / static_cast<float>(view_height);
  PcCamera c = camera;
  c.target = camera.target - right * (dx * unit) + up * (dy * unit);
  // The point looked at stays on the model: at the sphere's edge a pan slides along it.
  const Vec3 from_centre = c.target - limits.model_centre;
  const float reach = engine::length(from_centre);
  if (reach > limits.model_radius)
    c.target = limits.model_centre + from_centre * (limits.model_radius / reach);
  return bounded(camera, c, limits, aspect);
}

PcCamera sanitized(PcCamera c, const CameraLimits& limits, float aspect) {
  for (float* v : {&c.zoom, &c.pan_x, &c.pan_y, &c.target.x, &c.target.y, &c.target.z})
    if (!std::isfinite(*v)) *v = 0;
  if (limit_excess(c, limits, aspect) == 0) return c;
  c.pan_x = c.pan_y = 0;
  c.target = {0, 0, 0};
  if (limit_excess(c, limits, aspect) > 0) c.zoom = PcCamera{}.zoom;
  return c;
}

float trackball_angle(float len, int view_width) {
  return std::numbers::pi_v<float> * len / static_cast<float>(std::max(view_width, 1));
}

}  // namespace rigview
