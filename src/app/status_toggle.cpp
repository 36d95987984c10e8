/*
 * Paints the status-field toggle's eye and the logo into crisp pixmaps, painting afresh on every
 * hover change. A toggle's checked state hides its field's widgets, and both classes take their
 * hover picture only through set_hovered calls from outside.
 */
#include "app/status_toggle.h"

#include "app/crisp_pixmap.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace rigview::app {
namespace {

// An eye, open while the field is shown and struck through while it is hidden.
QPixmap toggle_picture(bool hidden, bool hover) {
  QPixmap pm = crisp_pixmap({18, 18});
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Hover colour takes precedence over the hidden or shown colour.
  const QColor ink = hover ? QColor(0, 200, 60) : (hidden ? QColor(140, 140, 140) : QColor(90, 150, 185));
  p.setPen(QPen(ink, 1.6));
  QPainterPath eye;
  eye.moveTo(2, 9);
  eye.quadTo(9, 2, 16, 9);
  eye.quadTo(9, 16, 2, 9);
  p.drawPath(eye);
  p.setBrush(ink);
  p.drawEllipse(QPointF(9, 9), 2.2, 2.2);
  // The stroke uses the pen only, so the brush set for the pupil does not affect it.
  if (hidden) p.drawLine(QPointF(3, 15), QPointF(15, 3));
  return pm;
}

QPixmap logo_picture(bool hover) {
  QPixmap pm = crisp_pixmap({96, 32});
  QPainter p(&pm);
  draw_tile(p, {96, 32}, 8, hover);
  p.setBrush(QColor(90, 220, 120));
  p.drawRoundedRect(QRectF(8, 8, 10, 16), 2, 2);
  QFont f("DejaVu Sans");
  f.setBold(true);
  f.setPixelSize(15);
  p.setFont(f);
  p.setPen(hover ? kHoverInk : Qt::white);
  p.drawText(QRectF(22, 0, 72, 32), Qt::AlignVCenter | Qt::AlignLeft, "Rigview");
  return pm;
}

}  // namespace

StatusToggle::StatusToggle(QWidget* parent, std::vector<QWidget*> field)
    : QToolButton(parent), field_(std::move(field)) {
  // The button is not yet checkable here, so this shows the plain open eye.
  set_hovered(false);
  setIconSize(QSize(18, 18));
  setAutoRaise(true);
  setCheckable(true);
  setToolTip("Show or hide this field");
  // Checked means hidden, so each field widget's visibility is the opposite; the picture is then
  // redrawn plain for the new state, since set_hovered reads isChecked.
  connect(this, &QToolButton::toggled, this, [this](bool hidden) {
    for (QWidget* w : field_) w->setVisible(!hidden);
    set_hovered(false);
  });
}

void StatusToggle::set_hovered(bool on) {
  setIcon(QIcon(toggle_picture(isChecked(), on)));
}

// The label starts with no text; set_hovered supplies its picture.
Logo::Logo(QWidget* parent, std::function<void()> clicked) : ClickLabel({}, parent, std::move(clicked)) {
  setToolTip("About Toval Rigview");
  set_hovered(false);
}

void Logo::set_hovered(bool on) {
  hovered_ = on;
  setPixmap(logo_picture(on));
}

}  // namespace rigview::app
