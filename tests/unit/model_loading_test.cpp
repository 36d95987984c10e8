// Reading model files into frames as a user's files come: skinned meshes in their bind pose, what could
// not be read named, and the camera that frames a scene (rigview-cli render --fit).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/render_command.h"
#include "engine/frame.h"
#include "engine/image.h"
#include "engine/scene_fit.h"
#include "recording_device.h"
#include "scratch_folder.h"

namespace rigview::test {
namespace {

using namespace rigview::engine;

std::filesystem::path write(const TempFolder& dir, const std::string& name, const std::string& body) {
  const auto path = dir.path() / name;
  std::ofstream(path) << "xof 0303txt 0032\n" << body;
  return path;
}

// A triangle near (10, 0, 0) skinned to frame Bone, inside frame Holder, which moves everything by
// (0, 100, 0): in the bind pose it stands where its vertices say, not 100 up.
constexpr const char* kSkinned = R"(
Frame Holder { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,100,0,1;; }
  Mesh Skinned { 3; 10;0;0;, 11;0;0;, 10;1;0;; 1; 3; 0,1,2;;
    XSkinMeshHeader { 1; 1; 2; }
    SkinWeights { "Bone"; 3; 0,1,2; 1,1,1; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
    SkinWeights { "Lost"; 0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; } }
  Mesh Plain { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; } }
Frame Bone { }
)";

TEST(ModelLoading, SkinnedMeshesStandInTheirBindPose) {
  TempFolder dir;
  RecordingDevice dev;
  auto root = NewChildFrame(nullptr);
  LoadReport report;
  ASSERT_TRUE(root->InitFromFile(dev, write(dir, "skinned.x", kSkinned), nullptr, nullptr, nullptr, &report));
  EXPECT_EQ(report.meshes, 2);
  EXPECT_TRUE(report.problems.empty());
  EXPECT_EQ(report.warnings,
            (std::vector<std::string>{
                "mesh 'Skinned': its skin names frame 'Lost', which the file does not have"}));
  // Both meshes stay in Holder's subtree: disabling Holder hides both.
  ASSERT_TRUE(std::holds_alternative<CD3DMesh*>(root->FindChildObject("Skinned")));
  const Box box = scene_bounds(*root);
  EXPECT_NEAR(box.lo.y, 0, 1e-5f) << "the skinned triangle is not moved up";
  EXPECT_NEAR(box.hi.y, 101, 1e-5f) << "the plain one is";
  EXPECT_NEAR(box.hi.x, 11, 1e-5f);
}

TEST(ModelLoading, WhatCouldNotBeReadIsNamed) {
  TempFolder dir;
  const auto file = write(dir, "half.x", R"(
Frame Good { Mesh Fine { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; } }
Frame Bad { Mesh Broken { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,7;; } }
Frame Cut { Mesh Short { 3; 0;0;0;, 1;0;0;
)");
  RecordingDevice dev;
  auto root = NewChildFrame(nullptr);
  LoadReport report;
  ASSERT_TRUE(root->InitFromFile(dev, file, nullptr, nullptr, nullptr, &report));
  EXPECT_EQ(report.meshes, 1);
  EXPECT_EQ(report.problems,
            (std::vector<std::string>{
                "Frame 'Cut' at line 5: the file ends inside it",
                "Frame 'Bad' abandoned: mesh 'Broken' in frame 'Bad': face index out of range"}));
}

TEST(ModelLoading, FittedCameraShowsTheWholeBoxAndFillsThePicture) {
  const Box boxes[] = {
      {{-1, -1, -1}, {1, 1, 1}, false},
      {{300, 200, 900}, {302, 201, 950}, false},  // long and far off the axis
      {{-0.001f, 0, 0}, {0.001f, 0.0005f, 0}, false},
  };
  for (const Box& box : boxes) {
    for (const float aspect : {4.0f / 3, 0.5f}) {
      const Camera c = fit_camera(box, 3.1415f / 4, aspect);
      const Matrix m = c.view * c.projection;
      float reach = 0;  // how far towards the picture's edge the farthest corner comes
      for (int i = 0; i < 8; ++i) {
        const Vec3 p{i & 1 ? box.hi.x : box.lo.x, i & 2 ? box.hi.y : box.lo.y, i & 4 ? box.hi.z : box.lo.z};
        const Vec3 ndc = transform_coord(p, m);
        EXPECT_LE(std::abs(ndc.x), 1.0f);
        EXPECT_LE(std::abs(ndc.y), 1.0f);
        EXPECT_GT(ndc.z, 0.0f);
        EXPECT_LT(ndc.z, 1.0f);
        reach = std::max({reach, std::abs(ndc.x), std::abs(ndc.y)});
      }
      EXPECT_GT(reach, 0.9f) << "the box reaches the edge of the picture, margin aside";
    }
  }
}

// A cube far outside the default camera's view: drawn only with --fit; a file without a mesh exits 1.
TEST(ModelLoading, RenderFitFramesTheScene) {
  TempFolder dir;
  const auto cube = write(dir, "far.x", R"(
Frame Far { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 900,600,100,1;; }
  Mesh Box { 8; -1;-1;-1;, 1;-1;-1;, 1;1;-1;, -1;1;-1;, -1;-1;1;, 1;-1;1;, 1;1;1;, -1;1;1;;
    6; 4; 0,3,2,1;, 4; 4,5,6,7;, 4; 0,1,5,4;, 4; 2,3,7,6;, 4; 1,2,6,5;, 4; 0,4,7,3;; } }
)");
  auto drawn_pixels = [&](bool fit) {
    const auto png = dir.path() / "out.png";
    std::vector<std::string> argv{"--out", png.string(), "--size", "64x48", "--background", "0x000000"};
    if (fit) argv.push_back("--fit");
    argv.push_back(cube.string());
    std::ostringstream out, err;
    EXPECT_EQ(cli::run_render(argv, out, err), 0) << err.str();
    const auto image = load_image(png);
    int lit = 0;
    for (std::uint32_t p : image->pixels) lit += (p & 0xFFFFFF) != 0;
    return lit;
  };
  EXPECT_EQ(drawn_pixels(false), 0);
  EXPECT_GT(drawn_pixels(true), 64 * 48 / 10);

  std::ostringstream out, err;
  const auto empty = write(dir, "frames.x", "Frame Only { }\n");
  EXPECT_EQ(cli::run_render({"--out", (dir.path() / "e.png").string(), empty.string()}, out, err), 1);
  EXPECT_NE(err.str().find("frames.x': the file holds no mesh that could be read"), std::string::npos)
      << err.str();
}

}  // namespace
}  // namespace rigview::test
