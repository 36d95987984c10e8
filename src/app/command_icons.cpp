// Glyphs are drawn in a 32 x 32 box, twice over at double resolution so they stay crisp at high dpi.
#include "app/command_icons.h"

#include "app/crisp_pixmap.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace rigview::app {
namespace {

using Glyph = void (*)(QPainter&);

// A lens centred at (13.5, 13.5) with its handle to the lower right. zoom_in and zoom_out draw
// their signs through that same centre.
void magnifier(QPainter& p) {
  p.drawEllipse(QRectF(7, 7, 13, 13));
  p.drawLine(QPointF(18.5, 18.5), QPointF(25, 25));
}
// A tower case with two drive slots and a small magnifier at its lower corner.
void build_pc(QPainter& p) {
  p.drawRoundedRect(QRectF(7, 5, 12, 22), 2, 2);
  p.drawLine(QPointF(10, 10), QPointF(16, 10));
  p.drawLine(QPointF(10, 14), QPointF(16, 14));
  p.drawEllipse(QRectF(20, 17, 7, 7));
  p.drawLine(QPointF(26, 23), QPointF(28.5, 25.5));
}
void reset(QPainter& p) {
  // Qt arcs take angles in sixteenths of a degree. Starting at the top and sweeping 270 degrees
  // anticlockwise leaves the upper right quarter open, and the two lines make an arrowhead at the
  // arc's start.
  p.drawArc(QRectF(7, 7, 18, 18), 90 * 16, 270 * 16);
  p.drawLine(QPointF(16, 7), QPointF(20, 4));
  p.drawLine(QPointF(16, 7), QPointF(20, 10));
}
void front_view(QPainter& p) {  // a box seen square on, with a dot at its centre
  p.drawRect(QRectF(8, 8, 16, 16));
  // The two short diagonals from the top corners suggest the box's depth.
  p.drawLine(QPointF(8, 8), QPointF(4, 4));
  p.drawLine(QPointF(24, 8), QPointF(28, 4));
  p.drawEllipse(QPointF(16, 16), 1.5, 1.5);
}
void view_all(QPainter& p) {
  // Two quadratic curves between the same end points make the eye's outline, and the circle is its
  // pupil.
  QPainterPath eye;
  eye.moveTo(4, 16);
  eye.quadTo(16, 5, 28, 16);
  eye.quadTo(16, 27, 4, 16);
  p.drawPath(eye);
  p.drawEllipse(QPointF(16, 16), 4, 4);
}
void found_parts(QPainter& p) {  // a board with a tick: what the scan found
  p.drawRect(QRectF(6, 9, 17, 15));
  p.drawLine(QPointF(10, 13), QPointF(14, 13));
  p.drawLine(QPointF(10, 17), QPointF(13, 17));
  p.drawLine(QPointF(17, 18), QPointF(21, 23));
  p.drawLine(QPointF(21, 23), QPointF(28, 10));
}
void zoom_in(QPainter& p) {
  magnifier(p);
  p.drawLine(QPointF(10, 13.5), QPointF(17, 13.5));
  p.drawLine(QPointF(13.5, 10), QPointF(13.5, 17));
}
void zoom_out(QPainter& p) {
  magnifier(p);
  p.drawLine(QPointF(10, 13.5), QPointF(17, 13.5));
}
void lights(QPainter& p) {
  p.drawEllipse(QRectF(10, 5, 12, 13));
  p.drawLine(QPointF(13, 21), QPointF(19, 21));
  p.drawLine(QPointF(13.5, 24.5), QPointF(18.5, 24.5));
  p.drawLine(QPointF(14, 18), QPointF(14, 21));
  p.drawLine(QPointF(18, 18), QPointF(18, 21));
}
void colour(QPainter& p) {
  // Three overlapping filled circles. The brush is set back to none afterwards, restoring the
  // outline state that draw() set.
  const QColor fills[3] = {QColor(235, 80, 70), QColor(90, 200, 100), QColor(80, 140, 240)};
  const QPointF centres[3] = {{12, 12}, {20, 12}, {16, 19.5}};
  for (int i = 0; i < 3; ++i) {
    p.setBrush(fills[i]);
    p.drawEllipse(centres[i], 6, 6);
  }
  p.setBrush(Qt::NoBrush);
}
void settings(QPainter& p) {
  for (int i = 0; i < 8; ++i) {
    // save and restore keep each tooth's turn from adding to the next, so eight teeth 45 degrees
    // apart ring the wheel.
    p.save();
    p.translate(16, 16);
    p.rotate(i * 45);
    p.drawLine(QPointF(0, -7), QPointF(0, -11));
    p.restore();
  }
  p.drawEllipse(QPointF(16, 16), 7, 7);
  p.drawEllipse(QPointF(16, 16), 2.5, 2.5);
}
void axes(QPainter& p) {
  // Origin at (10, 23): up and right axes with arrowheads, and a short line down-left for depth.
  p.drawLine(QPointF(10, 23), QPointF(10, 6));
  p.drawLine(QPointF(10, 23), QPointF(27, 23));
  p.drawLine(QPointF(10, 23), QPointF(4, 28));
  p.drawLine(QPointF(10, 6), QPointF(8, 9));
  p.drawLine(QPointF(10, 6), QPointF(12, 9));
  p.drawLine(QPointF(27, 23), QPointF(24, 21));
  p.drawLine(QPointF(27, 23), QPointF(24, 25));
}
void base(QPainter& p) {
  QPolygonF plate({{4, 22}, {10, 16}, {28, 16}, {22, 22}});
  p.drawPolygon(plate);
  p.drawRect(QRectF(12, 7, 8, 10));
}
void help(QPainter& p) {
  p.drawEllipse(QPointF(16, 16), 11, 11);
  // A pixel-size font keeps the question mark the same size inside the 32 box whatever the
  // screen's dpi.
  QFont f("DejaVu Sans");
  f.setBold(true);
  f.setPixelSize(15);
  p.setFont(f);
  p.drawText(QRectF(5, 5, 22, 22), Qt::AlignCenter, "?");
}
void web(QPainter& p) {
  p.drawEllipse(QPointF(16, 16), 11, 11);
  p.drawEllipse(QRectF(11, 5, 10, 22));
  p.drawLine(QPointF(5, 16), QPointF(27, 16));
  p.drawLine(QPointF(7, 10.5), QPointF(25, 10.5));
  p.drawLine(QPointF(7, 21.5), QPointF(25, 21.5));
}
void store(QPainter& p) {
  p.drawPolyline(QPolygonF({{4, 7}, {8, 7}, {11, 20}, {24, 20}, {27, 11}, {9, 11}}));
  p.drawEllipse(QPointF(12.5, 24.5), 2, 2);
  p.drawEllipse(QPointF(22.5, 24.5), 2, 2);
}
// The arrow is drawn pointing up about the tile's centre and then turned. Qt turns clockwise on
// screen for positive degrees, so 90 points right and 270 left.
void arrow(QPainter& p, int degrees) {
  p.save();
  p.translate(16, 16);
  p.rotate(degrees);
  p.drawLine(QPointF(0, 9), QPointF(0, -9));
  p.drawLine(QPointF(0, -9), QPointF(-6, -3));
  p.drawLine(QPointF(0, -9), QPointF(6, -3));
  p.restore();
}
void up(QPainter& p) {
  arrow(p, 0);
}
void right(QPainter& p) {
  arrow(p, 90);
}
void down(QPainter& p) {
  arrow(p, 180);
}
void left(QPainter& p) {
  arrow(p, 270);
}

struct IconGlyph {
  Command command;
  Glyph glyph;
};

// Commands without an entry here, such as Exit or About, get no picture.
constexpr IconGlyph kGlyphs[] = {
    {Command::BuildPc, build_pc},
    {Command::Reset, reset},
    {Command::FrontView, front_view},
    {Command::ViewAll, view_all},
    {Command::FoundParts, found_parts},
    {Command::ZoomIn, zoom_in},
    {Command::ZoomOut, zoom_out},
    {Command::Lights, lights},
    {Command::Color, colour},
    {Command::Settings, settings},
    {Command::Axes, axes},
    {Command::Base, base},
    {Command::UserGuide, help},
    {Command::HomePage, web},
    {Command::Store, store},
    {Command::MoveUp, up},
    {Command::MoveLeft, left},
    {Command::MoveDown, down},
    {Command::MoveRight, right},
};

QPixmap draw(Glyph glyph, bool hover) {
  QPixmap pm = crisp_pixmap({32, 32});
  QPainter p(&pm);
  // The tile goes down first so the glyph is drawn over it. The pen is lighter on hover and
  // round-capped, and the brush is empty, so shapes come out as outlines unless a glyph sets one.
  draw_tile(p, {32, 32}, 6, hover);
  QPen pen(hover ? kHoverInk : QColor(225, 238, 245), 2.2);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  glyph(p);
  return pm;
}

}  // namespace

// A linear search on each call: the picture is drawn afresh every time, and a command missing from
// the table yields a null pixmap.
QPixmap command_picture(Command c, bool hover) {
  for (const IconGlyph& g : kGlyphs)
    if (g.command == c) return draw(g.glyph, hover);
  return {};
}

}  // namespace rigview::app
