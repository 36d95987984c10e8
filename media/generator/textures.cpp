// Procedural textures: circuit board, brushed metal, panel gradient, keyboard legends, fan and grille
// cut-outs (alpha), and text labels drawn with the packaged stb_easy_font. Light is baked in: lit top
// edges, darker bases, so faces read well under the model's ambient-heavy lighting.
#include "textures.h"

#include <stb/stb_easy_font.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace rigview::modelgen {
namespace {

struct Rgba {
  float r, g, b, a = 1;
};

struct Canvas {
  int w, h;
  std::vector<Rgba> px;
  Canvas(int width, int height, Rgba fill)
      : w(width), h(height), px(static_cast<std::size_t>(width) * height, fill) {}
  Rgba& at(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
  void rect(int x0, int y0, int x1, int y1, Rgba c) {
    rect(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1), c);
  }
  void rect(float x0, float y0, float x1, float y1, Rgba c) {
    for (int y = std::max(0, static_cast<int>(y0)); y < std::min(h, static_cast<int>(std::ceil(y1))); ++y)
      for (int x = std::max(0, static_cast<int>(x0)); x < std::min(w, static_cast<int>(std::ceil(x1))); ++x)
        at(x, y) = c;
  }
  // Multiplies every pixel by a vertical light ramp: `top` at the first row, `bottom` at the last.
  void ramp(float top, float bottom) {
    for (int y = 0; y < h; ++y) {
      const float k = top + (bottom - top) * static_cast<float>(y) / static_cast<float>(std::max(1, h - 1));
      for (int x = 0; x < w; ++x) at(x, y).r *= k, at(x, y).g *= k, at(x, y).b *= k;
    }
  }
  // Text in the packaged bitmap font (glyphs of 5 x 7 units, 6 units apart), its top-left corner at
  // (x, y): a unit is sx texels across and sy down, and upright strokes are drawn `bold` texels wider.
  void text(float x, float y, const std::string& s, float sx, float sy, float bold, Rgba c) {
    std::vector<char> buf(s.size() * 300 + 64);
    std::string copy = s;
    const int quads =
        stb_easy_font_print(0, 0, copy.data(), nullptr, buf.data(), static_cast<int>(buf.size()));
    for (int q = 0; q < quads; ++q) {
      const auto* v = reinterpret_cast<const float*>(buf.data() + static_cast<std::size_t>(q) * 64);
      // Four vertices of 16 bytes: x, y, z, colour; the quads are axis-aligned.
      const float qx0 = v[0], qy0 = v[1], qx1 = v[8], qy1 = v[9];
      rect(x + std::min(qx0, qx1) * sx, y + std::min(qy0, qy1) * sy, x + std::max(qx0, qx1) * sx + bold,
           y + std::max(qy0, qy1) * sy, c);
    }
  }
  void text(float x, float y, const std::string& s, float scale, Rgba c) {
    text(x, y, s, scale, scale, 0, c);
  }
  static float text_width(const std::string& s) {
    std::string copy = s;
    return static_cast<float>(stb_easy_font_width(copy.data()));
  }
  bool save(const std::filesystem::path& path, bool alpha) const {
    std::vector<std::uint8_t> out;
    out.reserve(px.size() * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255 + 0.5f); };
    for (const Rgba& p : px) {
      out.push_back(byte(p.r)), out.push_back(byte(p.g)), out.push_back(byte(p.b));
      if (alpha) out.push_back(byte(p.a));
    }
    const int n = alpha ? 4 : 3;
    return stbi_write_png(path.c_str(), w, h, n, out.data(), w * n) != 0;
  }
};

// A small repeatable noise for grain and brushing.
float hash(int x, int y) {
  unsigned v = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
  v = (v ^ (v >> 13)) * 1274126177u;
  return static_cast<float>((v ^ (v >> 16)) & 0xffff) / 65535.f;
}

