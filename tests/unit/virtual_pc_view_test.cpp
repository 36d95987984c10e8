// What the first picture shows after a desktop scan: the found parts are seen and can be clicked
// without turning the model. A grid of clicks over the picture names many different parts, and the
// found parts change a good share of the pixels compared with a report that found nothing.
#include <gtest/gtest.h>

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
        pc->view_press(kRightButton, static_cast<float>(30 + 58 * i), static_cast<float>(30 + 58 * j));
        pc->view_release();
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

INSTANTIATE_TEST_SUITE_P(Desktop, FirstPicture,
                         ::testing::Values(Case{"start camera", false}, Case{"view-all", true}),
                         [](const auto& param_info) {
                           return param_info.param.view_all ? "ViewAll" : "StartCamera";
                         });

}  // namespace
}  // namespace rigview::test
