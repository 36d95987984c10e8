#include "engine/software/software_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/math/math.h"

namespace rigview::engine {
namespace {

float channel(std::uint32_t c, int shift) {
  return static_cast<float>((c >> shift) & 0xFF) / 255.0f;
}

// Outcode bits: outside one side of the view (a triangle with all three corners outside the same side
// is dropped), and needing the clipper.
enum : std::uint32_t {
  kLeft = 1,
  kRight = 2,
  kBelow = 4,
  kAbove = 8,
  kNear = 16,
  kFar = 32,
  kNeedsClipping = 64,
};

int pool_threads(int threads) {
  if (threads > 0) return threads;
  std::string problem;
  const int n = WorkerPool::default_threads(&problem);
  if (!problem.empty()) std::fprintf(stderr, "rigview: %s\n", problem.c_str());
  return n;
}

}  // namespace

SoftwareDevice::SoftwareDevice(int width, int height, PresentTarget target, int threads)
    : target_(std::move(target)), pool_(pool_threads(threads)) {
  resize(width, height);
}

void SoftwareDevice::resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  color_ = {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0xFF000000u)};
  front_ = color_;
  depth_.assign(static_cast<std::size_t>(width) * height, 1.0f);
  viewport_ = {0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 1};
  tiles_x_ = (width + kTileSize - 1) / kTileSize;
  tiles_y_ = (height + kTileSize - 1) / kTileSize;
  bins_.assign(static_cast<std::size_t>(tiles_x_) * tiles_y_, {});
  triangles_.clear();
  draws_.clear();
  draw_textures_.clear();
  clear_.pending = false;
}

void SoftwareDevice::SetTexture(int stage, std::shared_ptr<Texture> texture) {
  if (stage == 0) texture_ = std::dynamic_pointer_cast<SoftwareTexture>(texture);
}

void SoftwareDevice::Clear(std::uint32_t color, float z) {
  // The clear covers the whole target: what was drawn before it cannot show, so it is forgotten.
  triangles_.clear();
  for (auto& b : bins_) b.clear();
  draws_.clear();
  draw_textures_.clear();
  clear_ = {true, color, z};
}

const Image& SoftwareDevice::back_buffer() {
  flush();
  return color_;
}

void SoftwareDevice::Present() {
  flush();
  std::swap(color_, front_);
  if (target_) target_(front_);
}

bool SoftwareDevice::Reset() {
  resize(color_.width, color_.height);
  return true;
}

std::shared_ptr<Texture> SoftwareDevice::CreateTextureFromFile(const std::filesystem::path& path) {
  auto image = load_image(path);
  if (!image || image->width == 0 || image->height == 0) return nullptr;
  return std::make_shared<SoftwareTexture>(std::move(*image));
}

// Lighting in world space: for the rigid view matrices the engine uses it equals the camera-space
// result. Colour = emissive + ambient x (global ambient + lights' ambient) + sum of diffuse x max(N.L, 0),
// clamped; alpha from the material's diffuse.
void SoftwareDevice::shade_vertex(const MeshVertex& in, Shaded& out) const {
  ClipVertex& c = out.clip;
  const Vec4 p = transform({in.position.x, in.position.y, in.position.z, 1}, wvp_);
  c.x = p.x, c.y = p.y, c.z = p.z, c.w = p.w;
  c.u = in.u, c.v = in.v;
  if (!lighting_) {
    c.r = c.g = c.b = c.a = 1;  // unlit: the vertex colour, white when the vertex has none
  } else {
    float r = ambient_sum_.r, g = ambient_sum_.g, b = ambient_sum_.b;
    if (!active_.empty()) {
      Vec3 n = transform_normal(in.normal, normal_matrix_);
      if (normalize_normals_) n = normalize(n);
      for (const ActiveLight& l : active_) {
        const float d = dot(n, l.to_light);
        if (d <= 0) continue;
        r += material_.diffuse.r * l.diffuse.r * d;
        g += material_.diffuse.g * l.diffuse.g * d;
        b += material_.diffuse.b * l.diffuse.b * d;
      }
    }
    c.r = std::min(r, 1.0f), c.g = std::min(g, 1.0f), c.b = std::min(b, 1.0f);
    c.a = std::clamp(material_.diffuse.a, 0.0f, 1.0f);
  }
  std::uint32_t code = 0;
  if (c.x < -c.w) code |= kLeft;
  if (c.x > c.w) code |= kRight;
  if (c.y < -c.w) code |= kBelow;
  if (c.y > c.w) code |= kAbove;
  if (c.z < 0) code |= kNear;
  if (c.z > c.w) code |= kFar;
  if (!inside_clip_volume(c, band_)) code |= kNeedsClipping;
  out.outcode = code;
  if (!(code & kNeedsClipping)) out.screen = to_screen(c, viewport_);
}

