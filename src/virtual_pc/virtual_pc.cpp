/*
 * Builds the PC model and shows it. load_start reads each slot's mesh files into frames in table
 * order, links and places them, measures bounding spheres and applies the reset preset. Camera
 * commands, pans and trackball drags then go through the camera functions, with limits made from
 * the enabled slots. A click names a part through picking. Input and picking are ignored until
 * model_ready_ is set at the end of load_start.
 */
#include "virtual_pc/virtual_pc.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "engine/pick.h"
#include "model/identification_table.h"
#include "model/slot_table.h"

namespace rigview {
namespace {

using namespace rigview::engine;

// The order the slots' files are loaded in: a slot, and the first and last of its files to load now
// (empty: all of them). The chassis slot is loaded in parts between others.
struct LoadStep {
  // An empty first_file starts at the row's first file. An empty last_file matches no named file,
  // so loading runs to the row's end.
  std::string_view slot, first_file, last_file;
};
// Each slot named here must be known to slot_index, because load_start dereferences the lookup
// without a check.
constexpr LoadStep kLoadOrder[] = {
#include "virtual_pc/load_order.inc"
};

// Start-up progress: the splash dot shown once a file is loaded.
struct SplashDot {
  std::string_view slot, file;
  int dot;
};
// A dot is reported only when the load order actually loads that file of that slot.
constexpr SplashDot kSplashDots[] = {{"slot_vm1", "vm5.x", 1},
                                     {"slot_vm30", "vm40.x", 2},
                                     {"slot_vid1", "vm1043.x", 3},
                                     {"slot_vm280", "vm280.x", 4}};

// Names restored by the reset preset.
constexpr std::string_view kRestoredObjects[] = {"Frame15Cube_1", "Cube_26-1"};

}  // namespace

std::int16_t round_pixel(float v) {
  // Under the default mode 2.5 rounds to 2 and 3.5 to 4. The clamp keeps values beyond the int16
  // range from overflowing the cast.
  const double r = std::nearbyint(static_cast<double>(v));  // default rounding: halves to even
  return static_cast<std::int16_t>(std::clamp(r, -32768.0, 32767.0));
}

VirtualPc::VirtualPc(D3DInit& init, D3DUtil& util, std::string media_folder, ModelEvents events)
    : init_(init), util_(util), media_(std::move(media_folder)), events_(std::move(events)) {
  util_.set_texture_folder(media_);  // the model files name their textures by bare file names
}

// Returns nullptr for unknown names, and for every name before load_start has filled slots_.
CD3DFrame* VirtualPc::slot_frame(std::string_view name) const {
  const auto index = slot_index(name);
  if (!index || *index >= slots_.size()) return nullptr;
  return slots_[*index].get();
}

void VirtualPc::set_slot(std::string_view name, bool on) {
  CD3DFrame* f = slot_frame(name);
  // An unknown name throws instead of being ignored, so a misspelt slot surfaces at once.
  if (!f) throw std::invalid_argument("unknown model slot: " + std::string(name));
  f->Enabled = on;
}

bool VirtualPc::is_slot_on(std::string_view name) const {
  const CD3DFrame* f = slot_frame(name);
  if (!f) throw std::invalid_argument("unknown model slot: " + std::string(name));
  return f->Enabled;
}

void VirtualPc::load_start() {
  // A second call while loading, or after loading, does nothing.
  if (model_loading_) return;
  if (events_.busy_pointer) events_.busy_pointer(true);
  model_loading_ = true;
  yield();
  // Without a device no file is read, but frames, splash dots and placement still run.
  Device* dev = init_.device();
  model_root_ = NewChildFrame(nullptr);
  slots_.clear();
  // One fresh frame per slot, at the same index as its row in kSlotTable.
  for (std::size_t i = 0; i < kSlotTable.size(); ++i) slots_.push_back(NewChildFrame(nullptr));

  for (const LoadStep& step : kLoadOrder) {
    const SlotRow& row = kSlotTable[*slot_index(step.slot)];
    CD3DFrame& frame = *slot_frame(step.slot);
    // Loading starts at first_file and stops after last_file. This lets a row's files be spread
    // over several steps.
    bool loading = step.first_file.empty();
    for (std::string_view file : mesh_files(row)) {
      if (file == step.first_file) loading = true;
      if (!loading) continue;
      if (dev) frame.InitFromFile(*dev, media_ + std::string(file), nullptr, nullptr, &util_);
      for (const SplashDot& d : kSplashDots)
        if (d.slot == step.slot && d.file == file && events_.splash_dot) events_.splash_dot(d.dot);
      if (file == step.last_file) break;
    }
    yield();
  }
  // The card chain: each member also holds the one before it, linked before the members are placed.
  for (std::size_t i = 1; i < kCardChain.size(); ++i)
    slot_frame(kCardChain[i])->AddChild(slots_[*slot_index(kCardChain[i - 1])]);
  // Offsets are added to each frame's current position; slots with a zero offset keep theirs.
  for (std::size_t i = 0; i < kSlotTable.size(); ++i) {
    const SlotPosition& p = kSlotTable[i].position;
    if (p.x == 0 && p.y == 0 && p.z == 0) continue;
    const Vec3 at = slots_[i]->GetPosition();
    slots_[i]->SetPosition({at.x + p.x, at.y + p.y, at.z + p.z});
  }
  scene_root_ = NewChildFrame(nullptr);
  found_frame_ = nullptr;
  // The tree is scene_root_, then holder, then model_root_, then the slots. Turning model_root_
  // turns every slot together.
  auto holder = NewChildFrame(scene_root_.get());
  for (const auto& slot : slots_) model_root_->AddChild(slot);
  holder->AddChild(model_root_);
  // Spheres must exist before sanitized and camera_limits below.
  measure_slots();
  zoom_in();
  yield();
  ResetVirtualView();
  // The slots enabled after the reset preset become the set FoundParts restores.
  keep_found_parts();
  // The camera as the caller set it (the stored pans), within the limits the model gives.
  camera = sanitized(camera, camera_limits(), view_aspect());
  // The camera may have changed in sanitized, so the view is set again.
  zoom_in();
  RenderScene();
  rotation_target_ = model_root_.get();
  // Set only now, so presses and paints before the model is complete are ignored.
  model_ready_ = true;
  if (events_.busy_pointer) events_.busy_pointer(false);
  model_loading_ = false;
  yield();
}

void VirtualPc::ViewAllParts() {
  apply_view_all_column(*this);
  RenderScene();
}

void VirtualPc::ResetVirtualView() {
  // Each name gets its materials back before the reset column is applied.
  for (std::string_view name : kRestoredObjects) restoreobject(std::string(name));
  yield();
  apply_reset_column(*this);
  RenderScene();
}

namespace {
// The toggles' slots: no preset switches them, and they are no part of the machine the camera keeps
// out of (the base plate is a floor far wider than the model).
bool toggled_slot(std::string_view name) {
  return name == "slot_base1" || name == "slot_cad_xyz";
}
}  // namespace

void VirtualPc::keep_found_parts() {
  // The snapshot has one entry per slot, matching slots_ by index.
  found_.assign(slots_.size(), false);
  for (std::size_t i = 0; i < slots_.size(); ++i) found_[i] = slots_[i]->Enabled;
}

void VirtualPc::FoundParts() {
  // Base plate and axis marker keep the user's toggle. Bounding by both sizes makes this do
  // nothing before a snapshot exists.
  for (std::size_t i = 0; i < slots_.size() && i < found_.size(); ++i)
    if (!toggled_slot(kSlotTable[i].name)) slots_[i]->Enabled = found_[i];
  RenderScene();
}

void VirtualPc::ToggleBasePlate() {
  // The flag flips first, so the slot and the indicator both receive the new state.
  base_plate_shown_ = !base_plate_shown_;
  set_slot("slot_base1", base_plate_shown_);
  if (events_.indicator) events_.indicator(kBasePlateIndicator, base_plate_shown_);
  RenderScene();
}

void VirtualPc::ToggleAxisMarker() {
  axis_marker_shown_ = !axis_marker_shown_;
  set_slot("slot_cad_xyz", axis_marker_shown_);
  if (events_.indicator) events_.indicator(kAxisMarkerIndicator, axis_marker_shown_);
  RenderScene();
}

void VirtualPc::restoreobject(const std::string& name) {
  // Cleared on each call. It is set only when the search finds a frame, and only that frame's
  // first mesh is changed.
  found_frame_ = nullptr;
  if (scene_root_) {
    const FoundObject found = scene_root_->FindChildObject(name);
    if (std::holds_alternative<CD3DFrame*>(found)) found_frame_ = std::get<CD3DFrame*>(found);
  }
  if (found_frame_ && found_frame_->GetChildMeshCount() > 0) {
    const MeshPtr mesh = found_frame_->GetChildMesh(0);
    mesh->bUseMaterials = true;
    mesh->bUseMaterialOverride = true;
  }
  RenderScene();
}

void VirtualPc::RenderScene() {
  if (!scene_root_) return;
  Device* dev = init_.device();
  if (!dev) return;
  switch (dev->TestCooperativeLevel()) {
    case CooperativeLevel::Ok:
      break;
    case CooperativeLevel::DeviceNotReset:
      // A reset device loses its transforms and states, so zoom_in sets them again.
      dev->Reset();
      zoom_in();  // the same camera and light as before the device was lost
      yield();
      break;
    case CooperativeLevel::DeviceLost:
      // A lost device draws nothing until it can be reset.
      return;
  }
  // The OR makes the background opaque whatever alpha background_colour holds.
  util_.ClearTarget(0xFF000000u | background_colour);
  dev->BeginScene();
  scene_root_->Render(*dev);
  dev->EndScene();
  util_.PresentFrame();
}

float VirtualPc::view_aspect() const {
  return D3DUtil::aspect_for(init_.client_width(), init_.client_height());
}

// Reapplies scene defaults, ambient light and the camera view. Every camera change must call it
// before rendering.
void VirtualPc::zoom_in() {
  util_.ApplyDefaultScene();
  if (Device* dev = init_.device()) dev->SetRenderState(RenderState::Ambient, kModelAmbient);
  util_.SetCameraView(camera.eye(view_aspect()), camera.target, {0, 1, 0});
}

// A step that would leave the limits is refused inside after_command, leaving camera unchanged.
void VirtualPc::camera_command(CameraCommand command) {
  camera = after_command(camera, command, camera_limits(), view_aspect());
  zoom_in();
  RenderScene();
}

// Each slot's bounding sphere in the model's own space, its files and the frames it holds together.
void VirtualPc::measure_slots() {
  // A radius of 0 marks a slot without vertices, and camera_limits skips it.
  slot_spheres_.assign(slots_.size(), {});
  struct Step {
    const CD3DFrame* frame;
    Matrix to_model;
  };
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    // Sentinel bounds that any real vertex replaces.
    Vec3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    std::vector<Vec3> points;
    // Depth-first walk without recursion. Each child's matrix comes first, then its parent's
    // accumulated transform, which brings the vertices into model space.
    std::vector<Step> todo{{slots_[i].get(), slots_[i]->GetMatrix()}};
    while (!todo.empty()) {
      const Step step = todo.back();
      todo.pop_back();
      for (const MeshPtr& mesh : step.frame->meshes())
        if (mesh && mesh->mesh)
          for (const MeshVertex& v : mesh->mesh->vertices)
            points.push_back(transform_coord(v.position, step.to_model));
      for (const FramePtr& child : step.frame->children())
        todo.push_back({child.get(), child->GetMatrix() * step.to_model});
    }
    if (points.empty()) continue;
    for (const Vec3& p : points) {
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    Sphere& s = slot_spheres_[i];
    // The centre is the middle of the bounding box and the radius is its farthest point. Points
    // (0,0,0), (2,0,0) and (0,2,0) give centre (1,1,0) and radius 1.41.
    s.centre = (low + high) * 0.5f;
    for (const Vec3& p : points) s.radius = std::max(s.radius, length(p - s.centre));
  }
}

CameraLimits VirtualPc::camera_limits() const {
  CameraLimits limits;
  std::optional<Sphere> model;
  // Only enabled, non-empty slots outside the two toggles count. The union is folded with
  // enclosing.
  for (std::size_t i = 0; i < slots_.size() && i < slot_spheres_.size(); ++i)
    if (slots_[i]->Enabled && slot_spheres_[i].radius > 0 && !toggled_slot(kSlotTable[i].name))
      model = model ? enclosing(*model, slot_spheres_[i]) : slot_spheres_[i];
  // With no such slot, or no model, the defaults apply: a sphere of radius 0 at the origin.
  if (!model || !model_root_) return limits;
  // The model turns about its own origin: its sphere's centre goes along.
  limits.model_centre = transform_coord(model->centre, model_root_->GetMatrix());
  limits.model_radius = model->radius;
  return limits;
}

std::pair<float, float> VirtualPc::pointer_step(std::int16_t x, std::int16_t y) {
  // The step since the last call. Rotation and pan share the same last position.
  const auto dx = static_cast<float>(static_cast<std::int16_t>(x - last_mouse_x_));
  const auto dy = static_cast<float>(static_cast<std::int16_t>(y - last_mouse_y_));
  last_mouse_x_ = x;
  last_mouse_y_ = y;
  return {dx, dy};
}

void VirtualPc::RotateTrackBall(std::int16_t x, std::int16_t y) {
  const auto [dx, dy] = pointer_step(x, y);
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len == 0 || !rotation_target_ || !scene_root_) return;
  // Half a turn per view width: 100 pixels on a 941-wide view is about 0.334 radians.
  const float angle = trackball_angle(len, init_.client_width());
  // The axis lies in the screen plane, perpendicular to the drag. It goes through the view matrix
  // and then into the rotation target's own space, as the difference of two transformed points.
  const Vec3 a{-dy / len, -dx / len, 0};
  Device* dev = init_.device();
  if (!dev) return;
  const Matrix view = dev->GetTransform(TransformType::View);
  const Vec3 p1 = transform_coord(a, view), p0 = transform_coord({0, 0, 0}, view);
  // Frame matrices are brought up to date before the inverse transforms read them.
  scene_root_->UpdateFrames();
  const Vec3 q1 = rotation_target_->InverseTransformCoord(p1),
             q0 = rotation_target_->InverseTransformCoord(p0);
  rotation_target_->AddRotation(kCombineBefore, q1.x - q0.x, q1.y - q0.y, q1.z - q0.z, angle);
}

