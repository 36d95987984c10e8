#pragma once
// Makes the parts of a tree node stand out in the 3D view for a moment: their meshes glow (an emissive
// pulse through their materials, or the override material for meshes drawn with the device's), then
// take their own materials back.
#include <QTimer>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/frame.h"

namespace rigview::app {

class PartHighlight {
 public:
  explicit PartHighlight(std::function<void()> redraw);
  ~PartHighlight() { stop(); }

  // Starts the pulse on the frames of these names that the model shows (the frame and every frame above
  // it enabled); false, and nothing changes, when it shows none of them.
  bool pulse(engine::CD3DFrame* root, const std::vector<std::string_view>& frame_names);
  // Ends a running pulse: every mesh has its own materials again.
  void stop();
  bool active() const { return !saved_.empty(); }
  // How many meshes the running pulse lights.
  int mesh_count() const { return static_cast<int>(saved_.size()); }

  static constexpr int kSteps = 10;
  static constexpr int kStepMs = 60;

 private:
  struct Saved {
    engine::MeshPtr mesh;
    std::vector<engine::Material> materials;
    engine::Material override_material;
    bool use_materials, use_override;
  };
  void apply(float strength);

  std::function<void()> redraw_;
  std::vector<Saved> saved_;
  QTimer timer_;
  int step_ = 0;
};

}  // namespace rigview::app
