// What the first picture shows after a desktop scan: the found parts are seen and can be clicked
// without turning the model. A grid of clicks over the picture names many different parts, and the
// found parts change a good share of the pixels compared with a report that found nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "model/identification_table.h"
#include "tree/tree_build.h"
#include "virtual_pc/virtual_pc.h"

namespace rigview::test {
namespace {

using namespace rigview::engine;

const std::string kMedia = std::string(RIGVIEW_MEDIA_DIR) + "/";
const std::filesystem::path kDesktop = std::filesystem::path(RIGVIEW_TEST_DATA) / "desktop.report";
constexpr int kW = kDesignedViewWidth, kH = kDesignedViewHeight;

struct View {
  Image frame;
  D3DInit init;
  std::unique_ptr<D3DUtil> util;
  std::unique_ptr<VirtualPc> pc;
  View(bool found, bool view_all) {
    init.CreateWindowedDevice({kW, kH, [this](const Image& f) { frame = f; }}, 0, DeviceType::Reference,
                              false);
    util = std::make_unique<D3DUtil>(init);
    util->ApplyDefaultScene();
    pc = std::make_unique<VirtualPc>(init, *util, kMedia);
    pc->load_start();
    pc->ResetVirtualView();
    if (found) {
      InventoryState inventory;
      build_tree(kDesktop, "host", "10.0.0.1", inventory, *pc);
    }
    if (view_all) pc->ViewAllParts();
    pc->RenderScene();
  }
  // The parts a 16 x 11 grid of clicks, 58 pixels apart from (30, 30), identifies.
  std::set<std::string> grid_parts() {
    std::set<std::string> parts;
    for (int j = 0; j < 11; ++j)
      for (int i = 0; i < 16; ++i) {
        if (i == 0 && std::getenv("RIGVIEW_GRID_DEBUG")) std::printf("\n");
        const auto x = static_cast<float>(30 + 58 * i), y = static_cast<float>(30 + 58 * j);
        pc->view_press(kRightButton, x, y);
        pc->view_release(x, y);
        if (caption_for(pc->picked_part_name())) parts.insert(pc->picked_part_name());
        if (std::getenv("RIGVIEW_GRID_DEBUG")) std::printf("%-16.16s", pc->picked_part_name().c_str());
      }
    if (std::getenv("RIGVIEW_GRID_DEBUG")) std::printf("\n");
    return parts;
  }
};

double changed_share(const Image& a, const Image& b) {
  std::size_t changed = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) changed += a.pixels[i] != b.pixels[i];
  return static_cast<double>(changed) / static_cast<double>(a.pixels.size());
}

struct Case {
  const char* name;
  bool view_all;
};

class FirstPicture : public ::testing::TestWithParam<Case> {};

TEST_P(FirstPicture, ShowsAndNamesTheFoundParts) {
  View empty(false, GetParam().view_all), found(true, GetParam().view_all);
  ASSERT_EQ(found.frame.pixels.size(), static_cast<std::size_t>(kW) * kH);
  const double share = changed_share(empty.frame, found.frame);
  const auto parts = found.grid_parts();
  std::printf("%s: %zu distinct parts named by the grid, %.1f %% of the frame changed by the found parts\n",
              GetParam().name, parts.size(), share * 100);
  EXPECT_GE(parts.size(), 12u);
  // View-all already shows most of what a scan can find, so there only the start picture's share counts.
  if (!GetParam().view_all) {
    EXPECT_GE(share, 0.12);
  }
  // What the found parts add must be clickable: the memory modules, the video card, the disks and
  // the processor's fan are among the parts the grid names.
  for (const char* part : {"Frame0Cube_1291", "Frame1Cube_21", "Cylinder-1", "Cube_17-8"})
    EXPECT_TRUE(parts.count(part)) << part;
}

// The model's extent in a frame: the box of the pixels that are not the background (the corner's colour).
std::pair<int, int> model_extent(const Image& f) {
  int left = f.width, right = -1, top = f.height, bottom = -1;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (f.pixels[static_cast<std::size_t>(y) * f.width + x] != f.pixels[0]) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return {right - left + 1, bottom - top + 1};
}

// From the first picture on, "Out" draws the model smaller and "In" larger (the floor hidden, so that
// the model alone stands on the background).
TEST(FirstPictureCamera, OutIsSmallerAndInLarger) {
  View v(true, false);
  v.pc->ToggleBasePlate();
  const auto [w, h] = model_extent(v.frame);
  v.pc->camera_command(CameraCommand::Out);
  const auto [w_out, h_out] = model_extent(v.frame);
  v.pc->camera_command(CameraCommand::In);
  v.pc->camera_command(CameraCommand::In);
  const auto [w_in, h_in] = model_extent(v.frame);
  std::printf("model extent: %dx%d, out %dx%d, in %dx%d\n", w, h, w_out, h_out, w_in, h_in);
  EXPECT_LT(w_out, w);
  EXPECT_LT(h_out, h);
  EXPECT_GT(w_in, w);
  EXPECT_GT(h_in, h);
}

INSTANTIATE_TEST_SUITE_P(Desktop, FirstPicture,
                         ::testing::Values(Case{"start camera", false}, Case{"view-all", true}),
                         [](const auto& param_info) {
                           return param_info.param.view_all ? "ViewAll" : "StartCamera";
                         });

}  // namespace
}  // namespace rigview::test
