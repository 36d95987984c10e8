// Our reference rasterizer beside Mesa's llvmpipe, side by side in one run: the assembled virtual PC
// (view-all, textures, translucency, both lights) with point sampled and with smooth textures, and a lit
// sphere, llvmpipe on one thread and on its default threads, ours on one thread and on every core. One
// table of frame times, their ratios and how far the pictures differ (PSNR), then what smooth textures
// cost each device.
//
// llvmpipe is driven through the OpenGL device (EGL, no window), read-back included, as the desktop
// program would use it. (OSMesa cannot be used beside it: once libglvnd's libOpenGL is linked, the gl*
// calls go to its dispatch, which knows nothing of OSMesa's context, and draw nothing.)
// Before printing figures the run checks what they rest on and stops with a message when one fails: the
// renderer is llvmpipe, no GL error was raised, no picture is empty, and ours is the same on every thread
// count.
//
// usage: raster_compare [frames]   (bench/raster_compare.sh runs it after a build)
#include <GL/gl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/math/math.h"
#include "engine/opengl/gl_device.h"
#include "engine/software/spans.h"
#include "scenes.h"

namespace {

using namespace rigview;
using engine::DeviceType;
using engine::Image;

struct SceneSpec {
  const char* name;
  bool pc;
  int width, height;
  bool smooth;  // the "Smooth textures" setting
};
// Each smooth scene follows the same scene point sampled.
constexpr SceneSpec kScenes[] = {{"virtual PC", true, kDesignedViewWidth, kDesignedViewHeight, false},
                                 {"virtual PC smooth", true, kDesignedViewWidth, kDesignedViewHeight, true},
                                 {"virtual PC", true, 1600, 1000, false},
                                 {"virtual PC smooth", true, 1600, 1000, true},
                                 {"sphere", false, kDesignedViewWidth, kDesignedViewHeight, false}};
constexpr std::uint32_t kBackground = 0xFF000000;

struct Result {
  std::string device;
  std::string threads;
  double median_ms = 0, best_ms = 0;
  Image picture;
};

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "raster_compare: %s; no figures printed\n", what.c_str());
  std::exit(1);
}

std::unique_ptr<bench::Scene> make_scene(const SceneSpec& spec, DeviceType type, Image& picture) {
  auto present = [&picture](const Image& frame) { picture = frame; };
  std::unique_ptr<bench::Scene> scene;
  if (spec.pc)
    scene = std::make_unique<bench::VirtualPcScene>(type, spec.width, spec.height, RIGVIEW_MEDIA_DIR "/",
                                                    present);
  else
    scene = std::make_unique<bench::SphereScene>(type, spec.width, spec.height, present);
  scene->set_smooth_textures(spec.smooth);
  return scene;
}

// Warms up, then times single frames; the median is the figure, the best shows the spread.
void measure(bench::Scene& scene, int frames, Result& r) {
  for (int i = 0; i < 3; ++i) scene.frame();
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    scene.frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  r.median_ms = ms[ms.size() / 2];
  r.best_ms = ms.front();
}

std::string check_picture(const Image& p, const SceneSpec& spec, const std::string& who) {
  if (p.width != spec.width || p.height != spec.height)
    return who + " presented no picture of the scene's size";
  const auto drawn =
      std::count_if(p.pixels.begin(), p.pixels.end(), [](std::uint32_t c) { return c != kBackground; });
  if (drawn < static_cast<std::ptrdiff_t>(p.pixels.size() / 100))
    return who + " drew " + std::to_string(drawn) + " pixels of " + std::to_string(p.pixels.size()) +
           ": the picture is empty";
  return {};
}

// llvmpipe in a child process, so that LP_NUM_THREADS is read afresh: results come back through a pipe
// (a status text, then per scene the times and the picture).
bool write_all(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n <= 0) return false;
    p += n, size -= static_cast<std::size_t>(n);
  }
  return true;
}
bool read_all(int fd, void* data, std::size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, p, size);
    if (n <= 0) return false;
    p += n, size -= static_cast<std::size_t>(n);
  }
  return true;
}

