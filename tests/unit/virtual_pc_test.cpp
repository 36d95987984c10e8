// The assembled virtual PC: presets and toggles, the card chain, camera, trackball and identification,
// on the generated model files.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "engine/software/software_device.h"
#include "model/slot_table.h"
#include "recording_device.h"
#include "virtual_pc/virtual_pc.h"

namespace rigview::test {
namespace {

using namespace rigview::engine;

const std::string kMedia = std::string(RIGVIEW_MEDIA_DIR) + "/";
constexpr int kW = kDesignedViewWidth, kH = kDesignedViewHeight;

struct Pc {
  std::vector<std::pair<int, bool>> indicators;
  std::vector<int> dots;
  D3DInit init;
  D3DUtil util{init};
  std::unique_ptr<VirtualPc> pc;
  explicit Pc(bool recording = false)
      : init(nullptr, [recording](DeviceType, const RenderWindow& w) -> std::unique_ptr<Device> {
          if (recording) return std::make_unique<RecordingDevice>();
          return std::make_unique<SoftwareDevice>(w.client_width, w.client_height);
        }) {
    init.CreateWindowedDevice({kW, kH, nullptr}, 0, DeviceType::Reference, false);
    util.ApplyDefaultScene();
    ModelEvents events;
    events.indicator = [this](int i, bool shown) { indicators.emplace_back(i, shown); };
    events.splash_dot = [this](int d) { dots.push_back(d); };
    pc = std::make_unique<VirtualPc>(init, util, kMedia, events);
    pc->load_start();
  }
  std::vector<std::string> on() const {
    std::vector<std::string> names;
    for (const SlotRow& row : kSlotTable)
      if (pc->is_slot_on(row.name)) names.emplace_back(row.name);
    return names;
  }
  // Where a point of the model's own space appears on the screen now.
  std::pair<float, float> screen(Vec3 p) {
    pc->scene_root()->UpdateFrames();
    const Vec3 world = pc->model_root()->TransformCoord(p);
    Device& d = *init.device();
    const Vec3 ndc = transform_coord(
        world, d.GetTransform(TransformType::View) * d.GetTransform(TransformType::Projection));
    return {(ndc.x + 1) * 0.5f * kW, (1 - ndc.y) * 0.5f * kH};
  }
  std::string click(Vec3 p) {
    const auto [x, y] = screen(p);
    pc->view_press(kLeftButton, x, y);
    pc->view_release(x + 1, y - 1);  // a hand slips a little during a click
    return pc->label1();
  }
};

const std::vector<std::string> kAlwaysOn = {"slot_vm1",  "slot_vm_ps2",  "slot_vm_nbc1", "slot_vm121",
                                            "psu_frame", "slot_cad_xyz", "slot_base1"};

TEST(VirtualPc, AssemblyPresetsAndToggles) {
  Pc p;
  EXPECT_TRUE(p.pc->model_ready());
  EXPECT_EQ(p.on(), kAlwaysOn);
  EXPECT_EQ(p.dots, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(p.pc->slot_frame("psu_frame")->GetPosition(), (Vec3{0, -1, 0}));
  p.pc->ViewAllParts();
  EXPECT_GT(p.on().size(), 100u);
  p.pc->set_slot("slot_vm_ps2", false);  // a laptop's enclosure hid the PS/2 block
  p.pc->ResetVirtualView();
  std::vector<std::string> expected = kAlwaysOn;
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(p.on(), expected) << "reset never switches anything on";

  p.pc->ToggleBasePlate();
  EXPECT_FALSE(p.pc->is_slot_on("slot_base1"));
  p.pc->ToggleBasePlate();
  p.pc->ToggleAxisMarker();
  p.pc->ToggleAxisMarker();
  EXPECT_TRUE(p.pc->is_slot_on("slot_base1"));
  EXPECT_TRUE(p.pc->is_slot_on("slot_cad_xyz"));
  EXPECT_EQ(p.indicators, (std::vector<std::pair<int, bool>>{{1, false}, {1, true}, {0, false}, {0, true}}));
}

TEST(VirtualPc, CardChainDrawsTheCardOncePerSwitchedOnMember) {
  Pc p(true);
  auto& dev = *static_cast<RecordingDevice*>(p.init.device());
  for (const SlotRow& row : kSlotTable) p.pc->set_slot(row.name, false);
  auto card_positions = [&] {
    dev.draws.clear();
    p.pc->RenderScene();
    std::set<long> xs;
    for (const auto& d : dev.draws) xs.insert(std::lround(d.world_x * 10));
    return xs;
  };
  p.pc->set_slot("slot_91", true);
  EXPECT_TRUE(card_positions().empty()) << "slot_91 alone draws nothing";
  for (const char* s : {"slot_vm280", "slot_89", "slot_90"}) p.pc->set_slot(s, true);
  EXPECT_EQ(card_positions(), (std::set<long>{0, -3, -6, -9}));
}

// One camera from the first picture on: the first picture is seen from 20 in front, "In" comes nearer and
// "Out" goes farther, with the model's ambient level throughout.
TEST(VirtualPc, OneCameraFromTheFirstPictureOn) {
  Pc p(true);
  auto& dev = *static_cast<RecordingDevice*>(p.init.device());
  EXPECT_EQ(dev.GetTransform(TransformType::View), look_at_lh({0, 0, -20}, {0, 0, 0}, {0, 1, 0}));
  const auto ambient = dev.GetRenderState(RenderState::Ambient);
  EXPECT_EQ(ambient, VirtualPc::kModelAmbient);
  p.pc->camera_command(CameraCommand::In);
  EXPECT_EQ(dev.GetTransform(TransformType::View), look_at_lh({0, 0, -19}, {0, 0, 0}, {0, 1, 0}));
  p.pc->camera_command(CameraCommand::Out);
  p.pc->camera_command(CameraCommand::Out);
  EXPECT_EQ(dev.GetTransform(TransformType::View), look_at_lh({0, 0, -21}, {0, 0, 0}, {0, 1, 0}));
  EXPECT_EQ(dev.GetRenderState(RenderState::Ambient), ambient);
  // However often "In" is pressed, the eye stays outside the model's sphere.
  const float radius = p.pc->camera_limits().model_radius;
  EXPECT_GT(radius, 3.0f);
  EXPECT_LT(radius + p.pc->camera_limits().near_margin, 20.0f) << "the first picture's eye is outside";
  for (int i = 0; i < 40; ++i) p.pc->camera_command(CameraCommand::In);
  EXPECT_GE(length(p.pc->camera.eye(p.pc->view_aspect())), radius);
}

TEST(VirtualPc, DragsTurnAndPanAndClicksName) {
  Pc p;
  Device& dev = *p.init.device();
  const Matrix before = p.pc->model_root()->GetMatrix();
  const Matrix view = dev.GetTransform(TransformType::View);
  // Within a click's reach nothing turns.
  p.pc->view_press(kLeftButton, 400, 300);
  p.pc->view_move(kLeftButton, 403, 301);
  EXPECT_EQ(p.pc->model_root()->GetMatrix(), before);
  // A 100-pixel horizontal drag turns the model about the vertical by 100/941 of half a turn.
  p.pc->view_move(kLeftButton, 500, 300);
  EXPECT_FALSE(p.pc->view_release(500, 300)) << "a drag is no click";
  const Matrix m = p.pc->model_root()->GetMatrix();
  const float angle = std::acos((m.m[0][0] + m.m[1][1] + m.m[2][2] - 1) / 2);
  EXPECT_NEAR(angle, 3.14159265f * 100 / kW, 1e-4f);
  EXPECT_NEAR(m.m[1][1], 1, 1e-5f) << "about the vertical axis";
  EXPECT_EQ(dev.GetTransform(TransformType::View), view) << "turning moves the model, not the camera";
  // The right and the middle button pan: the camera slides, the model stays.
  for (const int button : {kRightButton, kMiddleButton}) {
    const Vec3 target = p.pc->camera.target;
    p.pc->view_press(button, 400, 300);
    p.pc->view_move(button, 430, 300);
    p.pc->view_release(430, 300);
    EXPECT_EQ(p.pc->model_root()->GetMatrix(), m) << button;
    EXPECT_LT(p.pc->camera.target.x, target.x) << "the model follows the pointer to the right";
  }
  EXPECT_EQ(round_pixel(2.5f), 2);
  EXPECT_EQ(round_pixel(3.5f), 4);
}

// The found parts come back after view-all, with the camera where it was; the toggles stay as they are.
TEST(VirtualPc, FoundPartsBringsBackTheBuild) {
  Pc p;
  for (const char* s : {"slot_172", "slot_vm_usb1", "slot_vid1"}) p.pc->set_slot(s, true);
  p.pc->keep_found_parts();
  const std::vector<std::string> found = p.on();
  p.pc->camera_command(CameraCommand::Out);
  const PcCamera camera = p.pc->camera;
  p.pc->ViewAllParts();
  p.pc->ToggleBasePlate();
  p.pc->FoundParts();
  std::vector<std::string> expected = found;
  std::erase(expected, "slot_base1");
  EXPECT_EQ(p.on(), expected);
  EXPECT_EQ(p.pc->camera, camera);
}

// A lost device draws nothing; once it can be reset, the next redraw resets it and draws from the same
// camera as before.
TEST(VirtualPc, RedrawAfterALostDevice) {
  Pc p(true);
  auto& dev = *static_cast<RecordingDevice*>(p.init.device());
  p.pc->camera_command(CameraCommand::In);
  const Matrix view = dev.GetTransform(TransformType::View);
  dev.draws.clear();
  dev.level = CooperativeLevel::DeviceLost;
  p.pc->RenderScene();
  EXPECT_TRUE(dev.draws.empty());
  dev.level = CooperativeLevel::DeviceNotReset;
  p.pc->RenderScene();
  EXPECT_EQ(dev.resets, 1);
  EXPECT_FALSE(dev.draws.empty());
  EXPECT_EQ(dev.GetTransform(TransformType::View), view);
  EXPECT_EQ(dev.GetRenderState(RenderState::Ambient), VirtualPc::kModelAmbient);
}

TEST(VirtualPc, ClicksNameTheParts) {
  Pc p;
  p.pc->ViewAllParts();
  for (const char* s : {"slot_172", "slot_vm_usb1"}) p.pc->set_slot(s, true);
  // Looking straight down on the board.
  p.pc->model_root()->AddRotation(engine::kCombineAfter, 1, 0, 0, -3.14159265f / 2);
  EXPECT_EQ(p.click({1.05f, -0.764f, -3.25f}), "BIOS");
  EXPECT_EQ(p.click({-2.38f, -0.887f, -4.5f}), "Hard Disk 2");
  p.pc->view_press(kLeftButton, 3, 3);  // beside the model: the field is cleared
  EXPECT_TRUE(p.pc->view_release(3, 3));
  EXPECT_EQ(p.pc->label1(), "");
  p.pc->set_slot("slot_172", false);  // switched off: clicked through to what lies below
  p.click({-2.38f, -0.887f, -4.5f});
  EXPECT_NE(p.pc->picked_part_name(), "Frame0Cube_13a1");
  // From behind: the back panel's sockets (the view-all set plugs a stick into socket 1).
  p.pc->set_slot("slot_vm760", false);
  p.pc->set_slot("slot_vm750", false);  // and so does the USB plug of device position 1
  p.pc->model_root()->SetMatrix(rotation_axis({0, 1, 0}, 3.14159265f));
  EXPECT_EQ(p.click({0.85f, 0.3f, 1.62f}), "USB 1 (Back)");
}

// The processor cooler's fan, from the front: its blades, its hub and its ring are the fan's body.
TEST(VirtualPc, AClickOnTheProcessorFanNamesIt) {
  Pc p;
  p.pc->ViewAllParts();
  for (const Vec3 at : {Vec3{2.0f, 0.85f, -1.345f}, Vec3{1.4f, 0.85f, -1.4f}, Vec3{1.4f, 1.935f, -1.33f}})
    EXPECT_EQ(p.click(at), "Fan") << p.pc->picked_part_name() << " at " << at.x << ", " << at.y << ", "
                                  << at.z;
}

}  // namespace
}  // namespace rigview::test
