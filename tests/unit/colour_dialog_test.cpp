// The background colour dialog: the spectrum's arithmetic, and the dialog on Qt's offscreen platform.
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include <QPushButton>
#include <QTimer>
#include <functional>

#include "app/frm_color.h"
#include "app/frm_main.h"
#include "app/spectrum.h"
#include "app/spectrum_widget.h"
#include "temp_folders.h"

namespace rigview::app {
namespace {

// fixByte clamps to 0..255 and rounds halves to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both
// give 2, and 254.5 gives 254.
TEST(ColourSpectrum, FixByteClampsAndRoundsHalvesToEven) {
  const std::pair<float, int> cases[] = {{-3.0f, 0}, {300.0f, 255}, {0.5f, 0},     {1.5f, 2},
                                         {2.5f, 2},  {254.5f, 254}, {127.4f, 127}, {127.6f, 128}};
  for (auto [in, out] : cases) EXPECT_EQ(fixByte(in), out) << in;
}

TEST(ColourSpectrum, HuesAlongTheTopFadingToTheLightnessAtTheBottom) {
  const int w = 289, h = 61;  // the spectrum box at 96 dots per inch
  // At each lightness level the bottom row is a flat grey of that level; 85 may be off by one
  // through rounding, while 0 and 255 must be exact.
  for (int level : {0, 85, 255}) {
    const auto px = drawspectrum(w, h, level);
    ASSERT_EQ(px.size(), std::size_t(w * h));
    EXPECT_EQ(px[0], (Rgb{255, 0, 0})) << "top left is red";
    for (int x = 0; x < w; ++x) {
      const Rgb c = px[std::size_t((h - 1) * w + x)];
      for (int v : {c.r, c.g, c.b}) ASSERT_NEAR(v, level, level == 85 ? 1 : 0) << "column " << x;
    }
  }
  // Along the top the hue runs red, yellow, green, cyan, blue, magenta, in that order.
  const auto px = drawspectrum(w, h, 85);
  const Rgb stops[] = {{255, 255, 0}, {0, 255, 0}, {0, 255, 255}, {0, 0, 255}, {255, 0, 255}};
  // x is not reset between stops, so each hue must be found to the right of the one before, within
  // 12 per channel.
  int x = 0;
  for (const Rgb& stop : stops) {
    auto near = [&](const Rgb& c) {
      return std::abs(c.r - stop.r) <= 12 && std::abs(c.g - stop.g) <= 12 && std::abs(c.b - stop.b) <= 12;
    };
    while (x < w && !near(px[std::size_t(x)])) ++x;
    EXPECT_LT(x, w) << "hue " << colour_code(stop) << " not found after the previous one";
  }
  // Zero width yields no pixels.
  EXPECT_TRUE(drawspectrum(0, 10, 85).empty());
  EXPECT_EQ(drawspectrum(3, 1, 85).size(), 3u) << "a single row draws without dividing by zero";
}

TEST(ColourSpectrum, CodeOfAColour) {
  EXPECT_EQ(colour_code({255, 0, 0}), "FF0000");
  EXPECT_EQ(colour_code({10, 0, 171}), "0A00AB");
  EXPECT_EQ(code_value("FF0000"), 0xFF0000u);
  EXPECT_EQ(code_value("0A00AB"), 0x0A00ABu);
  // Codes are two upper-case hex digits per channel, red first; an empty code reads as 0.
  EXPECT_EQ(code_value(""), 0u) << "OK before any pick gives black";
}

// Finds a dialog button by its caption, or nullptr when no button has it.
QPushButton* button(QWidget* dialog, const QString& text) {
  for (auto* b : dialog->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

TEST(ColourDialog, PickOkCancelAndKeptBetweenShowings) {
  TempFolders folders;

  Frmmain window(folders, nullptr, [](engine::MessageKind, std::string_view) {});
  ASSERT_TRUE(window.load());
  // Sets the background before the first opening, so the dialog must start from 0x123456.
  window.model()->background_colour = 0x123456;
  // Runs `step` on the modal dialog once it is up, then presses `answer`.
  auto run = [&](std::function<void(FrmColor&)> step, const QString& answer) {
    // A zero-delay timer fires from the dialog's own event loop, since the modal
    // show_colour_dialog does not return until a button closes it.
    QTimer::singleShot(0, &window, [&window, step, answer] {
      FrmColor* d = window.colour_dialog();
      ASSERT_NE(d, nullptr);
      step(*d);
      button(d, answer)->click();
    });
    window.show_colour_dialog();
  };

  run(
      [](FrmColor& d) {
        EXPECT_EQ(d.windowTitle(), "Background Color");
        EXPECT_EQ(d.Colors()->size(), QSize(289, 61));
        // Component 0 is red: 0x12 is 18.
        EXPECT_EQ(d.component_label(0), "18") << "opens on the background colour 0x123456";
        EXPECT_EQ(d.picked_swatch(), QColor(0x12, 0x34, 0x56));
        EXPECT_EQ(d.pointer_swatch(), QColor(Qt::black));
        // The top-left pixel of the spectrum is pure red at any lightness, so picking it gives
        // FF0000.
        d.pick({0, 0});
        EXPECT_EQ(d.code(), "FF0000");
        EXPECT_EQ(d.component_label(0), "255");
        EXPECT_EQ(d.component_label(1), "0");
        EXPECT_EQ(d.picked_swatch(), QColor(255, 0, 0));
      },
      "OK");
  EXPECT_EQ(window.model()->background_colour, 0xFF0000u);

  run(
      [](FrmColor& d) {
        EXPECT_EQ(d.code(), "FF0000") << "opens on the colour chosen last";
        d.set_lightness(255);
        // y 60 is the last row of the 61-high box, the flat grey at the set lightness.
        d.pick({0, 60});
        EXPECT_EQ(d.code(), "FFFFFF") << "the bottom row at lightness 255 is white";
      },
      "Cancel");
  EXPECT_EQ(window.model()->background_colour, 0xFF0000u) << "Cancel changes nothing";

  run(
      [](FrmColor& d) {
        EXPECT_EQ(d.code(), "FF0000") << "after Cancel it opens on the background again";
        // The blue component of FF0000.
        EXPECT_EQ(d.component_label(2), "0");
      },
      "OK");
  EXPECT_EQ(window.model()->background_colour, 0xFF0000u) << "OK without a pick keeps the colour";
}

}  // namespace
}  // namespace rigview::app