void mesa_child(int fd, int frames) {
  std::string problem;
  std::vector<Result> results;
  for (const SceneSpec& spec : kScenes) {
    Result r;
    auto scene = make_scene(spec, DeviceType::Hardware, r.picture);
    auto* gl = scene->ok() ? dynamic_cast<engine::OpenGLDevice*>(scene->device()) : nullptr;
    if (!gl) {
      problem = "no OpenGL context could be made (EGL with Mesa's llvmpipe is needed)";
      break;
    }
    r.device = gl->renderer();
    if (r.device.find("llvmpipe") == std::string::npos) {
      problem = "the OpenGL renderer is '" + r.device + "', not Mesa's llvmpipe";
      break;
    }
    measure(*scene, frames, r);
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
      char code[32];
      std::snprintf(code, sizeof code, "0x%04x", e);
      problem = std::string("llvmpipe raised GL error ") + code + " drawing the " + spec.name;
      break;
    }
    problem = check_picture(r.picture, spec, "llvmpipe");
    if (!problem.empty()) break;
    results.push_back(std::move(r));
  }
  const std::uint32_t len = static_cast<std::uint32_t>(problem.size());
  bool ok = write_all(fd, &len, sizeof len) && write_all(fd, problem.data(), len);
  for (const Result& r : results) {
    char device[128] = {};
    std::snprintf(device, sizeof device, "%s", r.device.c_str());
    ok = ok && write_all(fd, device, sizeof device) && write_all(fd, &r.median_ms, sizeof r.median_ms) &&
         write_all(fd, &r.best_ms, sizeof r.best_ms) &&
         write_all(fd, r.picture.pixels.data(), r.picture.pixels.size() * sizeof(std::uint32_t));
  }
  _exit(ok ? 0 : 3);
}

