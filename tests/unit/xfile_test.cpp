// The .x reader on hand-written files: every encoding, the mesh rules, damage and hostile input.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/mesh.h"
#include "engine/xfile/xfile.h"
#include "recording_device.h"

namespace rigview::engine::x {
namespace {

const std::string kX = std::string(RIGVIEW_TEST_DATA) + "/x/";

// Prepends a text-format header (version 0303, 32-bit floats) so that each test can write its
// objects as plain text.
XFile parse_text(const std::string& body) {
  const std::string text = "xof 0303txt 0032" + body;
  return parse_xfile(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Depth-first search by name. References are skipped, so an object is found only where it is
// defined, never through an object that refers to it.
const XObject* find(const XObject& o, std::string_view name) {
  if (o.name == name) return &o;
  for (const auto& c : o.children)
    if (c.object && !c.is_reference)
      if (const auto* f = find(*c.object, name)) return f;
  return nullptr;
}

const XObject* find(const XFile& f, std::string_view name) {
  for (const auto& o : f.objects)
    if (const auto* r = find(*o, name)) return r;
  return nullptr;
}

// A binary file, a binary file with 64-bit floats and a compressed binary file must each decode to
// the same one-frame cube with one green material textured wood.png.
TEST(XFile, EveryEncodingGivesTheSameCube) {
  for (const char* file : {"cube.bin.x", "cube64.bin.x", "cube.bzip.x"}) {
    const XFile f = load_xfile(kX + file);
    ASSERT_EQ(f.objects.size(), 1u) << file;
    const XObject& box = *f.objects[0];
    EXPECT_TRUE(box.is("frame"));
    EXPECT_EQ(box.name, "Box");
    const XObject* mesh = find(f, "BoxMesh");
    ASSERT_NE(mesh, nullptr) << file;
    const LoadedMesh m = load_mesh_object(*mesh);
    EXPECT_EQ(m.geometry.triangles.size(), 12u) << "six quads as fans";
    EXPECT_EQ(m.geometry.vertices.size(), 8u);
    ASSERT_EQ(m.materials.size(), 1u);
    EXPECT_FLOAT_EQ(m.materials[0].diffuse.g, 1);
    EXPECT_EQ(m.texture_names[0], "wood.png") << file;
  }
  // The plain-text and compressed-text scenes are compared object by object, on name and on the
  // number of values only.
  const XFile text = load_xfile(kX + "scene.x"), zipped = load_xfile(kX + "scene.tzip.x");
  ASSERT_EQ(text.objects.size(), zipped.objects.size());
  for (std::size_t i = 0; i < text.objects.size(); ++i) {
    EXPECT_EQ(text.objects[i]->name, zipped.objects[i]->name);
    EXPECT_EQ(text.objects[i]->values.size(), zipped.objects[i]->values.size());
  }
}

TEST(XFile, SceneObjectsReferencesAndTemplates) {
  const XFile f = load_xfile(kX + "scene.x");
  ASSERT_EQ(f.objects.size(), 4u) << "Red, stray, TopQuad, Body";
  EXPECT_EQ(f.objects[0]->type, "Material");
  ASSERT_EQ(f.templates.size(), 1u);
  EXPECT_EQ(f.templates[0].name, "Unknown");
  EXPECT_TRUE(f.templates[0].open);
  const XObject* list = find(*f.objects[3], "Pentagon");
  ASSERT_NE(list, nullptr);
  // Walks the Pentagon mesh's material list for the child written as a reference. It must resolve
  // by pointer to the top-level Red object, not to a copy of it.
  const XChild* reference = nullptr;
  for (const auto& c : list->children)
    if (c.object && c.object->is("MeshMaterialList"))
      for (const auto& m : c.object->children)
        if (m.is_reference) reference = &m;
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->reference, "Red");
  EXPECT_EQ(reference->object, f.objects[0].get());
}

TEST(XFile, PolygonsMaterialsNormalsAndTextureCoordinates) {
  const XFile f = load_xfile(kX + "scene.x");
  const LoadedMesh quad = load_mesh_object(*find(f, "TopQuad"));
  ASSERT_EQ(quad.geometry.triangles.size(), 2u);
  // A quad with corners 0,1,2,3 becomes the triangles 0,1,2 and 0,2,3.
  EXPECT_EQ(quad.geometry.triangles[1], (std::array<std::uint32_t, 3>{0, 2, 3}))
      << "a fan from the first corner";
  ASSERT_EQ(quad.materials.size(), 1u) << "no material list: one default material, so that it is drawn";
  EXPECT_EQ(quad.materials[0].diffuse, (ColorValue{1, 1, 1, 1}));

  const LoadedMesh pentagon = load_mesh_object(*find(f, "Pentagon"));
  ASSERT_EQ(pentagon.geometry.triangles.size(), 4u) << "3 from the pentagon, 1 triangle";
  // One material index for two faces: the last index goes on.
  EXPECT_EQ(pentagon.geometry.attributes, (std::vector<std::uint32_t>{1, 1, 1, 1}));
  ASSERT_EQ(pentagon.materials.size(), 2u);
  EXPECT_FLOAT_EQ(pentagon.materials[0].diffuse.r, 1) << "the referenced Red";
  EXPECT_FLOAT_EQ(pentagon.materials[1].diffuse.a, 0.5f);
  // Red has no texture, so its name stays empty and keeps the two lists aligned by material index.
  EXPECT_EQ(pentagon.texture_names, (std::vector<std::string>{"", "glass.png"}));
  EXPECT_EQ(pentagon.geometry.vertices[2].normal, (Vec3{0, 0, -1}));
  EXPECT_FLOAT_EQ(pentagon.geometry.vertices[2].u, 1);
  EXPECT_EQ(pentagon.geometry.fvf, kFvfPositionNormalTex);
}

TEST(XFile, VerticesSplitWherePositionsTakeSeveralNormals) {
  // Three positions and two faces; the first face uses normal 0 at every corner and the second
  // uses normal 1. Each position therefore needs two normals, giving 3 × 2 = 6 vertices, and
  // vertex 3 is where the second face's copies begin.
  const XFile f = parse_text(R"(Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 2; 3; 0,1,2;, 3; 0,2,1;;
    MeshNormals { 2; 0;0;1;, 0;0;-1;; 2; 3; 0,0,0;, 3; 1,1,1;; } })");
  const LoadedMesh m = load_mesh_object(*f.objects[0]);
  EXPECT_EQ(m.geometry.vertices.size(), 6u);
  EXPECT_EQ(m.geometry.vertices[3].normal, (Vec3{0, 0, -1}));
}

// A triangle with a skin of two bones (the second moves vertex 2 alone) and vertex colours.
constexpr const char* kSkinnedTriangle = R"(
  template Unknown { <11111111-2222-3333-4444-555555555555> STRING note; [...] }
  Unknown { "braces } and ; in a string"; Nested { 1; 2; { Ref } } }
  Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;;
    MeshVertexColors { 2; 0; 1;0;0;1;;, 2; 0;0;1;0.5;;; }
    XSkinMeshHeader { 2; 3; 2; }
    SkinWeights { "Root"; 3; 0,1,2; 1.0,1.0,0.25; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
    SkinWeights { "Tip"; 1; 2; 0.75; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-1,0,1;; } })";

TEST(XFile, SkinAndVertexColoursAreRead) {
  const XFile f = parse_text(kSkinnedTriangle);
  // The template and the Unknown object hold a string with braces and semicolons. Parsing must
  // skip them by the string's bounds rather than by counting braces.
  ASSERT_EQ(f.objects.size(), 2u) << "the unknown object is kept and skipped; the mesh after it is read";
  const LoadedMesh m = load_mesh_object(*f.objects[1]);
  // Vertex colours add the diffuse flag to the vertex format.
  EXPECT_EQ(m.geometry.fvf & kFvfDiffuse, kFvfDiffuse);
  ASSERT_EQ(m.geometry.vertices.size(), 3u);
  EXPECT_EQ(m.geometry.vertices[0].colour, (ColorValue{1, 0, 0, 1}));
  EXPECT_EQ(m.geometry.vertices[1].colour, (ColorValue{1, 1, 1, 1})) << "a vertex the list leaves out: white";
  EXPECT_EQ(m.geometry.vertices[2].colour, (ColorValue{0, 0, 1, 0.5f}));
  ASSERT_EQ(m.skin.size(), 2u);
  EXPECT_EQ(m.skin[1].frame, "Tip");
  EXPECT_EQ(m.skin[1].vertices, (std::vector<std::uint32_t>{2}));
  EXPECT_FLOAT_EQ(m.skin[1].weights[0], 0.75f);
  // Tip's offset matrix has -1 in row 3, the translation row, at column 1.
  EXPECT_FLOAT_EQ(m.skin[1].offset.m[3][1], -1);
}

TEST(XFile, DamagedSkinsAndColoursAreRefusedWithTheReason) {
  // Each case appends children to a one-triangle mesh. Parsing must still succeed, and the reason
  // is the exact message load_mesh_object throws. "(none)" marks a load that did not throw.
  const std::string skin_start = "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; ";
  const std::string bone = R"(SkinWeights { "A"; 1; 0; 1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; } )";
  struct Case {
    std::string children, error;
  };
  const Case cases[] = {
      {"XSkinMeshHeader { 1; 1; 2; } " + bone, "skin header counts another number of bones"},
      {bone, "skin weights without a skin header"},
      {R"(XSkinMeshHeader { 1; 1; 1; } SkinWeights { "A"; 1; 3; 1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; })",
       "skin weight vertex out of range"},
      {R"(XSkinMeshHeader { 1; 1; 1; } SkinWeights { "A"; 1; 0; 2.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; })",
       "skin weight outside 0..1"},
      {R"(XSkinMeshHeader { 1; 1; 2; } )" + bone +
           R"(SkinWeights { "B"; 1; 0; 1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; })",
       "more bones on a vertex than the skin header allows"},
      {"XSkinMeshHeader { 1; 1; 2; } " + bone + bone, "two skin weights for frame 'A'"},
      {"MeshVertexColors { 1; 3; 1;0;0;1;;; }", "vertex colour index out of range"},
      {"MeshMaterialList { 1; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }",
       "material index out of range"},
  };
  for (const Case& c : cases) {
    const XFile f = parse_text(skin_start + c.children + " }");
    ASSERT_EQ(f.objects.size(), 1u) << c.children;
    std::string error = "(none)";
    try {
      (void)load_mesh_object(*f.objects[0]);
    } catch (const XFileError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.error) << c.children;
  }
}

TEST(XFile, MaterialReferencesToNothingKeepTheirPlace) {
  const XFile f = parse_text(R"(Material Green { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; }
    Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;;
      MeshMaterialList { 2; 1; 1;; { Missing } { Green } } })");
  // The unresolved reference still takes index 0 as default white, so Green keeps index 1 and face
  // attributes still point to the right material.
  const LoadedMesh m = load_mesh_object(*f.objects[1]);
  ASSERT_EQ(m.materials.size(), 2u);
  EXPECT_EQ(m.materials[0].diffuse, (ColorValue{1, 1, 1, 1})) << "the default stands in for the missing one";
  EXPECT_EQ(m.materials[1].diffuse, (ColorValue{0, 1, 0, 1})) << "Green stays material 1";
}

