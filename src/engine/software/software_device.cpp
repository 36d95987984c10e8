#include "engine/software/software_device.h"

#include <algorithm>
#include <cmath>

#include "engine/math/math.h"

namespace rigview::engine {
namespace {

float channel(std::uint32_t c, int shift) {
  return static_cast<float>((c >> shift) & 0xFF) / 255.0f;
}

std::uint32_t pack(float r, float g, float b, float a) {
  // NaN (from a degenerate or hostile vertex) packs as 0.
  auto q = [](float v) { return static_cast<std::uint32_t>((v > 0 ? (v < 1 ? v : 1) : 0) * 255.0f + 0.5f); };
  return (q(a) << 24) | (q(r) << 16) | (q(g) << 8) | q(b);
}

// Wrap addressing of a texture coordinate onto 0 .. size - 1, for any float.
int wrap(float coord, int size) {
  const float f = coord - std::floor(coord);  // 0 <= f <= 1, or NaN
  const int i = f >= 0 ? static_cast<int>(f * static_cast<float>(size)) : 0;
  return i < size ? i : size - 1;
}

}  // namespace

SoftwareDevice::SoftwareDevice(int width, int height, PresentTarget target) : target_(std::move(target)) {
  resize(width, height);
}

void SoftwareDevice::resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  color_ = {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0xFF000000u)};
  front_ = color_;
  depth_.assign(static_cast<std::size_t>(width) * height, 1.0f);
  viewport_ = {0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 1};
}

void SoftwareDevice::SetTexture(int stage, std::shared_ptr<Texture> texture) {
  if (stage == 0) texture_ = std::dynamic_pointer_cast<SoftwareTexture>(texture);
}

void SoftwareDevice::Clear(std::uint32_t color, float z) {
  std::fill(color_.pixels.begin(), color_.pixels.end(), color);
  std::fill(depth_.begin(), depth_.end(), z);
}

void SoftwareDevice::Present() {
  front_ = color_;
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
void SoftwareDevice::shade_vertex(const MeshVertex& in, ClipVertex& out) const {
  const Vec4 p = transform({in.position.x, in.position.y, in.position.z, 1}, wvp_);
  out.x = p.x, out.y = p.y, out.z = p.z, out.w = p.w;
  out.u = in.u, out.v = in.v;
  if (!GetRenderState(RenderState::Lighting)) {
    out.r = out.g = out.b = out.a = 1;  // unlit: the vertex colour, white when the vertex has none
    return;
  }
  float r = ambient_sum_.r, g = ambient_sum_.g, b = ambient_sum_.b;
  if (!active_.empty()) {
    Vec3 n = transform_normal(in.normal, normal_matrix_);
    if (GetRenderState(RenderState::NormalizeNormals)) n = normalize(n);
    for (const ActiveLight& l : active_) {
      const float d = dot(n, l.to_light);
      if (d <= 0) continue;
      r += material_.diffuse.r * l.diffuse.r * d;
      g += material_.diffuse.g * l.diffuse.g * d;
      b += material_.diffuse.b * l.diffuse.b * d;
    }
  }
  out.r = std::min(r, 1.0f), out.g = std::min(g, 1.0f), out.b = std::min(b, 1.0f);
  out.a = std::clamp(material_.diffuse.a, 0.0f, 1.0f);
}

void SoftwareDevice::DrawSubset(const MeshGeometry& geometry, std::uint32_t attribute) {
  rect_ = draw_rect(viewport_, color_.width, color_.height);
  if (rect_.empty()) return;
  band_ = guard_band(viewport_, rect_);
  // Inputs that hold for the whole draw.
  const Matrix& world = matrix(TransformType::World);
  wvp_ = world * matrix(TransformType::View) * matrix(TransformType::Projection);
  normal_matrix_ = transpose(inverse(world).value_or(Matrix::identity()));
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

  if (transformed_.size() < geometry.vertices.size()) {
    transformed_.resize(geometry.vertices.size());
    stamp_.assign(geometry.vertices.size(), 0);
  }
  if (++draw_id_ == 0) {  // the stamp wrapped: forget every stamp once
    std::fill(stamp_.begin(), stamp_.end(), 0);
    draw_id_ = 1;
  }
  auto vertex = [&](std::uint32_t i) -> const ClipVertex& {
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
    draw_triangle(vertex(tri[0]), vertex(tri[1]), vertex(tri[2]));
  }
}

SoftwareDevice::ScreenVertex SoftwareDevice::to_screen(const ClipVertex& v) const {
  const float inv_w = 1.0f / v.w;
  ScreenVertex s;
  s.x = static_cast<float>(viewport_.x) + (v.x * inv_w + 1) * 0.5f * static_cast<float>(viewport_.width);
  s.y = static_cast<float>(viewport_.y) + (1 - v.y * inv_w) * 0.5f * static_cast<float>(viewport_.height);
  s.z = viewport_.min_z + v.z * inv_w * (viewport_.max_z - viewport_.min_z);
  s.inv_w = inv_w;
  s.r = v.r * inv_w, s.g = v.g * inv_w, s.b = v.b * inv_w, s.a = v.a * inv_w;
  s.u = v.u * inv_w, s.v = v.v * inv_w;
  return s;
}

// Triangles wholly outside one side of the view are dropped; the rest are clipped only when a vertex
// leaves the depth range or the guard band.
void SoftwareDevice::draw_triangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c) {
  auto outside_same_side = [&](auto test) { return test(a) && test(b) && test(c); };
  if (outside_same_side([](const ClipVertex& v) { return v.x < -v.w; }) ||
      outside_same_side([](const ClipVertex& v) { return v.x > v.w; }) ||
      outside_same_side([](const ClipVertex& v) { return v.y < -v.w; }) ||
      outside_same_side([](const ClipVertex& v) { return v.y > v.w; }) ||
      outside_same_side([](const ClipVertex& v) { return v.z < 0; }) ||
      outside_same_side([](const ClipVertex& v) { return v.z > v.w; }))
    return;
  if (inside_clip_volume(a, b, c, band_)) return rasterize(to_screen(a), to_screen(b), to_screen(c));
  std::array<ClipVertex, kMaxClipped> polygon;
  const std::size_t count = clip_triangle(a, b, c, band_, polygon);
  if (count < 3) return;
  std::array<ScreenVertex, kMaxClipped> s;
  for (std::size_t i = 0; i < count; ++i) s[i] = to_screen(polygon[i]);
  for (std::size_t i = 1; i + 1 < count; ++i) rasterize(s[0], s[i], s[i + 1]);
}

