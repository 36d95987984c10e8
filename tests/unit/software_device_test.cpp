// Both devices (our reference rasterizer and OpenGL) on small scenes whose pixels can be computed, and
// the scene utilities.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "engine/frame.h"
#include "engine/media_dir.h"
#include "engine/opengl/egl_context.h"
#include "engine/software/software_device.h"
#include "engine/software/spans.h"
#include "recording_device.h"

namespace rigview::test {
namespace {

using namespace rigview::engine;

// Target size in pixels for every Scene; pixel_at and CoverageOracle map normalised device
// coordinates onto this 200 x 150 grid, so a point at NDC (0, 0) lands on pixel (100, 75).
constexpr int kW = 200, kH = 150;

// Colours are packed as 0xAARRGGBB, so red is bits 16 to 23: red(0xFF102030) is 0x10 = 16.
int red(std::uint32_t c) {
  return (c >> 16) & 0xFF;
}
int green(std::uint32_t c) {
  return (c >> 8) & 0xFF;
}
int blue(std::uint32_t c) {
  return c & 0xFF;
}

// Which device draws, and for the reference rasterizer on how many threads.
struct DeviceParam {
  // Which device CreateWindowedDevice asks for; anything but Reference goes to the OpenGL factory
  // in Scene.
  DeviceType type = DeviceType::Reference;
  // Only read for the reference rasterizer; the OpenGL parameter keeps the default of 1 and never
  // uses it.
  int threads = 1;
};

// A device with the default scene applied, cleared to black. OpenGL takes whatever renderer the
// machine has, software ones too: the point is that it draws what our rasterizer draws.
struct Scene {
  // Declared before util because util is built from init and members are constructed in
  // declaration order.
  D3DInit init;
  D3DUtil util{init};
  // Root of the frame tree that draw renders; tests add meshes or child frames to it.
  FramePtr root = NewChildFrame(nullptr);
  // Last picture the device presented, copied in by the present callback set up in the
  // constructor.
  Image frame;
  // The factory lambda carries the thread count into SoftwareDevice for Reference and hands every
  // other type to the OpenGL factory. A missing device is only reported with EXPECT, so
  // construction still runs ApplyDefaultScene afterwards.
  explicit Scene(DeviceParam param = {})
      : init(nullptr,
             [threads = param.threads](DeviceType type, const RenderWindow& w) -> std::unique_ptr<Device> {
               if (type == DeviceType::Reference)
                 return std::make_unique<SoftwareDevice>(w.client_width, w.client_height, w.present, threads);
               return any_opengl_device_factory(type, w);
             }) {
    // The present callback captures this, so a Scene must stay where it was built for as long as
    // its device can present.
    const bool made =
        init.CreateWindowedDevice({kW, kH, [this](const Image& f) { frame = f; }}, 0, param.type, false);
    EXPECT_TRUE(made) << "no device of type " << static_cast<int>(param.type);
    util.ApplyDefaultScene();
  }
  Device& dev() { return *init.device(); }
  // Each draw clears to opaque black with depth 1, renders the whole tree and presents. The
  // returned reference is the shared member frame, so a later draw changes what an earlier
  // reference shows; tests read their pixels before drawing again.
  const Image& draw() {
    dev().Clear(0xFF000000, 1);
    root->Render(dev());
    dev().Present();
    return frame;
  }
  // A texture made by the device from an image, as model files' textures are.
  std::shared_ptr<Texture> texture(const Image& image) {
    // The device only makes textures from files, so the image takes a round trip through a PNG
    // under a fixed temporary name that is removed once loaded.
    const auto file = std::filesystem::temp_directory_path() / "rigview-scene-texture.png";
    save_png(image, file);
    auto t = dev().CreateTextureFromFile(file);
    std::filesystem::remove(file);
    return t;
  }
  // The pixel where a world point lands.
  std::uint32_t pixel_at(const Image& img, Vec3 p) {
    // transform_coord applies view first, then projection. x goes from [-1, 1] to [0, kW], and y
    // is flipped because image rows run downwards; NDC (0.5, 0.5) gives pixel (150, 38) after
    // rounding 37.5 up.
    const Vec3 ndc = transform_coord(p, util.view() * util.projection());
    const int x = static_cast<int>(std::lround((ndc.x + 1) * 0.5f * kW));
    const int y = static_cast<int>(std::lround((1 - ndc.y) * 0.5f * kH));
    return img.at(x, y);
  }
};

// The drawing tests run on both devices, ours on 1, 2 and 7 threads.
class Pipeline : public ::testing::TestWithParam<DeviceParam> {};
// The name generator turns the parameters into suffixes such as Reference7Threads or OpenGL.
INSTANTIATE_TEST_SUITE_P(Devices, Pipeline,
                         ::testing::Values(DeviceParam{DeviceType::Reference, 1},
                                           DeviceParam{DeviceType::Reference, 2},
                                           DeviceParam{DeviceType::Reference, 7},
                                           DeviceParam{DeviceType::Hardware}),
                         [](const auto& param_info) {
                           return param_info.param.type == DeviceType::Reference
                                      ? "Reference" + std::to_string(param_info.param.threads) + "Threads"
                                      : std::string("OpenGL");
                         });

// A square of side 2 facing the camera (normal towards -z), wound clockwise as seen from the camera.
MeshPtr facing_square(const Material& m, float z, float half = 1,
                      std::shared_ptr<Texture> texture = nullptr) {
  // Vertices are position, normal, u and v. Texture (0, 0) sits at the top-left corner (-half,
  // half) and v grows downwards. The triangles 0-1-2 and 0-2-3 both run top-left, top-right,
  // bottom-right order, which is clockwise seen from the camera at -z.
  auto g = std::make_shared<MeshGeometry>();
  const Vec3 n{0, 0, -1};
  g->vertices = {{{-half, half, z}, n, 0, 0},
                 {{half, half, z}, n, 1, 0},
                 {{half, -half, z}, n, 1, 1},
                 {{-half, -half, z}, n, 0, 1}};
  g->triangles = {{0, 1, 2}, {0, 2, 3}};
  // One attribute per triangle picks its material slot; both use slot 0, which the next lines
  // fill.
  g->attributes = {0, 0};
  auto mesh = std::make_shared<CD3DMesh>();
  mesh->InitFromD3DXMesh(g);
  mesh->SetMaterial(0, m);
  mesh->SetMaterialTexture(0, std::move(texture));
  // Without this flag the mesh would not draw with the material and texture just set.
  mesh->bUseMaterials = true;
  return mesh;
}

// Colour comes from the emissive term alone. The black diffuse keeps lights from adding anything,
// and the diffuse alpha still carries translucency: alpha 0.5 blends to 128 in
// TranslucentOverOpaqueAndDepthOrder.
Material emissive(float r, float g, float b, float alpha = 1) {
  Material m;
  m.emissive = {r, g, b, 1};
  m.diffuse = {0, 0, 0, alpha};
  return m;
}

TEST_P(Pipeline, LightingFollowsTheFixedFunctionEquation) {
  Scene s(GetParam());
  Material grey;
  grey.diffuse = grey.ambient = {0.5f, 0.5f, 0.5f, 1};
  s.root->AddMesh(facing_square(grey, 0, 3));
  // Light 0 travels along (-1, -1, -1): a face towards -z is turned away from it: ambient only.
  const Image& a = s.draw();
  // Material ambient 0.5 times the sum of the default global ambient 0x10 (16/255) and a further
  // 0.1. That 0.1 disappears in the third draw, once light 0 is disabled, so it belongs to that
  // light. That gives 0.5 * (0.0627 + 0.1) * 255, about 20.7.
  const float ambient_only = 0.5f * (16.0f / 255 + 0.1f);
  EXPECT_NEAR(red(a.at(kW / 2, kH / 2)), ambient_only * 255, 1.0);
  // A light shining along +z falls straight on it.
  Light l = s.util.first_light();
  l.direction = {0, 0, 1};
  s.dev().SetLight(0, l);
  const Image& b = s.draw();
  // The diffuse term adds material 0.5 times N.L = 1, giving (0.0814 + 0.5) * 255, about 148.
  EXPECT_NEAR(red(b.at(kW / 2, kH / 2)), (ambient_only + 0.5f) * 255, 1.0);
  // Global ambient alone.
  s.dev().LightEnable(0, false);
  s.dev().SetRenderState(RenderState::Ambient, 0x80808080);
  const Image& c = s.draw();
  // With no light, only the global ambient 0x80 remains: 0.5 * 128/255 * 255 = 64.
  EXPECT_NEAR(red(c.at(kW / 2, kH / 2)), 0.5f * (128.0f / 255) * 255, 1.0);
}

// Vertex colours stand for the material's diffuse when lit and are the colour when not; without the
// format bit the same vertices draw with the material.
TEST_P(Pipeline, VertexColoursStandForTheDiffuse) {
  // Light 0 is turned to shine straight on the square and the global ambient is zeroed, so a lit
  // pixel is exactly the light's diffuse times the surface colour.
  Scene s(GetParam());
  Material material;
  material.diffuse = {0, 0, 1, 1};
  const MeshPtr square = facing_square(material, 0, 3);
  for (auto& v : square->mesh->vertices) v.colour = {1, 0.5f, 0, 1};
  s.root->AddMesh(square);
  Light l = s.util.first_light();
  l.direction = {0, 0, 1};
  s.dev().SetLight(0, l);
  s.dev().SetRenderState(RenderState::Ambient, 0);
  struct Case {
    bool colours, lighting;
    int r, g, b;
  };
  const int lit = static_cast<int>(std::lround(l.diffuse.r * 255));
  // The vertex colour is (1, 0.5, 0). Lit with colours, green is half the light's green (127.5 per
  // unit). Lit without colours, the material blue shows. Unlit with colours gives the vertex
  // colour itself, 0.5 * 255 rounding to 128. Unlit without colours gives white.
  const Case cases[] = {
      {true, true, lit, static_cast<int>(std::lround(l.diffuse.g * 127.5f)), 0},
      {false, true, 0, 0, static_cast<int>(std::lround(l.diffuse.b * 255))},
      {true, false, 255, 128, 0},
      {false, false, 255, 255, 255},
  };
  for (const Case& c : cases) {
    // The vertices keep their colour field throughout; only the format bit decides whether it is
    // read.
    square->mesh->fvf = c.colours ? (kFvfPositionNormalTex | kFvfDiffuse) : kFvfPositionNormalTex;
    s.dev().SetRenderState(RenderState::Lighting, c.lighting ? 1 : 0);
    const std::uint32_t p = s.draw().at(kW / 2, kH / 2);
    // Declared after the draw but inside the loop body, so it labels this case's three checks.
    SCOPED_TRACE(std::to_string(c.colours) + " " + std::to_string(c.lighting));
    EXPECT_NEAR(red(p), c.r, 2);
    EXPECT_NEAR(green(p), c.g, 2);
    EXPECT_NEAR(blue(p), c.b, 2);
  }
}

TEST_P(Pipeline, LitCubeShowsTheLightDirection) {
  Scene s(GetParam());
  // A recording device serves as the loader; the cube is then drawn by the scene's own device
  // through s.root.
  RecordingDevice loader;
  auto frame = NewChildFrame(s.root.get());
  ASSERT_TRUE(frame->InitFromFile(loader, std::string(RIGVIEW_TEST_DATA) + "/x/lit_cube.x"));
  frame->AddRotation(1, 1, 0, 0, -0.5f);  // tilt the top towards the camera
  frame->AddRotation(1, 0, 1, 0, -0.6f);  // and turn the right side into view
  const Image& img = s.draw();
  // Faces: top (+y), right (+x), front (-z), lit by light 0 from (1, 1, 1) in world space.
  auto face_value = [&](Vec3 local_normal) {
    const Vec3 n = normalize(transform_normal(local_normal, frame->GetMatrix()));
    const float d = std::max(0.0f, dot(n, normalize(Vec3{1, 1, 1})));
    return (0.5f * (16.0f / 255 + 0.1f) + 0.5f * d) * 255;
  };
  // Each face is sampled at its centre, moved into world space and projected by pixel_at; 3 levels
  // of tolerance cover rounding at that pixel.
  auto sample = [&](Vec3 local_point) {
    return red(s.pixel_at(img, transform_coord(local_point, frame->GetMatrix())));
  };
  EXPECT_NEAR(sample({0, 1, 0}), face_value({0, 1, 0}), 3);
  EXPECT_NEAR(sample({0, 0, -1}), face_value({0, 0, -1}), 3);
  EXPECT_GT(sample({0, 1, 0}), sample({0, 0, -1})) << "the top faces the light";
}

TEST_P(Pipeline, TranslucentOverOpaqueAndDepthOrder) {
  Scene s(GetParam());
  // The red square is 6 wide at z = 2, the blue one 2 wide nearer the camera, and the green one 12
  // wide furthest away. Green is added last, so a green of 0 at the centre shows it is kept behind
  // squares already drawn.
  s.root->AddMesh(facing_square(emissive(1, 0, 0), 2, 3));         // opaque red, behind
  s.root->AddMesh(facing_square(emissive(0, 0, 1, 0.5f), -2, 1));  // translucent blue, in front
  s.root->AddMesh(facing_square(emissive(0, 1, 0), 5, 6));         // opaque green, furthest
  const Image& img = s.draw();
  const std::uint32_t c = img.at(kW / 2, kH / 2);
  // Blue at alpha 0.5 over full red gives 0.5 * 255, about 128, in both channels.
  EXPECT_NEAR(red(c), 128, 2);
  EXPECT_NEAR(blue(c), 128, 2);
  EXPECT_EQ(green(c), 0) << "the nearer red square hides the green one";
  // Blue at distance 18 from the camera spans about 1 * 22/18 = 1.22 world units at red's distance
  // of 22. The point x = 2.5 on the red square is therefore outside the blue one.
  const std::uint32_t rim = s.pixel_at(img, {2.5f, 0, 2});
  EXPECT_EQ(red(rim), 255) << "outside the blue square: red alone";
}

TEST_P(Pipeline, DisabledFramesAndCulling) {
  Scene s(GetParam());
  auto hidden = NewChildFrame(s.root.get());
  hidden->AddMesh(facing_square(emissive(1, 1, 1), 0));
  hidden->Enabled = false;
  // A disabled frame draws nothing, so the centre keeps the clear colour.
  EXPECT_EQ(s.draw().at(kW / 2, kH / 2), 0xFF000000u);
  hidden->Enabled = true;
  EXPECT_EQ(s.draw().at(kW / 2, kH / 2), 0xFFFFFFFFu);
  // Half a turn about y reverses the on-screen winding; with the default culling the square
  // disappears.
  hidden->AddRotation(1, 0, 1, 0, 3.14159265f);  // turned round: counter-clockwise on screen, culled
  EXPECT_EQ(s.draw().at(kW / 2, kH / 2), 0xFF000000u);
}

TEST_P(Pipeline, TexturesAreOrientedAndPerspectiveCorrect) {
  Scene s(GetParam());
  // 2 x 2 texture: red, green on top; blue, white below.
  Image texels{2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}};
  auto tex = s.texture(texels);
  ASSERT_NE(tex, nullptr);
  s.root->AddMesh(facing_square(emissive(1, 1, 1), 0, 3, tex));
  const Image& img = s.draw();
  // On the 6-wide square, x = -1.5 and y = 1.5 is u = v = 0.25, the middle of the top-left texel,
  // so the colour must match exactly.
  EXPECT_EQ(s.pixel_at(img, {-1.5f, 1.5f, 0}), 0xFFFF0000u);
  EXPECT_EQ(s.pixel_at(img, {1.5f, 1.5f, 0}), 0xFF00FF00u);
  EXPECT_EQ(s.pixel_at(img, {-1.5f, -1.5f, 0}), 0xFF0000FFu);

