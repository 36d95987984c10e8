// Frames, meshes, picking and animation on a recording device.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation.h"
#include "engine/d3d_util.h"
#include "engine/frame.h"
#include "engine/pick.h"
#include "recording_device.h"

namespace rigview::test {
namespace {

// Folder of the .x files that the loader tests read; its trailing slash lets a bare file name be
// appended with +.
const std::string kX = std::string(RIGVIEW_TEST_DATA) + "/x/";

// A unit square in the z = 0 plane, one subset per given material.
MeshPtr square(const std::vector<Material>& materials, float z = 0, const std::string& name = "") {
  auto g = std::make_shared<MeshGeometry>();
  g->vertices = {
      {{-1, -1, z}, {}, 0, 0}, {{1, -1, z}, {}, 1, 0}, {{1, 1, z}, {}, 1, 1}, {{-1, 1, z}, {}, 0, 1}};
  // The loop runs at least once, so an empty material list still yields two triangles in subset 0,
  // and n materials yield 2n triangles, two per subset, all over the same four vertices.
  for (std::uint32_t i = 0; i < std::max<std::size_t>(materials.size(), 1); ++i) {
    g->triangles.push_back({0, 1, 2});
    g->triangles.push_back({0, 2, 3});
    g->attributes.push_back(i);
    g->attributes.push_back(i);
  }
  auto m = std::make_shared<CD3DMesh>();
  m->InitFromD3DXMesh(g);
  m->ObjectName = name;
  // InitFromD3DXMesh leaves one material and bUseMaterials off, as GeometryOperations checks, so
  // the count is set to the list's size (zero for an empty list) and materials are switched on
  // below.
  m->SetMaterialCount(static_cast<int>(materials.size()));
  for (std::size_t i = 0; i < materials.size(); ++i) m->SetMaterial(static_cast<int>(i), materials[i]);
  m->bUseMaterials = true;
  return m;
}

// Only red and alpha are set: red tells a test which material a draw used, and alpha decides
// whether its subset falls in the opaque or the translucent pass.
Material colour(float red, float alpha) {
  Material m;
  m.diffuse = {red, 0, 0, alpha};
  return m;
}

// Subsets with alpha exactly 1 go in a first, opaque pass in subset order, here 0 then 2, and the
// 0.999 subset only in the blending pass after them, so subset 1 is drawn last.
TEST(Frames, TwoPassesOpaqueThenTranslucent) {
  RecordingDevice dev;
  auto root = NewChildFrame(nullptr);
  auto part = NewChildFrame(root.get());
  part->SetPosition({3, 0, 0});
  part->AddMesh(square({colour(0.1f, 1.0f), colour(0.2f, 0.999f), colour(0.3f, 1.0f)}));
  root->Render(dev);
  ASSERT_EQ(dev.draws.size(), 3u);
  EXPECT_EQ(dev.draws[0].subset, 0u);
  EXPECT_EQ(dev.draws[1].subset, 2u);
  EXPECT_FALSE(dev.draws[1].blending);
  EXPECT_EQ(dev.draws[2].subset, 1u) << "0.999 alpha: translucent pass only";
  EXPECT_TRUE(dev.draws[2].blending);
  EXPECT_FLOAT_EQ(dev.draws[2].world_x, 3) << "the frame's transform is on the device while drawing";
  // Render leaves blending off and the world transform back at identity, while SrcBlend keeps the
  // source-alpha value that the translucent pass set.
  EXPECT_EQ(dev.GetRenderState(RenderState::AlphaBlendEnable), 0u);
  EXPECT_EQ(dev.GetRenderState(RenderState::SrcBlend), kBlendSrcAlpha);
  EXPECT_EQ(dev.GetTransform(TransformType::World), Matrix::identity());
}

// RenderEx's two flags ask for the opaque and for the translucent pass; the calls below show which
// material is used, and in which pass, for each setting of bUseMaterials and bUseMaterialOverride.
TEST(Frames, MaterialSwitchesAndTheEmptyTextureRule) {
  RecordingDevice dev;
  auto mesh = square({colour(0.5f, 1), colour(0.6f, 1)});
  // Only material 0 gets a texture, so the second draw shows whether the first subset's texture
  // stays bound.
  mesh->SetMaterialTexture(0, std::make_shared<FakeTexture>("wood"));
  mesh->RenderEx(dev, true, true);
  ASSERT_EQ(dev.draws.size(), 2u);
  EXPECT_EQ(dev.draws[0].texture, "wood");
  EXPECT_EQ(dev.draws[1].texture, "") << "no texture carries over to an untextured subset";

  dev.draws.clear();
  mesh->SetMaterialOverride(colour(0.9f, 0.5f));  // both switches on: own materials win
  mesh->RenderEx(dev, true, true);
  EXPECT_FLOAT_EQ(dev.draws.at(0).red, 0.5f);

  dev.draws.clear();
  mesh->bUseMaterials = false;  // override only, translucent: drawn in the translucent pass
  mesh->RenderEx(dev, true, false);
  // The override's alpha of 0.5 makes the mesh translucent, so a call asking only for the opaque
  // pass draws nothing.
  EXPECT_TRUE(dev.draws.empty());
  mesh->RenderEx(dev, false, true);
  ASSERT_EQ(dev.draws.size(), 2u);
  EXPECT_FLOAT_EQ(dev.draws[0].red, 0.9f);

  dev.draws.clear();
  mesh->bUseMaterialOverride = false;  // neither: opaque pass only, with the device's material
  // The device material is translucent too, with alpha 0.2, yet with neither switch both draws
  // come from the first, opaque-only call and carry that material's red.
  dev.material = colour(0.7f, 0.2f);
  mesh->RenderEx(dev, true, false);
  mesh->RenderEx(dev, false, true);
  ASSERT_EQ(dev.draws.size(), 2u);
  EXPECT_FLOAT_EQ(dev.draws[0].red, 0.7f);
}

// A disabled frame hides its whole subtree, and a child added twice is drawn twice: two draws
// while the branch is hidden, three once it is enabled.
TEST(Frames, DisabledSubtreesAndFramesAddedTwice) {
  RecordingDevice dev;
  auto root = NewChildFrame(nullptr);
  auto hidden = NewChildFrame(root.get());
  hidden->Enabled = false;
  NewChildFrame(hidden.get())->AddMesh(square({colour(1, 1)}));
  auto twice = NewChildFrame(nullptr);
  twice->AddMesh(square({colour(1, 1)}));
  root->AddChild(twice);
  root->AddChild(twice);
  root->Render(dev);
  EXPECT_EQ(dev.draws.size(), 2u);
  hidden->Enabled = true;
  dev.draws.clear();
  root->Render(dev);
  EXPECT_EQ(dev.draws.size(), 3u);
}

// An empty name yields a frame, meshes are searched before child frames, names compare
// case-sensitively, and a disabled child frame is still found.
TEST(Frames, FindChildObjectOrder) {
  auto root = NewChildFrame(nullptr);
  auto child = NewChildFrame(root.get());
  child->ObjectName = "part";
  root->AddMesh(square({}, 0, "part"));
  EXPECT_TRUE(std::holds_alternative<CD3DFrame*>(root->FindChildObject("")));
  EXPECT_TRUE(std::holds_alternative<CD3DMesh*>(root->FindChildObject("part")))
      << "meshes before child frames";
  EXPECT_TRUE(std::holds_alternative<std::monostate>(root->FindChildObject("Part")));
  child->Enabled = false;
  child->ObjectName = "other";
  EXPECT_EQ(std::get<CD3DFrame*>(root->FindChildObject("other")), child.get());
}

TEST(Frames, TransformsAndComponents) {
  CD3DFrame f;
  f.SetPosition({1, 2, 3});
  // Combined before the local matrix, a rotation leaves the position (1, 2, 3) as it was; combined
  // after, the half turn about z carries it to about (-1, -2, 3), of which only x is checked.
  f.AddRotation(kCombineBefore, 0, 1, 0, 1.0f);
  EXPECT_EQ(f.GetPosition(), (Vec3{1, 2, 3})) << "rotation applied before the position";
  f.AddRotation(kCombineAfter, 0, 0, 1, 3.14159265f);
  EXPECT_NEAR(f.GetPosition().x, -1, 1e-5f);
  f.AddScale(7, 2, 2, 2);
  EXPECT_NEAR(f.GetPosition().x, -1, 1e-5f) << "an unknown combine type changes nothing";
  // The setter rebuilds from the stored components, so the two rotations added above are gone and
  // the matrix is a pure translation.
  f.SetPosition({5, 0, 0});
  EXPECT_EQ(f.GetMatrix(), translation(5, 0, 0)) << "a component setter rebuilds from the components";
  // Combined after, (0, 1, 0) adds to the existing translation: (5, 0, 0) becomes (5, 1, 0).
  f.AddTranslation(kCombineAfter, 0, 1, 0);
  EXPECT_EQ(f.GetMatrix(), translation(5, 1, 0)) << "a translation after the local matrix adds to it";
  f.AddTranslation(kCombineReplace, 0, 0, 2);
  EXPECT_EQ(f.GetMatrix(), translation(0, 0, 2)) << "replace drops what was there";
  // A half turn about the y axis through (1, 0, 0): the origin lands on (2, 0, 0).
  CD3DFrame turned;
  turned.SetOrientation(quaternion_rotation_axis({0, 1, 0}, 3.14159265f));
  turned.SetOrientationCenter({1, 0, 0});
  // Relative to the centre the origin is (-1, 0, 0); the half turn about y negates x and z, giving
  // (1, 0, 0), and adding the centre back gives (2, 0, 0).
  const Vec3 origin = transform_coord({0, 0, 0}, turned.GetMatrix());
  EXPECT_NEAR(origin.x, 2, 1e-5f);
  EXPECT_NEAR(origin.z, 0, 1e-5f);
  EXPECT_STREQ(CD3DFrame::ClassName(), "CD3DFrame");
  EXPECT_STREQ(CD3DMesh::ClassName(), "CD3DMesh");
  EXPECT_EQ(D3DUtil::MakeColorValue(0.25f, 1, 0.5f, 0), (ColorValue{1, 0.5f, 0, 0.25f}))
      << "alpha comes first";

  auto root = NewChildFrame(nullptr);
  auto child = NewChildFrame(root.get());
  EXPECT_EQ(child->GetInverseMatrix(), Matrix::zero()) << "all zero until UpdateFrames";
  // After UpdateFrames the child maps (1, 0, 0) through its own scale to (2, 0, 0), then through
  // the root's offset to (2, 10, 0); the inverse takes that back to (1, 0, 0).
  root->SetPosition({0, 10, 0});
  child->SetScale(2);
  root->UpdateFrames();
  const Vec3 w = child->TransformCoord({1, 0, 0});
  EXPECT_NEAR(w.x, 2, 1e-5f);
  EXPECT_NEAR(w.y, 10, 1e-5f);
  const Vec3 back = child->InverseTransformCoord(w);
  EXPECT_NEAR(back.x, 1, 1e-5f);
  EXPECT_NEAR(back.y, 0, 1e-5f);
}

TEST(Frames, InitFromFile) {
  RecordingDevice dev;
  FakeTextureCache textures;
  auto parent = NewChildFrame(nullptr);
  auto f = NewChildFrame(nullptr);
  // A missing file returns false and attaches nothing, neither to f nor to the parent it was
  // given.
  EXPECT_FALSE(f->InitFromFile(dev, kX + "missing.x", parent.get()));
  EXPECT_EQ(f->GetChildFrameCount(), 0);
  EXPECT_EQ(parent->GetChildFrameCount(), 0);

  // On success f is attached to the given parent as that parent's first child frame.
  ASSERT_TRUE(f->InitFromFile(dev, kX + "scene.x", parent.get(), nullptr, &textures));
  EXPECT_EQ(parent->GetChildFrame(0), f);
  EXPECT_EQ(f->GetChildMeshCount(), 1) << "TopQuad at top level";
  const auto body = f->GetChildFrame(0);
  EXPECT_EQ(body->ObjectName, "Body");
  EXPECT_EQ(body->GetPosition(), (Vec3{2, 3, 4}));
  const auto lid = body->GetChildFrame(0);
  const auto pentagon = lid->GetChildMesh(0);
  ASSERT_EQ(pentagon->GetMaterialCount(), 2);
  EXPECT_EQ(pentagon->GetMaterial(1).ambient, pentagon->GetMaterial(1).diffuse) << "ambient := diffuse";
  EXPECT_NE(pentagon->GetMaterialTexture(1), nullptr);
  EXPECT_EQ(pentagon->GetMaterialTexture(0), nullptr);
  EXPECT_EQ(f->GetChildMesh(5), nullptr);

  // A second file appends; the damaged object keeps what it had attached.
  ASSERT_TRUE(f->InitFromFile(dev, kX + "damaged.x"));
  // The second file's frames follow those already attached, so indices go on from the first
  // file's; the frame named Broken ends with no child frames.
  ASSERT_EQ(f->GetChildFrameCount(), 4);
  EXPECT_EQ(f->GetChildFrame(2)->ObjectName, "Broken");
  EXPECT_EQ(f->GetChildFrame(2)->GetChildFrameCount(), 0);
  EXPECT_EQ(f->GetChildFrame(3)->GetChildMeshCount(), 1);
}

// The camera looks down +z from z = -20 at an 800 x 600 view.
struct PickScene {
  RecordingDevice dev;
  FramePtr root = NewChildFrame(nullptr);
  PickScene() {
    // The camera at z = -20 looks at the origin with y up; the near plane 1 and the far plane 3000
    // are the bounds that pick distances are measured between.
    dev.transforms[TransformType::View] = look_at_lh({0, 0, -20}, {0, 0, 0}, {0, 1, 0});
    dev.transforms[TransformType::Projection] = perspective_fov_lh(3.1415f / 4, 0.75f, 1, 3000);
  }
  // Adds a frame at depth z holding one opaque square, under root unless another parent is given.
  FramePtr part(const std::string& name, float z, CD3DFrame* parent = nullptr) {
    auto f = NewChildFrame(parent ? parent : root.get());
    f->ObjectName = name;
    f->SetPosition({0, 0, z});
    f->AddMesh(square({colour(1, 1)}));
    return f;
  }
};

// (400, 300) is the centre of the view, so the ray runs straight down +z through both squares.
TEST(Picking, NearestTiesAndDisabledParts) {
  PickScene s;
  s.part("back", 5);
  auto front = s.part("front", -5);
  CD3DPick pick;
  EXPECT_TRUE(pick.ViewportPick(s.dev, *s.root, 400, 300));
  ASSERT_EQ(pick.GetCount(), 2);
  EXPECT_EQ(pick.GetFrame(pick.FindNearest())->ObjectName, "front");
  float u, v, dist;
  std::uint32_t face;
  ASSERT_TRUE(pick.GetRecord(pick.FindNearest(), u, v, dist, face));
  // The front square at z = -5 is 15 from the camera; less the near plane that is 14, over the
  // 2999 between the planes, about 0.00467.
  EXPECT_NEAR(dist, (15.0f - 1) / 2999, 1e-5f) << "the fraction from the near plane to the far plane";
  EXPECT_FALSE(pick.GetRecord(2, u, v, dist, face));
  EXPECT_EQ(pick.GetFrame(-1), nullptr);

  front->Enabled = false;
  pick.ViewportPick(s.dev, *s.root, 400, 300);
  ASSERT_EQ(pick.GetCount(), 1);
  EXPECT_EQ(pick.GetFrame(0)->ObjectName, "back");

  // The corner pixel misses both squares, yet the call still returns true; with no hits
  // FindNearest gives -1.
  EXPECT_TRUE(pick.ViewportPick(s.dev, *s.root, 5, 5)) << "the model has meshes";
  EXPECT_EQ(pick.GetCount(), 0);
  EXPECT_EQ(pick.FindNearest(), -1);
}

// Two squares at the same depth plus frame a added again give three hits; the tie goes to the
// first record, and the re-added a is hit last, at index 2.
TEST(Picking, EqualDistancesKeepTheFirstAndTwiceAddedFramesHitTwice) {
  PickScene s;
  auto a = s.part("a", 0);
  s.part("b", 0);
  s.root->AddChild(a);
  CD3DPick pick;
  pick.ViewportPick(s.dev, *s.root, 400, 300);
  ASSERT_EQ(pick.GetCount(), 3);
  EXPECT_EQ(pick.FindNearest(), 0);
  EXPECT_EQ(pick.GetFrame(2), a.get());
}

// The file binds the first animation to the frame named Arm and leaves the second unbound; SetTime
// then moves the arm through the file's position keys.
TEST(Animation, KeysWrapAndQuaternionStorage) {
  RecordingDevice dev;
  auto root = NewChildFrame(nullptr);
  CD3DAnimation anim;
  ASSERT_TRUE(root->InitFromFile(dev, kX + "animation.x", nullptr, &anim));
  EXPECT_EQ(anim.ObjectName, "Wave");
  ASSERT_EQ(anim.GetChildCount(), 2);
  const auto swing = anim.GetChild(0);
  ASSERT_NE(swing->GetFrame(), nullptr);
  EXPECT_EQ(swing->GetFrame()->ObjectName, "Arm");
  ASSERT_EQ(swing->rotation_keys().size(), 1u);
  EXPECT_EQ(swing->rotation_keys()[0].quat, (Quaternion{0, 0, 0, -1})) << "stored as (x, y, z, -w)";
  EXPECT_EQ(anim.GetChild(1)->GetFrame(), nullptr) << "a frame name that is not found stays unbound";

  CD3DFrame* arm = swing->GetFrame();
  anim.SetTime(5);
  EXPECT_NEAR(arm->GetPosition().x, 5, 1e-5f);
  anim.SetTime(25);  // wraps by the last key time: 25 - 10 x 2 = 5
  EXPECT_NEAR(arm->GetPosition().x, 5, 1e-5f);
  anim.SetTime(10);  // no key later than 10: the start position
  EXPECT_NEAR(arm->GetPosition().x, 0, 1e-5f);
}

// With one key at time 10, times 5 and 15 both give the key's value (15 wraps to 5, as 25 did
// above), but exactly 10 has no later key and leaves the frame at the start position.
TEST(Animation, SingleKey) {
  CD3DFrame f;
  CD3DAnimation a;
  a.SetFrame(&f);
  a.AddPositionKey(10, {1, 2, 3});
  a.SetTime(5);
  EXPECT_EQ(f.GetPosition(), (Vec3{1, 2, 3}));
  a.SetTime(15);
  EXPECT_EQ(f.GetPosition(), (Vec3{1, 2, 3}));
  a.SetTime(10);
  EXPECT_EQ(f.GetPosition(), (Vec3{0, 0, 0}));
}

}  // namespace
}  // namespace rigview::test

