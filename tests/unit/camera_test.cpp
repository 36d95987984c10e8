// The camera's numbers without a model or a device: limits, fitting the view, panning, the trackball's
// gain, and clicks told from drags.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "virtual_pc/camera.h"
#include "virtual_pc/pointer_gesture.h"

namespace rigview::test {
namespace {

using engine::Vec3;

constexpr float kFov = 3.1415f / 4;
const CameraLimits kLimits{.model_centre = {}, .model_radius = 8, .near_margin = 1, .far_distance = 60};

PcCamera repeated(PcCamera c, CameraCommand command, int times, float aspect = kDesignedAspect) {
  for (int i = 0; i < times; ++i) c = after_command(c, command, kLimits, aspect);
  return c;
}

TEST(PcCamera, StartsWhereTheFirstPictureWasSeenFrom) {
  EXPECT_EQ(PcCamera{}.eye(kDesignedAspect), (Vec3{0, 0, -20}));
  EXPECT_EQ(PcCamera{}.eye(2.5f), (Vec3{0, 0, -20})) << "a wider view sees the whole height already";
  EXPECT_FLOAT_EQ(PcCamera{}.eye(kDesignedAspect / 2).z, -40) << "half as wide: twice as far";
  EXPECT_EQ(fit_factor(0), 1.0f);
}

// Each command pressed a hundred times: where the eye ends up.
TEST(PcCamera, CommandsStopAtTheLimits) {
  struct Case {
    CameraCommand command;
    float zoom, pan_x, pan_y;
  };
  const Case cases[] = {
      {CameraCommand::In, 1, 0, 0},       // the eye 9 from the centre: the sphere (8) plus the near plane
      {CameraCommand::Out, -50, 0, 0},    // 60 away
      {CameraCommand::Left, -10, 56, 0},  // sqrt(56^2 + 20^2) < 60 < sqrt(57^2 + 20^2)
      {CameraCommand::Right, -10, -56, 0}, {CameraCommand::Up, -10, 0, -56},
      {CameraCommand::Down, -10, 0, 56},
  };
  for (const Case& c : cases) {
    const PcCamera end = repeated(PcCamera{}, c.command, 100);
    EXPECT_EQ(end.zoom, c.zoom) << static_cast<int>(c.command);
    EXPECT_EQ(end.pan_x, c.pan_x) << static_cast<int>(c.command);
    EXPECT_EQ(end.pan_y, c.pan_y) << static_cast<int>(c.command);
    EXPECT_EQ(limit_excess(end, kLimits, kDesignedAspect), 0);
  }
}

TEST(PcCamera, AnEyeOutOfBoundsMayComeBack) {
  PcCamera far;
  far.pan_x = 1000;
  EXPECT_EQ(after_command(far, CameraCommand::Left, kLimits, kDesignedAspect), far);
  EXPECT_EQ(after_command(far, CameraCommand::Right, kLimits, kDesignedAspect).pan_x, 999);
  PcCamera inside;
  inside.zoom = 8;  // the eye at -2, inside the model
  EXPECT_EQ(after_command(inside, CameraCommand::Out, kLimits, kDesignedAspect).zoom, 7);
}

TEST(PcCamera, StoredNumbersAreSanitized) {
  PcCamera c;
  c.pan_x = std::numeric_limits<float>::quiet_NaN();
  c.pan_y = 3;
  EXPECT_EQ(sanitized(c, kLimits, kDesignedAspect).pan_x, 0);
  EXPECT_EQ(sanitized(c, kLimits, kDesignedAspect).pan_y, 3) << "within bounds: kept";
  c.pan_y = 1e30f;
  EXPECT_EQ(sanitized(c, kLimits, kDesignedAspect), PcCamera{});
  c = PcCamera{};
  c.zoom = 5;  // the eye inside the model
  EXPECT_EQ(sanitized(c, kLimits, kDesignedAspect), PcCamera{});
  c.zoom = 40;  // behind the model, looking at its back: allowed
  EXPECT_EQ(sanitized(c, kLimits, kDesignedAspect), c);
}

// Where a point of the scene appears on a view of w x h pixels.
std::pair<float, float> on_screen(const PcCamera& c, Vec3 p, int w, int h) {
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  const engine::Matrix m = engine::look_at_lh(c.eye(aspect), c.target, {0, 1, 0}) *
                           engine::perspective_fov_lh(kFov, aspect, 1, 3000);
  const Vec3 ndc = engine::transform_coord(p, m);
  return {(ndc.x + 1) * 0.5f * static_cast<float>(w), (1 - ndc.y) * 0.5f * static_cast<float>(h)};
}

// The point looked at follows the pointer pixel for pixel, on any view and from a swung eye.
TEST(PcCamera, PanFollowsThePointer) {
  PcCamera swung;
  swung.pan_x = 7;
  swung.pan_y = -4;
  for (const PcCamera& start : {PcCamera{}, swung})
    for (const auto& [w, h] : {std::pair{941, 642}, std::pair{400, 600}}) {
      const auto [x0, y0] = on_screen(start, start.target, w, h);
      const PcCamera moved = after_pan(start, 30, -12, w, h, kLimits, kFov);
      const auto [x1, y1] = on_screen(moved, start.target, w, h);
      EXPECT_NEAR(x1 - x0, 30, 0.05f) << w;
      EXPECT_NEAR(y1 - y0, -12, 0.05f) << w;
      EXPECT_EQ(moved.offset(), start.offset()) << "the eye moves with the point it looks at";
    }
  // However far the drag, the point looked at stays on the model.
  const PcCamera edge = after_pan(PcCamera{}, -5000, 0, 941, 642, kLimits, kFov);
  EXPECT_NEAR(engine::length(edge.target), kLimits.model_radius, 1e-4f);
  EXPECT_EQ(after_pan(PcCamera{}, 10, 10, 0, 642, kLimits, kFov), PcCamera{}) << "no view, no pan";
}

TEST(PcCamera, HalfATurnAcrossTheView) {
  EXPECT_FLOAT_EQ(trackball_angle(941, 941), std::numbers::pi_v<float>);
  float cut = 0;
  for (int i = 0; i < 94; ++i) cut += trackball_angle(10, 941);
  EXPECT_NEAR(cut + trackball_angle(1, 941), std::numbers::pi_v<float>, 1e-4f)
      << "the same however the drag is cut into moves";
  EXPECT_NEAR(trackball_angle(10, 941) * 180 / std::numbers::pi_v<float>, 1.91f, 0.01f);
  EXPECT_TRUE(std::isfinite(trackball_angle(10, 0)));
}

TEST(PointerGesture, ClicksAndDrags) {
  struct Case {
    const char* name;
    std::vector<std::pair<float, float>> moves;  // after a press at (100, 100)
    std::pair<float, float> release;
    bool click;
  };
  const Case cases[] = {
      {"still", {}, {100, 100}, true},
      {"a slip", {{102, 101}, {103, 102}}, {102, 103}, true},
      {"away and back", {{110, 100}, {101, 100}}, {100, 100}, false},
      {"released away", {}, {100, 105}, false},
      {"just beyond", {{104.5f, 100}}, {100, 100}, false},
  };
  for (const Case& c : cases) {
    PointerGesture g;
    g.press(100, 100);
    for (const auto& [x, y] : c.moves) g.move(x, y);
    EXPECT_EQ(g.release(c.release.first, c.release.second), c.click) << c.name;
    EXPECT_FALSE(g.pressed());
  }
  PointerGesture idle;
  EXPECT_FALSE(idle.move(500, 500));
  EXPECT_FALSE(idle.release(0, 0)) << "a release without a press is nothing";
}

}  // namespace
}  // namespace rigview::test
