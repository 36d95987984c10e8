#pragma once
// PicGR: the 3D view. Shows the frames the device presents and hands mouse and paint events to the
// virtual PC's handlers.
#include <QImage>
#include <QWidget>

namespace rigview {
class VirtualPc;
}

namespace rigview::app {

class PicGR : public QWidget {
 public:
  explicit PicGR(QWidget* parent = nullptr);
  void set_model(VirtualPc* pc) { pc_ = pc; }
  // A frame the device presented: shown at the next paint.
  void show_frame(const QImage& frame);
  const QImage& frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  static int buttons(Qt::MouseButtons b);
  VirtualPc* pc_ = nullptr;
  QImage frame_;
  bool painting_ = false;
};

}  // namespace rigview::app
