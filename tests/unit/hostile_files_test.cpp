// Hostile and odd model files: sizes refused before allocating, only regular files opened as models or
// textures, every failure a clear error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/d3d_init.h"
#include "engine/d3d_util.h"
#include "engine/frame.h"
#include "engine/image.h"
#include "engine/png_file.h"
#include "engine/xfile/xfile.h"

namespace rigview::engine::x {
namespace {

namespace fs = std::filesystem;

// Only XFileError is caught, so any other exception escapes and fails the test; a call that throws
// nothing yields the marker text instead of a message.
std::string message_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const XFileError& e) {
    return e.what();
  }
  return "(no error)";
}

// Builds a compressed X file header followed by the announced size as four little-endian bytes and
// then body_bytes zeros, so the parser sees a size claim but no valid compressed blocks.
std::string compressed(std::uint32_t announced, std::size_t body_bytes) {
  std::string x = "xof 0303tzip0032";
  for (int i = 0; i < 4; ++i) x += static_cast<char>(announced >> (8 * i));
  return x + std::string(body_bytes, '\0');
}

TEST(HostileFiles, CompressedSizesAreRefusedBeforeAllocating) {
  struct Case {
    std::uint32_t announced;
    std::size_t body;
    const char* error;
  };
  // (65u << 20) + 16 is 68,157,456 bytes, 1 MiB and 16 bytes over 64 MiB, so the cap check alone
  // must refuse it.
  const Case cases[] = {
      {0xFFFFFFFFu, 100, "compressed size out of proportion"},              // 4 GiB from 100 bytes
      {(65u << 20) + 16, 70'000, "compressed content larger than 64 MiB"},  // deflate could, the cap says no
      {1000, 100, "bad compressed block header"},  // within bounds: the blocks decide
  };
  for (const Case& c : cases) {
    const std::string x = compressed(c.announced, c.body);
    EXPECT_EQ(message_of([&] {
                parse_xfile({reinterpret_cast<const std::uint8_t*>(x.data()), x.size()});
              }),
              c.error)
        << c.announced;
  }
}

class OddFiles : public ::testing::Test {
 protected:
  // Each test gets a folder named by the process id holding a FIFO; ASSERT_EQ stops SetUp if
  // mkfifo fails, so no case runs without it.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("rigview-odd-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    ASSERT_EQ(::mkfifo((dir_ / "fifo.x").c_str(), 0600), 0);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(OddFiles, ModelFilesMustBeRegularFiles) {
  // Each message is "cannot read" plus the quoted path and a reason; the FIFO and /dev/zero must
  // both be refused by file type with the same reason.
  const std::pair<fs::path, std::string> cases[] = {
      {dir_ / "fifo.x", "Not a regular file"},  // would block until a writer came
      {"/dev/zero", "Not a regular file"},      // would never end
      {dir_, "Is a directory"},
      {dir_ / "none.x", "No such file or directory"},
  };
  for (const auto& [path, reason] : cases)
    EXPECT_EQ(message_of([&] { load_xfile(path); }), "cannot read '" + path.string() + "': " + reason);
}

TEST_F(OddFiles, TextureNamingAFifoIsSkipped) {
  std::ofstream(dir_ / "model.x") << "xof 0303txt 0032\n"
                                     "Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;;\n"
                                     " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;;\n"
                                     "  TextureFilename { \"" +
                                         (dir_ / "fifo.x").string() + "\"; } } } }\n";
  D3DInit init;
  ASSERT_TRUE(init.CreateWindowedDevice({8, 8, nullptr}, 0, DeviceType::Reference, false));
  D3DUtil util(init);
  // Asked for directly as a texture, the FIFO must give no texture instead of being read.
  EXPECT_EQ(util.LoadTextureCached(*init.device(), (dir_ / "fifo.x").string()), nullptr);
  auto frame = NewChildFrame(nullptr);
  // The model names the FIFO as its material's texture; loading must still succeed with one mesh,
  // and only that texture is left empty.
  ASSERT_TRUE(frame->InitFromFile(*init.device(), dir_ / "model.x", nullptr, nullptr, &util));
  ASSERT_EQ(frame->GetChildMeshCount(), 1);
  EXPECT_EQ(frame->GetChildMesh(0)->GetMaterialTexture(0), nullptr);
}

// A small file can claim a huge picture: the side is checked in the header before anything is decoded.
TEST_F(OddFiles, TexturesLargerThanTheCapAreNotDecoded) {
  struct Case {
    int width, height;
    bool loaded;
  };
  // The cases sit on both sides of kMaxImageSide along each axis, so the limit must apply to width
  // and height separately.
  for (const Case& c : {Case{kMaxImageSide, 1, true}, Case{1, kMaxImageSide, true},
                        Case{kMaxImageSide + 1, 1, false}, Case{1, kMaxImageSide + 1, false}}) {
    // The pixel count is multiplied in std::size_t, and each accepted round trip must return
    // exactly the pixels written.
    Image image{c.width, c.height,
                std::vector<std::uint32_t>(static_cast<std::size_t>(c.width) * c.height, 0xFF336699u)};
    const fs::path file = dir_ / "texture.png";
    ASSERT_TRUE(write_png(image, file).ok());
    const std::optional<Image> loaded = load_image(file);
    EXPECT_EQ(loaded.has_value(), c.loaded) << c.width << "x" << c.height;
    if (loaded) {
      EXPECT_EQ(loaded->pixels, image.pixels);
    }
  }
  EXPECT_FALSE(load_image(dir_ / "fifo.x")) << "a FIFO is not opened";
}

}  // namespace
}  // namespace rigview::engine::x
