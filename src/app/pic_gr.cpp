#include "app/pic_gr.h"

#include <QMouseEvent>
#include <QPainter>

#include "model/virtual_pc.h"

namespace rigview::app {

PicGR::PicGR(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
  setFocusPolicy(Qt::StrongFocus);
}

void PicGR::show_frame(const QImage& frame) {
  frame_ = frame;
  if (!painting_) update();
}

void PicGR::paintEvent(QPaintEvent*) {
  // A paint request redraws the model (which presents into frame_), then shows the frame.
  painting_ = true;
  if (pc_) pc_->view_paint();
  painting_ = false;
  QPainter p(this);
  if (frame_.isNull())
    p.fillRect(rect(), Qt::black);
  else
    p.drawImage(0, 0, frame_);
}

int PicGR::buttons(Qt::MouseButtons b) {
  int out = 0;
  if (b & Qt::LeftButton) out |= kLeftButton;
  if (b & Qt::RightButton) out |= kRightButton;
  if (b & Qt::MiddleButton) out |= kMiddleButton;
  return out;
}

void PicGR::mousePressEvent(QMouseEvent* e) {
  if (pc_)
    pc_->view_press(buttons(e->buttons()), static_cast<float>(e->position().x()),
                    static_cast<float>(e->position().y()));
}

void PicGR::mouseMoveEvent(QMouseEvent* e) {
  if (pc_)
    pc_->view_move(buttons(e->buttons()), static_cast<float>(e->position().x()),
                   static_cast<float>(e->position().y()));
}

void PicGR::mouseReleaseEvent(QMouseEvent*) {
  if (pc_) pc_->view_release();
}

}  // namespace rigview::app
