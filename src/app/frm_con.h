#pragma once
// FrmCon: the scan progress dialog, with its bar, status line and OK button.
#include <QDialog>

class QLabel;
class QWidget;

namespace rigview::app {

class FrmCon : public QDialog {
 public:
  explicit FrmCon(QWidget* parent, double dpi);
  void set_status(const QString& text);
  void set_bar_twips(int twips);  // 8460 is the full bar
  QString status() const;
  int bar_width() const;

 private:
  QLabel* lblstatus_;  // the status line under the bar
  QWidget* PicBar_;    // the progress bar's filled part
  double dpi_;
};

}  // namespace rigview::app
