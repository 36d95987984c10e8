/*
 * Shows the picture built by drawspectrum in a fixed-size box and reports presses and moves to the
 * dialog's callbacks as points clamped into the box. draw must run before colour_at can return
 * anything but black, since picture_ stays null until then. A left press sets confined_, moves
 * then pull the pointer back inside, and the left release clears it.
 */
#include "app/spectrum_widget.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

namespace rigview::app {

Spectrum::Spectrum(QWidget* parent, QSize size) : QWidget(parent) {
  setFixedSize(size);
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
}

void Spectrum::draw(int lightness) {
  // Override cursors stack, so this wait cursor is popped by the restore at the end of draw.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto pixels = drawspectrum(width(), height(), lightness);
  QImage img(width(), height(), QImage::Format_RGB32);
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) {
      // The pixels run row by row, so (x, y) sits at y * width + x; in a 200-wide box, (3, 2) is
      // index 403.
      const Rgb c = pixels[static_cast<std::size_t>(y) * width() + x];
      img.setPixel(x, y, qRgb(c.r, c.g, c.b));
    }
  picture_ = std::move(img);
  update();
  QApplication::restoreOverrideCursor();
}

Rgb Spectrum::colour_at(QPoint p) const {
  // Before the first draw there is no picture to read, so the colour is black.
  if (picture_.isNull()) return {};
  const QRgb c = picture_.pixel(inside(p));
  return {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
          static_cast<std::uint8_t>(qBlue(c))};
}

QPoint Spectrum::inside(QPoint p) const {
  // Clamps each coordinate to the last pixel; in a 200 x 100 box, (-5, 250) becomes (0, 99).
  return {std::clamp(p.x(), 0, width() - 1), std::clamp(p.y(), 0, height() - 1)};
}

void Spectrum::paintEvent(QPaintEvent*) {
  QPainter(this).drawImage(0, 0, picture_);
}

void Spectrum::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // Set before on_pick so that moves arriving while the button is held are confined.
  confined_ = true;
  if (on_pick) on_pick(inside(e->position().toPoint()));
}

void Spectrum::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  // The desktop has no pointer clip; pulling the pointer back in keeps it on the spectrum just the same.
  if (confined_ && inside(p) != p) {
    p = inside(p);
    // setPos takes screen coordinates, hence the mapping from the widget's own.
    QCursor::setPos(mapToGlobal(p));
  }
  // With mouse tracking on, moves arrive with no button held too; they are reported clamped but
  // not confined.
  if (on_hover) on_hover(inside(p));
}

void Spectrum::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) confined_ = false;
}

}  // namespace rigview::app
