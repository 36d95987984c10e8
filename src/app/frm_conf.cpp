/*
 * Builds the settings dialog: a painted banner, a two-entry menu on the left, and two panels. All
 * the panel widgets sit directly on the dialog and are shown or hidden as a group instead of
 * living in separate pages. Each menu label's click calls show_clear_panel or show_location_panel,
 * which mark the chosen entry and swap the two widget sets. Set passes the field's text to the
 * namespace callback, and Cancel passes the default namespace. Clear runs the cache clean-up over
 * cache_nodes, letting events run between files. The dialog opens on the Clear panel.
 */
#include "app/frm_conf.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "app/back_colour.h"
#include "app/click_label.h"
#include "app/crisp_pixmap.h"
#include "app/data_cache.h"
#include "app/twips.h"
#include "scan/wmi/provider.h"

namespace rigview::app {

namespace {

// The banner across the top: a dark band with the dialog's name.
QPixmap banner(QSize size, qreal ratio) {
  QPixmap pm = crisp_pixmap(size, ratio);
  QPainter p(&pm);
  // The gradient runs left to right, from the shared back colour to a lighter blue.
  QLinearGradient g(0, 0, size.width(), 0);
  g.setColorAt(0, kBackColour);
  g.setColorAt(1, QColor(40, 100, 130));
  p.fillRect(QRect(QPoint(0, 0), size), g);
  QFont f("DejaVu Sans");
  // The text is three fifths of the banner's height, but never below 10 pixels: a 25-pixel banner
  // gives 15, a 12-pixel one gives 10.
  f.setPixelSize(std::max(10, size.height() * 3 / 5));
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(8, 0, size.width() - 8, size.height()), Qt::AlignLeft | Qt::AlignVCenter,
             "Rigview Settings");
  return pm;
}

}  // namespace

FrmConf::FrmConf(QWidget* parent, double dpi, std::filesystem::path program_folder,
                 std::function<void(const std::string&)> set_namespace)
    : QDialog(parent), program_folder_(std::move(program_folder)), set_namespace_(std::move(set_namespace)) {
  setWindowTitle("Settings");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(twips(7095, dpi), twips(4620, dpi));
  set_back_colour(this, QColor(128, 128, 128));
  setStyleSheet("QLabel { color: white; }");

  auto* Picture2 = new QLabel(this);
  // The banner is requested much wider than the dialog, and the dialog's edge cuts it off.
  Picture2->setGeometry(twips_rect(0, 0, 18210, 375, dpi));
  // The banner is painted after setGeometry, at the label's own size and the device pixel ratio,
  // so it fills the label sharply.
  Picture2->setPixmap(banner(Picture2->size(), devicePixelRatioF()));
  Label3_ = new ClickLabel("  Clear", this, [this] { show_clear_panel(); });
  Label3_->setGeometry(twips_rect(0, 1500, 1890, 255, dpi));
  Label7_ = new ClickLabel("  Location", this, [this] { show_location_panel(); });
  Label7_->setGeometry(twips_rect(0, 1740, 1890, 255, dpi));
  auto* Picture1 = new QWidget(this);
  Picture1->setGeometry(twips_rect(2010, 1005, 30, 3165, dpi));
  Picture1->setStyleSheet("background: rgb(64, 64, 64);");

  Label4_ = new QLabel("Clear Data cache", this);
  Label4_->setGeometry(twips_rect(3660, 1245, 2640, 345, dpi));
  Command1_ = new QPushButton("Clear", this);
  Command1_->setGeometry(twips_rect(3555, 1620, 1680, 480, dpi));
  Label8_ = new QLabel("  Set WMI Location", this);
  Label8_->setGeometry(twips_rect(3600, 945, 1890, 255, dpi));
  Text1_ = new QLineEdit(this);
  Text1_->setGeometry(twips_rect(2970, 2205, 2625, 375, dpi));
  Command3_ = new QPushButton("Set", this);
  Command3_->setGeometry(twips_rect(3060, 2925, 1275, 480, dpi));
  Command5_ = new QPushButton("Cancel", this);
  Command5_->setGeometry(twips_rect(4365, 2925, 1275, 480, dpi));
  Command4_ = new QPushButton("OK", this);
  Command4_->setGeometry(twips_rect(3540, 3690, 1680, 480, dpi));

  // The text is passed on unchecked; the callback decides whether that namespace exists.
  connect(Command3_, &QPushButton::clicked, this, [this] { set_namespace_(Text1_->text().toStdString()); });
  // Cancel does not close the dialog: it sets the namespace back to the default through the same
  // callback.
  connect(Command5_, &QPushButton::clicked, this,
          [this] { set_namespace_(std::string(wmi::kDefaultNamespace)); });
  // OK hides rather than closes, so the dialog and its field's text are kept for the next opening.
  connect(Command4_, &QPushButton::clicked, this, &QDialog::hide);
  // The count of deleted files is dropped. The yield lets the window repaint after each cache file
  // name. With cache_nodes empty, nothing is deleted.
  connect(Command1_, &QPushButton::clicked, this, [this] {
    clean_node_cache(program_folder_, cache_nodes,
                     [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 50); });
  });
  show_clear_panel();
}

void FrmConf::mark(QLabel* chosen, QLabel* other) {
  chosen->setStyleSheet("background: rgb(64, 64, 64); color: white;");
  // With only two entries, marking one always unmarks the other.
  other->setStyleSheet("background: transparent; color: white;");
}

void FrmConf::show_clear_panel() {
  mark(Label3_, Label7_);
  for (QWidget* w : {static_cast<QWidget*>(Label4_), static_cast<QWidget*>(Command1_)}) w->show();
  for (QWidget* w : {static_cast<QWidget*>(Label8_), static_cast<QWidget*>(Text1_),
                     static_cast<QWidget*>(Command3_), static_cast<QWidget*>(Command5_)})
    w->hide();
}

void FrmConf::show_location_panel() {
  mark(Label7_, Label3_);
  for (QWidget* w : {static_cast<QWidget*>(Label8_), static_cast<QWidget*>(Text1_),
                     static_cast<QWidget*>(Command3_), static_cast<QWidget*>(Command5_)})
    w->show();
  for (QWidget* w : {static_cast<QWidget*>(Label4_), static_cast<QWidget*>(Command1_)}) w->hide();
}

bool FrmConf::location_panel_shown() const {
  // isHidden is used instead of isVisible, so the answer still holds while the dialog itself is
  // hidden.
  return !Text1_->isHidden();
}

QPushButton* FrmConf::button(const QString& text) const {
  // Finds a button by its caption among every child button. The first match wins, and nullptr
  // means there is none.
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

}  // namespace rigview::app
