#pragma once
// A window's back colour. Set through the palette: our windows carry no meta-object of their own, so a
// style sheet selector by class name would not reach them.
#include <QPalette>
#include <QWidget>

namespace rigview::app {

inline void set_back_colour(QWidget* w, QColor c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

}  // namespace rigview::app
