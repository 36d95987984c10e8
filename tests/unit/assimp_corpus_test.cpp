// Our .x reader against Assimp on the .x files of Debian's Assimp test models: every file loads, each
// frame's name, matrix, face count and vertex positions agree, and our counts and bounds agree with the
// figures `assimp info` printed for the same files (recorded in tests/data/x/assimp_figures.txt).
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <assimp/Importer.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/frame.h"
#include "engine/scene_fit.h"
#include "engine/xfile/xfile.h"
#include "recording_device.h"

namespace rigview::test {
namespace {

const std::filesystem::path kCorpus = "/usr/share/assimp/models/X";

using Position = std::tuple<long, long, long>;
Position key(float x, float y, float z) {
  return {std::lround(x * 1e3), std::lround(y * 1e3), std::lround(z * 1e3)};
}

struct FrameFacts {
  Matrix matrix;
  std::size_t faces = 0;
  std::size_t vertices = 0;              // ours: render vertices
  std::set<std::vector<float>> corners;  // theirs: distinct (position, normal, texture coordinates)
  std::set<Position> positions;
};

// A skinned mesh is drawn from an unnamed child frame of the frame that holds it in the file (its bind
// pose undoes that frame's matrix): its faces and positions count for the file's frame.
bool holds_bind_pose(const CD3DFrame& f) {
  return f.ObjectName.empty() && !f.meshes().empty() && !f.meshes().front()->skin().empty();
}

void ours(const CD3DFrame& f, std::map<std::string, FrameFacts>& out, const std::string& owner = {}) {
  const bool placed = holds_bind_pose(f);
  const std::string& name = placed ? owner : f.ObjectName;
  FrameFacts& facts = out[name];
  if (!placed) facts.matrix = f.GetMatrix();
  for (const auto& m : f.meshes()) {
    if (!m->mesh) continue;
    facts.faces += m->mesh->triangles.size();
    facts.vertices += m->mesh->vertices.size();
    for (const auto& v : m->mesh->vertices)
      facts.positions.insert(key(v.position.x, v.position.y, v.position.z));
  }
  for (const auto& c : f.children()) ours(*c, out, name);
}

// Assimp hands out right-handed data: it mirrors the file's z axis (positions z -> -z, matrices
// S x M x S with S = diag(1, 1, -1, 1)). The format is left-handed and we keep it as written, so
// Assimp's values are mirrored back before they are compared.
void theirs(const aiScene* s, const aiNode* n, std::map<std::string, FrameFacts>& out) {
  FrameFacts& facts = out[n->mName.C_Str()];
  // aiMatrix4x4 keeps the translation in the fourth column: the transpose of ours.
  const aiMatrix4x4& t = n->mTransformation;
  const float rows[4][4] = {
      {t.a1, t.b1, t.c1, t.d1}, {t.a2, t.b2, t.c2, t.d2}, {t.a3, t.b3, t.c3, t.d3}, {t.a4, t.b4, t.c4, t.d4}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) facts.matrix.m[i][j] = ((i == 2) != (j == 2)) ? -rows[i][j] : rows[i][j];
  for (unsigned i = 0; i < n->mNumMeshes; ++i) {
    const aiMesh* m = s->mMeshes[n->mMeshes[i]];
    facts.faces += m->mNumFaces;
    for (unsigned v = 0; v < m->mNumVertices; ++v)
      facts.positions.insert(key(m->mVertices[v].x, m->mVertices[v].y, -m->mVertices[v].z));
    for (unsigned v = 0; v < m->mNumVertices; ++v) {
      std::vector<float> corner{m->mVertices[v].x, m->mVertices[v].y, m->mVertices[v].z};
      if (m->mNormals) corner.insert(corner.end(), {m->mNormals[v].x, m->mNormals[v].y, m->mNormals[v].z});
      if (m->mTextureCoords[0])
        corner.insert(corner.end(), {m->mTextureCoords[0][v].x, m->mTextureCoords[0][v].y});
      facts.corners.insert(corner);
    }
  }
  for (unsigned i = 0; i < n->mNumChildren; ++i) theirs(s, n->mChildren[i], out);
}

bool is_x_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  char magic[4] = {};
  in.read(magic, 4);
  return in.gcount() == 4 && std::string_view(magic, 4) == "xof ";
}

TEST(AssimpCorpus, EveryFileAgreesWithAssimp) {
  ASSERT_TRUE(std::filesystem::is_directory(kCorpus)) << "scripts/setup installs assimp-testmodels";
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
    if (!is_x_file(entry.path())) continue;
    const std::string name = entry.path().filename().string();
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(entry.path().string(), 0);
    RecordingDevice dev;
    auto root = NewChildFrame(nullptr);
    const bool loaded = root->InitFromFile(dev, entry.path());
    if (!scene) {
      // Both refuse the damaged compressed file: its blocks inflate short of the announced size.
      EXPECT_FALSE(loaded) << name << ": Assimp refused it (" << importer.GetErrorString() << ")";
      continue;
    }
    ASSERT_TRUE(loaded) << name;
    std::map<std::string, FrameFacts> our_frames, their_frames;
    for (const auto& c : root->children()) ours(*c, our_frames);
    theirs(scene, scene->mRootNode, their_frames);
    for (const auto& [frame, facts] : our_frames) {
      SCOPED_TRACE(name + " frame '" + frame + "'");
      const auto it = their_frames.find(frame);
      ASSERT_NE(it, their_frames.end());
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(facts.matrix.m[i][j], it->second.matrix.m[i][j], 1e-5f);
      // All corpus faces are triangles, and Assimp does not triangulate without post-processing, so
      // face counts compare directly. Vertex counts do not: Assimp gives every face corner its own
      // vertex, while the format (and we) index shared positions; the positions themselves agree.
      EXPECT_EQ(facts.faces, it->second.faces);
      EXPECT_EQ(facts.positions, it->second.positions);
      // One render vertex of ours per distinct (position, normal, texture coordinates) of Assimp's raw
      // import, which gives every face corner its own vertex. anim_test.x writes 1720 positions of which
      // only 422 differ: we keep one vertex per written position, as the file's indices ask.
      if (name == "anim_test.x" && facts.vertices > 0) {
        EXPECT_EQ(facts.vertices, 1720u);
        EXPECT_GT(facts.vertices, it->second.corners.size());
      } else {
        EXPECT_EQ(facts.vertices, it->second.corners.size());
      }
    }
    ++compared;
  }
  EXPECT_GE(compared, 9);
}

