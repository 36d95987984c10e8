/*
 * Pulses the meshes of named model frames: `pulse` finds the enabled frames with those names,
 * gathers their meshes and those of enabled frames below, and saves each mesh's materials once. A
 * timer then adds a warm emissive glow to the saved materials on every step and asks for a redraw;
 * `stop` writes the saved values back and empties the list.
 */
#include "app/part_highlight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/d3d_util.h"

namespace rigview::app {
namespace {

using engine::CD3DFrame;
using engine::Material;

void collect_meshes(const CD3DFrame& frame, std::vector<engine::MeshPtr>& out) {
  for (const auto& mesh : frame.meshes()) out.push_back(mesh);
  for (const auto& child : frame.children())
    if (child->Enabled) collect_meshes(*child, out);
}

void find_shown(const CD3DFrame& frame, const std::vector<std::string_view>& names,
                std::vector<engine::MeshPtr>& out) {
  // A disabled frame hides everything below it, so its children are never searched.
  if (!frame.Enabled) return;
  if (std::find(names.begin(), names.end(), frame.ObjectName) != names.end()) {
    collect_meshes(frame, out);
    // A matched frame's whole enabled subtree is already gathered, so frames below it are not
    // searched again.
    return;
  }
  for (const auto& child : frame.children()) find_shown(*child, names, out);
}

// A warm glow added to what the material gives off itself.
Material glowing(Material m, float strength) {
  // Each channel is capped at 1: an emissive red of 0.5 at strength 1 gives min(1, 1.25) = 1.
  m.emissive.r = std::min(1.0f, m.emissive.r + 0.75f * strength);
  m.emissive.g = std::min(1.0f, m.emissive.g + 0.6f * strength);
  m.emissive.b = std::min(1.0f, m.emissive.b + 0.15f * strength);
  return m;
}

}  // namespace

PartHighlight::PartHighlight(std::function<void()> redraw) : redraw_(std::move(redraw)) {
  timer_.setInterval(kStepMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    // The strength follows sin(π·step/10): step 5 gives 1 and step 1 about 0.31. At step 10 the
    // pulse ends, after about 600 ms.
    if (++step_ >= kSteps) {
      stop();
      if (redraw_) redraw_();
      return;
    }
    apply(float(std::sin(std::numbers::pi * step_ / kSteps)));
    if (redraw_) redraw_();
  });
}

bool PartHighlight::pulse(CD3DFrame* root, const std::vector<std::string_view>& frame_names) {
  // Ending a running pulse first means the materials saved below are the meshes' own, not glowing
  // copies.
  stop();
  if (!root) return false;
  std::vector<engine::MeshPtr> meshes;
  find_shown(*root, frame_names, meshes);
  for (const auto& mesh : meshes) {
    // A mesh reached through two frames is saved only once.
    if (std::any_of(saved_.begin(), saved_.end(), [&](const Saved& s) { return s.mesh == mesh; })) continue;
    Saved s{mesh, {}, mesh->GetMaterialOverride(), mesh->bUseMaterials, mesh->bUseMaterialOverride};
    for (int i = 0; i < mesh->GetMaterialCount(); ++i) s.materials.push_back(mesh->GetMaterial(i));
    saved_.push_back(std::move(s));
  }
  if (saved_.empty()) return false;
  step_ = 0;
  timer_.start();
  return true;
}

void PartHighlight::apply(float strength) {
  for (const Saved& s : saved_) {
    if (s.use_materials && !s.materials.empty()) {
      for (std::size_t i = 0; i < s.materials.size(); ++i)
        s.mesh->SetMaterial(int(i), glowing(s.materials[i], strength));
    } else {
      // Drawn with the device's material: the override, on the default material unless it has its own.
      s.mesh->SetMaterialOverride(
          glowing(s.use_override ? s.override_material : engine::D3DUtil::default_material(), strength));
      s.mesh->bUseMaterials = false;
    }
  }
}

void PartHighlight::stop() {
  timer_.stop();
  for (const Saved& s : saved_) {
    for (std::size_t i = 0; i < s.materials.size(); ++i) s.mesh->SetMaterial(int(i), s.materials[i]);
    s.mesh->SetMaterialOverride(s.override_material);
    s.mesh->bUseMaterials = s.use_materials;
    s.mesh->bUseMaterialOverride = s.use_override;
  }
  saved_.clear();
}

}  // namespace rigview::app