  // A floor receding from the camera: the texture's middle lies where the 3D middle projects,
  // not half way up the trapezoid on screen.
  Scene f(GetParam());
  auto g = std::make_shared<MeshGeometry>();
  const Vec3 up{0, 1, 0};
  // The floor runs from z = 0 (v = 0) to z = 60 (v = 1), so v = 0.5 lies at z = 30. With the
  // camera at z = -20, the screen midpoint between the near and far edges is where 1/distance
  // averages 1/20 and 1/80, that is distance 32 or z = 12. Plain screen-space interpolation would
  // therefore turn the floor blue from z = 12, and the z = 25 check would fail.
  g->vertices = {
      {{-4, -3, 0}, up, 0, 0}, {{4, -3, 0}, up, 1, 0}, {{4, -3, 60}, up, 1, 1}, {{-4, -3, 60}, up, 0, 1}};
  g->triangles = {{0, 2, 1}, {0, 3, 2}};
  g->attributes = {0, 0};
  auto floor = std::make_shared<CD3DMesh>();
  floor->InitFromD3DXMesh(g);
  floor->SetMaterial(0, emissive(1, 1, 1));
  // One column, two rows: v below 0.5 samples row 0, v at or above 0.5 samples row 1.
  Image stripes{1, 2, {0xFFFF0000, 0xFF0000FF}};  // v < 0.5 red (near), v >= 0.5 blue (far)
  floor->SetMaterialTexture(0, f.texture(stripes));
  floor->bUseMaterials = true;
  f.root->AddMesh(floor);
  const Image& fl = f.draw();
  EXPECT_EQ(f.pixel_at(fl, {0, -3, 25}), 0xFFFF0000u) << "3D point before the middle";
  EXPECT_EQ(f.pixel_at(fl, {0, -3, 35}), 0xFF0000FFu) << "3D point after the middle";
}

TEST_P(Pipeline, TriangleThroughTheNearPlane) {
  Scene s(GetParam());
  auto g = std::make_shared<MeshGeometry>();
  const Vec3 n{0, 0, -1};
  // One corner far behind the camera (z = -40; the camera sits at z = -20).
  g->vertices = {{{-2, 2, 0}, n, 0, 0}, {{2, 2, 0}, n, 0, 0}, {{0, -6, -40}, n, 0, 0}};
  g->triangles = {{0, 1, 2}};
  g->attributes = {0};
  auto mesh = std::make_shared<CD3DMesh>();
  mesh->InitFromD3DXMesh(g);
  mesh->SetMaterial(0, emissive(1, 1, 1));
  mesh->bUseMaterials = true;
  s.root->AddMesh(mesh);
  const Image& img = s.draw();
  // At z = -4 the triangle is a tenth of the way to the apex: y = 2 - 8 * 0.1 = 1.2 and x spans
  // ±1.8, so this point is on it.
  EXPECT_EQ(s.pixel_at(img, {0, 1.2f, -4}), 0xFFFFFFFFu) << "the part in front of the near plane is drawn";
  // The top-left corner, far from the triangle's visible part, must stay black.
  EXPECT_EQ(img.at(2, 2), 0xFF000000u);
}

TEST(DefaultScene, MatricesLightsMaterialAndStates) {
  // A RecordingDevice keeps every state set on it, so the default scene can be read back without
  // drawing.
  D3DInit init(nullptr, [](DeviceType, const RenderWindow&) { return std::make_unique<RecordingDevice>(); });
  ASSERT_TRUE(init.CreateWindowedDevice({800, 600, nullptr}, 0, DeviceType::Hardware, false));
  D3DUtil util(init);
  util.ApplyDefaultScene();
  auto& dev = *static_cast<RecordingDevice*>(init.device());
  // The field of view is pi/4 (3.1415/8 is half of it): 1/tan(0.3927) = 2.414, divided by the
  // aspect 800/600 = 1.333, gives 1.811.
  const float x_scale = 1 / std::tan(3.1415f / 8) / (800.0f / 600.0f);
  EXPECT_NEAR(util.projection().m[0][0], x_scale, 1e-5f) << "aspect = width / height";
  EXPECT_EQ(dev.GetTransform(TransformType::View), look_at_lh({0, 0, -20}, {0, 0, 0}, {0, 1, 0}));
  EXPECT_EQ(dev.material, D3DUtil::default_material());
  EXPECT_EQ(dev.GetRenderState(RenderState::Ambient), 0x10101010u);
  EXPECT_EQ(dev.GetRenderState(RenderState::ShadeMode), 2u);
  EXPECT_NEAR(util.first_light().direction.x, -1 / std::sqrt(3.0f), 1e-6f);
  EXPECT_FLOAT_EQ(util.second_light().ambient.r, 0.3f);
  // A zero width or height gives aspect 1.
  EXPECT_EQ(D3DUtil::aspect_for(0, 600), 1.0f);
  EXPECT_EQ(D3DUtil::aspect_for(800, 0), 1.0f);
  bool indicator = false;
  // The callback receives the second light's new state; the first toggle turns it on.
  util.ToggleSecondLight([&](bool on) { indicator = on; });
  EXPECT_TRUE(indicator);
  util.ApplyDefaultScene();
  EXPECT_TRUE(util.second_light_on()) << "the default scene leaves light 1 alone";
  util.ToggleSecondLight([&](bool on) { indicator = on; });
  EXPECT_FALSE(indicator);
}

TEST(DeviceSetUp, FallsBackToTheReferenceRasterizer) {
  std::vector<std::string> messages;
  // A machine without a hardware renderer.
  D3DInit init([&](MessageKind, std::string_view m) { messages.emplace_back(m); },
               reference_only_device_factory);
  // Asking for the hardware device alone fails and reports nothing.
  EXPECT_FALSE(init.CreateSimpleDevice(0, {100, 100, nullptr}));
  EXPECT_TRUE(messages.empty());
  // SetUpDevice falls back to the reference rasterizer and reports kNoHardware exactly once.
  ASSERT_TRUE(init.SetUpDevice({100, 100, nullptr}));
  EXPECT_EQ(init.device_type(), DeviceType::Reference);
  EXPECT_EQ(messages, std::vector<std::string>{std::string(D3DInit::kNoHardware)});

  // A factory that returns no device for any type: setting up fails and kNoDevice is the last
  // message.
  D3DInit none([&](MessageKind, std::string_view m) { messages.emplace_back(m); },
               [](DeviceType, const RenderWindow&) { return std::unique_ptr<Device>(); });
  EXPECT_FALSE(none.SetUpDevice({100, 100, nullptr}));
  EXPECT_EQ(messages.back(), D3DInit::kNoDevice);
}

TEST(TextureCache, ExactNamesAndFailedLoadsNotKept) {
  D3DInit init;
  init.CreateWindowedDevice({10, 10, nullptr}, 0, DeviceType::Reference, false);
  D3DUtil util(init);
  const auto dir = std::filesystem::temp_directory_path() / "rigview-textures";
  std::filesystem::create_directories(dir);
  save_png({1, 1, {0xFF112233}}, dir / "wood.png");
  Device& dev = *init.device();
  const std::string name = (dir / "wood.png").string();
  // The cache is keyed by the exact string; a second request returns the same shared texture.
  auto a = util.LoadTextureCached(dev, name);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(util.LoadTextureCached(dev, name), a) << "shared";
  const std::string other_case = (dir / "WOOD.png").string();
  // A failed load neither returns a texture nor adds an entry, so the count stays 1.
  EXPECT_EQ(util.LoadTextureCached(dev, other_case), nullptr) << "no such file: names are exact";
  EXPECT_EQ(util.cached_textures(), 1u);
  EXPECT_EQ(util.LoadTextureCached(dev, ""), nullptr);
  std::filesystem::copy_file(dir / "wood.png", dir / "WOOD.png",
                             std::filesystem::copy_options::overwrite_existing);
  // Once the upper-case file exists, the same name loads: the earlier failure was not remembered.
  // It counts as a second entry beside the lower-case name.
  EXPECT_NE(util.LoadTextureCached(dev, other_case), nullptr) << "tried again: failures are not cached";
  EXPECT_EQ(util.cached_textures(), 2u);
  std::filesystem::remove_all(dir);
}

TEST(MediaDir, SearchOrderAndTrailingSlash) {
  // A '/' is appended unless the string already ends with one; the empty string becomes "/".
  EXPECT_EQ(EnsureTrailingBackslash(""), "/");
  EXPECT_EQ(EnsureTrailingBackslash("/opt/x"), "/opt/x/");
  EXPECT_EQ(EnsureTrailingBackslash("/"), "/");
  EXPECT_EQ(ReadSamplesPath(), "");
  const auto dir = std::filesystem::temp_directory_path() / "rigview-media";
  std::filesystem::create_directories(dir / "bin" / "media");
  std::ofstream(dir / "bin" / "media" / "vm1.x") << "xof 0303txt 0032";
  // The working directory belongs to the whole process, so it is saved and put back before the
  // folder is removed.
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  // With a base folder given, its media subfolder holding the file is found, with a trailing '/'.
  EXPECT_EQ(LocateMediaFolder("vm1.x", false, dir / "bin"), (dir / "bin" / "media").string() + "/");
  // With no base folder, the flag picks between the two fixed media paths.
  EXPECT_EQ(LocateMediaFolder("vm1.x", false, {}), "/vbsamples/media/");
  EXPECT_EQ(LocateMediaFolder("vm1.x", true, {}), "/media/");
  std::ofstream(dir / "vm1.x") << "xof 0303txt 0032";
  // A copy of the file in the current folder does not change the answer.
  EXPECT_EQ(LocateMediaFolder("vm1.x", false, dir / "bin"), (dir / "bin" / "media").string() + "/")
      << "model files planted in the current folder are never taken";
  std::filesystem::current_path(saved);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rigview::test

namespace rigview::test {
namespace {

// Triangles sharing edges leave no gap and draw no pixel twice: a 40 x 40 grid of translucent
// triangles over black shows one even colour inside.
TEST_P(Pipeline, SharedEdgesHaveNoCracksOrOverlaps) {
  // Translucent white at alpha 0.5 over black gives 128 everywhere. A gap between triangles leaves
  // 0, and a pixel drawn twice blends again to about 192, so any value but 128 marks a crack or an
  // overlap.
  Scene s(GetParam());
  auto g = std::make_shared<MeshGeometry>();
  constexpr int kN = 40;
  // 41 x 41 vertices spanning x from -6 to 6 and y from 4 to -4 at z = 0, numbered row by row.
  for (int y = 0; y <= kN; ++y)
    for (int x = 0; x <= kN; ++x) {
      // A little irregular, so the edges fall at odd sub-pixel places.
      const float jx = (x % 3 == 1 && x < kN) ? 0.037f : 0, jy = (y % 4 == 2 && y < kN) ? 0.023f : 0;
      const float fx = static_cast<float>(x) / kN, fy = static_cast<float>(y) / kN;
      g->vertices.push_back({{-6 + 12.0f * fx + jx, 4 - 8.0f * fy + jy, 0}, {0, 0, -1}, 0, 0});
    }
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x < kN; ++x) {
      // Vertex a is a cell's top-left corner: a + 1 is right of it, a + kN + 1 below it and a + kN
      // + 2 below-right. Each cell splits into two triangles along that diagonal.
      const auto a = static_cast<std::uint32_t>(y * (kN + 1) + x);
      g->triangles.push_back({a, a + 1, a + kN + 2});
      g->triangles.push_back({a, a + kN + 2, a + kN + 1});
      g->attributes.push_back(0);
      g->attributes.push_back(0);
    }
  auto mesh = std::make_shared<CD3DMesh>();
  mesh->InitFromD3DXMesh(g);
  mesh->SetMaterial(0, emissive(1, 1, 1, 0.5f));
  mesh->bUseMaterials = true;
  s.root->AddMesh(mesh);
  const Image& img = s.draw();
  int uneven = 0;
  // The checked 80 x 60 block stays inside the grid. At distance 20 the grid's 6 by 4 half-extent
  // projects to about 54 by 36 pixels from the centre, against 40 by 30 checked.
  for (int y = kH / 2 - 30; y < kH / 2 + 30; ++y)
    for (int x = kW / 2 - 40; x < kW / 2 + 40; ++x) uneven += red(img.at(x, y)) != 128;
  EXPECT_EQ(uneven, 0);
}

}  // namespace
}  // namespace rigview::test

#include <stb/stb_image_write.h>

namespace rigview::test {
namespace {

// Textures come as BMP, PNG or JPEG; each decodes to the same picture.
TEST(SoftwareDevice, DecodesBmpPngAndJpeg) {
  const auto dir = std::filesystem::temp_directory_path() / "rigview-formats";
  std::filesystem::create_directories(dir);
  // Three bytes per pixel, rows top first: red, blue on the top row, green, white below.
  const unsigned char rgb[] = {255, 0, 0, 0, 0, 255, 0, 255, 0, 255, 255, 255};  // 2 x 2
  ASSERT_TRUE(stbi_write_bmp((dir / "t.bmp").c_str(), 2, 2, 3, rgb));
  // The stride 6 is two pixels of three bytes.
  ASSERT_TRUE(stbi_write_png((dir / "t.png").c_str(), 2, 2, 3, rgb, 6));
  ASSERT_TRUE(stbi_write_jpg((dir / "t.jpg").c_str(), 2, 2, 3, rgb, 100));
  SoftwareDevice dev(4, 4);
  for (const char* name : {"t.bmp", "t.png", "t.jpg"}) {
    auto tex = std::dynamic_pointer_cast<SoftwareTexture>(dev.CreateTextureFromFile(dir / name));
    ASSERT_NE(tex, nullptr) << name;
    EXPECT_EQ(tex->width(), 2);
    // Texel (0, 0) is the top-left pixel and (1, 0) the one right of it, so the decoders must keep
    // row order.
    const std::uint32_t top_left = tex->texel(0, 0), top_right = tex->texel(1, 0);
    EXPECT_GT(red(top_left), 200) << name;
    EXPECT_GT(blue(top_right), 150) << name;  // JPEG is lossy: colours are near, not exact
  }
  // A file that does not exist gives no texture.
  EXPECT_EQ(dev.CreateTextureFromFile(dir / "none.png"), nullptr);
  std::filesystem::remove_all(dir);
}

TEST(SoftwareDevice, PresentHandsTheFrameToTheTargetAndResetKeepsTheSize) {
  int presented = 0;
  // The callback sees the cleared frame the moment Present is called.
  SoftwareDevice dev(8, 6, [&](const Image& frame) {
    ++presented;
    EXPECT_EQ(frame.at(3, 3), 0xFF102030u);
  });
  dev.Clear(0xFF102030, 1);
  dev.Present();
  EXPECT_EQ(presented, 1);
  EXPECT_EQ(dev.TestCooperativeLevel(), CooperativeLevel::Ok);
  EXPECT_TRUE(dev.Reset());
  // After Reset the viewport still covers the whole 8 x 6 target with depth range 0 to 1.
  EXPECT_EQ(dev.GetViewport(), (Viewport{0, 0, 8, 6, 0, 1}));
}

}  // namespace
}  // namespace rigview::test

namespace rigview::test {
namespace {

TEST(EglDevice, SoftwareRenderersAreToldApartByTheirExtension) {
  struct Case {
    const char* extensions;
    bool software;
  };
  // Only the whole space-separated token EGL_MESA_device_software counts. A longer token with it
  // as a prefix does not, and neither does the empty string.
  for (const Case& c : {Case{"EGL_MESA_device_software EGL_EXT_device_drm_render_node", true},
                        Case{"EGL_EXT_device_drm EGL_MESA_device_software", true},
                        Case{"EGL_EXT_device_drm EGL_EXT_device_drm_render_node", false},
                        Case{"EGL_MESA_device_software_x", false}, Case{"", false}})
    EXPECT_EQ(engine::is_software_egl_device(c.extensions), c.software) << c.extensions;
}

}  // namespace
}  // namespace rigview::test

namespace rigview::test {
namespace {

// Which pixels a triangle must cover, worked out in double precision: the world corners through the
// view and projection, cut to the depth range, projected, and each pixel centre tested against the
// polygon's edges. Pixels within kMargin of an edge may go either way.
struct CoverageOracle {
  // In pixels. Pixels this close to an edge are left to the rasterizer's own tie rules.
  static constexpr double kMargin = 0.01;
  enum Verdict { Outside, Inside, Either };
  // Empty, or fewer than three points, once clipping removes the whole triangle.
  std::vector<std::array<double, 2>> polygon;  // screen space, in the order clipping leaves them

