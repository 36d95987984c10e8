// The PNG writer: what it writes decodes (with another decoder) to exactly the frame's pixels, alpha too.
#include "engine/png_file.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

namespace rigview::test {
namespace {

// Sizes go from the smallest image to a 941-pixel row, with odd widths on every row.
TEST(PngFile, DecodesToTheSamePixels) {
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{941, 5}}) {
    engine::Image image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i)  // gradients, a sharp edge and varying alpha
      image.pixels.push_back(static_cast<std::uint32_t>((i * 37) & 0xFF) << 24 |
                             (i % 7 == 0 ? 0xFF0000u : 0u) | static_cast<std::uint32_t>(i & 0xFF) << 8 |
                             static_cast<std::uint32_t>((255 - i) & 0xFF));
    const auto png = engine::encode_png(image);
    ASSERT_TRUE(png);
    int dw = 0, dh = 0, channels = 0;
    // Asking for 4 channels makes stb return RGBA bytes whatever the file stores, so pixel i
    // starts at byte i*4.
    unsigned char* rgba = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png->data()),
                                                static_cast<int>(png->size()), &dw, &dh, &channels, 4);
    ASSERT_NE(rgba, nullptr) << stbi_failure_reason();
    ASSERT_EQ(dw, w);
    ASSERT_EQ(dh, h);
    for (int i = 0; i < w * h; ++i) {
      const std::uint32_t c = image.pixels[static_cast<std::size_t>(i)];
      // The decoded R, G, B and A bytes are rebuilt into the image's 0xAARRGGBB word. Pixel 0 is
      // 0x00FF00FF: alpha 0 with red and blue at FF, so a fully transparent pixel must keep its
      // colour.
      const std::uint32_t back = static_cast<std::uint32_t>(rgba[i * 4 + 3]) << 24 |
                                 static_cast<std::uint32_t>(rgba[i * 4]) << 16 |
                                 static_cast<std::uint32_t>(rgba[i * 4 + 1]) << 8 | rgba[i * 4 + 2];
      ASSERT_EQ(back, c) << "pixel " << i << " of " << w << "x" << h;
    }
    stbi_image_free(rgba);
  }
  // A default Image, with no size and no pixels, yields no PNG.
  EXPECT_FALSE(engine::encode_png(engine::Image{}));
}

}  // namespace
}  // namespace rigview::test