Canvas board_texture() {
  // ATX board: 256 texels over about six units, green solder mask, copper traces, pads and silkscreen.
  Canvas c(256, 256, {0.10f, 0.36f, 0.20f});
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const float g = 0.9f + 0.2f * hash(x, y);
      c.at(x, y).r *= g, c.at(x, y).g *= g, c.at(x, y).b *= g;
    }
  const Rgba trace{0.16f, 0.48f, 0.26f}, copper{0.75f, 0.62f, 0.30f}, silk{0.92f, 0.92f, 0.86f};
  for (int i = 0; i < 60; ++i) {
    const int y = 4 + (i * 37) % 248, x0 = (i * 53) % 200, len = 20 + (i * 29) % 60;
    c.rect(x0, y, x0 + len, y + 1, trace);
    c.rect(x0 + len, y, x0 + len + 1, y + 10 + i % 20, trace);
  }
  for (int i = 0; i < 90; ++i) {
    const int x = (i * 71) % 250, y = (i * 113) % 250;
    c.rect(x, y, x + 3, y + 2, copper);
  }
  for (int i = 0; i < 24; ++i) {  // silkscreen outlines of small parts
    const int x = 8 + (i * 89) % 230, y = 8 + (i * 61) % 230;
    c.rect(x, y, x + 10, y + 1, silk), c.rect(x, y + 6, x + 10, y + 7, silk);
    c.rect(x, y, x + 1, y + 7, silk), c.rect(x + 9, y, x + 10, y + 7, silk);
  }
  c.rect(0, 0, 256, 2, {0.30f, 0.55f, 0.36f});  // lit far edge
  c.text(150, 236, "RV-ATX", 1.5f, silk);
  return c;
}

// Brushed metal: fine streaks along u, for heat sinks, drive lids and the case.
Canvas brushed_texture(Rgba base, float streak) {
  Canvas c(128, 128, base);
  for (int y = 0; y < c.h; ++y) {
    const float row = 1 + streak * (hash(0, y) - 0.5f);
    for (int x = 0; x < c.w; ++x) {
      const float k = row * (1 + 0.3f * streak * (hash(x / 8, y) - 0.5f));
      c.at(x, y).r *= k, c.at(x, y).g *= k, c.at(x, y).b *= k;
    }
  }
  return c;
}

// The keyboard's key field seen from above: 6 rows of keycaps with legends, lit top edges.
Canvas keys_texture() {
  Canvas c(512, 160, {0.07f, 0.07f, 0.08f});
  const char* rows[] = {"ESC F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12",
                        "` 1 2 3 4 5 6 7 8 9 0 - = BS",
                        "TAB Q W E R T Y U I O P [ ] \\",
                        "CAPS A S D F G H J K L ; ' ENTER",
                        "SHIFT Z X C V B N M , . / SHIFT",
                        "CTRL ALT SPACE ALT CTRL"};
  const float key = 24, gap = 2;
  for (int r = 0; r < 6; ++r) {
    std::vector<std::string> keys;
    std::string s = rows[r], k;
    for (char ch : s + " ")
      if (ch == ' ') {
        if (!k.empty()) keys.push_back(k);
        k.clear();
      } else {
        k += ch;
      }
    float x = 6;
    const float y = 6 + static_cast<float>(r) * (key + gap);
    for (const std::string& name : keys) {
      float w = key;
      if (name.size() > 1 && name[0] != 'F') w = key * (name == "SPACE" ? 6.5f : 1.6f);
      c.rect(x, y, x + w, y + key, {0.16f, 0.16f, 0.18f});
      c.rect(x, y, x + w, y + 2, {0.34f, 0.34f, 0.37f});              // lit top edge
      c.rect(x, y + key - 3, x + w, y + key, {0.09f, 0.09f, 0.10f});  // shaded base
      c.text(x + 4, y + 6, name, name.size() > 2 ? 1.f : 1.6f, {0.85f, 0.85f, 0.85f});
      x += w + gap;
    }
  }
  // Numeric block on the right.
  for (int r = 1; r < 6; ++r)
    for (int k = 0; k < 4; ++k) {
      const float x = 420 + static_cast<float>(k) * (key + gap), y = 6 + static_cast<float>(r) * (key + gap);
      c.rect(x, y, x + key, y + key, {0.16f, 0.16f, 0.18f});
      c.rect(x, y, x + key, y + 2, {0.34f, 0.34f, 0.37f});
      c.text(x + 8, y + 6, std::string(1, "789456123000"[std::min(11, (r - 1) * 3 + k % 3)]), 1.6f,
             {0.85f, 0.85f, 0.85f});
    }
  return c;
}