TEST(XFile, DamagedObjectIsAbandonedAlone) {
  // B holds a broken mesh. Only B is dropped and counted, with its type, name, line and reason;
  // parsing resumes at C, and A is kept.
  const XFile f = parse_text(R"(
    Frame A { }
    Frame B { Mesh { 3; 1;2 } ] } }
    Frame C { Frame D { } }
  )");
  ASSERT_EQ(f.objects.size(), 2u);
  EXPECT_EQ(f.objects[0]->name, "A");
  EXPECT_EQ(f.objects[1]->name, "C");
  EXPECT_EQ(f.objects_abandoned, 1);
  EXPECT_EQ(f.abandoned, (std::vector<std::string>{"Frame 'B' at line 3: unexpected token"}));
  // damaged.x parses, but its Bad mesh fails when loaded.
  EXPECT_THROW(load_mesh_object(*find(load_xfile(kX + "damaged.x"), "Bad")), XFileError) << "index 9 of 3";
}

TEST(XFile, LayOutFollowsTheTemplate) {
  const XFile f = load_xfile(kX + "animation.x");
  const XObject* key = nullptr;
  for (const auto& c : f.objects[1]->children[0].object->children)
    if (c.object && c.object->is("AnimationKey") && !key) key = c.object;
  ASSERT_NE(key, nullptr);
  const auto laid = lay_out(*key, f.templates);
  // keyType and nKeys come first. Each of the two keys then lays out its time, its value count and
  // three values: 2 + 2 × (2 + 3) = 12 entries.
  ASSERT_EQ(laid.size(), 2u + 2 * (2 + 3));
  EXPECT_EQ(laid[0].path, "keyType");
  // keys[1] starts at 2 + 5 = 7. Its third value sits after the time and the count, at 7 + 2 + 2 =
  // 11.
  EXPECT_EQ(laid[7].path, "keys[1].time");
  EXPECT_EQ(laid[7].value.number, 10);
  EXPECT_EQ(laid[11].path, "keys[1].tfkeys.values[2]");
  // A frame holds no data members of its own; its matrix child lays out the 16 numbers of the template.
  const XObject& frame = *f.objects[0];
  EXPECT_TRUE(lay_out(frame, f.templates).empty());
  ASSERT_FALSE(frame.children.empty());
  const auto matrix = lay_out(*frame.children[0].object, f.templates);
  ASSERT_EQ(matrix.size(), 16u);
  EXPECT_EQ(matrix[15].path, "frameMatrix.matrix[15]");
  EXPECT_EQ(matrix[15].value.number, 1);
  // The last entry, 1, and the one before it, 0, are the bottom-right corner of the matrix.
  EXPECT_EQ(matrix[14].value.number, 0);
}