  CoverageOracle(const Matrix& view_projection, const std::array<Vec3, 3>& corners) {
    using V4 = std::array<double, 4>;
    std::vector<V4> clip;
    // Each corner is a row vector (x, y, z, 1) times the matrix, in double so that corners at 1e30
    // keep their precision.
    for (const Vec3& c : corners) {
      V4 v{};
      for (int j = 0; j < 4; ++j)
        v[j] = c.x * double{view_projection.m[0][j]} + c.y * double{view_projection.m[1][j]} +
               c.z * double{view_projection.m[2][j]} + double{view_projection.m[3][j]};
      clip.push_back(v);
    }
    // Only the depth planes are cut, since they alone stop w from reaching zero inside the
    // polygon. Screen x and y may lie far outside the target, because double holds them.
    for (int plane = 0; plane < 2; ++plane) {  // z >= 0, then z <= w
      auto d = [plane](const V4& v) { return plane == 0 ? v[2] : v[3] - v[2]; };
      std::vector<V4> out;
      for (std::size_t i = 0; i < clip.size(); ++i) {
        const V4& p = clip[i];
        const V4& q = clip[(i + 1) % clip.size()];
        // Sutherland-Hodgman: inside points are kept, and where an edge crosses the plane the
        // crossing point is added. With d(p) = 2 and d(q) = -6, t = 2/8 = 0.25 puts the new point
        // where d is 0.
        if (d(p) >= 0) out.push_back(p);
        if ((d(p) >= 0) != (d(q) >= 0)) {
          const double t = d(p) / (d(p) - d(q));
          out.push_back({p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t, p[2] + (q[2] - p[2]) * t,
                         p[3] + (q[3] - p[3]) * t});
        }
      }
      clip = out;
    }
    // The same mapping from NDC to pixels as Scene::pixel_at.
    for (const V4& v : clip) polygon.push_back({(v[0] / v[3] + 1) * 0.5 * kW, (1 - v[1] / v[3]) * 0.5 * kH});
  }

