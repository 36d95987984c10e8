#include "app/frmmain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <unordered_map>

#include "app/frm_color.h"
#include "app/frm_con.h"
#include "app/pic_gr.h"
#include "app/settings_file.h"
#include "app/tree_icons.h"
#include "app/twips.h"
#include "engine/media_dir.h"
#include "scan/linux/linux_provider.h"
#include "scan/local_host.h"
#include "scan/repwmi.h"
#include "tree/categories.h"
#include "util/program_folder.h"

namespace rigview::app {
namespace {

void yield() {
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The progress dialog's bar and status line follow the scan.
class DialogObserver : public ScanObserver {
 public:
  explicit DialogObserver(FrmCon& dialog) : dialog_(dialog) {}
  void status(std::string_view text) override {
    dialog_.set_status(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
  }
  void progress(int twips) override { dialog_.set_bar_twips(twips); }
  void yield() override { rigview::app::yield(); }

 private:
  FrmCon& dialog_;
};

QPixmap indicator_pixmap(QColor colour, const QString& mark) {
  QPixmap pm(22, 18);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(colour);
  p.setPen(colour.darker(150));
  p.drawRoundedRect(QRectF(1, 1, 20, 16), 4, 4);
  p.setPen(Qt::white);
  QFont f("DejaVu Sans");
  f.setPixelSize(9);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(1, 1, 20, 16), Qt::AlignCenter, mark);
  return pm;
}

}  // namespace

// Large fonts (more than 105 dots per inch) take the compact layout, and so does a screen on which the
// designed window does not fit (a 1366 x 768 laptop screen at 96 dots per inch).
bool use_compact_layout(double dpi, QSize available) {
  if (dpi > 105) return true;
  if (available.isEmpty()) return false;
  return twips(19200, dpi) > available.width() || twips(12135, dpi) > available.height();
}

Frmmain::Frmmain(ProviderFactory providers, MessageSink messages)
    : providers_(std::move(providers)), messages_(std::move(messages)) {
  if (!providers_) providers_ = [] { return std::make_unique<LinuxProvider>(); };
  dpi_ = screen() ? screen()->logicalDotsPerInchX() : 96;
  setWindowTitle("Toval Rigview");
  const bool compact = use_compact_layout(dpi_, screen() ? screen()->availableGeometry().size() : QSize());
  setFixedSize(compact ? QSize(twips(12288, dpi_), twips(9200, dpi_))
                       : QSize(twips(19200, dpi_), twips(12135, dpi_) - 40));

  auto* central = new QWidget(this);
  central->setStyleSheet("background: rgb(36, 40, 48);");
  setCentralWidget(central);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(4, 4, 4, 4);
  Label1_ = new QLabel(central);  // the identified part's name
  Label1_->setFixedHeight(26);
  Label1_->setStyleSheet(
      "background: rgb(128, 128, 128); color: white; border: 1px solid black; padding-left: 6px; "
      "font-weight: bold;");
  column->addWidget(Label1_);
  auto* row = new QHBoxLayout;
  column->addLayout(row, 1);
  TrView1_ = new QTreeWidget(central);
  TrView1_->setHeaderHidden(true);
  TrView1_->setIconSize(QSize(20, 20));
  TrView1_->setStyleSheet("QTreeWidget { background: white; color: black; }");
  TrView1_->setFixedWidth(twips(compact ? 3828 : 4890, dpi_));
  row->addWidget(TrView1_);
  PicGR_ = new PicGR(central);
  row->addWidget(PicGR_, 1);

  Label2_ = new QLabel(this);
  Label3_ = new QLabel(this);
  statusBar()->addWidget(Label2_);
  statusBar()->addWidget(Label3_);
  const QColor colours[3] = {QColor(200, 60, 60), QColor(90, 90, 100), QColor(220, 170, 30)};
  const char* marks[3] = {"3D", "B", "L"};
  for (int i = 0; i < 3; ++i) {
    imgbot_[i] = new QLabel(this);
    imgbot_[i]->setPixmap(indicator_pixmap(colours[i], marks[i]));
    statusBar()->addPermanentWidget(imgbot_[i]);
  }
  imgbot_[2]->hide();
  FrmCon_ = new FrmCon(this, dpi_);
  build_toolbar();
  Timer1_.setInterval(5000);
  Timer1_.setSingleShot(true);
  connect(&Timer1_, &QTimer::timeout, this, [this] {
    FrmCon_->show();
    yield();
    mnuslpc_Click();
    yield();
    yield();
    QApplication::restoreOverrideCursor();
  });
}

Frmmain::~Frmmain() = default;

QString Frmmain::label1() const {
  return Label1_->text();
}

void Frmmain::build_toolbar() {
  auto* bar = addToolBar("Commands");
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto add = [&](const QString& text, const QString& tip, std::function<void()> f) {
    QAction* a = bar->addAction(text);
    a->setToolTip(tip);
    connect(a, &QAction::triggered, this, [this, f] {
      if (pc_ && pc_->model_ready()) f();
      update_caption();
    });
  };
  add("Build PC", "Scan and build your PC", [this] { mnuslpc_Click(); });
  bar->addSeparator();
  add("View", "View all hardware available in virtual mode", [this] { pc_->ViewAllParts(); });
  add("Reset", "Reset virtual view", [this] { pc_->ResetVirtualView(); });
  bar->addSeparator();
  add("In", "Zoom In", [this] { pc_->camera_command(CameraCommand::In); });
  add("Out", "Zoom Out", [this] { pc_->camera_command(CameraCommand::Out); });
  add("Up", "Move Up", [this] { pc_->camera_command(CameraCommand::Up); });
  add("Down", "Move Down", [this] { pc_->camera_command(CameraCommand::Down); });
  add("Left", "Move Left", [this] { pc_->camera_command(CameraCommand::Left); });
  add("Right", "Move Right", [this] { pc_->camera_command(CameraCommand::Right); });
  bar->addSeparator();
  add("Base", "Show or Hide base", [this] { pc_->ToggleBasePlate(); });
  add("3D", "Show or Hide the axes", [this] { pc_->ToggleAxisMarker(); });
  add("Lights", "Switch virtual lights On/Off", [this] {
    util_->ToggleSecondLight([this](bool on) { set_indicator(2, on); });
    pc_->RenderScene();
  });
  bar->addSeparator();
  add("Color", "Background Color", [this] { show_colour_dialog(); });
}

void Frmmain::show_colour_dialog() {
  // Made on first use and kept, so a reopened dialog still shows the last pick.
  if (!FrmColor_) FrmColor_ = new FrmColor(this, dpi_);
  if (FrmColor_->exec() != QDialog::Accepted) return;
  pc_->background_colour = FrmColor_->chosen();
  pc_->RenderScene();
}

void Frmmain::set_indicator(int index, bool shown) {
  imgbot_[index]->setVisible(shown);
}

void Frmmain::update_caption() {
  if (pc_) Label1_->setText(QString::fromStdString(pc_->label1()));
}

bool Frmmain::load(const SplashProgress& splash) {
  using namespace rigview::engine;
  const LocalHost host = read_local_host();
  inventory_.captions.label2 = host.name;
  inventory_.captions.label3 = host.ip;
  if (splash) splash(1);
  Settings settings = read_settings(program_folder() / "tvrsc.ini");
  yield();
  if (splash) splash(2);
  show();
  yield();
  RenderWindow window{PicGR_->width(), PicGR_->height(), [this](const Image& frame) {
                        PicGR_->show_frame(QImage(reinterpret_cast<const uchar*>(frame.pixels.data()),
                                                  frame.width, frame.height, QImage::Format_ARGB32)
                                               .copy());
                      }};
  init_ = D3DInit([this](MessageKind kind, std::string_view text) {
    if (messages_) return messages_(kind, text);
    const QString t = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
    if (kind == MessageKind::Information)
      QMessageBox::information(this, windowTitle(), t);
    else
      QMessageBox::critical(this, windowTitle(), t);
  });
  init_.SetUpDevice(window);
  if (!init_.device()) {
    QMessageBox::critical(this, windowTitle(), "Unable to initialize 3D device!");
    return false;
  }
  util_ = std::make_unique<D3DUtil>(init_);
  const std::string media =
      LocateMediaFolder("vm1.x", false, QCoreApplication::applicationDirPath().toStdString());
  init_.set_client_size(PicGR_->width(), PicGR_->height());
  util_->ApplyDefaultScene();
  ModelEvents events;
  events.yield = [] { yield(); };
  events.splash_dot = [splash](int dot) {
    if (splash) splash(std::min(dot, 4));
  };
  events.indicator = [this](int i, bool shown) { set_indicator(i, shown); };
  events.busy_pointer = [](bool busy) {
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  pc_ = std::make_unique<VirtualPc>(init_, *util_, media, events);
  pc_->camera_pan_x = settings.camera_pan_x;
  pc_->camera_pan_y = settings.camera_pan_y;
  pc_->background_colour = settings.background_colour;
  pc_->camera_zoom = -10;
  PicGR_->set_model(pc_.get());
  pc_->load_start();
  Label2_->setText(QString::fromStdString(host.name));
  Label3_->setText(QString::fromStdString(host.ip));
  if (splash) splash(4);
  yield();
  Timer1_.start();
  return true;
}

void Frmmain::mnuslpc_Click() {
  if (building_ || !pc_) return;  // a build requested while one runs is ignored
  building_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  yield();
  yield();
  FrmCon_->show();
  TrView1_->clear();
  const auto report = program_folder() / "report";
  {
    auto provider = providers_();
    DialogObserver observer(*FrmCon_);
    ReportScanner scanner(*provider, {}, observer);
    scanner.scan_pc(report);
  }
  yield();
  pc_->ResetVirtualView();
  yield();
  const LocalHost host{inventory_.captions.label2, inventory_.captions.label3};
  build_tree(report, host.name, host.ip, inventory_, *pc_);
  show_tree();
  pc_->RenderScene();
  FrmCon_->set_status("System built ");
  FrmCon_->hide();
  QApplication::restoreOverrideCursor();
  building_ = false;
  if (build_finished_) build_finished_();
}

void Frmmain::show_tree() {
  TrView1_->clear();
  std::unordered_map<std::string, QTreeWidgetItem*> items;  // by node key
  inventory_.tree.visit([&](const TreeNode& n, int) {
    QTreeWidgetItem* item = nullptr;
    if (n.parent < 0)
      item = new QTreeWidgetItem(TrView1_);
    else
      item = new QTreeWidgetItem(items.at(inventory_.tree.node(n.parent).key));
    item->setText(0, QString::fromStdString(n.text));
    item->setIcon(0, tree_icon(QString::fromStdString(n.image)));
    item->setData(0, Qt::UserRole, QString::fromStdString(n.key));
    items[n.key] = item;
  });
  if (TrView1_->topLevelItemCount() > 0) TrView1_->topLevelItem(0)->setExpanded(true);
}

void Frmmain::closeEvent(QCloseEvent* e) {
  if (pc_) {
    Settings s;
    s.camera_zoom = pc_->camera_zoom;
    s.camera_pan_x = pc_->camera_pan_x;
    s.camera_pan_y = pc_->camera_pan_y;
    s.background_colour = pc_->background_colour;
    write_settings(program_folder() / "tvrsc.ini", s);
  }
  e->accept();
  QApplication::quit();
}

}  // namespace rigview::app
