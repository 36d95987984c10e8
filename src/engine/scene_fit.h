#pragma once
// The world-space box around a scene's meshes, and a camera that shows the whole of it.
#include "engine/frame.h"
#include "engine/math/math.h"

namespace rigview::engine {

struct Box {
  Vec3 lo, hi;
  bool empty = true;
  void add(Vec3 p);
};

// Every mesh vertex under `root`, through each frame's matrix down from root's own; disabled frames too.
Box scene_bounds(const CD3DFrame& root);

struct Camera {
  Matrix view, projection;
};
// Looks at the box's centre along +z, as the default camera does, from just far enough back that every
// corner of the box is inside the vertical field of view `fov_y` and the horizontal one `aspect` gives,
// with a small margin; the depth range holds the box. An empty box is taken as the cube of side 2 at the
// origin.
Camera fit_camera(const Box& box, float fov_y, float aspect);

}  // namespace rigview::engine