void VirtualPc::view_press(int, float x, float y) {
  if (!model_ready_) return;
  dragging_ = true;
  // The first move's step is measured from the press point.
  last_mouse_x_ = round_pixel(x);
  last_mouse_y_ = round_pixel(y);
  gesture_.press(x, y);
}

void VirtualPc::view_move(int buttons, float x, float y) {
  if (!dragging_) return;
  // Within a click's reach nothing moves, so a click never turns the model it names a part of.
  if (!gesture_.move(x, y)) return;
  // Only the left button alone rotates. Right or middle pans, even with left also held.
  if (buttons == kLeftButton)
    RotateTrackBall(round_pixel(x), round_pixel(y));
  else if (buttons & (kRightButton | kMiddleButton))
    pan_view(round_pixel(x), round_pixel(y));
  RenderScene();
}

bool VirtualPc::view_release(float x, float y) {
  if (!dragging_) return false;
  dragging_ = false;
  if (!gesture_.release(x, y)) return false;
  // The part is picked where the press began, not where it ended.
  pick_on_click(gesture_.press_x(), gesture_.press_y());
  return true;
}

void VirtualPc::pan_view(std::int16_t x, std::int16_t y) {
  const auto [dx, dy] = pointer_step(x, y);
  camera = after_pan(camera, dx, dy, init_.client_width(), init_.client_height(), camera_limits(),
                     D3DUtil::kFieldOfView);
  // No render here; view_move renders after the pan.
  zoom_in();
}

void VirtualPc::view_paint() {
  if (model_ready_) RenderScene();
}

void VirtualPc::pick_on_click(float x, float y) {
  Device* dev = init_.device();
  if (!model_ready_ || !dev || !model_root_) return;
  CD3DPick pick;
  const int i = pick.ViewportPick(*dev, *model_root_, x, y) ? pick.FindNearest() : -1;
  // Empty space clears both the name and the caption.
  if (i < 0) {  // empty space: nothing is named
    picked_part_name_.clear();
    label1_.clear();
    return;
  }
  picked_part_name_ = pick.GetFrame(i)->ObjectName;
  // An unnamed frame clears the name but leaves label1_ as it was.
  if (!picked_part_name_.empty()) find_part();
}

// The parts' captions, plus one rule of ours: the SD/MMC card reader's own frame.
void VirtualPc::find_part() {
  // A part with no caption, other than the reader, leaves label1_ holding its previous text.
  if (const auto caption = caption_for(picked_part_name_))
    label1_ = *caption;
  else if (picked_part_name_ == "Cube_1-19")
    label1_ = "SD/MMC USB Device";
}

}  // namespace rigview