void SoftwareDevice::DrawSubset(const MeshGeometry& geometry, std::uint32_t attribute) {
  rect_ = draw_rect(viewport_, color_.width, color_.height);
  if (rect_.empty()) return;
  band_ = guard_band(viewport_, rect_);
  // Inputs that hold for the whole draw.
  const Matrix& world = matrix(TransformType::World);
  wvp_ = world * matrix(TransformType::View) * matrix(TransformType::Projection);
  normal_matrix_ = transpose(inverse(world).value_or(Matrix::identity()));
  lighting_ = GetRenderState(RenderState::Lighting) != 0;
  normalize_normals_ = GetRenderState(RenderState::NormalizeNormals) != 0;
  active_.clear();
  const std::uint32_t ga = GetRenderState(RenderState::Ambient);
  ColorValue ambient{channel(ga, 16), channel(ga, 8), channel(ga, 0), 1};
  for (int i = 0; i < kMaxLights; ++i) {
    if (!light_on_[i]) continue;
    const Light& l = lights_[i];
    ambient.r += l.ambient.r, ambient.g += l.ambient.g, ambient.b += l.ambient.b;
    if (l.type == LightType::Directional) active_.push_back({normalize(l.direction) * -1.0f, l.diffuse});
  }
  ambient_sum_ = {material_.emissive.r + material_.ambient.r * ambient.r,
                  material_.emissive.g + material_.ambient.g * ambient.g,
                  material_.emissive.b + material_.ambient.b * ambient.b, 1};
  const std::uint32_t cull = GetRenderState(RenderState::CullMode);
  cull_ = cull == kCullCounterClockwise ? Cull::CounterClockwise
                                        : (cull == kCullClockwise ? Cull::Clockwise : Cull::None);
  flat_ = GetRenderState(RenderState::ShadeMode) == kShadeFlat;
  DrawState state;
  state.texture = texture_ ? &texture_->image() : nullptr;
  state.depth_test = GetRenderState(RenderState::ZEnable) != 0;
  state.depth_write = GetRenderState(RenderState::ZWriteEnable) != 0;
  state.blend = GetRenderState(RenderState::AlphaBlendEnable) != 0;
  draws_.push_back(state);
  if (texture_) draw_textures_.push_back(texture_);
  const std::size_t triangles_before = triangles_.size();

  if (transformed_.size() < geometry.vertices.size()) {
    transformed_.resize(geometry.vertices.size());
    stamp_.assign(geometry.vertices.size(), 0);
  }
  if (++draw_id_ == 0) {  // the stamp wrapped: forget every stamp once
    std::fill(stamp_.begin(), stamp_.end(), 0);
    draw_id_ = 1;
  }
  auto vertex = [&](std::uint32_t i) -> const Shaded& {
    if (stamp_[i] != draw_id_) {
      shade_vertex(geometry.vertices[i], transformed_[i]);
      stamp_[i] = draw_id_;
    }
    return transformed_[i];
  };
  const std::size_t n = std::min(geometry.triangles.size(), geometry.attributes.size());
  for (std::size_t t = 0; t < n; ++t) {
    if (geometry.attributes[t] != attribute) continue;
    const auto& tri = geometry.triangles[t];
    if (tri[0] >= geometry.vertices.size() || tri[1] >= geometry.vertices.size() ||
        tri[2] >= geometry.vertices.size())
      continue;
    submit_triangle(vertex(tri[0]), vertex(tri[1]), vertex(tri[2]));
  }
  if (triangles_.size() == triangles_before) {  // nothing drawn: forget the state
    draws_.pop_back();
    if (texture_) draw_textures_.pop_back();
  }
}

