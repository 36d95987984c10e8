// Each picture: a pictogram of the part in white strokes on a tile of the part's colour, drawn in a
// 32 x 32 box and painted afresh for every size from 16 to 64 pixels, so it stays crisp on scaled
// screens. Strokes are thick enough to read at 16 pixels.
#include "app/tree_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "app/crisp_pixmap.h"
#include "tree/categories.h"

namespace rigview::app {
namespace {

using Glyph = void (*)(QPainter&);

// Glyphs start with no brush, since draw clears it; this fills what follows with white.
void fill_white(QPainter& p) {
  p.setBrush(Qt::white);
}
// Returns to outlines only after a filled part.
void no_fill(QPainter& p) {
  p.setBrush(Qt::NoBrush);
}

// Pins are spaced evenly across the body's width: for the cpu, 14 / (3 + 1) = 3.5, giving pins at
// 12.5, 16 and 19.5, each 3.5 long. The side pins reuse the same step from the top edge, which
// lines them up only on a square body.
void chip(QPainter& p, QRectF body, int pins_per_side, bool four_sides) {
  p.drawRect(body);
  const qreal step = body.width() / (pins_per_side + 1);
  for (int i = 1; i <= pins_per_side; ++i) {
    const qreal x = body.left() + i * step, y = body.top() + i * step;
    p.drawLine(QPointF(x, body.top()), QPointF(x, body.top() - 3.5));
    p.drawLine(QPointF(x, body.bottom()), QPointF(x, body.bottom() + 3.5));
    if (four_sides) {
      p.drawLine(QPointF(body.left(), y), QPointF(body.left() - 3.5, y));
      p.drawLine(QPointF(body.right(), y), QPointF(body.right() + 3.5, y));
    }
  }
}

void cpu(QPainter& p) {
  // The top and bottom pins reach 5.5 and 26.5, inside the 30-unit tile.
  chip(p, QRectF(9, 9, 14, 14), 3, true);
  fill_white(p);
  // Drawn after fill_white, so the core is solid while the body above stays an outline.
  p.drawRect(QRectF(13.5, 13.5, 5, 5));
}
void bios(QPainter& p) {  // a firmware chip: pins on two sides, the notch of a ROM
  // A 16-wide body with four pins gives a step of 16 / 5 = 3.2, so pins at 11.2, 14.4, 17.6 and
  // 20.8.
  chip(p, QRectF(8, 10, 16, 12), 4, false);
  // Angles are in sixteenths of a degree; -90 to +90 is the right half of a circle centred on
  // (8.5, 16), a notch cut into the body's left edge at x = 8.
  p.drawArc(QRectF(6, 13.5, 5, 5), -90 * 16, 180 * 16);
}
void mem(QPainter& p) {
  // An outline with a small notch, from x 15 to 17, rising two units into the bottom edge.
  QPainterPath module;
  module.moveTo(3, 10);
  module.lineTo(29, 10);
  module.lineTo(29, 22);
  module.lineTo(17, 22);
  module.lineTo(17, 20);
  module.lineTo(15, 20);
  module.lineTo(15, 22);
  module.lineTo(3, 22);
  module.closeSubpath();
  p.drawPath(module);
  fill_white(p);
  // Three solid chips on the module.
  for (qreal x : {6.0, 13.0, 20.0}) p.drawRect(QRectF(x, 13, 5, 4));
}
void memory_card(QPainter& p) {  // an SD card
  p.drawPolygon(QPolygonF({{9, 4}, {20, 4}, {25, 9}, {25, 28}, {9, 28}}));
  for (qreal x : {12.5, 16.0, 19.5}) p.drawLine(QPointF(x, 8), QPointF(x, 12));
}
void hard_disk(QPainter& p) {
  p.drawRoundedRect(QRectF(5, 4, 22, 24), 3, 3);
  p.drawEllipse(QPointF(16, 14), 7, 7);
  fill_white(p);
  p.drawEllipse(QPointF(16, 14), 1.8, 1.8);
  no_fill(p);
  // The arm is drawn after no_fill, so it stays a plain stroke.
  p.drawLine(QPointF(22, 26), QPointF(17.5, 17.5));
}
void optical(QPainter& p) {
  p.drawEllipse(QPointF(16, 16), 12, 12);
  p.drawEllipse(QPointF(16, 16), 3.5, 3.5);
  // A short highlight arc inside the disc, from 100 to 170 degrees.
  p.drawArc(QRectF(8, 8, 16, 16), 100 * 16, 70 * 16);
}
void floppy(QPainter& p) {
  p.drawPolygon(QPolygonF({{5, 5}, {24, 5}, {27, 8}, {27, 27}, {5, 27}}));
  p.drawRect(QRectF(10, 5, 11, 8));
  p.drawRect(QRectF(9, 18, 14, 9));
}
void tape(QPainter& p) {
  p.drawRoundedRect(QRectF(3, 7, 26, 18), 2, 2);
  p.drawEllipse(QPointF(10.5, 15), 3.5, 3.5);
  p.drawEllipse(QPointF(21.5, 15), 3.5, 3.5);
  p.drawLine(QPointF(10.5, 11.5), QPointF(21.5, 11.5));
}
void network(QPainter& p) {  // an RJ45 socket
  p.drawPolygon(QPolygonF({{5, 8}, {27, 8}, {27, 22}, {21, 22}, {21, 26}, {11, 26}, {11, 22}, {5, 22}}));
  for (qreal x : {10.0, 14.0, 18.0, 22.0}) p.drawLine(QPointF(x, 8), QPointF(x, 13));
}
void wireless(QPainter& p) {
  // Three arcs around the dot at (16, 26), each a quarter from 45 to 135 degrees, so they open
  // upward; the largest, of radius 16, tops out at y = 10.
  for (int r : {6, 11, 16}) p.drawArc(QRectF(16 - r, 26 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
  fill_white(p);
  p.drawEllipse(QPointF(16, 25), 2.2, 2.2);
}
void fan(QPainter& p) {
  p.drawEllipse(QPointF(16, 16), 13, 13);
  fill_white(p);
  // Each blade is drawn in a frame moved to the hub and turned by 0, 120 and 240 degrees; save and
  // restore keep the turns from adding up.
  for (int i = 0; i < 3; ++i) {
    p.save();
    p.translate(16, 16);
    p.rotate(i * 120);
    QPainterPath blade;
    blade.moveTo(0, -2);
    blade.cubicTo(6, -4, 9, -8, 3, -10.5);
    blade.cubicTo(-1, -9, -2, -5, 0, -2);
    p.drawPath(blade);
    p.restore();
  }
  p.drawEllipse(QPointF(16, 16), 2.5, 2.5);
}
void battery(QPainter& p) {
  p.drawRoundedRect(QRectF(4, 10, 22, 12), 2, 2);
  fill_white(p);
  p.drawRect(QRectF(26, 13.5, 3, 5));
  no_fill(p);
  // A plus sign on the cell body, its arms 6 units long.
  p.drawLine(QPointF(12, 16), QPointF(18, 16));
  p.drawLine(QPointF(15, 13), QPointF(15, 19));
}
void laptop(QPainter& p) {
  p.drawRect(QRectF(7, 7, 18, 12));
  p.drawPolygon(QPolygonF({{7, 19}, {25, 19}, {29, 25}, {3, 25}}));
}
void tower(QPainter& p) {
  p.drawRoundedRect(QRectF(9, 3, 14, 26), 2, 2);
  p.drawLine(QPointF(12, 8), QPointF(20, 8));
  p.drawLine(QPointF(12, 12), QPointF(20, 12));
  fill_white(p);
  p.drawEllipse(QPointF(16, 23), 1.8, 1.8);
}
void computer(QPainter& p) {  // the whole machine: a monitor on its stand
  p.drawRoundedRect(QRectF(4, 5, 24, 16), 2, 2);
  p.drawLine(QPointF(16, 21), QPointF(16, 26));
  p.drawLine(QPointF(10, 27), QPointF(22, 27));
}
void os(QPainter& p) {  // a program window
  p.drawRect(QRectF(4, 6, 24, 20));
  fill_white(p);
  p.drawRect(QRectF(4, 6, 24, 5));
  no_fill(p);
  p.drawLine(QPointF(8, 16), QPointF(18, 16));
  p.drawLine(QPointF(8, 21), QPointF(14, 21));
}
void keyboard(QPainter& p) {
  p.drawRoundedRect(QRectF(3, 9, 26, 15), 2, 2);
  fill_white(p);
  // The keys are fill only; the pen need not come back, since every picture gets a new painter.
  p.setPen(Qt::NoPen);
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 5; ++col) p.drawRect(QRectF(6.5 + col * 4, 12 + row * 4, 2.5, 2.5));
  p.drawRect(QRectF(10, 20.2, 12, 2));
}
void mouse(QPainter& p) {
  p.drawRoundedRect(QRectF(10, 9, 12, 19), 6, 6);
  p.drawLine(QPointF(16, 9), QPointF(16, 15));
  p.drawLine(QPointF(10, 15), QPointF(22, 15));
  // A quarter arc above the mouse for its cable.
  p.drawArc(QRectF(16, 1, 8, 8), 180 * 16, 90 * 16);
}
void board(QPainter& p) {
  p.drawRect(QRectF(4, 4, 24, 24));
  fill_white(p);
  p.drawRect(QRectF(8, 8, 8, 8));
  no_fill(p);
  p.drawLine(QPointF(20, 8), QPointF(20, 24));
  p.drawLine(QPointF(24, 8), QPointF(24, 24));
  p.drawLine(QPointF(8, 21), QPointF(16, 21));
}
void expansion_slots(QPainter& p) {
  for (qreal y : {7.0, 14.0, 21.0}) p.drawRoundedRect(QRectF(4, y, 24, 4), 1, 1);
}
void video(QPainter& p) {  // a graphics card with its fan and bracket
  p.drawRect(QRectF(3, 8, 23, 14));
  p.drawEllipse(QPointF(13, 15), 4.5, 4.5);
  p.drawLine(QPointF(26, 5), QPointF(26, 27));
  p.drawLine(QPointF(8, 22), QPointF(8, 26));
  p.drawLine(QPointF(8, 26), QPointF(20, 26));
}
void usb(QPainter& p) {  // the trident
  p.drawLine(QPointF(16, 27), QPointF(16, 7));
  fill_white(p);
  p.drawPolygon(QPolygonF({{16, 3}, {19.5, 8}, {12.5, 8}}));
  p.drawEllipse(QPointF(16, 26), 2.5, 2.5);
  no_fill(p);
  p.drawPolyline(QPolygonF({{16, 21}, {9, 16}, {9, 12}}));
  p.drawPolyline(QPolygonF({{16, 18}, {23, 13}, {23, 10}}));
  fill_white(p);
  p.drawEllipse(QPointF(9, 11), 2, 2);
  p.drawRect(QRectF(21, 7.5, 4, 4));
}
void sound(QPainter& p) {
  fill_white(p);
  p.drawPolygon(QPolygonF({{4, 12}, {9, 12}, {15, 6}, {15, 26}, {9, 20}, {4, 20}}));
  no_fill(p);
  p.drawArc(QRectF(13, 10, 8, 12), -60 * 16, 120 * 16);
  p.drawArc(QRectF(13, 6, 14, 20), -60 * 16, 120 * 16);
}
// The top row has top_pins pins, each centred in a gap of (2 * half_width - 6) / top_pins; the row
// below has one fewer, on the gap boundaries, so the rows are staggered. The shell narrows by 3 on
// each side toward the bottom.
void d_sub(QPainter& p, qreal half_width, int top_pins) {
  p.drawPolygon(QPolygonF(
      {{16 - half_width, 10}, {16 + half_width, 10}, {16 + half_width - 3, 23}, {16 - half_width + 3, 23}}));
  fill_white(p);
  p.setPen(Qt::NoPen);
  const qreal gap = (2 * half_width - 6) / top_pins;
  for (int i = 0; i < top_pins; ++i)
    p.drawEllipse(QPointF(16 - half_width + 3 + gap * (i + 0.5), 14), 1.3, 1.3);
  for (int i = 0; i < top_pins - 1; ++i)
    p.drawEllipse(QPointF(16 - half_width + 3 + gap * (i + 1), 19), 1.3, 1.3);
}
void serial(QPainter& p) {
  // Gap (18 - 6) / 4 = 3: top pins at 11.5, 14.5, 17.5 and 20.5, bottom ones at 13, 16 and 19,
  // seven in all.
  d_sub(p, 9, 4);
}
void parallel(QPainter& p) {
  // Gap (27 - 6) / 7 = 3 again: seven pins on top and six below.
  d_sub(p, 13.5, 7);
}
void scsi(QPainter& p) {  // a controller with its chain of drives
  p.drawRect(QRectF(4, 12, 9, 9));
  p.drawLine(QPointF(13, 16.5), QPointF(19, 16.5));
  p.drawLine(QPointF(19, 7), QPointF(19, 26));
  // Three drives on a vertical bus at x = 19, the middle one level with the controller's link.
  for (qreal y : {7.0, 16.5, 26.0}) p.drawRect(QRectF(21, y - 2.5, 7, 5));
}
void firewire(QPainter& p) {  // three branches ending in a circle, a square and a triangle
  p.drawLine(QPointF(16, 17), QPointF(16, 8));
  p.drawLine(QPointF(16, 17), QPointF(8, 24));
  p.drawLine(QPointF(16, 17), QPointF(24, 24));
  fill_white(p);
  p.drawEllipse(QPointF(16, 6), 3, 3);
  p.drawRect(QRectF(4, 23, 5.5, 5.5));
  p.drawPolygon(QPolygonF({{25, 21}, {29, 28}, {21, 28}}));
}
void infrared(QPainter& p) {  // an emitter and its beam
  p.drawPolyline(QPolygonF({{5, 26}, {5, 15}}));
  // A half arc from 90 degrees, sweeping clockwise down the right side: the rounded face of the
  // emitter.
  p.drawArc(QRectF(5 - 0.01, 8, 10, 14), 90 * 16, -180 * 16);
  p.drawLine(QPointF(5, 22), QPointF(10, 22));
  // Three short S-shaped waves, each rising 3 and falling 3 over 12 units.
  for (qreal y : {10.0, 16.0, 22.0}) {
    QPainterPath wave;
    wave.moveTo(16, y);
    wave.quadTo(19, y - 3, 22, y);
    wave.quadTo(25, y + 3, 28, y);
    p.drawPath(wave);
  }
}
void thermometer(QPainter& p) {
  p.drawRoundedRect(QRectF(13, 3, 6, 18), 3, 3);
  fill_white(p);
  p.drawEllipse(QPointF(16, 24), 5, 5);
  p.drawRect(QRectF(15, 11, 2, 11));
  no_fill(p);
  // Scale marks beside the tube.
  for (qreal y : {7.0, 11.0, 15.0}) p.drawLine(QPointF(21, y), QPointF(24, y));
}
void heat_pipe(QPainter& p) {  // a bent pipe through cooling fins
  QPainterPath pipe;
  pipe.moveTo(4, 25);
  pipe.lineTo(14, 25);
  pipe.quadTo(20, 25, 20, 19);
  pipe.lineTo(20, 4);
  p.drawPath(pipe);
  for (qreal y : {7.0, 11.0, 15.0}) p.drawLine(QPointF(15, y), QPointF(28, y));
}
void snowflake(QPainter& p) {
  for (int i = 0; i < 3; ++i) {
    p.save();
    p.translate(16, 16);
    // Three lines turned by 0, 60 and 120 degrees give the six arms; each end gets a V-shaped
    // branch 8 units from the centre.
    p.rotate(i * 60);
    p.drawLine(QPointF(0, -12), QPointF(0, 12));
    for (int s : {-1, 1}) {
      p.drawLine(QPointF(0, s * 8), QPointF(-3.5, s * 11.5));
      p.drawLine(QPointF(0, s * 8), QPointF(3.5, s * 11.5));
    }
    p.restore();
  }
}
void padlock(QPainter& p) {
  // The upper half of the shackle; the two lines below carry it down to the body.
  p.drawArc(QRectF(10, 4, 12, 14), 0, 180 * 16);
  p.drawLine(QPointF(10, 11), QPointF(10, 14));
  p.drawLine(QPointF(22, 11), QPointF(22, 14));
  fill_white(p);
  p.drawRoundedRect(QRectF(7, 14, 18, 14), 2, 2);
}
void pc_card(QPainter& p) {
  p.drawRoundedRect(QRectF(5, 7, 22, 18), 1.5, 1.5);
  fill_white(p);
  p.drawRect(QRectF(5, 7, 22, 4));
  no_fill(p);
  p.drawLine(QPointF(9, 18), QPointF(19, 18));
}
void modem(QPainter& p) {
  p.drawRoundedRect(QRectF(3, 14, 26, 11), 2, 2);
  fill_white(p);
  for (qreal x : {8.0, 13.0, 18.0}) p.drawEllipse(QPointF(x, 19.5), 1.6, 1.6);
  no_fill(p);
  p.drawLine(QPointF(24, 14), QPointF(24, 6));
  // An antenna with a short arc from 30 to 150 degrees over its tip.
  p.drawArc(QRectF(20, 3, 8, 8), 30 * 16, 120 * 16);
}
void home(QPainter& p) {
  p.drawPolyline(QPolygonF({{4, 16}, {16, 5}, {28, 16}}));
  p.drawPolyline(QPolygonF({{8, 13}, {8, 27}, {24, 27}, {24, 13}}));
  p.drawRect(QRectF(13.5, 19, 5, 8));
}
void globe(QPainter& p) {  // an address on the network
  p.drawEllipse(QPointF(16, 16), 12, 12);
  p.drawEllipse(QRectF(11, 4, 10, 24));
  p.drawLine(QPointF(4, 16), QPointF(28, 16));
}
void power(QPainter& p) {
  // Starts at 120 degrees and sweeps 240 clockwise, leaving the gap from 60 to 120 at the top
  // where the stroke stands.
  p.drawArc(QRectF(6, 7, 20, 20), 120 * 16, -240 * 16);
  p.drawLine(QPointF(16, 4), QPointF(16, 15));
}
void none(QPainter& p) {  // nothing found
  p.drawEllipse(QPointF(16, 16), 10, 10);
  // A circle struck through from lower left to upper right.
  p.drawLine(QPointF(9, 23), QPointF(23, 9));
}

// One entry of the image list: its key, its tile colour as opaque ARGB, and the function that
// strokes its pictogram.
struct IconStyle {
  std::string_view key;
  QRgb tile;
  Glyph glyph;
};

// The keys of the image list, in list order, with their tile colours and pictograms.
// clang-format off
constexpr std::array<IconStyle, kImageKeys.size()> kStyles = {{
    {"bios", 0xff8e44ad, bios},         {"os", 0xff2e86c1, os},          {"mc", 0xff16a085, memory_card},
    {"hm", 0xff7f8c8d, home},           {"ip", 0xff5d6d7e, globe},       {"pw", 0xffc0392b, power},
    {"cpu", 0xff34495e, cpu},           {"nw", 0xff27ae60, network},     {"agp", 0xff1abc9c, video},
    {"kb", 0xff566573, keyboard},       {"mb", 0xff1e8449, board},       {"mem", 0xff229954, mem},
    {"mod", 0xff717d7e, modem},         {"ms", 0xff6c3483, mouse},       {"par", 0xffd35400, parallel},
    {"pcmia", 0xff935116, pc_card},     {"refg", 0xff2874a6, snowflake}, {"scsi", 0xff7d3c98, scsi},
    {"ser", 0xff117a65, serial},        {"slots", 0xff2471a3, expansion_slots},    {"tape", 0xff6e2c00, tape},
    {"ups", 0xffb7950b, battery},       {"hd", 0xff616a6b, hard_disk},   {"usb", 0xff1f618d, usb},
    {"snd", 0xffa04000, sound},         {"fan", 0xff148f77, fan},        {"ir", 0xff922b21, infrared},
    {"temp", 0xffcb4335, thermometer},  {"pipe", 0xffba4a00, heat_pipe}, {"fd", 0xff5b2c6f, floppy},
    {"dvd", 0xff283747, optical},       {"pc", 0xff154360, computer},    {"nd", 0xffaab7b8, none},
    {"fw", 0xffd4ac0d, firewire},       {"lock", 0xff7b7d7d, padlock},   {"tower", 0xff424949, tower},
    {"wireless", 0xff0e6655, wireless}, {"lt", 0xff626567, laptop},
}};
// clang-format on

constexpr bool styles_follow_image_keys() {
  // Compares keys position by position at compile time, so a style added, dropped or moved out of
  // order stops the build.
  for (std::size_t i = 0; i < kImageKeys.size(); ++i)
    if (kStyles[i].key != kImageKeys[i]) return false;
  return true;
}
static_assert(styles_follow_image_keys(), "kStyles must follow kImageKeys (tree/categories.h)");

QString latin1(std::string_view key) {
  // The size is passed because a string_view need not end in a null.
  return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

QPixmap draw(const IconStyle& s, int size, qreal ratio) {
  QPixmap pm = crisp_pixmap({size, size}, ratio);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Glyphs are written for a 32-unit box; at 16 pixels the scale is 0.5, at 64 it is 2.
  p.scale(size / 32.0, size / 32.0);
  // Tile edge is the tile colour darkened by a factor of 1.4, 1.5 units wide before scaling.
  p.setPen(QPen(QColor(s.tile).darker(140), 1.5));
  p.setBrush(QColor(s.tile));
  p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  // Thicker strokes where a pixel is larger, so the lines stay at least a pixel and a half wide.
  QPen ink(Qt::white, size * ratio < 24 ? 3.0 : 2.4);
  // At 16 pixels, 3.0 units scale to 1.5 pixels; at 20, 3.0 gives 1.875; at 24, 2.4 gives 1.8.
  // Round caps and joins keep short strokes and corners soft.
  ink.setCapStyle(Qt::RoundCap);
  ink.setJoinStyle(Qt::RoundJoin);
  p.setPen(ink);
  // Glyphs start as outlines; each one fills what it chooses.
  p.setBrush(Qt::NoBrush);
  s.glyph(p);
  return pm;
}

}  // namespace

QIcon tree_icon(const QString& image_key) {
  // Built in full on the first call and kept for the program's life; QPixmap needs the application
  // object, so the first call must come after it exists.
  static QHash<QString, QIcon> icons;
  if (icons.isEmpty())
    for (const IconStyle& s : kStyles) {
      QIcon icon;
      // Every size in physical pixels; the view picks the one for its icon size times the pixel ratio.
      for (int size : {16, 20, 24, 32, 40, 48, 64}) icon.addPixmap(draw(s, size, 1));
      icons.insert(latin1(s.key), icon);
    }
  // value returns a default, null QIcon for a key not in the list.
  return icons.value(image_key);
}

const std::vector<QString>& tree_icon_keys() {
  // Converted once, on the first call, by a lambda run at initialisation.
  static const std::vector<QString> keys = [] {
    std::vector<QString> k;
    for (std::string_view key : kImageKeys) k.push_back(latin1(key));
    return k;
  }();
  return keys;
}

}  // namespace rigview::app