// One row of the recorded table.
struct Figures {
  std::string file;
  bool refused = false;
  std::size_t meshes = 0, vertices = 0, raw_vertices = 0, faces = 0;
  Vec3 lo, hi;  // as Assimp gives them: z mirrored
};

std::vector<Figures> recorded_figures() {
  std::ifstream in(std::string(RIGVIEW_TEST_DATA) + "/x/assimp_figures.txt");
  std::vector<Figures> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Figures f;
    std::string word;
    fields >> f.file >> word;
    if (word == "refused") {
      f.refused = true;
    } else {
      f.meshes = std::stoul(word);
      fields >> f.vertices >> f.raw_vertices >> f.faces >> f.lo.x >> f.lo.y >> f.lo.z >> f.hi.x >> f.hi.y >>
          f.hi.z;
    }
    rows.push_back(f);
  }
  return rows;
}

// Our counts after loading: subsets in use (Assimp makes one mesh per material of a mesh), render
// vertices, triangles after fans. `as_written` boxes every vertex through its frames' matrices as the
// file writes them (what Assimp reports); `bind_pose` boxes skinned meshes by their vertices alone.
struct OurFigures {
  std::size_t subsets = 0, vertices = 0, triangles = 0;
  Box as_written, bind_pose;
};

void our_figures(const CD3DFrame& f, const Matrix& parent, OurFigures& out) {
  const bool placed = holds_bind_pose(f);
  const Matrix world = placed ? parent : f.GetMatrix() * parent;
  for (const auto& m : f.meshes()) {
    if (!m->mesh) continue;
    out.subsets += std::set<std::uint32_t>(m->mesh->attributes.begin(), m->mesh->attributes.end()).size();
    out.vertices += m->mesh->vertices.size();
    out.triangles += m->mesh->triangles.size();
    for (const auto& v : m->mesh->vertices) {
      out.as_written.add(transform_coord(v.position, world));
      out.bind_pose.add(placed ? v.position : transform_coord(v.position, world));
    }
  }
  for (const auto& c : f.children()) our_figures(*c, world, out);
}

