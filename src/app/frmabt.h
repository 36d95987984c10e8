#pragma once
// Frmabt: the About box. The program's picture, its version and a link to the maker's home page.
#include <QDialog>

class QLabel;

namespace rigview::app {

class Frmabt : public QDialog {
 public:
  Frmabt(QWidget* parent, double dpi);
  QLabel* link() const { return link_; }

 private:
  QLabel* link_;
};

}  // namespace rigview::app