  Verdict at(int x, int y) const {
    // A fully clipped triangle covers nothing.
    if (polygon.size() < 3) return Outside;
    // The sign of the shoelace area gives the winding, so the inside test works for either order
    // of corners.
    double area = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const auto& p = polygon[i];
      const auto& q = polygon[(i + 1) % polygon.size()];
      area += p[0] * q[1] - q[0] * p[1];
    }
    const double sign = area > 0 ? 1 : -1;
    Verdict v = Inside;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      const auto& p = polygon[i];
      const auto& q = polygon[(i + 1) % polygon.size()];
      const double ex = q[0] - p[0], ey = q[1] - p[1], len = std::hypot(ex, ey);
      // Clipping can leave two equal points; such an edge has no direction and is skipped.
      if (len == 0) continue;
      // The signed distance from the point (x, y) to the edge, the same integer sample point the
      // edge test in SpansHoldExactlyThePixelsInsideAllThreeEdges uses.
      const double dist = sign * (ex * (y - p[1]) - ey * (x - p[0])) / len;  // positive inside
      // Clearly outside any one edge is final. Near an edge the verdict becomes Either, unless a
      // later edge puts the point outside.
      if (dist < -kMargin) return Outside;
      if (dist < kMargin) v = Either;
    }
    return v;
  }
};

// A single white emissive triangle, so every covered pixel is exactly 0xFFFFFFFF and every other
// one stays black.
MeshPtr single_triangle(const std::array<Vec3, 3>& corners) {
  auto g = std::make_shared<MeshGeometry>();
  for (const Vec3& c : corners) g->vertices.push_back({c, {0, 0, -1}, 0, 0});
  g->triangles = {{0, 1, 2}};
  g->attributes = {0};
  auto mesh = std::make_shared<CD3DMesh>();
  mesh->InitFromD3DXMesh(g);
  mesh->SetMaterial(0, emissive(1, 1, 1));
  mesh->bUseMaterials = true;
  return mesh;
}

// Vertices far off screen (where fixed-point edge functions would overflow 64 bits unless clipped)
// draw exactly the pixels the triangle covers.
TEST(Rasterizer, FarOffScreenVerticesDrawTheRightPixels) {
  struct Case {
    const char* name;
    std::array<Vec3, 3> corners;
    int min_inside;  // pixels that must be lit, so a case cannot pass by drawing nothing
  };
  // For the two cases around the whole view, 29999 of 30000 pixels must be lit. The sliver cases
  // need at least some hundreds or thousands, so none of them can pass by drawing nothing.
  const Case cases[] = {
      {"around the view at 1e6", {{{-1e6f, -1e6f, 0}, {0, 1e6f, 0}, {1e6f, -1e6f, 0}}}, kW * kH - 1},
      {"around the view at 1e30", {{{-1e30f, -1e30f, 0}, {0, 1e30f, 0}, {1e30f, -1e30f, 0}}}, kW * kH - 1},
      {"sliver to 1e12", {{{-3, -1, 0}, {-3, 1, 0}, {1e12f, 0, 0}}}, 2000},
      {"slanted sliver to -1e12", {{{0, 0, 0}, {1, 0, 0}, {-1e12f, -0.7e12f, 0}}}, 500},
      {"corner behind the camera, 1e6 aside", {{{-2, -2, 0}, {2, -2, 0}, {1e6f, 1e6f, -1e6f}}}, 1000},
      {"floor reaching 1e9 aside", {{{-1e9f, -2, 2000}, {1e9f, -2, 2000}, {0, -2, -5}}}, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh reference device on one thread for each case.
    Scene s;
    s.dev().SetRenderState(RenderState::CullMode, 1);  // either winding
    s.root->AddMesh(single_triangle(c.corners));
    const Image& img = s.draw();
    const CoverageOracle oracle(s.util.view() * s.util.projection(), c.corners);
    int inside = 0, wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const auto verdict = oracle.at(x, y);
        // Pixels too close to an edge to judge are not counted either way.
        if (verdict == CoverageOracle::Either) continue;
        inside += verdict == CoverageOracle::Inside;
        const std::uint32_t want = verdict == CoverageOracle::Inside ? 0xFFFFFFFFu : 0xFF000000u;
        // Every wrong pixel is counted but only the first five are reported.
        if (img.at(x, y) != want && wrong++ < 5) ADD_FAILURE() << "pixel " << x << ", " << y;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(inside, c.min_inside);
  }
}

// A viewport larger than the target, or beside it, is cut to the target's pixels.
TEST(Rasterizer, ViewportIsCutToTheTarget) {
  Scene s;
  // The triangle covers the whole view, so the count of white pixels measures exactly what the
  // viewport lets through.
  s.root->AddMesh(single_triangle({{{-1e6f, -1e6f, 0}, {0, 1e6f, 0}, {1e6f, -1e6f, 0}}}));
  s.dev().SetViewport({0, 0, 2 * kW, 2 * kH, 0, 1});
  const Image& big = s.draw();
  // A viewport twice the target's size still writes no more than the target's 30000 pixels.
  EXPECT_EQ(std::count(big.pixels.begin(), big.pixels.end(), 0xFFFFFFFFu), kW * kH);
  s.dev().SetViewport({kW + 10, 0, 50, 50, 0, 1});
  const Image& beside = s.draw();
  // A viewport starting right of the target draws nothing, so every pixel keeps the clear colour.
  EXPECT_EQ(std::count(beside.pixels.begin(), beside.pixels.end(), 0xFF000000u), kW * kH);
}

// Corners that are not numbers, or infinite, leave their triangle out and the rest of the mesh drawn.
TEST(Rasterizer, NonFiniteVerticesDropOnlyTheirTriangle) {
  Scene s;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  auto g = std::make_shared<MeshGeometry>();
  const Vec3 n{0, 0, -1};
  g->vertices = {{{-1, 1, 0}, n, 0, 0},   {{1, 1, 0}, n, 0, 0},    {{1, -1, 0}, n, 0, 0},
                 {{nan, 0, 0}, n, 0, 0},  {{0, inf, 0}, n, 0, 0},  {{-inf, -inf, 0}, n, 0, 0},
                 {{-5, 4, 0}, n, nan, 0}, {{-4, 4, 0}, n, inf, 0}, {{-4, 3, 0}, n, 0, -inf}};
  // The first three triangles each use one non-finite corner. 0-1-2 is the upper-right half of the
  // unit square. The last triangle has finite positions but NaN and infinite texture coordinates.
  g->triangles = {{3, 1, 2}, {0, 4, 2}, {5, 0, 1}, {0, 1, 2}, {6, 7, 8}};
  g->attributes.assign(g->triangles.size(), 0);
  auto mesh = std::make_shared<CD3DMesh>();
  mesh->InitFromD3DXMesh(g);
  mesh->SetMaterial(0, emissive(1, 1, 1));
  mesh->bUseMaterials = true;
  s.root->AddMesh(mesh);
  const Image& img = s.draw();
  EXPECT_EQ(s.pixel_at(img, {0.5f, 0.5f, 0}), 0xFFFFFFFFu) << "the sound triangle";
  // The lower-left half is where the triangle with the (-inf, -inf) corner would spread, and it
  // must stay black.
  EXPECT_EQ(s.pixel_at(img, {-0.5f, -0.5f, 0}), 0xFF000000u);
  // (-4.2, 3.8) lies inside (-5, 4), (-4, 4), (-4, 3), whose slanted edge passes y = 3.2 at x =
  // -4.2.
  EXPECT_EQ(s.pixel_at(img, {-4.2f, 3.8f, 0}), 0xFFFFFFFFu)
      << "bad texture coordinates do not matter untextured";
}

}  // namespace
}  // namespace rigview::test

