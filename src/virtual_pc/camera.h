#pragma once
// The virtual PC's camera as plain numbers: where the eye sits relative to the point it looks at (the
// three values the settings file keeps), where that point is (moved by panning, for the session only),
// the limits that keep the eye outside the model and within sight of it, and how far a drag turns the
// model. No device and no window here: the model applies the result.
#include "engine/math/math.h"

namespace rigview {

enum class CameraCommand { In, Out, Left, Right, Up, Down };

// The view the camera and the first picture are made for (the designed main window's 941 x 642).
inline constexpr float kDesignedAspect = 941.0f / 642.0f;

struct Sphere {
  engine::Vec3 centre;
  float radius = 0;
};
// The smallest sphere around both.
Sphere enclosing(const Sphere& a, const Sphere& b);

struct CameraLimits {
  engine::Vec3 model_centre;  // the bounding sphere of the model as shown
  float model_radius = 0;
  float near_margin = 1;    // the eye stays this much farther out (the near plane)
  float far_distance = 60;  // and never farther than this from the point it looks at
};

struct PcCamera {
  // Start-up sets zoom to -10, which puts the eye 20 in front of the point looked at: where the first
  // picture has always been seen from.
  static constexpr float kZoomOffset = -10;

  float zoom = -10, pan_x = 0, pan_y = 0;
  engine::Vec3 target{0, 0, 0};

  bool operator==(const PcCamera&) const = default;

  // The eye relative to the point looked at, for the designed view.
  engine::Vec3 offset() const { return {pan_x, pan_y, zoom + kZoomOffset}; }
  // The eye for a view of that aspect: views narrower than the designed one see the model from farther
  // back, so that its whole width stays in sight at the same vertical field of view.
  engine::Vec3 eye(float aspect) const;
};

// How much farther back a view of that aspect puts the eye: 1 for the designed aspect and wider.
float fit_factor(float aspect);

// How far the camera lies outside its limits, in model units; 0 within them.
float limit_excess(const PcCamera& camera, const CameraLimits& limits, float aspect);

// The camera after a zoom or move command. A step that would take the eye out of its limits is not
// taken; a step back towards them always is.
PcCamera after_command(const PcCamera& camera, CameraCommand command, const CameraLimits& limits,
                       float aspect);

// The camera after a pan drag of (dx, dy) pixels on a view of that size: the point looked at slides
// with the pointer at its own depth, eye and all; it stays within the model's sphere.
PcCamera after_pan(const PcCamera& camera, float dx, float dy, int view_width, int view_height,
                   const CameraLimits& limits, float field_of_view);

// A camera read from outside, put within its limits: numbers that are not finite become 0, and the
// pans go when the eye would be out of bounds.
PcCamera sanitized(PcCamera camera, const CameraLimits& limits, float aspect);

// The turn in radians for a drag of `len` pixels: half a turn across the view's width, the same
// however the drag is cut into moves.
float trackball_angle(float len, int view_width);

}  // namespace rigview
