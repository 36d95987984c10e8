#pragma once
// Pictures painted in code: a transparent pixmap at twice the resolution of its logical size, so the
// drawing stays sharp on high-dpi screens, and the colours the drawn pictures share.
#include <QColor>
#include <QPainter>
#include <QPixmap>

#include "app/back_colour.h"

namespace rigview::app {

inline const QColor kTileHoverColour(40, 110, 140);  // a tile (kBackColour) under the pointer
inline const QColor kHoverInk(120, 255, 140);        // a drawing's lines under the pointer

inline QPixmap crisp_pixmap(QSize logical_size, qreal ratio = 2) {
  QPixmap pm(logical_size * ratio);
  pm.setDevicePixelRatio(ratio);
  pm.fill(Qt::transparent);
  return pm;
}

// The rounded tile a button picture or the logo is drawn on, filling the painter's whole pixmap.
inline void draw_tile(QPainter& p, QSizeF logical_size, qreal radius, bool hover) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(hover ? kTileHoverColour : kBackColour);
  p.drawRoundedRect(QRectF(QPointF(0.5, 0.5), logical_size - QSizeF(1, 1)), radius, radius);
}

}  // namespace rigview::app