// A fan seen from the front: seven swept blades on a hub, transparent between the blades.
Canvas fan_texture() {
  Canvas c(128, 128, {0, 0, 0, 0});
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const float dx = static_cast<float>(x) - 63.5f, dy = static_cast<float>(y) - 63.5f;
      const float r = std::hypot(dx, dy) / 63.5f, t = std::atan2(dy, dx);
      if (r > 0.98f) continue;
      if (r < 0.34f) {
        const float k = 0.5f + 0.5f * (1 - r / 0.34f);
        c.at(x, y) = {0.22f * k + 0.1f, 0.22f * k + 0.1f, 0.25f * k + 0.1f, 1};
        continue;
      }
      const float swept = t + 1.2f * r;  // blades curve as they go out
      const float phase = std::fmod(swept * 7 / (2 * 3.14159265f) + 100, 1.f);
      if (phase < 0.62f) {
        const float k = 0.7f + 0.6f * phase;  // light on the leading edge
        c.at(x, y) = {0.16f * k, 0.16f * k, 0.18f * k, 1};
      }
    }
  return c;
}

// A punched grille: round holes (transparent) in dark metal.
Canvas grille_texture() {
  Canvas c(64, 64, {0.30f, 0.31f, 0.33f, 1});
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float fx = std::fmod(static_cast<float>(x), 8.f) - 3.5f,
                  fy = std::fmod(static_cast<float>(y), 8.f) - 3.5f;
      if (fx * fx + fy * fy < 7.5f) c.at(x, y).a = 0;
    }
  return c;
}

// A flat plate, lighter at the top, with a thin light edge: for bezels and panels.
Canvas panel_texture(Rgba base) {
  Canvas c(64, 64, base);
  c.ramp(1.25f, 0.8f);
  c.rect(0, 0, 64, 2, {base.r * 1.8f, base.g * 1.8f, base.b * 1.8f});
  return c;
}

// Labels are read from across the room: at the desktop program's first view a module's label is some
// 50 x 14 pixels. The lines share the label's height (the heading half as tall again as the others; empty
// lines hold space), each as wide as the label allows but never wider than tall, and strokes are drawn
// bold, so that a glyph keeps whole strokes when it is only a few pixels wide.
Canvas label_texture(const LabelDef& l) {
  Canvas c(l.width, l.height, {l.bg[0], l.bg[1], l.bg[2]});
  c.ramp(1.05f, 0.9f);
  const Rgba ink{l.ink[0], l.ink[1], l.ink[2]};
  constexpr float kMargin = 2, kHeading = 1.5f;
  const float shares = static_cast<float>(l.lines.size()) + (l.lines.size() > 1 ? kHeading - 1 : 0);
  const float unit = (static_cast<float>(l.height) - 2 * kMargin) / std::max(1.f, shares);
  float y = kMargin;
  for (std::size_t i = 0; i < l.lines.size(); ++i) {
    const float line = unit * (i == 0 && l.lines.size() > 1 ? kHeading : 1);
    const float sy = line / 9;  // 7 units of glyph, 2 of gap below
    const float across =
        (static_cast<float>(l.width) - 2 * kMargin) / std::max(1.f, Canvas::text_width(l.lines[i]));
    const float sx = std::min(across, sy);
    c.text(kMargin, y, l.lines[i], sx, sy, sx * 0.5f, ink);
    y += line;
  }
  return c;
}

}  // namespace

bool write_textures(const std::filesystem::path& folder, const ModelData& data) {
  bool ok = board_texture().save(folder / "board.png", false) &&
            brushed_texture({0.75f, 0.76f, 0.78f}, 0.25f).save(folder / "brushed.png", false) &&
            brushed_texture({0.52f, 0.54f, 0.58f}, 0.15f).save(folder / "gunmetal.png", false) &&
            keys_texture().save(folder / "keys.png", false) && fan_texture().save(folder / "fan.png", true) &&
            grille_texture().save(folder / "grille.png", true) &&
            panel_texture({0.30f, 0.31f, 0.34f}).save(folder / "bezel.png", false);
  for (const LabelDef& l : data.labels) ok = ok && label_texture(l).save(folder / l.file, false);
  return ok;
}

}  // namespace rigview::modelgen