#include "virtual_pc/virtual_pc.h"

namespace rigview::test {
namespace {

// The assembled virtual PC (textures, translucency, both lights), view-all and turned, as drawn on a
// number of threads, with point sampled or smooth textures.
Image virtual_pc_picture(int threads, int width, int height, bool smooth = false) {
  // The factory ignores the requested type and always builds a SoftwareDevice with the given
  // thread count.
  D3DInit init(nullptr, [threads](DeviceType, const RenderWindow& w) -> std::unique_ptr<Device> {
    return std::make_unique<SoftwareDevice>(w.client_width, w.client_height, w.present, threads);
  });
  Image frame;
  // The present callback writes the local frame, which is returned by value once the scene has
  // been drawn.
  EXPECT_TRUE(init.CreateWindowedDevice({width, height, [&](const Image& f) { frame = f; }}, 0,
                                        DeviceType::Reference, false));
  D3DUtil util(init);
  util.set_smooth_textures(smooth);
  util.ApplyDefaultScene();
  VirtualPc pc(init, util, std::string(RIGVIEW_MEDIA_DIR) + "/");
  pc.load_start();
  pc.ViewAllParts();
  const float x = static_cast<float>(width) / 2, y = static_cast<float>(height) / 2;
  // A left-button drag of 40 pixels left and 30 down from the centre turns the view before the
  // picture is taken.
  pc.view_press(kLeftButton, x, y);
  pc.view_move(kLeftButton, x - 40, y + 30);
  pc.view_release(x - 40, y + 30);
  EXPECT_EQ(static_cast<SoftwareDevice*>(init.device())->threads(), threads);
  return frame;
}

// Puts back the vector runs a test changed.
struct SpanIsaGuard {
  // Restoring in the destructor puts the setting back even when an ASSERT leaves the test early.
  SpanIsa saved = span_isa();
  ~SpanIsaGuard() { use_span_isa(saved); }
};

// Scalar comes first; the tests rely on this to take the scalar result as the reference for the
// other widths.
const SpanIsa kAllIsas[] = {SpanIsa::Scalar, SpanIsa::Sse2, SpanIsa::Avx2};

TEST(Rasterizer, PicturesAreTheSameToTheByteOnAnyNumberOfThreadsAndVectorWidth) {
  SpanIsaGuard guard;
  constexpr int kWidth = 530, kHeight = 361;  // tiles cut at both edges
  std::vector<std::uint32_t> point_sampled;
  for (const bool smooth : {false, true}) {
    // The reference picture is always scalar on one thread.
    ASSERT_TRUE(use_span_isa(SpanIsa::Scalar));
    const Image one = virtual_pc_picture(1, kWidth, kHeight, smooth);
    ASSERT_EQ(one.pixels.size(), static_cast<std::size_t>(kWidth) * kHeight);
    const std::set<std::uint32_t> colours(one.pixels.begin(), one.pixels.end());
    EXPECT_GT(colours.size(), 100u) << "a picture with something in it";
    if (smooth) {
      // point_sampled still holds the picture from the first pass, so this checks that smooth
      // filtering made a difference.
      EXPECT_FALSE(one.pixels == point_sampled) << "smooth textures change the picture";
    }
    point_sampled = one.pixels;
    for (SpanIsa isa : kAllIsas) {
      // A width that use_span_isa refuses is skipped rather than failed.
      if (!use_span_isa(isa)) continue;
      for (int threads : {1, 2, 7}) {
        const Image many = virtual_pc_picture(threads, kWidth, kHeight, smooth);
        EXPECT_TRUE(many.pixels == one.pixels)
            << threads << " threads, " << span_isa_name(isa) << (smooth ? ", smooth" : "");
      }
    }
  }
}

// The rows drawn are exactly the pixels that pass all three edge functions: random triangles, small
// and large, some far beyond the target, drawn in tiles cut at odd places with every vector width,
// against a test of every pixel.
TEST(Rasterizer, SpansHoldExactlyThePixelsInsideAllThreeEdges) {
  SpanIsaGuard guard;
  constexpr int kWidth = 83, kHeight = 61;
  // A fixed seed makes the 400 triangles the same on every run.
  std::mt19937 random(20261213);
  // Near corners fall a little beyond the 83 x 61 target on each side (y is scaled by 0.7 to -7 ..
  // 66.5). Far corners reach ±3000 pixels.
  std::uniform_real_distribution<float> near(-10.0f, 95.0f), far(-3000.0f, 3000.0f);
  int drawn = 0, pixels = 0;
  for (int n = 0; n < 400; ++n) {
    auto corner = [&](bool wide) {
      ScreenVertex v{};
      v.x = wide ? far(random) : near(random), v.y = wide ? far(random) : near(random) * 0.7f;
      v.z = 0.5f, v.inv_w = 1;
      return v;
    };
    // Every fourth triangle has one far corner, and every eighth has two.
    const bool wide = n % 4 == 3;
    const ScreenVertex a = corner(wide), b = corner(false), c = corner(wide && n % 8 == 7);
    TriangleSetup t{};
    t.constant_colour = true, t.cr = t.cg = t.cb = t.ca = 1;
    // A triangle refused by setup is not drawn and is left out of the counts.
    if (!setup_triangle(a, b, c, Cull::None, false, DrawRect{0, 0, kWidth, kHeight}, t)) continue;
    ++drawn;
    std::vector<std::uint32_t> expected(kWidth * kHeight, 0);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        bool inside = true;
        for (int i = 0; i < 3; ++i)
          inside =
              inside && t.ea[i] * (x * std::int64_t{256}) + t.eb[i] * (y * std::int64_t{256}) + t.ec[i] >= 0;
        if (inside) expected[static_cast<std::size_t>(y) * kWidth + x] = 0xFFFFFFFFu;
      }
    pixels += static_cast<int>(std::count(expected.begin(), expected.end(), 0xFFFFFFFFu));
    for (SpanIsa isa : kAllIsas) {
      if (!use_span_isa(isa)) continue;
      std::vector<std::uint32_t> colour(kWidth * kHeight, 0);
      std::vector<float> depth(kWidth * kHeight, 1.0f);
      const RenderTarget target{colour.data(), depth.data(), kWidth};
      // Tiles of 29 x 17 with inclusive ends: 83 = 2 * 29 + 25 and 61 = 3 * 17 + 10, so the last
      // tile in each direction is cut short.
      for (int y0 = 0; y0 < kHeight; y0 += 17)
        for (int x0 = 0; x0 < kWidth; x0 += 29)
          draw_triangle_in(t, DrawState{}, target, x0, y0, std::min(x0 + 28, kWidth - 1),
                           std::min(y0 + 16, kHeight - 1));
      ASSERT_TRUE(colour == expected) << "triangle " << n << ", " << span_isa_name(isa);
    }
  }
  EXPECT_GT(drawn, 300);
  EXPECT_GT(pixels, 100000) << "triangles that cover something";
}

// Triangles at the limits of the vector runs: texture coordinates far beyond 2^23 and NaN, depth that
// is NaN, runs of every length and start, a texture of odd size, point sampled and smooth (magnified,
// minified, between and beyond its mipmaps); each width draws the scalar bytes.
TEST(Rasterizer, VectorRunsDrawTheScalarBytesAtTheLimits) {
  SpanIsaGuard guard;
  // A 5 x 3 texture, so the mip levels halve odd sizes. The alphas and channels vary so that any
  // mixing error changes some byte.
  const Image texture{5,
                      3,
                      {0x80FF0000, 0xFF00FF00, 0x000000FF, 0x12345678, 0xFFFFFFFF, 0x7F7F7F7F, 0, 0xFF102030,
                       0x01020304, 0xA0B0C0D0, 0xFFEEDDCC, 0x33221100, 0x44444444, 0x55555555, 0x66666666}};
  const MipChain mips = build_mip_chain(texture);
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    float u_scale, w_far, z_far;
    bool textured;
  };
  const Case cases[] = {
      {"plain texture", 3.7f, 0.5f, 0.5f, true},
      {"magnified texture", 0.3f, 0.5f, 0.5f, true},
      {"minified texture", 41.0f, 0.8f, 0.5f, true},
      {"coordinates beyond 2^23", 3e7f, 0.5f, 0.5f, true},
      {"coordinates of every size", 1e12f, 1e-9f, 0.9f, true},
      {"NaN coordinates", kNaN, 0.5f, 0.5f, true},
      {"coordinates just below 0 (the fraction rounds to 1)", -1e-8f, 0.5f, 0.5f, true},
      {"NaN depth", 2.0f, 0.5f, kNaN, true},
      {"solid", 1.0f, 0.5f, 0.7f, false},
      {"solid, NaN depth", 1.0f, 0.5f, kNaN, false},
  };
  constexpr int kWidth = 37, kHeight = 23;
  for (const bool smooth : {false, true})
    for (const Case& c : cases) {
      // A thin sliver and a wide triangle: runs start and end at every offset.
      const ScreenVertex corners[][3] = {
          {{0.3f, 0.2f, 0.1f, 1, 1, 1, 1, 1, 0, 0},
           {36.7f, 3.1f, c.z_far, c.w_far, 0.5f, 0.5f, 0.5f, 0.5f, c.u_scale, 1},
           {2.2f, 22.9f, 0.3f, 1, 1, 1, 1, 1, 0.5f * c.u_scale, c.u_scale}},
          {{1.5f, 1.1f, 0.2f, 1, 1, 1, 1, 1, 0, 0},
           {35.2f, 21.7f, 0.4f, c.w_far, 1, 1, 1, 1, c.u_scale, -c.u_scale},
           {3.9f, 2.8f, c.z_far, 1, 1, 1, 1, 1, -1, 2}}};
      std::vector<std::uint32_t> scalar_colour;
      std::vector<float> scalar_depth;
      for (SpanIsa isa : kAllIsas) {
        if (!use_span_isa(isa)) continue;
        std::vector<std::uint32_t> colour(kWidth * kHeight, 0xFF000000u);
        // Depth starts at 0.6: corners at 0.1 to 0.4 pass the depth test, while 0.9 or NaN at the
        // far corner puts part of the run on the other side.
        std::vector<float> depth(kWidth * kHeight, 0.6f);
        for (const auto& v : corners) {
          TriangleSetup t{};
          t.constant_colour = true, t.cr = 0.9f, t.cg = 0.45f, t.cb = 0.2f, t.ca = 1;
          if (!setup_triangle(v[0], v[1], v[2], Cull::None, false, DrawRect{0, 0, kWidth, kHeight}, t))
            continue;
          DrawState state;
          state.texture = c.textured ? &mips : nullptr;
          state.smooth = smooth;
          draw_triangle_in(t, state, RenderTarget{colour.data(), depth.data(), kWidth}, 0, 0, kWidth - 1,
                           kHeight - 1);
        }
        // The scalar pass runs first and keeps its result; it must have drawn something, or the
        // comparisons would prove nothing.
        if (isa == SpanIsa::Scalar) {
          scalar_colour = colour, scalar_depth = depth;
          EXPECT_NE(std::count(colour.begin(), colour.end(), 0xFF000000u), kWidth * kHeight) << c.name;
          continue;
        }
        EXPECT_TRUE(colour == scalar_colour)
            << c.name << ", " << span_isa_name(isa) << (smooth ? ", smooth" : "");
        // Depth is compared bytewise, because NaN depths would never compare equal as floats.
        EXPECT_EQ(0, std::memcmp(depth.data(), scalar_depth.data(), depth.size() * sizeof(float)))
            << c.name << ", " << span_isa_name(isa);
      }
    }
}

