#pragma once
// Frmabt: the About box. The program's picture, its version and a link to the maker's home page.
#include <QDialog>
#include <QPixmap>

class QLabel;

namespace rigview::app {

// The program's picture (its name beside a stylised tower case with lit drive bays), drawn at `size` in
// logical pixels for a device pixel ratio; the About box and the splash show it.
QPixmap about_picture(QSize size, qreal ratio);

class Frmabt : public QDialog {
 public:
  Frmabt(QWidget* parent, double dpi);
  QLabel* link() const { return link_; }

 private:
  QLabel* link_;  // the link to the maker's home page
};

}  // namespace rigview::app
