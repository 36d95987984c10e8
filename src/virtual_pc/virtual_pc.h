#pragma once
// The live virtual PC: the slots assembled into one frame tree, the view presets and toggles, the
// camera and trackball, and the naming of a clicked part. The slot switches are the frames' Enabled.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "engine/frame.h"
#include "model/slot_switches.h"
#include "virtual_pc/camera.h"
#include "virtual_pc/pointer_gesture.h"

namespace rigview {

// The 3D view's size in the designed main window (14115 twips wide at 96 dpi): what renders from the
// command line and the benchmarks draw at unless told otherwise.
inline constexpr int kDesignedViewWidth = 941, kDesignedViewHeight = 642;

// The status bar's indicators (imgbot), by index: the model reports the first two, the window's
// light command the third.
enum Indicator : int {
  kAxisMarkerIndicator = 0,
  kBasePlateIndicator = 1,
  kSecondLightIndicator = 2,
  kIndicators
};

// What the model tells the window around it.
struct ModelEvents {
  std::function<void()> yield;                               // process pending window events
  std::function<void(int dot)> splash_dot;                   // start-up progress dots 1 to 4
  std::function<void(int indicator, bool shown)> indicator;  // an Indicator shown or hidden
  std::function<void(bool busy)> busy_pointer;
};

enum MouseButton : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

class VirtualPc : public SlotSwitchboard {
 public:
  VirtualPc(engine::D3DInit& init, engine::D3DUtil& util, std::string media_folder, ModelEvents events = {});

  void load_start();
  void ViewAllParts();
  void ResetVirtualView();
  // The slots as the last build left them (after loading, before any): what the shown machine has.
  void FoundParts();
  // Called once a build has switched the slots: what FoundParts brings back.
  void keep_found_parts();
  void ToggleBasePlate();
  void ToggleAxisMarker();
  void restoreobject(const std::string& name);

  void RenderScene();
  // Puts the scene's state and the camera on the device: the default scene, the model's ambient level
  // and the view from `camera`. Does not draw.
  void zoom_in();
  void camera_command(CameraCommand command);  // the zoom and move commands: change, zoom_in, RenderScene
  void RotateTrackBall(std::int16_t x, std::int16_t y);

  // The 3D view's mouse and paint handlers, in pixels. A drag with the left button turns the model, with
  // the right or middle one pans; a click (press and release in one place) names the part under it, and
  // the release says whether it was one.
  void view_press(int buttons, float x, float y);
  void view_move(int buttons, float x, float y);
  bool view_release(float x, float y);
  void view_paint();
  void find_part();

  // SlotSwitchboard: a slot's switch is its frame's Enabled.
  void set_slot(std::string_view name, bool on) override;
  bool is_slot_on(std::string_view name) const override;

  bool model_ready() const { return model_ready_; }
  const std::string& label1() const { return label1_; }
  const std::string& picked_part_name() const { return picked_part_name_; }
  bool base_plate_shown() const { return base_plate_shown_; }
  bool axis_marker_shown() const { return axis_marker_shown_; }
  engine::CD3DFrame* model_root() const { return model_root_.get(); }
  engine::CD3DFrame* scene_root() const { return scene_root_.get(); }
  engine::CD3DFrame* slot_frame(std::string_view name) const;

  // The camera the first picture and every later one are drawn from; its limits, set by assembly.
  PcCamera camera;
  // Where the eye may go: outside the sphere of the parts shown now, in the model's present turn.
  CameraLimits camera_limits() const;
  float view_aspect() const;
  std::uint32_t background_colour = 0;  // 0x00RRGGBB

  static constexpr std::uint32_t kModelAmbient = 0x90909090;

 private:
  void yield() {
    if (events_.yield) events_.yield();
  }
  void pick_on_click(float x, float y);
  void pan_view(std::int16_t x, std::int16_t y);
  // The pointer's move since the last event (16-bit wrap, as the mouse coordinates are), remembered.
  std::pair<float, float> pointer_step(std::int16_t x, std::int16_t y);
  void measure_slots();

  engine::D3DInit& init_;
  engine::D3DUtil& util_;
  std::string media_;
  ModelEvents events_;
  std::vector<engine::FramePtr> slots_;  // table order
  engine::FramePtr model_root_, scene_root_;
  engine::CD3DFrame* rotation_target_ = nullptr;
  engine::CD3DFrame* found_frame_ = nullptr;
  bool model_loading_ = false, model_ready_ = false;
  bool base_plate_shown_ = true, axis_marker_shown_ = true;
  bool dragging_ = false;
  PointerGesture gesture_;
  std::int16_t last_mouse_x_ = 0, last_mouse_y_ = 0;
  std::vector<Sphere> slot_spheres_;  // by slot, in the model's own space
  std::vector<bool> found_;           // by slot, in table order
  std::string picked_part_name_, label1_;
};

// Rounds a mouse position to a 16-bit integer, halves to the even neighbour.
std::int16_t round_pixel(float v);

}  // namespace rigview
