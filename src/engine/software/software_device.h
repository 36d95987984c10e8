#pragma once
// The reference rasterizer: the whole fixed-function pipeline on the CPU, drawing into its own colour
// and depth buffers. Per-vertex lighting with directional lights, clipping at the near and far planes and
// at a guard band around the screen, Gouraud or flat shading, perspective-correct texturing modulated by
// the lit colour, depth test, alpha blending, back faces (counter-clockwise on screen) culled.
//
// Draw calls are recorded as they come. When the frame is presented (or the back buffer read) the pool
// of threads first lights, clips, sets up and sorts into tiles runs of consecutive calls, one run a
// thread, then draws the tiles, each tile's triangles in the order they were submitted, so the picture
// is the same to the byte on any number of threads.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/fixed_function_state.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/mipmaps.h"
#include "engine/software/draw_list.h"
#include "engine/software/worker_pool.h"

namespace rigview::engine {

// A texture with its mipmaps, built when it is loaded.
class SoftwareTexture : public Texture {
 public:
  explicit SoftwareTexture(const Image& image) : mips_(build_mip_chain(image)) {}
  int width() const override { return mips_.levels[0].width; }
  int height() const override { return mips_.levels[0].height; }
  const MipChain& mips() const { return mips_; }
  std::uint32_t texel(int x, int y) const { return mips_.texels[static_cast<std::size_t>(y) * width() + x]; }

 private:
  MipChain mips_;
};

class SoftwareDevice : public FixedFunctionState {
 public:
  // threads 0: WorkerPool::default_threads() (the machine's cores, or RIGVIEW_RENDER_THREADS).
  SoftwareDevice(int width, int height, PresentTarget target = nullptr, int threads = 0);

  void SetTexture(int stage, std::shared_ptr<Texture> texture) override;
  void Clear(std::uint32_t color, float z) override;
  void BeginScene() override {}
  void EndScene() override {}
  // Draws what is pending and hands the frame to the target, which copies what it keeps: the next
  // frame is drawn into the same buffer.
  void Present() override;
  CooperativeLevel TestCooperativeLevel() override { return CooperativeLevel::Ok; }
  bool Reset() override;
  void DrawSubset(const std::shared_ptr<const MeshGeometry>& geometry, std::uint32_t attribute) override;
  std::shared_ptr<Texture> CreateTextureFromFile(const std::filesystem::path& path) override;

  // The frame being drawn, with everything drawn so far.
  const Image& back_buffer();
  void set_present_target(PresentTarget target) { target_ = std::move(target); }
  // Resizes the buffers (the view was resized); the viewport becomes the whole target, the frame black.
  void resize(int width, int height) override;
  int threads() const { return pool_.threads(); }

  static constexpr int kTileSize = TileBins::kTileSize;

 private:
  void flush();
  void set_up_runs();
  void draw_tile(int tile);

  std::shared_ptr<SoftwareTexture> texture_;
  // An allocator whose resize leaves new elements unwritten, for the depth buffer.
  template <class T>
  struct UnwrittenAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = UnwrittenAllocator<U>;
    };
    UnwrittenAllocator() = default;
    template <class U>
    UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
      ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
  };
  using DepthBuffer = std::vector<float, UnwrittenAllocator<float>>;

  Image color_;
  DepthBuffer depth_;
  PresentTarget target_;
  WorkerPool pool_;

  // The frame's pending work: a clear, then the draw calls, set up into runs when the frame is drawn.
  struct PendingClear {
    bool pending = false;
    std::uint32_t color = 0;
    float z = 1;
  } clear_;
  int tiles_x_ = 0, tiles_y_ = 0;
  std::vector<DrawCall> draws_;
  std::vector<std::shared_ptr<SoftwareTexture>> draw_textures_;  // kept alive until drawn
  std::vector<TileBins> runs_;
  std::size_t runs_used_ = 0;
};

}  // namespace rigview::engine
