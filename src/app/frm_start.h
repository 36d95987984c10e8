#pragma once
// FrmStart: the splash window, with its five progress dots and status line.
#include <QWidget>

class QLabel;

namespace rigview::app {

class FrmStart : public QWidget {
 public:
  explicit FrmStart(double dpi);
  void show_dot(int index);  // 0 to 4
  void set_status(const QString& text);
  // Which progress dots are in view.
  bool dot_shown(int index) const;

 private:
  QLabel* Picture1_;    // the program's picture
  QWidget* Shape1_[5];  // the progress dots
  QLabel* Label1_;      // the status line
};

}  // namespace rigview::app
