// Draws frames of one scene on the reference rasterizer and nothing else, for profilers:
//   raster_profile [pc|sphere] [frames] [WxH]
// e.g. valgrind --tool=callgrind --toggle-collect='*render_frames*' build/release/bench/raster_profile pc 3
// The thread count follows RIGVIEW_RENDER_THREADS like the desktop program's.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "scenes.h"

namespace {

using namespace rigview;

[[gnu::noinline]] void render_frames(bench::Scene& scene, int frames) {
  for (int i = 0; i < frames; ++i) scene.frame();
}

}  // namespace

int main(int argc, char** argv) {
  const char* which = argc > 1 ? argv[1] : "pc";
  const int frames = argc > 2 ? std::atoi(argv[2]) : 100;
  int width = kDesignedViewWidth, height = kDesignedViewHeight;
  if (argc > 3 && std::sscanf(argv[3], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: raster_profile [pc|sphere] [frames] [WxH]\n");
    return 2;
  }
  std::unique_ptr<bench::Scene> scene;
  const auto type = engine::DeviceType::Reference;
  if (std::strcmp(which, "sphere") == 0)
    scene = std::make_unique<bench::SphereScene>(type, width, height);
  else
    scene = std::make_unique<bench::VirtualPcScene>(type, width, height, RIGVIEW_MEDIA_DIR "/");
  if (!scene->ok()) {
    std::fprintf(stderr, "raster_profile: no reference device\n");
    return 1;
  }
  const auto t0 = std::chrono::steady_clock::now();
  render_frames(*scene, frames);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::printf("%s %dx%d, %zu triangles: %d frames, %.2f ms a frame\n", which, width, height,
              scene->triangles(), frames, ms / frames);
  return 0;
}