// Triangles wholly outside one side of the view are dropped; the rest are clipped only when a vertex
// leaves the depth range or the guard band.
void SoftwareDevice::submit_triangle(const Shaded& a, const Shaded& b, const Shaded& c) {
  if (a.outcode & b.outcode & c.outcode & ~kNeedsClipping) return;
  // Corners lit alike (flat faces under directional lights) give the triangle one exact colour.
  const bool even = a.clip.r == b.clip.r && a.clip.r == c.clip.r && a.clip.g == b.clip.g &&
                    a.clip.g == c.clip.g && a.clip.b == b.clip.b && a.clip.b == c.clip.b &&
                    a.clip.a == b.clip.a && a.clip.a == c.clip.a;
  if (!((a.outcode | b.outcode | c.outcode) & kNeedsClipping))
    return bin(a.screen, b.screen, c.screen, a.clip, even);
  std::array<ClipVertex, kMaxClipped> polygon;
  const std::size_t count = clip_triangle(a.clip, b.clip, c.clip, band_, polygon);
  if (count < 3) return;
  std::array<ScreenVertex, kMaxClipped> s;
  for (std::size_t i = 0; i < count; ++i) s[i] = to_screen(polygon[i], viewport_);
  for (std::size_t i = 1; i + 1 < count; ++i) bin(s[0], s[i], s[i + 1], a.clip, even);
}

// Sets the triangle up and lists it in every tile it may touch. `lit` is the first corner's colour, the
// whole triangle's when `even`.
void SoftwareDevice::bin(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                         const ClipVertex& lit, bool even) {
  TriangleSetup& t = triangles_.emplace_back();
  t.constant_colour = even;
  t.cr = lit.r, t.cg = lit.g, t.cb = lit.b, t.ca = lit.a;
  if (!setup_triangle(a, b, c, cull_, flat_, rect_, t)) {
    triangles_.pop_back();
    return;
  }
  t.draw = static_cast<std::uint32_t>(draws_.size() - 1);
  const auto index = static_cast<std::uint32_t>(triangles_.size() - 1);
  const int tx0 = t.x0 / kTileSize, tx1 = t.x1 / kTileSize, ty0 = t.y0 / kTileSize, ty1 = t.y1 / kTileSize;
  const bool one_tile = tx0 == tx1 && ty0 == ty1;
  for (int ty = ty0; ty <= ty1; ++ty)
    for (int tx = tx0; tx <= tx1; ++tx) {
      if (!one_tile && !may_touch(t, tx * kTileSize, ty * kTileSize, tx * kTileSize + kTileSize - 1,
                                  ty * kTileSize + kTileSize - 1))
        continue;
      bins_[static_cast<std::size_t>(ty) * tiles_x_ + tx].push_back(index);
    }
}

void SoftwareDevice::draw_tile(int tile) {
  const int tx = tile % tiles_x_, ty = tile / tiles_x_;
  const int x0 = tx * kTileSize, y0 = ty * kTileSize;
  const int x1 = std::min(x0 + kTileSize, color_.width) - 1, y1 = std::min(y0 + kTileSize, color_.height) - 1;
  const int width = color_.width;
  if (clear_.pending)
    for (int y = y0; y <= y1; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * width;
      std::fill(color_.pixels.begin() + static_cast<std::ptrdiff_t>(row + x0),
                color_.pixels.begin() + static_cast<std::ptrdiff_t>(row + x1 + 1), clear_.color);
      std::fill(depth_.begin() + static_cast<std::ptrdiff_t>(row + x0),
                depth_.begin() + static_cast<std::ptrdiff_t>(row + x1 + 1), clear_.z);
    }
  const RenderTarget target{color_.pixels.data(), depth_.data(), width};
  for (std::uint32_t i : bins_[static_cast<std::size_t>(tile)]) {
    const TriangleSetup& t = triangles_[i];
    draw_triangle_in(t, draws_[t.draw], target, x0, y0, x1, y1);
  }
}

void SoftwareDevice::flush() {
  if (!clear_.pending && triangles_.empty()) return;
  pool_.run(tiles_x_ * tiles_y_, [this](int tile) { draw_tile(tile); });
  triangles_.clear();
  for (auto& b : bins_) b.clear();
  draws_.clear();
  draw_textures_.clear();
  clear_.pending = false;
}

}  // namespace rigview::engine