TEST(XFile, RejectsBadHeadersAndHostileInput) {
  // Cases: empty input, a header cut short, an older version, an unknown format, 16-bit floats and
  // a wrong magic.
  for (const std::string bad :
       {"", "xof 0303", "xof 0202txt 0032", "xof 0303com 0032", "xof 0303txt 0016", "abc 0303txt 0032"})
    EXPECT_THROW(parse_xfile(std::span(reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size())),
                 XFileError)
        << bad;
  EXPECT_THROW(load_xfile(kX + "no-such-file.x"), XFileError);

  // A binary list announcing four billion integers: refused before anything is allocated.
  std::string bin = "xof 0303bin 0032";
  bin += std::string("\x06\x00\xff\xff\xff\xff\x01\x00\x00\x00", 10);
  const XFile f = parse_xfile(std::span(reinterpret_cast<const std::uint8_t*>(bin.data()), bin.size()));
  // The oversized list gives an empty result, not an exception.
  EXPECT_TRUE(f.objects.empty());

  // Nesting deeper than the parser goes: that object is dropped, the next one is read.
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "Frame { ";
  for (int i = 0; i < 5000; ++i) deep += "} ";
  // The closing braces let the parser get back in step, so the frame after the deep one is read as
  // the only object.
  const XFile d = parse_text(deep + " Frame After { }");
  ASSERT_EQ(d.objects.size(), 1u);
  EXPECT_EQ(d.objects[0]->name, "After");

  // A compressed file announcing more than its blocks give.
  std::ifstream in(kX + "cube.bzip.x", std::ios::binary);
  std::vector<std::uint8_t> z{std::istreambuf_iterator<char>(in), {}};
  // Byte 16 is the first one after the 16-character header. Raising it by five must make parsing
  // throw instead of reading past the data.
  z[16] = static_cast<std::uint8_t>(z[16] + 5);
  EXPECT_THROW(parse_xfile(z), XFileError);
}

}  // namespace
}  // namespace rigview::engine::x

namespace rigview::engine::x {
namespace {

// Inputs the fuzzer once broke the reader with: each must now load, or fail cleanly.
TEST(XFile, FuzzFindingsStayFixed) {
  // Each file in this directory is one input that once broke the reader.
  const std::filesystem::path dir = std::string(RIGVIEW_TEST_DATA) + "/x/crashers";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    ++files;
    try {
      const XFile f = load_xfile(entry.path());
      // Walks the owned children, lays out every object against the file's templates and loads
      // every mesh. A mesh's XFileError is caught there, so the walk still reaches the objects
      // after it.
      std::function<void(const XObject&)> visit = [&](const XObject& o) {
        (void)lay_out(o, f.templates);
        if (o.is("Mesh")) {
          try {
            (void)load_mesh_object(o);
          } catch (const XFileError&) {
          }
        }
        for (const auto& c : o.children)
          if (c.object && !c.is_reference) visit(*c.object);
      };
      for (const auto& o : f.objects) visit(*o);
    } catch (const XFileError&) {
    }
  }
  // At least one file must be found, so the test cannot pass with nothing checked.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace rigview::engine::x
