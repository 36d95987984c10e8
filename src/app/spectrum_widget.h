#pragma once
// The colour dialog's spectrum box: shows the drawn spectrum and reports presses and moves in its pixels.
// While the left button is held the pointer stays inside the box.
#include <QImage>
#include <QWidget>
#include <functional>

#include "app/spectrum.h"

namespace rigview::app {

class Spectrum : public QWidget {
 public:
  Spectrum(QWidget* parent, QSize size);

  void draw(int lightness);
  Rgb colour_at(QPoint pixel) const;
  const QImage& picture() const { return picture_; }

  std::function<void(QPoint)> on_pick;   // left button pressed
  std::function<void(QPoint)> on_hover;  // pointer moved over the box

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  QPoint inside(QPoint p) const;
  QImage picture_;
  bool confined_ = false;
};

}  // namespace rigview::app