std::vector<Result> run_mesa(const char* lp_threads, int frames) {
  int fds[2];
  if (pipe(fds) != 0) fail(std::string("cannot make a pipe: ") + std::strerror(errno));
  const pid_t pid = fork();
  if (pid < 0) fail(std::string("cannot fork: ") + std::strerror(errno));
  if (pid == 0) {
    close(fds[0]);
    if (lp_threads)
      setenv("LP_NUM_THREADS", lp_threads, 1);
    else
      unsetenv("LP_NUM_THREADS");
    mesa_child(fds[1], frames);
  }
  close(fds[1]);
  std::uint32_t len = 0;
  std::string problem;
  bool ok = read_all(fds[0], &len, sizeof len) && len < 4096;
  if (ok) {
    problem.resize(len);
    ok = read_all(fds[0], problem.data(), len);
  }
  std::vector<Result> results;
  for (std::size_t i = 0; ok && problem.empty() && i < std::size(kScenes); ++i) {
    Result r;
    char device[128];
    r.threads = lp_threads ? lp_threads : "default";
    r.picture = {kScenes[i].width, kScenes[i].height,
                 std::vector<std::uint32_t>(static_cast<std::size_t>(kScenes[i].width) * kScenes[i].height)};
    ok = read_all(fds[0], device, sizeof device) && read_all(fds[0], &r.median_ms, sizeof r.median_ms) &&
         read_all(fds[0], &r.best_ms, sizeof r.best_ms) &&
         read_all(fds[0], r.picture.pixels.data(), r.picture.pixels.size() * sizeof(std::uint32_t));
    device[sizeof device - 1] = 0;
    r.device = device;
    results.push_back(std::move(r));
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const std::string which =
      std::string("llvmpipe with LP_NUM_THREADS=") + (lp_threads ? lp_threads : "(unset)");
  if (!problem.empty()) fail(which + ": " + problem);
  if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(which + ": the measuring process failed");
  return results;
}

// PSNR over the RGB channels.
double psnr(const Image& a, const Image& b) {
  double se = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift : {16, 8, 0}) {
      const int d =
          static_cast<int>((a.pixels[i] >> shift) & 0xFF) - static_cast<int>((b.pixels[i] >> shift) & 0xFF);
      se += static_cast<double>(d) * d;
    }
  const double mse = se / (3.0 * static_cast<double>(a.pixels.size()));
  return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace

// The machine's CPU time so far and the part of it the hypervisor gave to other machines ("steal" in
// /proc/stat), in clock ticks; zeros where there is no such file.
struct CpuTimes {
  unsigned long long total = 0, steal = 0;
};
CpuTimes cpu_times() {
  CpuTimes t;
  std::FILE* f = std::fopen("/proc/stat", "r");
  if (!f) return t;
  unsigned long long v[8] = {};
  if (std::fscanf(f, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                  &v[6], &v[7]) == 8) {
    for (unsigned long long x : v) t.total += x;
    t.steal = v[7];
  }
  std::fclose(f);
  return t;
}

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 30;
  const CpuTimes start = cpu_times();
  if (frames < 1) {
    std::fprintf(stderr, "usage: raster_compare [frames]\n");
    return 2;
  }
  // llvmpipe first, before our threads exist: the children are forked from a single-threaded process.
  const std::vector<Result> mesa_one = run_mesa("1", frames);
  const std::vector<Result> mesa_default = run_mesa(nullptr, frames);

  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::printf("%-30s %-32s %8s %10s %8s %7s %11s %11s %8s\n", "scene", "device", "threads", "median ms",
              "best ms", "fps", "vs Mesa 1T", "vs Mesa def", "PSNR dB");
  std::vector<std::vector<Result>> table;
  for (std::size_t i = 0; i < std::size(kScenes); ++i) {
    const SceneSpec& spec = kScenes[i];
    std::vector<Result> rows{mesa_one[i], mesa_default[i]};
    for (int threads : {1, cores}) {
      Result r;
      r.device = std::string("rigview reference (") + engine::span_isa_name(engine::span_isa()) + ")";
      r.threads = std::to_string(threads);
      setenv("RIGVIEW_RENDER_THREADS", r.threads.c_str(), 1);
      auto scene = make_scene(spec, DeviceType::Reference, r.picture);
      if (!scene->ok()) fail("no reference device");
      measure(*scene, frames, r);
      if (const std::string problem = check_picture(r.picture, spec, "the reference rasterizer");
          !problem.empty())
        fail(problem);
      rows.push_back(std::move(r));
    }
    if (rows[2].picture.pixels != rows[3].picture.pixels)
      fail(std::string("our pictures of the ") + spec.name + " differ between 1 and " + rows[3].threads +
           " threads");
    char scene_name[80];
    std::snprintf(scene_name, sizeof scene_name, "%s %dx%d", spec.name, spec.width, spec.height);
    // RIGVIEW_COMPARE_PICTURES=DIR keeps the pictures compared, to look at what the PSNR measures.
    if (const char* dir = std::getenv("RIGVIEW_COMPARE_PICTURES")) {
      std::string base = std::string(dir) + "/" + scene_name;
      std::replace(base.begin() + static_cast<std::ptrdiff_t>(std::strlen(dir)), base.end(), ' ', '-');
      if (!engine::save_png(rows[1].picture, base + "-llvmpipe.png") ||
          !engine::save_png(rows[2].picture, base + "-rigview.png"))
        fail("cannot write the pictures to " + std::string(dir));
    }
    for (const Result& r : rows) {
      const bool mesa = &r == &rows[0] || &r == &rows[1];
      char versus[32] = "";
      if (!mesa) std::snprintf(versus, sizeof versus, "%.1f dB", psnr(r.picture, rows[1].picture));
      std::printf("%-30s %-32.32s %8s %10.2f %8.2f %7.1f %10.2fx %10.2fx %8s\n", scene_name, r.device.c_str(),
                  r.threads.c_str(), r.median_ms, r.best_ms, 1000 / r.median_ms,
                  rows[0].median_ms / r.median_ms, rows[1].median_ms / r.median_ms, mesa ? "" : versus);
    }
    table.push_back(std::move(rows));
  }
  std::printf("\nSmooth textures: frame time with the setting on / off (median against median)\n");
  for (std::size_t i = 1; i < std::size(kScenes); ++i) {
    if (!kScenes[i].smooth) continue;
    const std::vector<Result>&on = table[i], &off = table[i - 1];
    for (std::size_t row = 0; row < on.size(); ++row)
      std::printf("  %s %dx%d, %-32.32s %3s threads: %.2fx\n", kScenes[i - 1].name, kScenes[i].width,
                  kScenes[i].height, on[row].device.c_str(), on[row].threads.c_str(),
                  on[row].median_ms / off[row].median_ms);
  }
  std::printf(
      "\nvs Mesa: llvmpipe's median time / this row's (above 1: faster than llvmpipe). PSNR: against\n"
      "llvmpipe's picture. %d frames a row after 3 to warm up; this machine has %d cores.\n",
      frames, cores);
  // On a virtual machine the hypervisor may run other machines on our cores; the figures then move.
  const CpuTimes end = cpu_times();
  if (end.total > start.total)
    std::printf(
        "CPU time taken by the hypervisor during the run: %.1f %% (above a few %%, run again)\n",
        100.0 * static_cast<double>(end.steal - start.steal) / static_cast<double>(end.total - start.total));
  unsetenv("RIGVIEW_RENDER_THREADS");
  return 0;
}
