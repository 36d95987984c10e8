#pragma once
// Pictures painted in code: a transparent pixmap at twice the resolution of its logical size, so the
// drawing stays sharp on high-dpi screens, and the colours the drawn pictures share.
#include <QColor>
#include <QPixmap>

namespace rigview::app {

inline const QColor kTileColour(11, 52, 72);         // the program's dark teal
inline const QColor kTileHoverColour(40, 110, 140);  // the same under the pointer

inline QPixmap crisp_pixmap(QSize logical_size, qreal ratio = 2) {
  QPixmap pm(logical_size * ratio);
  pm.setDevicePixelRatio(ratio);
  pm.fill(Qt::transparent);
  return pm;
}

}  // namespace rigview::app
