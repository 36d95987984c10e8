/*
 * Draws the program's picture in code and builds the About dialog around it. about_picture paints
 * onto a transparent high-resolution pixmap from crisp_pixmap. It draws a vertical gradient ending
 * in the shared back colour, a tower case with three bays (the first lit), a lit button, and the
 * name with a two-line caption. Every shape is placed by fractions of the size, so the picture
 * scales with it. Frmabt sizes itself in twips for the screen's dpi, lays the picture under a
 * version label and a rich-text link, and sends the link's activation to open_web_page.
 */
#include "app/frm_abt.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "app/back_colour.h"
#include "app/crisp_pixmap.h"
#include "app/twips.h"
#include "app/web_links.h"

namespace rigview::app {

QPixmap about_picture(QSize size, qreal ratio) {
  QPixmap pm = crisp_pixmap(size, ratio);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = size.width(), h = size.height();
  QLinearGradient glow(0, 0, 0, h);
  glow.setColorAt(0, QColor(30, 90, 120));
  glow.setColorAt(1, kBackColour);
  p.fillRect(QRectF(0, 0, w, h), glow);
  // The tower.
  const QRectF tower(w * 0.08, h * 0.18, w * 0.22, h * 0.68);
  p.setPen(QPen(QColor(160, 200, 220), 2));
  p.setBrush(QColor(24, 28, 34));
  p.drawRoundedRect(tower, 6, 6);
  // Bays stack from 10% of the tower's height in steps of 12%, each 7% tall and 70% wide. Only the
  // top one is green.
  for (int i = 0; i < 3; ++i) {
    const QRectF bay(tower.left() + tower.width() * 0.15, tower.top() + tower.height() * (0.1 + i * 0.12),
                     tower.width() * 0.7, tower.height() * 0.07);
    p.setPen(Qt::NoPen);
    p.setBrush(i == 0 ? QColor(90, 220, 120) : QColor(70, 80, 90));
    p.drawRoundedRect(bay, 2, 2);
  }
  p.setBrush(QColor(90, 220, 120));
  p.drawEllipse(QPointF(tower.center().x(), tower.bottom() - tower.height() * 0.12), 5, 5);
  // The name.
  QFont title("DejaVu Sans");
  // Font sizes follow the height: 240 logical pixels give a 38-pixel title and a 16-pixel caption.
  title.setPixelSize(int(h * 0.16));
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::white);
  p.drawText(QRectF(w * 0.36, h * 0.2, w * 0.62, h * 0.25), Qt::AlignLeft | Qt::AlignVCenter, "Rigview");
  QFont sub("DejaVu Sans");
  sub.setPixelSize(int(h * 0.07));
  p.setFont(sub);
  p.setPen(QColor(170, 210, 230));
  p.drawText(QRectF(w * 0.36, h * 0.45, w * 0.62, h * 0.3), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             "Your PC's hardware, as a tree and as a virtual PC.\nToval Technologies");
  return pm;
}

Frmabt::Frmabt(QWidget* parent, double dpi) : QDialog(parent) {
  setWindowTitle("About Toval Rigview");
  // Fixed, no minimise or maximise box; a dialog of its parent, so no task bar entry of its own.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  const QSize size(twips(6000, dpi), twips(3600, dpi));
  setFixedSize(size);
  set_back_colour(this, kBackColour);
  auto* picture = new QLabel(this);
  picture->setGeometry(0, 0, size.width(), size.height());
  // The picture is drawn at the dialog's device pixel ratio, so it stays sharp on high-dpi
  // screens.
  picture->setPixmap(about_picture(size, devicePixelRatioF()));
  auto* version = new QLabel("V2.00", this);
  version->setGeometry(twips_rect(2160, 2700, 1200, 300, dpi));
  version->setStyleSheet("color: white;");
  const QString site = QString(kMakerSite).section("://", 1);
  link_ = new QLabel(QString("<a href=\"%1\" style=\"color: rgb(128, 200, 255);\">%2</a>")
                         .arg(web_page_url(WebPage::Home).toString(), site.toHtmlEscaped()),
                     this);
  link_->setGeometry(twips_rect(2160, 3000, 3600, 300, dpi));
  link_->setTextFormat(Qt::RichText);
  link_->setCursor(Qt::PointingHandCursor);
  // The activated address is ignored: activating the link opens the home page the same way the
  // HomePage command in the main window does.
  connect(link_, &QLabel::linkActivated, this, [] { open_web_page(WebPage::Home); });
}

}  // namespace rigview::app
