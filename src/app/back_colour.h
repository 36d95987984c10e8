#pragma once
// The program's dark teal back colour, and how a window gets it. Set through the palette: our windows
// carry no meta-object of their own, so a style sheet selector by class name would not reach them.
#include <QColor>
#include <QPalette>
#include <QString>
#include <QWidget>

namespace rigview::app {

// Window backs, the tab bar, the status toggles and the tiles the drawn pictures sit on.
inline const QColor kBackColour(11, 52, 72);

// The colour as style sheet text: "rgb(11, 52, 72)".
inline QString css_rgb(const QColor& c) {
  return QString("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

inline void set_back_colour(QWidget* w, QColor c = kBackColour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

}  // namespace rigview::app
