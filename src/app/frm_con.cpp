/*
 * Lays out the scan progress dialog at sizes given in twips for the screen's dpi, and gives the
 * scan two setters: a status line shown as plain text and a bar whose filled part changes width.
 * The bar's width is converted from twips with the dpi kept at construction, so callers report
 * progress on the designed scale whatever the screen.
 */
#include "app/frm_con.h"

#include <QLabel>
#include <QPushButton>

#include "app/back_colour.h"
#include "app/twips.h"

namespace rigview::app {

FrmCon::FrmCon(QWidget* parent, double dpi) : QDialog(parent), dpi_(dpi) {
  setWindowTitle("Scan System");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(twips(9060, dpi), twips(5235, dpi) - 30);
  set_back_colour(this, kBackColour);
  auto* frame = new QWidget(this);
  frame->setGeometry(twips_rect(240, 1320, 8540, 420, dpi));
  frame->setStyleSheet("background: rgb(30, 30, 36); border: 1px solid rgb(90, 110, 130);");
  PicBar_ = new QWidget(frame);
  PicBar_->setGeometry(2, 2, twips(8460, dpi), frame->height() - 4);
  PicBar_->setStyleSheet(
      "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(128, 170, 255), stop:1 rgb(60, 100, "
      "220)); border: none;");
  lblstatus_ = new QLabel(this);
  lblstatus_->setGeometry(twips_rect(240, 2040, 8540, 420, dpi));
  lblstatus_->setStyleSheet("color: white;");
  // Plain text: status lines come from the scan, so any markup in them is shown as it is.
  lblstatus_->setTextFormat(Qt::PlainText);
  auto* title = new QLabel("Scanning the hardware of this computer", this);
  title->setGeometry(twips_rect(240, 480, 8540, 480, dpi));
  title->setStyleSheet("color: white; font-weight: bold; font-size: 11pt;");
  auto* ok = new QPushButton("OK", this);
  ok->setGeometry(twips_rect(7080, 3960, 1560, 480, dpi));
  // OK only hides the dialog; the same dialog is shown again on the next scan.
  connect(ok, &QPushButton::clicked, this, &QDialog::hide);
}

void FrmCon::set_status(const QString& text) {
  lblstatus_->setText(text);
}
void FrmCon::set_bar_twips(int t) {
  // Negative progress is clamped to an empty bar.
  PicBar_->setFixedWidth(std::max(0, twips(t, dpi_)));
}
QString FrmCon::status() const {
  return lblstatus_->text();
}
int FrmCon::bar_width() const {
  return PicBar_->width();
}

}  // namespace rigview::app