TEST(WorkerPool, RunsEveryTaskOnceAndReadsTheThreadCount) {
  for (int threads : {1, 2, 7}) {
    WorkerPool pool(threads);
    EXPECT_EQ(pool.threads(), threads);
    // Atomic counters, since the tasks of one round may run on several threads at once.
    std::vector<std::atomic<int>> runs(1000);
    // Three rounds on one pool check that it can be used again: every index must run exactly once
    // per round.
    for (int round = 0; round < 3; ++round)
      pool.run(1000, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
    for (const auto& r : runs) ASSERT_EQ(r.load(), 3);
  }
  struct Case {
    const char* value;
    bool taken;
  };
  // hardware_concurrency may return 0; it is raised to 1.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // Per these cases, whole numbers from 1 to 64 are taken. Zero, 65, negatives, trailing text and
  // the empty string fall back to the core count, capped at kMaxThreads.
  for (const Case& c : {Case{"3", true}, Case{"1", true}, Case{"64", true}, Case{"0", false},
                        Case{"65", false}, Case{"-2", false}, Case{"4x", false}, Case{"", false}}) {
    // The variable belongs to the whole process; it is removed after the loop.
    setenv("RIGVIEW_RENDER_THREADS", c.value, 1);
    std::string problem;
    const int n = WorkerPool::default_threads(&problem);
    EXPECT_EQ(n, c.taken ? std::atoi(c.value) : std::min(cores, WorkerPool::kMaxThreads)) << c.value;
    // Every refused value yields a message except the empty string, which falls back silently.
    EXPECT_EQ(problem.empty(), c.taken || !*c.value) << c.value;
    if (!problem.empty()) {
      // The message quotes the refused value.
      EXPECT_NE(problem.find(c.value), std::string::npos) << problem;
    }
  }
  unsetenv("RIGVIEW_RENDER_THREADS");
}

}  // namespace
}  // namespace rigview::test
