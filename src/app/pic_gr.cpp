#include "app/pic_gr.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "virtual_pc/virtual_pc.h"

namespace rigview::app {
namespace {

// The view's keys: arrows swing the camera as the pan pad does, + and - zoom, Home is the front view, F
// the found parts.
struct KeyCommand {
  int key;
  Command command;
};
constexpr KeyCommand kKeyCommands[] = {
    {Qt::Key_Up, Command::MoveUp},     {Qt::Key_Down, Command::MoveDown},
    {Qt::Key_Left, Command::MoveLeft}, {Qt::Key_Right, Command::MoveRight},
    {Qt::Key_Plus, Command::ZoomIn},   {Qt::Key_Equal, Command::ZoomIn},
    {Qt::Key_Minus, Command::ZoomOut}, {Qt::Key_Home, Command::FrontView},
    {Qt::Key_F, Command::FoundParts},
};

constexpr int kNotch = 120;  // one wheel notch in eighths of a degree

}  // namespace

PicGR::PicGR(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
  setFocusPolicy(Qt::StrongFocus);
  setToolTip({});
}

QSize PicGR::device_size() const {
  const qreal ratio = devicePixelRatioF();
  return {std::max(1, int(std::lround(width() * ratio))), std::max(1, int(std::lround(height() * ratio)))};
}

void PicGR::show_frame(const std::uint32_t* pixels, int width, int height) {
  if (frame_.width() != width || frame_.height() != height)
    frame_ = QImage(width, height, QImage::Format_RGB32);
  // Translucent parts leave alpha below 255 in the frame; the view shows the picture as it is.
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(frame_.scanLine(y));
    const std::uint32_t* from = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) row[x] = from[x] | 0xFF000000u;
  }
  frame_.setDevicePixelRatio(devicePixelRatioF());
  if (painting_) return;
  // Drawn outside a paint (a drag, a command, a resize): the paint this asks for shows it as it is,
  // since drawing the unchanged scene again would give the same picture.
  fresh_ = true;
  update();
}

void PicGR::paintEvent(QPaintEvent*) {
  // A paint request redraws the model (which presents into frame_), then shows the frame.
  if (!fresh_) {
    painting_ = true;
    if (pc_) pc_->view_paint();
    painting_ = false;
  }
  fresh_ = false;
  QPainter p(this);
  if (frame_.isNull())
    p.fillRect(rect(), Qt::black);
  else
    p.drawImage(0, 0, frame_);
  if (hasFocus()) {  // the keys go to the view: say so with a frame in the selection colour
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}

int PicGR::buttons(Qt::MouseButtons b) {
  int out = 0;
  if (b & Qt::LeftButton) out |= kLeftButton;
  if (b & Qt::RightButton) out |= kRightButton;
  if (b & Qt::MiddleButton) out |= kMiddleButton;
  return out;
}

void PicGR::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  if (!pc_) return;
  const QPointF p = device_point(e->position());
  pc_->view_press(buttons(e->buttons()), float(p.x()), float(p.y()));
}

void PicGR::mouseMoveEvent(QMouseEvent* e) {
  if (!pc_) return;
  const QPointF p = device_point(e->position());
  pc_->view_move(buttons(e->buttons()), float(p.x()), float(p.y()));
}

void PicGR::mouseReleaseEvent(QMouseEvent* e) {
  if (!pc_) return;
  const QPointF p = device_point(e->position());
  // A click names the part under it; a drag names nothing.
  if (pc_->view_release(float(p.x()), float(p.y())) && hooks_.pressed) hooks_.pressed();
}

void PicGR::wheelEvent(QWheelEvent* e) {
  // Fine-grained wheels and touchpads send parts of a notch: a step is taken per whole notch.
  wheel_angle_ += e->angleDelta().y();
  for (; wheel_angle_ >= kNotch; wheel_angle_ -= kNotch) command(Command::ZoomIn);
  for (; wheel_angle_ <= -kNotch; wheel_angle_ += kNotch) command(Command::ZoomOut);
  e->accept();
}

void PicGR::keyPressEvent(QKeyEvent* e) {
  for (const KeyCommand& k : kKeyCommands)
    if (k.key == e->key()) {
      command(k.command);
      e->accept();
      return;
    }
  QWidget::keyPressEvent(e);
}

void PicGR::resizeEvent(QResizeEvent*) {
  if (hooks_.resized) hooks_.resized(device_size());
}

}  // namespace rigview::app
