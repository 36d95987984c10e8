/*
 * Records each draw call with the matrices, lights, material and render states current when it was
 * made, and draws nothing until flush, which back_buffer and Present call. Clear and resize drop
 * recorded calls and leave a clear pending. flush cuts the calls into runs that are set up and
 * binned in parallel into TileBins. It then draws every tile on the worker pool: the pending clear
 * comes first, then each run's triangles in run order. Textures referenced by recorded calls are
 * held in draw_textures_ until the flush ends.
 */
#include "engine/software/software_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/math/math.h"

namespace rigview::engine {
namespace {

int pool_threads(int threads) {
  // A positive count is used as given; otherwise the pool's default, with any problem it reports
  // printed to stderr.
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
  // Sizes below 1 become 1, so buffers and tile counts are never zero.
  width = std::max(width, 1);
  height = std::max(height, 1);
  const std::size_t n = static_cast<std::size_t>(width) * height;
  color_.width = width;
  color_.height = height;
  color_.pixels.assign(n, 0xFF000000u);
  // The depth buffer is left unwritten here: the clear below reaches it tile by tile on the drawing
  // threads, which share touching its new memory for the first time (for a maximised window, much of
  // a resize's cost). A size no larger keeps the memory.
  if (n > depth_.capacity()) DepthBuffer().swap(depth_);
  depth_.resize(n);
  viewport_ = {0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 1};
  // Rounded up so a partial tile at the right or bottom edge still counts: with 64-pixel tiles, a
  // width of 100 gives 2 columns.
  tiles_x_ = (width + kTileSize - 1) / kTileSize;
  tiles_y_ = (height + kTileSize - 1) / kTileSize;
  draws_.clear();
  draw_textures_.clear();
  // The new buffers get a pending clear to black and depth 1, applied at the next flush.
  clear_ = {true, 0xFF000000u, 1.0f};
}

void SoftwareDevice::SetTexture(int stage, std::shared_ptr<Texture> texture) {
  // Only stage 0 is kept; a texture that is not a SoftwareTexture leaves the device drawing
  // untextured.
  if (stage == 0) texture_ = std::dynamic_pointer_cast<SoftwareTexture>(texture);
}

void SoftwareDevice::Clear(std::uint32_t color, float z) {
  // The clear covers the whole target: what was drawn before it cannot show, so it is forgotten.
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
  if (target_) target_(color_);
}

bool SoftwareDevice::Reset() {
  resize(color_.width, color_.height);
  return true;
}

std::shared_ptr<Texture> SoftwareDevice::CreateTextureFromFile(const std::filesystem::path& path) {
  auto image = load_image(path);
  // Null when loading fails or the size check rejects the image.
  if (!image || !texture_size_ok(*image)) return nullptr;
  return std::make_shared<SoftwareTexture>(*image);
}

void SoftwareDevice::DrawSubset(const std::shared_ptr<const MeshGeometry>& geometry,
                                std::uint32_t attribute) {
  if (!geometry) return;
  DrawCall call;
  VertexInputs& in = call.inputs;
  in.viewport = viewport_;
  in.rect = draw_rect(viewport_, color_.width, color_.height);
  // A viewport wholly off the target draws nothing, so the call is not recorded.
  if (in.rect.empty()) return;
  in.band = guard_band(viewport_, in.rect);
  const Matrix& world = matrix(TransformType::World);
  in.wvp = world * matrix(TransformType::View) * matrix(TransformType::Projection);
  // Normals use the inverse transpose of the world matrix, or the identity when the world cannot
  // be inverted.
  in.normal_matrix = transpose(inverse(world).value_or(Matrix::identity()));
  in.lighting = GetRenderState(RenderState::Lighting) != 0;
  in.normalize_normals = GetRenderState(RenderState::NormalizeNormals) != 0;
  const std::uint32_t ga = GetRenderState(RenderState::Ambient);
  ColorValue ambient = ColorValue::from_argb(ga);
  ambient.a = 1;
  for (int i = 0; i < kMaxLights; ++i) {
    if (!light_on_[i]) continue;
    const Light& l = lights_[i];
    ambient.r += l.ambient.r, ambient.g += l.ambient.g, ambient.b += l.ambient.b;
    // Only directional lights add diffuse light; the direction is negated so it points towards the
    // light, as shade_vertex expects.
    if (l.type == LightType::Directional)
      in.lights[static_cast<std::size_t>(in.light_count++)] = {normalize(l.direction) * -1.0f, l.diffuse};
  }
  in.ambient_sum = {material_.emissive.r + material_.ambient.r * ambient.r,
                    material_.emissive.g + material_.ambient.g * ambient.g,
                    material_.emissive.b + material_.ambient.b * ambient.b, 1};
  in.diffuse = material_.diffuse;
  in.vertex_colours = (geometry->fvf & kFvfDiffuse) != 0;
  const std::uint32_t cull = GetRenderState(RenderState::CullMode);
  in.cull = cull == kCullCounterClockwise ? Cull::CounterClockwise
                                          : (cull == kCullClockwise ? Cull::Clockwise : Cull::None);
  in.flat = GetRenderState(RenderState::ShadeMode) == kShadeFlat;
  // A raw pointer into the texture; the shared pointer pushed on draw_textures_ below keeps it
  // alive until flush clears the list.
  call.state.texture = texture_ ? &texture_->mips() : nullptr;
  call.state.smooth = texture_filter_ == TextureFilter::Smooth;
  call.state.depth_test = GetRenderState(RenderState::ZEnable) != 0;
  call.state.depth_write = GetRenderState(RenderState::ZWriteEnable) != 0;
  call.state.blend = GetRenderState(RenderState::AlphaBlendEnable) != 0;
  call.geometry = geometry;
  call.attribute = attribute;
  draws_.push_back(std::move(call));
  if (texture_) draw_textures_.push_back(texture_);
}

// Cuts the draw calls into runs of about equal numbers of triangles, a few a thread so that a slow run
// does not hold the others up, and sets each run up on a thread of the pool.
void SoftwareDevice::set_up_runs() {
  std::size_t total = 0;
  for (const DrawCall& d : draws_) total += d.geometry->triangles.size();
  // One thread gets one run; otherwise three a thread, and never more runs than calls.
  const std::size_t wanted = pool_.threads() == 1 ? 1 : static_cast<std::size_t>(pool_.threads()) * 3;
  const std::size_t runs = std::max<std::size_t>(1, std::min(wanted, draws_.size()));
  if (runs_.size() < runs) runs_.resize(runs);
  // Run r takes the calls from begin[r] to begin[r + 1].
  std::vector<std::size_t> begin(runs + 1, draws_.size());
  begin[0] = 0;
  std::size_t r = 1, sum = 0;
  for (std::size_t i = 0; i < draws_.size() && r < runs; ++i) {
    sum += draws_[i].geometry->triangles.size();
    // Boundary r falls after the call at which the running sum reaches r / runs of the total. With
    // calls of 100, 50 and 150 triangles and 3 runs: begin[1] = 1, then 900 >= 600 gives begin[2]
    // = 3, leaving run 2 empty.
    if (sum * runs >= total * r) begin[r++] = i + 1;
  }
  runs_used_ = runs;
  // Each run writes only its own TileBins, so runs need no locking.
  pool_.run(static_cast<int>(runs), [&](int run) {
    TileBins& bins = runs_[static_cast<std::size_t>(run)];
    bins.reset(tiles_x_, tiles_y_);
    for (std::size_t i = begin[static_cast<std::size_t>(run)]; i < begin[static_cast<std::size_t>(run) + 1];
         ++i)
      bins.add(draws_[i], static_cast<std::uint32_t>(i));
  });
}

void SoftwareDevice::draw_tile(int tile) {
  const int tx = tile % tiles_x_, ty = tile / tiles_x_;
  const int x0 = tx * kTileSize, y0 = ty * kTileSize;
  // The last column and row of tiles are cut to the target's edges; bounds are inclusive.
  const int x1 = std::min(x0 + kTileSize, color_.width) - 1, y1 = std::min(y0 + kTileSize, color_.height) - 1;
  const int width = color_.width;
  // The clear is applied on the tile's own thread, before any triangle is drawn into it.
  if (clear_.pending)
    for (int y = y0; y <= y1; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * width;
      std::fill(color_.pixels.begin() + static_cast<std::ptrdiff_t>(row + x0),
                color_.pixels.begin() + static_cast<std::ptrdiff_t>(row + x1 + 1), clear_.color);
      std::fill(depth_.begin() + static_cast<std::ptrdiff_t>(row + x0),
                depth_.begin() + static_cast<std::ptrdiff_t>(row + x1 + 1), clear_.z);
    }
  const RenderTarget target{color_.pixels.data(), depth_.data(), width};
  // Runs go in order and each tile list keeps submission order, so later calls land over earlier
  // ones.
  for (std::size_t r = 0; r < runs_used_; ++r) {
    const TileBins& bins = runs_[r];
    for (std::uint32_t i : bins.tile(tile)) {
      const TriangleSetup& t = bins.triangle(i);
      draw_triangle_in(t, draws_[t.draw].state, target, x0, y0, x1, y1);
    }
  }
}

void SoftwareDevice::flush() {
  if (!clear_.pending && draws_.empty()) return;
  // Zero runs lets a flush that only clears draw no stale bins.
  runs_used_ = 0;
  if (!draws_.empty()) set_up_runs();
  pool_.run(tiles_x_ * tiles_y_, [this](int tile) { draw_tile(tile); });
  runs_used_ = 0;
  draws_.clear();
  draw_textures_.clear();
  clear_.pending = false;
}

}  // namespace rigview::engine
