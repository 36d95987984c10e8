// Our .x reader against Assimp on the .x files of Debian's Assimp test models: every file loads, and
// each frame's name, matrix, face count and vertex positions agree.
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <assimp/Importer.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "engine/frame.h"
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
  std::set<Position> positions;
};

void ours(const CD3DFrame& f, std::map<std::string, FrameFacts>& out) {
  FrameFacts& facts = out[f.ObjectName];
  facts.matrix = f.GetMatrix();
  for (const auto& m : f.meshes()) {
    if (!m->mesh) continue;
    facts.faces += m->mesh->triangles.size();
    for (const auto& v : m->mesh->vertices)
      facts.positions.insert(key(v.position.x, v.position.y, v.position.z));
  }
  for (const auto& c : f.children()) ours(*c, out);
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
    }
    ++compared;
  }
  EXPECT_GE(compared, 9);
}

}  // namespace
}  // namespace rigview::test
