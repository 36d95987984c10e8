#pragma once
// A label that runs an action when pressed: tab labels, menu entries and the logo build on it.
#include <QLabel>
#include <functional>

namespace rigview::app {

class ClickLabel : public QLabel {
 public:
  ClickLabel(const QString& text, QWidget* parent, std::function<void()> pressed)
      : QLabel(text, parent), pressed_(std::move(pressed)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override { pressed_(); }

 private:
  std::function<void()> pressed_;
};

}  // namespace rigview::app