void expect_box(const Box& box, Vec3 lo, Vec3 hi, float tolerance, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_FALSE(box.empty);
  EXPECT_NEAR(box.lo.x, lo.x, tolerance);
  EXPECT_NEAR(box.lo.y, lo.y, tolerance);
  EXPECT_NEAR(box.lo.z, lo.z, tolerance);
  EXPECT_NEAR(box.hi.x, hi.x, tolerance);
  EXPECT_NEAR(box.hi.y, hi.y, tolerance);
  EXPECT_NEAR(box.hi.z, hi.z, tolerance);
}

// Tolerances:
// - subsets, triangles: exact. Every face of these files is a triangle, so fans add none.
// - vertices: we make one render vertex per (position, normal value) and the format keeps texture
//   coordinates and colours per position, so our count never exceeds one vertex per face corner (Assimp's
//   raw count). Its default count joins vertices within an epsilon and splits them again for the tangents
//   it generates, so it bounds ours neither way; the exact comparison, with Assimp's raw data, is in
//   EveryFileAgreesWithAssimp.
// - bounds: Assimp prints six decimals and mirrors z; 2e-5 absolute covers that and float rounding.
//   A skinned mesh is drawn in its bind pose, where it stands as written in the file's root space, so the
//   drawn box matches the vertices' own box there, not Assimp's box through the mesh frame's matrix.
TEST(AssimpCorpus, CountsAndBoundsMatchTheRecordedFigures) {
  ASSERT_TRUE(std::filesystem::is_directory(kCorpus)) << "scripts/setup installs assimp-testmodels";
  const std::vector<Figures> rows = recorded_figures();
  ASSERT_EQ(rows.size(), 12u) << "ten files that start like .x files, and the empty one";
  int drawn = 0;
  for (const Figures& row : rows) {
    SCOPED_TRACE(row.file);
    RecordingDevice dev;
    auto root = NewChildFrame(nullptr);
    LoadReport report;
    const bool loaded = root->InitFromFile(dev, kCorpus / row.file, nullptr, nullptr, nullptr, &report);
    if (row.refused) {
      EXPECT_FALSE(loaded);
      ASSERT_EQ(report.problems.size(), 1u);
      EXPECT_FALSE(report.problems[0].empty());
      continue;
    }
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(report.problems.empty()) << report.problems.front();
    // The exporter of anim_test.x stored two of the four bones its mesh names (the file's own notes say so).
    EXPECT_EQ(report.warnings.size(), row.file == "anim_test.x" ? 2u : 0u);
    OurFigures ours;
    our_figures(*root, Matrix::identity(), ours);
    EXPECT_EQ(ours.subsets, row.meshes);
    EXPECT_EQ(ours.triangles, row.faces);
    EXPECT_LE(ours.vertices, row.raw_vertices);
    const Vec3 lo{row.lo.x, row.lo.y, -row.hi.z}, hi{row.hi.x, row.hi.y, -row.lo.z};
    expect_box(ours.as_written, lo, hi, 2e-5f, "as written");
    const Box drawn_box = scene_bounds(*root);
    expect_box(drawn_box, ours.bind_pose.lo, ours.bind_pose.hi, 1e-4f, "drawn");
    ++drawn;
  }
  EXPECT_EQ(drawn, 10);
}

}  // namespace
}  // namespace rigview::test
