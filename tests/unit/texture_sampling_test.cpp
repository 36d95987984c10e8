// Texture sampling: the reference rasterizer's addressing and filtering against the rules it follows,
// the mipmaps both devices share, and both devices drawing the same texels for the same scene.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include <unistd.h>

#include "engine/mipmaps.h"
#include "engine/opengl/gl_device.h"
#include "engine/software/software_device.h"
#include "engine/software/texture_sampling.h"

namespace rigview::test {
namespace {

using namespace rigview::engine;

TEST(TextureSampling, PointSamplingTakesTheTexelUnderTheCoordinateAndWraps) {
  // Texel i covers [i, i + 1) / size; coordinates wrap.
  struct Case {
    float u;
    int size, texel;
  };
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {{0.0f, 4, 0}, {0.2499f, 4, 0},    {0.25f, 4, 1},  {0.75f, 4, 3}, {0.9999f, 4, 3},
                        {1.0f, 4, 0}, {1.25f, 4, 1},      {-0.25f, 4, 3}, {-1.0f, 4, 0}, {-1e-8f, 4, 3},
                        {0.2f, 5, 1}, {0.6f, 5, 3},       {0.5f, 1, 0},   {-3.5f, 1, 0}, {3e7f, 4, 0},
                        {kNaN, 4, 0}, {0.999f, 160, 159}, {2.5f, 160, 80}};
  for (const Case& c : cases)
    EXPECT_EQ(sampling::point_texel(c.u, c.size), c.texel) << "u " << c.u << ", size " << c.size;
}

TEST(TextureSampling, MipmapsHalveDownToOneTexelAveragingBlocks) {
  // 5 x 3: level 1 is 2 x 1 from the top-left 4 x 2 texels (the odd column and row are left out).
  Image image{5, 3, {}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      image.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(x * 40 + y * 4));
  const MipChain chain = build_mip_chain(image);
  ASSERT_EQ(chain.levels.size(), 3u);
  EXPECT_EQ(chain.levels[1].width, 2);
  EXPECT_EQ(chain.levels[1].height, 1);
  EXPECT_EQ(chain.levels[2].width, 1);
  EXPECT_EQ(chain.levels[2].height, 1);
  // (0 + 40 + 4 + 44) / 4 = 22, (80 + 120 + 84 + 124) / 4 = 102; then (22 + 102) / 2 = 62 (1 x 2 block).
  EXPECT_EQ(chain.level_texels(1)[0], 0xFF000016u);
  EXPECT_EQ(chain.level_texels(1)[1], 0xFF000066u);
  EXPECT_EQ(chain.level_texels(2)[0], 0xFF00003Eu);
  EXPECT_EQ(chain.texels.size(), 15u + 2u + 1u);
}

TEST(TextureSampling, BilinearAndTrilinearWeightTheNeighbouringTexels) {
  // One row of four texels, red 0, 40, 80, 120; level 1 averages pairs: 20, 100; level 2: 60.
  Image image{4, 1, {0xFF000000u, 0xFF280000u, 0xFF500000u, 0xFF780000u}};
  const MipChain chain = build_mip_chain(image);
  const sampling::MipView view{chain.texels.data(), chain.levels.data(), chain.levels.size()};
  auto red = [](std::uint32_t c) { return static_cast<int>((c >> 16) & 0xFF); };
  struct Case {
    const char* what;
    float u;
    std::int32_t lod;
    int red;
  };
  const Case cases[] = {
      {"a texel's centre gives the texel", 0.375f, 0, 40},
      {"half way between two centres, the mean", 0.5f, 0, 60},
      {"a quarter of the way", 0.4375f, 0, 50},
      {"magnified the same as level 0", 0.5f, -700, 60},
      {"at the left edge, wrapping to the last texel", 0.0f, 0, 60},
      {"level 1 exactly (its texels wrap too)", 0.125f, 256, 40},
      {"half way to level 1", 0.125f, 128, 20},
      {"beyond the last level, the last level", 0.8f, 5000, 60},
      {"NaN footprint: the last level", 0.1f, 0x7FFFFFFF, 60},
  };
  for (const Case& c : cases) EXPECT_EQ(red(sampling::smooth_texel(view, c.u, 0.5f, c.lod)), c.red) << c.what;
  // The level of detail: log2 of the footprint in level 0's texels, in 1/256ths; 64 texels over 16
  // pixels is level 2, the larger of the two axes counts, a texel over two pixels is magnified.
  const sampling::Gradients shrink{1.0f / 16, 0, 0, 0, 0, 0}, tall{0, 0, 0, 0, 1.0f / 8, 0},
      grow{1.0f / 128, 0, 0, 0, 1.0f / 128, 0};
  EXPECT_EQ(sampling::level_of_detail(0.3f, 0.3f, 1, shrink, 64, 64), 512);
  EXPECT_EQ(sampling::level_of_detail(0.3f, 0.3f, 1, tall, 64, 64), 768);
  EXPECT_EQ(sampling::level_of_detail(0.3f, 0.3f, 1, grow, 64, 64), -256);
}

// Both devices at once on a small target, the scene given in pixel coordinates: the projection maps
// (x, y) to the pixel centre (x, y) under the reference rasterizer's convention.
constexpr int kW = 97, kH = 61;

struct Quad {
  float x0, y0, x1, y1;  // pixels
  float u0, v0, u1, v1;
};

Image draw_quads(Device& dev, Image& presented, const std::shared_ptr<Texture>& texture,
                 const std::vector<Quad>& quads, bool smooth) {
  Matrix to_clip = Matrix::identity();
  to_clip.m[0][0] = 2.0f / kW, to_clip.m[3][0] = -1;
  to_clip.m[1][1] = -2.0f / kH, to_clip.m[3][1] = 1;
  dev.SetTransform(TransformType::World, Matrix::identity());
  dev.SetTransform(TransformType::View, Matrix::identity());
  dev.SetTransform(TransformType::Projection, to_clip);
  dev.SetRenderState(RenderState::Lighting, 0);  // white: each pixel is the texel as it is
  dev.SetRenderState(RenderState::CullMode, kCullNone);
  dev.SetTextureFilter(smooth ? TextureFilter::Smooth : TextureFilter::Point);
  dev.SetTexture(0, texture);
  auto g = std::make_shared<MeshGeometry>();
  for (const Quad& q : quads) {
    const auto base = static_cast<std::uint32_t>(g->vertices.size());
    const Vec3 n{0, 0, -1};
    g->vertices.push_back({{q.x0, q.y0, 0.5f}, n, q.u0, q.v0});
    g->vertices.push_back({{q.x1, q.y0, 0.5f}, n, q.u1, q.v0});
    g->vertices.push_back({{q.x1, q.y1, 0.5f}, n, q.u1, q.v1});
    g->vertices.push_back({{q.x0, q.y1, 0.5f}, n, q.u0, q.v1});
    g->triangles.push_back({base, base + 1, base + 2});
    g->triangles.push_back({base, base + 2, base + 3});
    g->attributes.insert(g->attributes.end(), 2, 0);
  }
  dev.Clear(0xFF000000u, 1);
  dev.DrawSubset(g, 0);
  dev.Present();
  return presented;
}

// A checkerboard of 7 x 5 texels, each of its own colour.
Image checkerboard() {
  Image image{7, 5, {}};
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      image.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(x * 36) << 16 |
                             static_cast<std::uint32_t>(y * 60) << 8 | ((x + y) % 2 ? 0xF0u : 0x10u));
  return image;
}

std::shared_ptr<Texture> texture_of(Device& dev, const Image& image) {
  const auto file =
      std::filesystem::temp_directory_path() / ("rigview-checker-" + std::to_string(getpid()) + ".png");
  EXPECT_TRUE(save_png(image, file));
  auto t = dev.CreateTextureFromFile(file);
  std::filesystem::remove(file);
  return t;
}

// Quads at odd sizes and places: magnified, about one texel a pixel, minified, wrapping past both
// edges of the texture.
const std::vector<Quad> kQuads = {{3.3f, 2.7f, 40.9f, 31.2f, 0, 0, 1, 1},
                                  {50.6f, 5.45f, 93.15f, 27.8f, -0.5f, -0.25f, 1.5f, 2.0f},
                                  {10.1f, 35.3f, 31.7f, 59.6f, 0, 0, 3, 2},
                                  {44.35f, 33.2f, 51.9f, 38.85f, 0.1f, 0.3f, 1.1f, 1.3f},
                                  {60.6f, 31.4f, 95.3f, 59.1f, 0.25f, 0, 4.25f, 3}};

int channel_difference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most,
                    std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return most;
}

