/*
 * Stands in for the engine's device in tests. Transform, viewport, render-state and texture
 * setters store their values, so the matching getters return them. The calls that matter to
 * ordering (material, render state, texture, clear, begin, end, present, resize, draw) are
 * appended as short strings to calls. Each DrawSubset also records the world x translation,
 * material red, bound FakeTexture name and alpha-blend state current at that moment, so a test can
 * check what state each subset was drawn with. The test sets level, and Reset restores it to Ok.
 */
#pragma once
// A device that records what the engine asks of it, for tests of drawing order and state.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/geometry.h"

namespace rigview::test {

using namespace rigview::engine;

// Reports a 1×1 size whatever it holds; the name is what tests compare, since DrawSubset records
// it with each draw.
struct FakeTexture : Texture {
  explicit FakeTexture(std::string n) : name(std::move(n)) {}
  int width() const override { return 1; }
  int height() const override { return 1; }
  std::string name;
};

class RecordingDevice : public Device {
 public:
  std::vector<std::string> calls;
  // All three transforms start as identity so GetTransform, which uses at(), finds each of them
  // before any SetTransform; any other TransformType would throw std::out_of_range until it is
  // set.
  std::map<TransformType, Matrix> transforms{{TransformType::World, Matrix::identity()},
                                             {TransformType::View, Matrix::identity()},
                                             {TransformType::Projection, Matrix::identity()}};
  Viewport viewport{0, 0, 800, 600, 0, 1};
  std::map<RenderState, std::uint32_t> states;
  Material material;
  std::shared_ptr<Texture> texture;
  // Each draw: the subset, the world x position it was drawn at, the material's red, the texture's name.
  struct Draw {
    std::uint32_t subset;
    float world_x;
    float red;
    std::string texture;
    bool blending;
  };
  std::vector<Draw> draws;

  void SetTransform(TransformType t, const Matrix& m) override { transforms[t] = m; }
  Matrix GetTransform(TransformType t) const override { return transforms.at(t); }
  void SetViewport(const Viewport& v) override { viewport = v; }
  Viewport GetViewport() const override { return viewport; }
  void SetMaterial(const Material& m) override {
    material = m;
    calls.push_back("material");
  }
  void SetLight(int, const Light&) override {}
  void LightEnable(int, bool) override {}
  // Logged with the enum's integer value, so setting state 3 to 1 appends "state 3=1".
  void SetRenderState(RenderState s, std::uint32_t v) override {
    states[s] = v;
    calls.push_back("state " + std::to_string(static_cast<int>(s)) + "=" + std::to_string(v));
  }
  // A state never set reads as 0, so an unset AlphaBlendEnable counts as off in each Draw.
  std::uint32_t GetRenderState(RenderState s) const override {
    const auto it = states.find(s);
    return it == states.end() ? 0 : it->second;
  }
  void SetTexture(int, std::shared_ptr<Texture> t) override {
    texture = std::move(t);
    // Binding a null texture is logged as "texture none", so tests can see a texture being
    // unbound.
    calls.push_back(texture ? "texture" : "texture none");
  }
  TextureFilter filter = TextureFilter::Point;
  void SetTextureFilter(TextureFilter f) override { filter = f; }
  TextureFilter GetTextureFilter() const override { return filter; }
  void Clear(std::uint32_t, float) override { calls.push_back("clear"); }
  void BeginScene() override { calls.push_back("begin"); }
  void EndScene() override { calls.push_back("end"); }
  void Present() override { calls.push_back("present"); }
  CooperativeLevel level = CooperativeLevel::Ok;  // what the next cooperative-level test answers
  int resets = 0;
  CooperativeLevel TestCooperativeLevel() override { return level; }
  void resize(int, int) override { calls.push_back("resize"); }
  // Counts the call and always succeeds, so after one reset the next TestCooperativeLevel answers
  // Ok.
  bool Reset() override {
    ++resets;
    level = CooperativeLevel::Ok;
    return true;
  }
  void DrawSubset(const std::shared_ptr<const MeshGeometry>&, std::uint32_t subset) override {
    // A texture that is not a FakeTexture, or none bound, records an empty name; the mesh argument
    // is not used.
    const auto* t = dynamic_cast<const FakeTexture*>(texture.get());
    draws.push_back({subset, transforms[TransformType::World].m[3][0], material.diffuse.r, t ? t->name : "",
                     GetRenderState(RenderState::AlphaBlendEnable) != 0});
    calls.push_back("draw " + std::to_string(subset));
  }
  // Names the texture after the file name only, so a/b/c.png gives "c.png"; nothing is read from
  // disk.
  std::shared_ptr<Texture> CreateTextureFromFile(const std::filesystem::path& p) override {
    return std::make_shared<FakeTexture>(p.filename().string());
  }
};

// Hands out one FakeTexture per name; a name starting with "missing" fails.
struct FakeTextureCache : TextureCache {
  std::map<std::string, std::shared_ptr<Texture>> cache;
  std::shared_ptr<Texture> LoadTextureCached(Device&, const std::string& name) override {
    // rfind with position 0 is a prefix test, so "missing_wall" fails as well as "missing"; an
    // empty name also gives null.
    if (name.empty() || name.rfind("missing", 0) == 0) return nullptr;
    // One shared instance per name is kept, so loading the same name twice returns the same
    // pointer.
    auto& t = cache[name];
    if (!t) t = std::make_shared<FakeTexture>(name);
    return t;
  }
};

}  // namespace rigview::test
