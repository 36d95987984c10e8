#pragma once
// PicGR: the 3D view. Shows the frames the device presents and hands mouse and paint events to the
// virtual PC's handlers; the wheel and keys become the window's camera commands. The device draws at the
// view's size in device pixels, so the picture stays sharp on scaled screens.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "app/commands.h"

namespace rigview {
class VirtualPc;
}

namespace rigview::app {

class PicGR : public QWidget {
 public:
  // What the view tells the window: a click that may have named a part, a command from the wheel or a
  // key, and a new size in device pixels.
  struct Hooks {
    std::function<void()> pressed;
    std::function<void(Command)> command;
    std::function<void(QSize)> resized;
  };

  explicit PicGR(QWidget* parent = nullptr);
  void set_model(VirtualPc* pc) { pc_ = pc; }
  void set_hooks(Hooks hooks) { hooks_ = std::move(hooks); }
  // A frame the device presented (0xAARRGGBB pixels, rows top first): shown at the next paint. The
  // device draws its next frame into the same memory, so the pixels are copied, into the memory of
  // the frame before when the size is the same, and shown opaque.
  void show_frame(const std::uint32_t* pixels, int width, int height);
  const QImage& frame() const { return frame_; }
  // The drawing surface's size: the view's size times its device pixel ratio.
  QSize device_size() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent*) override;
  void focusInEvent(QFocusEvent*) override { update(); }
  void focusOutEvent(QFocusEvent*) override { update(); }

 private:
  static int buttons(Qt::MouseButtons b);
  QPointF device_point(QPointF p) const { return p * devicePixelRatioF(); }
  void command(Command c) {
    if (hooks_.command) hooks_.command(c);
  }
  VirtualPc* pc_ = nullptr;
  Hooks hooks_;
  QImage frame_;
  bool painting_ = false;
  bool fresh_ = false;   // frame_ was drawn since the last paint, outside a paint
  int wheel_angle_ = 0;  // eighths of a degree not yet turned into a zoom step
};

}  // namespace rigview::app
