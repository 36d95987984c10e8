// Reading the Assimp test models' .x files: our reader into frames, beside Assimp importing the same
// files with no post-processing, all together and file by file. Prints the ratios at the end.
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <assimp/Importer.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "engine/frame.h"

namespace {

using namespace rigview::engine;

std::vector<std::string> corpus() {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator("/usr/share/assimp/models/X")) {
    std::ifstream in(e.path(), std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    if (in.gcount() == 4 && std::string_view(magic, 4) == "xof ") files.push_back(e.path().string());
  }
  return files;
}

// Draws nothing: reading is what is measured.
struct NullDevice : Device {
  Matrix world = Matrix::identity();
  void SetTransform(TransformType, const Matrix& m) override { world = m; }
  Matrix GetTransform(TransformType) const override { return world; }
  void SetViewport(const Viewport&) override {}
  Viewport GetViewport() const override { return {}; }
  void SetMaterial(const Material&) override {}
  void SetLight(int, const Light&) override {}
  void LightEnable(int, bool) override {}
  void SetRenderState(RenderState, std::uint32_t) override {}
  std::uint32_t GetRenderState(RenderState) const override { return 0; }
  void SetTexture(int, std::shared_ptr<Texture>) override {}
  void SetTextureFilter(TextureFilter) override {}
  TextureFilter GetTextureFilter() const override { return TextureFilter::Point; }
  void Clear(std::uint32_t, float) override {}
  void BeginScene() override {}
  void EndScene() override {}
  void Present() override {}
  CooperativeLevel TestCooperativeLevel() override { return CooperativeLevel::Ok; }
  bool Reset() override { return true; }
  void resize(int, int) override {}
  void DrawSubset(const std::shared_ptr<const MeshGeometry>&, std::uint32_t) override {}
  std::shared_ptr<Texture> CreateTextureFromFile(const std::filesystem::path&) override { return nullptr; }
};

// Reads every file into a frame of its own, as the model assembly does, once per iteration.
void read_into_frames(benchmark::State& state, const std::vector<std::string>& files) {
  NullDevice dev;
  for (auto _ : state)
    for (const auto& f : files) {
      auto root = NewChildFrame(nullptr);
      benchmark::DoNotOptimize(root->InitFromFile(dev, f));
    }
  state.counters["files"] = static_cast<double>(files.size());
}

void assimp_import(benchmark::State& state, const std::vector<std::string>& files) {
  for (auto _ : state)
    for (const auto& f : files) {
      Assimp::Importer importer;
      benchmark::DoNotOptimize(importer.ReadFile(f, 0));
    }
  state.counters["files"] = static_cast<double>(files.size());
}

void BM_RigviewReader(benchmark::State& state) {
  read_into_frames(state, corpus());
}
BENCHMARK(BM_RigviewReader)->Unit(benchmark::kMillisecond);

void BM_AssimpImport(benchmark::State& state) {
  assimp_import(state, corpus());
}
BENCHMARK(BM_AssimpImport)->Unit(benchmark::kMillisecond);

// One pair of benchmarks per file: "Rigview/NAME" and "Assimp/NAME".
void register_per_file() {
  for (const std::string& f : corpus()) {
    const std::string name = std::filesystem::path(f).filename().string();
    benchmark::RegisterBenchmark(("Rigview/" + name).c_str(), [f](benchmark::State& s) {
      read_into_frames(s, {f});
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Assimp/" + name).c_str(), [f](benchmark::State& s) {
      assimp_import(s, {f});
    })->Unit(benchmark::kMicrosecond);
  }
}

// All the virtual PC's model files, into one frame each, as the model assembly reads them.
void BM_ModelFiles(benchmark::State& state) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(RIGVIEW_MEDIA_DIR))
    if (e.path().extension() == ".x") files.push_back(e.path().string());
  read_into_frames(state, files);
}
BENCHMARK(BM_ModelFiles)->Unit(benchmark::kMillisecond);

// The console report, then Assimp's time over ours.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Single runs, or the median when repetitions are asked for.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.aggregate_name.empty() || r.aggregate_name == "median")
        times_[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double ours = times_["BM_RigviewReader"], assimp = times_["BM_AssimpImport"];
    if (ours > 0) std::cout << "Assimp / rigview reading time: " << assimp / ours << "x\n";
    for (const auto& [name, time] : times_)
      if (name.starts_with("Rigview/") && time > 0)
        if (const auto it = times_.find("Assimp/" + name.substr(8)); it != times_.end())
          std::cout << "  " << name.substr(8) << ": " << it->second / time << "x\n";
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  register_per_file();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