TEST(DeviceAgreement, CheckerboardQuadsLandOnTheSameTexels) {
  Image reference_frame, opengl_frame;
  SoftwareDevice reference(
      kW, kH, [&](const Image& f) { reference_frame = f; }, 1);
  auto opengl = OpenGLDevice::create(
      kW, kH, [&](const Image& f) { opengl_frame = f; }, true);
  ASSERT_NE(opengl, nullptr) << "no OpenGL renderer";
  const Image board = checkerboard();
  const auto reference_texture = texture_of(reference, board), opengl_texture = texture_of(*opengl, board);
  ASSERT_NE(reference_texture, nullptr);
  ASSERT_NE(opengl_texture, nullptr);

  // Point sampling: the same texel at every pixel, and the texel the rule names wherever the pixel centre
  // is not within a thousandth of a texel of a texel's edge.
  const Image ours = draw_quads(reference, reference_frame, reference_texture, kQuads, false);
  const Image theirs = draw_quads(*opengl, opengl_frame, opengl_texture, kQuads, false);
  int differing = 0, checked = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      differing += ours.at(x, y) != theirs.at(x, y);
      for (const Quad& q : kQuads) {
        const double fx = (x - double{q.x0}) / (double{q.x1} - q.x0),
                     fy = (y - double{q.y0}) / (double{q.y1} - q.y0);
        if (fx < 0.001 || fx > 0.999 || fy < 0.001 || fy > 0.999) continue;
        const double s = (q.u0 + fx * (q.u1 - q.u0)) * board.width,
                     t = (q.v0 + fy * (q.v1 - q.v0)) * board.height;
        if (std::abs(s - std::round(s)) < 0.001 || std::abs(t - std::round(t)) < 0.001) continue;
        const auto wrap = [](double c, int size) {
          return static_cast<int>(c - std::floor(c / size) * size);
        };
        EXPECT_EQ(ours.at(x, y), board.at(wrap(std::floor(s), 7), wrap(std::floor(t), 5))) << x << ", " << y;
        ++checked;
      }
    }
  EXPECT_EQ(differing, 0) << "pixels where the two devices took different texels or covered different pixels";
  EXPECT_GT(checked, 2500);

  // Smooth: the same filtering; the devices round their weights their own ways, so within a few levels
  // of a channel (llvmpipe here: at most 2).
  const Image ours_smooth = draw_quads(reference, reference_frame, reference_texture, kQuads, true);
  const Image theirs_smooth = draw_quads(*opengl, opengl_frame, opengl_texture, kQuads, true);
  int most = 0;
  for (std::size_t i = 0; i < ours_smooth.pixels.size(); ++i)
    most = std::max(most, channel_difference(ours_smooth.pixels[i], theirs_smooth.pixels[i]));
  EXPECT_FALSE(ours_smooth.pixels == ours.pixels) << "smooth filtering changed nothing";
  EXPECT_LE(most, 3);
}

}  // namespace
}  // namespace rigview::test