void SoftwareDevice::rasterize(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2) {
  // Twice the signed area; positive for triangles running clockwise on screen (y grows downwards).
  const float area = (v1.x - v0.x) * (v2.y - v0.y) - (v2.x - v0.x) * (v1.y - v0.y);
  if (area == 0 || !std::isfinite(area)) return;
  const std::uint32_t cull = GetRenderState(RenderState::CullMode);
  if ((cull == kCullCounterClockwise && area < 0) || (cull == kCullClockwise && area > 0)) return;

  const float min_x = std::max<float>(static_cast<float>(rect_.x0), std::floor(std::min({v0.x, v1.x, v2.x})));
  const float max_x =
      std::min<float>(static_cast<float>(rect_.x1 - 1), std::ceil(std::max({v0.x, v1.x, v2.x})));
  const float min_y = std::max<float>(static_cast<float>(rect_.y0), std::floor(std::min({v0.y, v1.y, v2.y})));
  const float max_y =
      std::min<float>(static_cast<float>(rect_.y1 - 1), std::ceil(std::max({v0.y, v1.y, v2.y})));
  if (min_x > max_x || min_y > max_y) return;
  const int x0 = static_cast<int>(min_x), x1 = static_cast<int>(max_x);
  const int y0 = static_cast<int>(min_y), y1 = static_cast<int>(max_y);

  // Edge functions in 24.8 fixed point: exact, so pixels on an edge shared by two triangles go to exactly
  // one of them. Oriented so that inside is positive whichever way the triangle runs. Within 2^21 pixels
  // of the origin no product overflows; clipping keeps vertices inside the guard band, far within that,
  // so the clamp only bounds what rounding could add.
  constexpr float kSubpixel = 256.0f, kLimit = 1 << 21;
  auto snap = [](float v) {
    const float c = v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v);
    return static_cast<std::int64_t>(std::lround(c * kSubpixel));
  };
  const std::int64_t X0 = snap(v0.x), Y0 = snap(v0.y), X1 = snap(v1.x), Y1 = snap(v1.y), X2 = snap(v2.x),
                     Y2 = snap(v2.y);
  const std::int64_t fixed_area = (X1 - X0) * (Y2 - Y0) - (X2 - X0) * (Y1 - Y0);
  if (fixed_area == 0) return;
  const std::int64_t sign = fixed_area > 0 ? 1 : -1;
  struct Edge {
    std::int64_t a, b, c;  // value = a X + b Y + c at fixed-point X, Y
    std::int64_t bias;     // pixels exactly on an edge belong to it only if it is a top or left edge
  };
  auto edge = [&](std::int64_t px, std::int64_t py, std::int64_t qx, std::int64_t qy) {
    Edge e;
    e.a = (py - qy) * sign;
    e.b = (qx - px) * sign;
    e.c = (px * qy - py * qx) * sign;
    e.bias = (e.a > 0 || (e.a == 0 && e.b > 0)) ? 0 : -1;
    return e;
  };
  const Edge e0 = edge(X1, Y1, X2, Y2), e1 = edge(X2, Y2, X0, Y0), e2 = edge(X0, Y0, X1, Y1);
  const std::int64_t step = static_cast<std::int64_t>(kSubpixel);

  const bool depth_test = GetRenderState(RenderState::ZEnable) != 0;
  const bool depth_write = GetRenderState(RenderState::ZWriteEnable) != 0;
  const bool blend = GetRenderState(RenderState::AlphaBlendEnable) != 0;
  const bool flat = GetRenderState(RenderState::ShadeMode) == kShadeFlat;
  const Image* tex = texture_ ? &texture_->image() : nullptr;
  const int width = color_.width;

  // Attributes as planes over the screen: value(x, y) = value0 + dx * ddx + dy * ddy.
  struct Plane {
    float at0, ddx, ddy;
  };
  auto plane = [&](float a0, float a1, float a2) {
    const float d1 = a1 - a0, d2 = a2 - a0;
    const float ddx = (d1 * (v2.y - v0.y) - d2 * (v1.y - v0.y)) / area;
    const float ddy = (d2 * (v1.x - v0.x) - d1 * (v2.x - v0.x)) / area;
    return Plane{a0, ddx, ddy};
  };
  const Plane pz = plane(v0.z, v1.z, v2.z), pw = plane(v0.inv_w, v1.inv_w, v2.inv_w);
  const Plane pr = plane(v0.r, v1.r, v2.r), pg = plane(v0.g, v1.g, v2.g), pb = plane(v0.b, v1.b, v2.b);
  const Plane pa = plane(v0.a, v1.a, v2.a), pu = plane(v0.u, v1.u, v2.u), pv = plane(v0.v, v1.v, v2.v);
  const float flat_r = v0.r / v0.inv_w, flat_g = v0.g / v0.inv_w, flat_b = v0.b / v0.inv_w;
  const float flat_a = v0.a / v0.inv_w;

  for (int y = y0; y <= y1; ++y) {
    const float fy = static_cast<float>(y);
    const std::int64_t X = x0 * step, Y = y * step;
    std::int64_t w0 = e0.a * X + e0.b * Y + e0.c + e0.bias;
    std::int64_t w1 = e1.a * X + e1.b * Y + e1.c + e1.bias;
    std::int64_t w2 = e2.a * X + e2.b * Y + e2.c + e2.bias;
    const std::int64_t s0 = e0.a * step, s1 = e1.a * step, s2 = e2.a * step;
    const float dy = fy - v0.y;
    float dx = static_cast<float>(x0) - v0.x;
    std::uint32_t* row = color_.pixels.data() + static_cast<std::size_t>(y) * width;
    float* zrow = depth_.data() + static_cast<std::size_t>(y) * width;
    for (int x = x0; x <= x1; ++x, w0 += s0, w1 += s1, w2 += s2, dx += 1) {
      if ((w0 | w1 | w2) < 0) continue;
      const float z = pz.at0 + dx * pz.ddx + dy * pz.ddy;
      if (depth_test && z > zrow[x]) continue;
      const float inv_w = pw.at0 + dx * pw.ddx + dy * pw.ddy;
      const float wpix = 1.0f / inv_w;
      float r, g, b, a;
      if (flat) {
        r = flat_r, g = flat_g, b = flat_b, a = flat_a;
      } else {
        r = (pr.at0 + dx * pr.ddx + dy * pr.ddy) * wpix;
        g = (pg.at0 + dx * pg.ddx + dy * pg.ddy) * wpix;
        b = (pb.at0 + dx * pb.ddx + dy * pb.ddy) * wpix;
        a = (pa.at0 + dx * pa.ddx + dy * pa.ddy) * wpix;
      }
      if (tex) {
        // Point sampling with wrap addressing; (0, 0) is the image's top-left corner.
        const float u = (pu.at0 + dx * pu.ddx + dy * pu.ddy) * wpix;
        const float v = (pv.at0 + dx * pv.ddx + dy * pv.ddy) * wpix;
        const std::uint32_t t = tex->at(wrap(u, tex->width), wrap(v, tex->height));
        r *= channel(t, 16), g *= channel(t, 8), b *= channel(t, 0);
        a = channel(t, 24);  // the texture's alpha replaces the material's
      }
      if (blend) {
        const std::uint32_t d = row[x];
        const float ia = 1 - a;
        r = r * a + channel(d, 16) * ia;
        g = g * a + channel(d, 8) * ia;
        b = b * a + channel(d, 0) * ia;
        a = a * a + channel(d, 24) * ia;
      }
      row[x] = pack(r, g, b, a);
      if (depth_write) zrow[x] = z;
    }
  }
}

}  // namespace rigview::engine
