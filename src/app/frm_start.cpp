/*
 * Builds the borderless splash window at twips sizes, centred on the primary screen, with a
 * picture, a version line, five progress dots and a status line. Only dot 0 starts visible; the
 * start-up code lights further dots through show_dot and changes the text through set_status.
 */
#include "app/frm_start.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "app/back_colour.h"
#include "app/frm_abt.h"
#include "app/twips.h"

namespace rigview::app {

FrmStart::FrmStart(double dpi) : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setFixedSize(twips(8010, dpi), twips(8430, dpi));
  if (const QScreen* screen = QGuiApplication::primaryScreen())  // centred on the screen
    move(screen->availableGeometry().center() - rect().center());
  set_back_colour(this, kBackColour);
  Picture1_ = new QLabel(this);
  Picture1_->setGeometry(twips_rect(300, 600, 7410, 4200, dpi));
  Picture1_->setPixmap(about_picture(Picture1_->size(), devicePixelRatioF()));
  auto* version = new QLabel("Version 2.00", this);
  version->setGeometry(twips_rect(600, 5100, 3000, 400, dpi));
  version->setStyleSheet("color: rgb(170, 200, 230);");
  // The dots sit 360 twips apart from x = 600, so dot 4 starts at 2040 twips, each dot 255 twips
  // square.
  for (int i = 0; i < 5; ++i) {
    Shape1_[i] = new QWidget(this);
    Shape1_[i]->setGeometry(twips_rect(600 + i * 360, 6600, 255, 255, dpi));
    Shape1_[i]->setStyleSheet("background: rgb(128, 128, 255);");
    Shape1_[i]->setVisible(i == 0);
  }
  Label1_ = new QLabel(this);
  Label1_->setGeometry(twips_rect(600, 7000, 7000, 400, dpi));
  Label1_->setStyleSheet("color: white;");
}

void FrmStart::show_dot(int index) {
  // Indices outside 0 to 4 are ignored, so a progress callback can pass any number without
  // checking it first.
  if (index >= 0 && index < 5) Shape1_[index]->setVisible(true);
}

bool FrmStart::dot_shown(int index) const {
  // isHidden reads the dot's own flag, so the answer holds even while the splash window itself is
  // not on screen, where isVisible would be false for every dot.
  return index >= 0 && index < 5 && !Shape1_[index]->isHidden();
}

void FrmStart::set_status(const QString& text) {
  Label1_->setText(text);
}

}  // namespace rigview::app