namespace rigview::test {
namespace {

// Logs each call as its id and the world matrix's m[3][0] at that moment; std::to_string writes a
// float with six decimals, hence "2.000000".
struct OrderLog : FrameCallback {
  std::vector<std::string>& log;
  RecordingDevice& dev;
  OrderLog(std::vector<std::string>& l, RecordingDevice& d) : log(l), dev(d) {}
  void Callback(std::int32_t id) override {
    log.push_back(std::to_string(id) + "@" + std::to_string(dev.GetTransform(TransformType::World).m[3][0]));
  }
};

TEST(Frames, CallbacksAroundTheSubtree) {
  RecordingDevice dev;
  std::vector<std::string> log;
  auto cb = std::make_shared<OrderLog>(log, dev);
  auto root = NewChildFrame(nullptr);
  auto part = NewChildFrame(root.get());
  part->SetPosition({2, 0, 0});
  // One callback object serves both hooks; the ids 7 and 8 tell the pre-render and post-render
  // calls apart in the log.
  part->SetPreRenderCallback(cb, 7);
  part->SetPostRenderCallback(cb, 8);
  root->Render(dev);
  // Once per pass: before the meshes with the frame's transform, after the subtree with the parent's.
  EXPECT_EQ(log, (std::vector<std::string>{"7@2.000000", "8@0.000000", "7@2.000000", "8@0.000000"}));
}

TEST(Meshes, GeometryOperations) {
  RecordingDevice dev;
  auto m = std::make_shared<CD3DMesh>();
  // The binary .x file loads and names the mesh after its object; a missing file returns false,
  // and loading again afterwards still succeeds.
  ASSERT_TRUE(m->InitFromFile(dev, std::string(RIGVIEW_TEST_DATA) + "/x/cube.bin.x"));
  EXPECT_EQ(m->ObjectName, "BoxMesh");
  EXPECT_FALSE(m->InitFromFile(dev, std::string(RIGVIEW_TEST_DATA) + "/x/none.x"));
  ASSERT_TRUE(m->InitFromFile(dev, std::string(RIGVIEW_TEST_DATA) + "/x/cube.bin.x"));
  Vec3 lo, hi;
  m->GetLocalBox(lo, hi);
  EXPECT_EQ(lo, (Vec3{0, 0, 0}));
  EXPECT_EQ(hi, (Vec3{1, 1, 1}));
  // The sphere is built around the box: centre (0.5, 0.5, 0.5) and radius half the unit cube's
  // diagonal, sqrt(3) / 2 = sqrt(0.75).
  m->ComputeBoundingVolumes();
  EXPECT_TRUE(m->bHasSphere);
  EXPECT_EQ(m->SphereCenter(), (Vec3{0.5f, 0.5f, 0.5f}));
  EXPECT_NEAR(m->SphereRadius, std::sqrt(0.75f), 1e-6f);

  // Flip and translate act on position + normal + texture coordinate meshes only.
  m->Translate(1, 0, 0);
  m->GetLocalBox(lo, hi);
  EXPECT_EQ(lo.x, 0) << "the cube has no normals: another vertex format";
  // Computing normals and switching to the position, normal and texture-coordinate format is what
  // lets FlipNormals and Translate act; the second Translate then moves lo.x from 0 to 1.
  m->ComputeNormals();
  m->SetFVF(dev, kFvfPositionNormalTex);
  const Vec3 n0 = m->mesh->vertices[0].normal;
  EXPECT_NEAR(length(n0), 1, 1e-5f);
  m->FlipNormals();
  EXPECT_EQ(m->mesh->vertices[0].normal, n0 * -1.0f);
  m->Translate(1, 0, 0);
  m->GetLocalBox(lo, hi);
  EXPECT_EQ(lo.x, 1);

  // Optimize sorts triangles by subset and keeps every triangle.
  auto two = std::make_shared<MeshGeometry>();
  two->vertices = {
      {{0, 0, 0}, {}, 0, 0}, {{1, 0, 0}, {}, 0, 0}, {{0, 1, 0}, {}, 0, 0}, {{1, 1, 0}, {}, 0, 0}};
  two->triangles = {{0, 1, 2}, {1, 3, 2}, {0, 2, 3}};
  // Triangles 0 and 2 are in subset 1 and triangle 1 in subset 0; the fresh mesh has materials off
  // and one material.
  two->attributes = {1, 0, 1};
  CD3DMesh o;
  o.InitFromD3DXMesh(two);
  EXPECT_FALSE(o.bUseMaterials);
  EXPECT_EQ(o.GetMaterialCount(), 1);
  // Optimize moves triangle (1, 3, 2) of subset 0 to the front, so the first triangle now starts
  // at vertex 1, (1, 0, 0).
  o.Optimize();
  EXPECT_EQ(o.mesh->attributes, (std::vector<std::uint32_t>{0, 1, 1}));
  EXPECT_EQ(o.mesh->triangles.size(), 3u);
  EXPECT_EQ(o.mesh->vertices[o.mesh->triangles[0][0]].position, (Vec3{1, 0, 0}));
}

}  // namespace
}  // namespace rigview::test
