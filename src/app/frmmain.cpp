/*
 * Lays out and drives the main window. The constructor picks the full or compact layout from the
 * dots per inch and the free screen area, then sizes the tree, the 3D view, the status fields and
 * the indicators in twips; build_toolbar adds the tab strip with its popup menus and the command
 * panels. load() reads the host and the settings, makes the 3D device, the scene helpers and the
 * VirtualPc model, and arms the single-shot timer that runs the first build. Commands arrive
 * through run(), which drops model commands until the model is ready; mnuslpc_Click scans into the
 * report folder, rebuilds the inventory and scene and shows the tree; closeEvent writes the
 * settings back.
 */
#include "app/frmmain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <unordered_map>

#include "app/click_label.h"
#include "app/command_icons.h"
#include "app/frm_color.h"
#include "app/frm_con.h"
#include "app/frm_conf.h"
#include "app/frmabt.h"
#include "app/hover_feedback.h"
#include "app/pic_gr.h"
#include "app/settings_file.h"
#include "app/status_toggle.h"
#include "app/toolbar_panels.h"
#include "app/tree_icons.h"
#include "app/twips.h"
#include "app/web_links.h"
#include "engine/media_dir.h"
#include "scan/linux/linux_provider.h"
#include "scan/local_host.h"
#include "scan/repwmi.h"
#include "tree/categories.h"
#include "util/program_folder.h"

namespace rigview::app {
namespace {

// Handles pending events for at most 50 ms so the dialogs and the 3D view repaint between the long
// steps of start-up and of a build.
void yield() {
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The progress dialog's bar and status line follow the scan.
class DialogObserver : public ScanObserver {
 public:
  explicit DialogObserver(FrmCon& dialog) : dialog_(dialog) {}
  // The explicit length is needed because a string_view need not end in a null character.
  void status(std::string_view text) override {
    dialog_.set_status(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
  }
  void progress(int twips) override { dialog_.set_bar_twips(twips); }
  // Qualified because the member's own name hides the free yield above.
  void yield() override { rigview::app::yield(); }

 private:
  FrmCon& dialog_;
};

// A 22 x 18 rounded badge in the given colour with a darker edge and the mark in white 9-pixel
// bold text; the 1-pixel inset keeps the antialiased edge inside the pixmap.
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
  // With 1440 twips to the inch, at 96 dpi the full window needs 1280 x about 809 pixels, so a
  // screen with less than 809 free pixels of height, such as 768, fails the height test and gets
  // the compact layout.
  if (dpi > 105) return true;
  // With no screen size to measure, the full layout is kept.
  if (available.isEmpty()) return false;
  return twips(19200, dpi) > available.width() || twips(12135, dpi) > available.height();
}

Frmmain::Frmmain(ProviderFactory providers, MessageSink messages, engine::DeviceFactory devices)
    : providers_(std::move(providers)), messages_(std::move(messages)), devices_(std::move(devices)) {
  // Without a factory every build scans this machine through a LinuxProvider, a new one for each
  // build.
  if (!providers_) providers_ = [] { return std::make_unique<LinuxProvider>(); };
  // Every twips size below depends on this; 96 is used while the window has no screen.
  dpi_ = screen() ? screen()->logicalDotsPerInchX() : 96;
  setWindowTitle("Toval Rigview");
  const bool compact = use_compact_layout(dpi_, screen() ? screen()->availableGeometry().size() : QSize());
  // Compact is 12288 x 9200 twips; the full height loses 40 pixels. This fixed size is provisional
  // and is raised further down once the toolbars and status bar exist.
  const QSize designed = compact ? QSize(twips(12288, dpi_), twips(9200, dpi_))
                                 : QSize(twips(19200, dpi_), twips(12135, dpi_) - 40);
  setFixedSize(designed);

  auto* central = new QWidget(this);
  central->setStyleSheet("background: rgb(36, 40, 48);");
  setCentralWidget(central);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(4, 4, 4, 4);
  // The part-name field sits in the top bar, beside the tab labels (see build_toolbar).
  Label1_ = new QLabel(this);
  Label1_->setMinimumWidth(twips(4000, dpi_));
  Label1_->setStyleSheet(
      "background: rgb(128, 128, 128); color: white; border: 1px solid black; padding-left: 6px; "
      "font-weight: bold;");
  // Slots 0, 2 and 3 of Image2_ get a toggle; slot 1 stays null.
  Image2_[0] = new StatusToggle(this, {Label1_});
  Image2_[0]->setStyleSheet("background: rgb(11, 52, 72);");
  // Tree and 3D surface at the sizes of the window's design, in either layout.
  auto* row = new QHBoxLayout;
  row->setSpacing(twips(compact ? 127 : 105, dpi_));
  column->addLayout(row, 1);
  TrView1_ = new QTreeWidget(central);
  TrView1_->setHeaderHidden(true);
  TrView1_->setIconSize(QSize(20, 20));
  TrView1_->setStyleSheet("QTreeWidget { background: white; color: black; }");
  // Tree and view share one height in each layout, so the top-aligned pair lines up.
  TrView1_->setFixedSize(compact ? QSize(twips(3828, dpi_), twips(6260, dpi_))
                                 : QSize(twips(4890, dpi_), twips(9630, dpi_)));
  row->addWidget(TrView1_, 0, Qt::AlignTop);
  PicGR_ = new PicGR(central);
  PicGR_->setFixedSize(compact ? QSize(twips(8230, dpi_), twips(6260, dpi_))
                               : QSize(twips(14115, dpi_), twips(9630, dpi_)));
  row->addWidget(PicGR_, 0, Qt::AlignTop);
  row->addStretch(1);

  Label2_ = new QLabel(this);
  Label3_ = new QLabel(this);
  Image2_[2] = new StatusToggle(this, {Label2_});
  Image2_[3] = new StatusToggle(this, {Label3_});
  statusBar()->addWidget(Image2_[2]);
  statusBar()->addWidget(Label2_);
  statusBar()->addWidget(Image2_[3]);
  statusBar()->addWidget(Label3_);
  // Badge colours and marks follow the indicator order; the third badge starts hidden and is shown
  // by the Lights command through set_indicator.
  const QColor colours[3] = {QColor(200, 60, 60), QColor(90, 90, 100), QColor(220, 170, 30)};
  const char* marks[3] = {"3D", "B", "L"};
  for (int i = 0; i < 3; ++i) {
    imgbot_[i] = new QLabel(this);
    imgbot_[i]->setPixmap(indicator_pixmap(colours[i], marks[i]));
    statusBar()->addPermanentWidget(imgbot_[i]);
  }
  imgbot_[2]->hide();
  FrmCon_ = new FrmCon(this, dpi_);
  hover_ = new HoverFeedback(this);
  // Must come after Label1_, Image2_[0] and hover_ exist, because it places the first two in the
  // tab strip and registers widgets with the third.
  build_toolbar();
  // The designed height counts the title bar; never cut the tree and the view short for it.
  setFixedSize(designed.width(), std::max(designed.height(), minimumSizeHint().height()));
  for (int i : {0, 2, 3})
    hover_->add(Image2_[i], HoverFeedback::Kind::StatusToggle,
                [t = Image2_[i]](bool on) { t->set_hovered(on); });
  const std::initializer_list<QWidget*> backgrounds = {this, central, statusBar(), TrView1_, PicGR_};
  for (QWidget* background : backgrounds) hover_->add_background(background);
  Timer1_.setInterval(5000);
  Timer1_.setSingleShot(true);
  // The timeout shows the progress dialog, runs one build, then pops an override cursor; the timer
  // is single-shot, so this runs once per start().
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

// A tab label of the top strip: bright green under the pointer, white otherwise; a press runs `pressed`.
class TabLabel : public ClickLabel {
 public:
  TabLabel(const QString& text, QWidget* parent, std::function<void()> pressed)
      : ClickLabel(text, parent, std::move(pressed)) {
    setContentsMargins(10, 2, 10, 2);
    set_framed(false);
  }
  void set_framed(bool framed) {
    framed_ = framed;
    restyle();
  }
  void set_hovered(bool hovered) {
    hovered_ = hovered;
    restyle();
  }

 private:
  // Hover and frame state go into one stylesheet, so changing either keeps the other.
  void restyle() {
    setStyleSheet(QString("color: %1; border: 1px solid %2; border-radius: 3px;")
                      .arg(hovered_ ? "rgb(0, 255, 0)" : "rgb(255, 255, 255)",
                           framed_ ? "rgb(160, 200, 220)" : "transparent"));
  }
  bool framed_ = false;
  bool hovered_ = false;
};

void Frmmain::build_toolbar() {
  auto* tabs = addToolBar("Tabs");
  tabs->setMovable(false);
  tabs->setStyleSheet("QToolBar { background: rgb(11, 52, 72); border: none; spacing: 4px; }");
  for (const TabMenu& t : kTabMenus) {
    auto* menu = new QMenu(this);
    menu->setObjectName(t.name);
    std::unordered_map<std::string, QMenu*> submenus;
    for (const MenuEntry& e : t.entries) {
      QMenu* into = menu;
      if (e.submenu) {
        // Keyed by the submenu's text, so entries naming the same text share one submenu, made on
        // its first mention; entries without text become separators.
        auto& sub = submenus[e.submenu];
        if (!sub) sub = menu->addMenu(e.submenu);
        into = sub;
      }
      if (!e.text) {
        into->addSeparator();
        continue;
      }
      const Command c = e.command;
      // The command is captured by value, so each entry runs its own command through run().
      connect(into->addAction(e.text), &QAction::triggered, this, [this, c] { run(c); });
    }
    // A repeated tab name would replace the earlier menu here, though both labels stay in the
    // strip.
    tab_menus_[t.tab] = menu;
    auto* label = new TabLabel(t.tab, tabs, [menu] { menu->popup(QCursor::pos()); });
    tabs->addWidget(label);
    hover_->add(label, HoverFeedback::Kind::TabLabel, [label](bool on) { label->set_hovered(on); });
  }
  tabs->addWidget(Image2_[0]);
  Label1_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  tabs->addWidget(Label1_);
  home_tab_ = new TabLabel("Home", tabs, [this] { select_tab(false); });
  support_tab_ = new TabLabel("Support", tabs, [this] { select_tab(true); });
  tabs->addWidget(home_tab_);
  tabs->addWidget(support_tab_);
  for (TabLabel* label : {home_tab_, support_tab_})
    hover_->add(label, HoverFeedback::Kind::TabLabel, [label](bool on) { label->set_hovered(on); });
  hover_->add_background(tabs);
  addToolBarBreak();

  auto* bar = addToolBar("Commands");
  bar->setObjectName("Commands");
  bar->setMovable(false);
  // Fills toolbar_'s panels and buttons, which select_tab below needs, as it needs home_tab_ and
  // support_tab_.
  toolbar_ = build_toolbar_panels(*bar, *hover_, [this](Command c) { run(c); });
  // The expanding gap pushes the logo to the bar's right end.
  auto* gap2 = new QWidget(bar);
  gap2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  bar->addWidget(gap2);
  // The logo opens the About box modally; the About command opens it modeless.
  pictoval_ = new Logo(bar, [this] { about_box(true); });
  bar->addWidget(pictoval_);
  hover_->add(pictoval_, HoverFeedback::Kind::Logo, [logo = pictoval_](bool on) { logo->set_hovered(on); });
  const std::initializer_list<QWidget*> backgrounds = {bar, gap2};
  for (QWidget* background : backgrounds) hover_->add_background(background);
  select_tab(false);
}

void Frmmain::select_tab(bool support) {
  // Home's panels and the Support panel are shown exclusively; the framed tab marks which set is
  // in view.
  for (Panel p : kHomePanels) toolbar_.panels[p]->setVisible(!support);
  toolbar_.panels[Panel::Support]->setVisible(support);
  home_tab_->set_framed(!support);
  support_tab_->set_framed(support);
  support_selected_ = support;
}

bool Frmmain::panel_shown(Panel p) const {
  // isVisible is false for every panel while the main window itself is hidden.
  return toolbar_.panels.at(p)->isVisible();
}

QMenu* Frmmain::tab_menu(const QString& tab) const {
  // An unknown tab name gives null.
  const auto it = tab_menus_.find(tab.toStdString());
  return it == tab_menus_.end() ? nullptr : it->second;
}

namespace {

// The zoom buttons and the pan pad: each is one camera command.
struct CameraMove {
  Command command;
  CameraCommand camera;
};
constexpr CameraMove kCameraMoves[] = {
    {Command::ZoomIn, CameraCommand::In},     {Command::ZoomOut, CameraCommand::Out},
    {Command::MoveUp, CameraCommand::Up},     {Command::MoveLeft, CameraCommand::Left},
    {Command::MoveDown, CameraCommand::Down}, {Command::MoveRight, CameraCommand::Right},
};

}  // namespace

void Frmmain::run(Command c) {
  // Web pages and the About box need no model; every other command waits until it is assembled.
  switch (c) {
    case Command::UserGuide:
      return open_web_page(WebPage::UserGuide);
    case Command::HomePage:
      return open_web_page(WebPage::Home);
    case Command::Store:
      return open_web_page(WebPage::Store);
    case Command::About:
      about_box(false);
      return;
    case Command::Settings:
      settings_dialog()->show();
      settings_dialog()->raise();
      return;
    case Command::Exit:
      close();
      return;
    default:
      break;
  }
  // Before load() has assembled the model, and while it reports not ready, model commands are
  // dropped silently; the auto-build is unaffected because the timer calls mnuslpc_Click directly.
  if (!pc_ || !pc_->model_ready()) return;
  for (const CameraMove& m : kCameraMoves)
    if (m.command == c) {
      pc_->camera_command(m.camera);
      // A camera move refreshes the part-name field from the model's label1 and skips the rest.
      update_caption();
      return;
    }
  switch (c) {
    case Command::BuildPc:
      mnuslpc_Click();
      break;
    case Command::Reset:
      pc_->ResetVirtualView();
      break;
    case Command::ViewAll:
      pc_->ViewAllParts();
      break;
    case Command::Lights:
      // The toggle reports the light's new state, which shows or hides the "L" badge; the scene is
      // then redrawn.
      util_->ToggleSecondLight([this](bool on) { set_indicator(2, on); });
      pc_->RenderScene();
      break;
    case Command::Color:
      show_colour_dialog();
      break;
    case Command::Axes:
      pc_->ToggleAxisMarker();
      break;
    case Command::Base:
      pc_->ToggleBasePlate();
      break;
    default:
      break;
  }
  // Runs for every model command, handled or not.
  update_caption();
}

// Made on first use and kept, so later openings reuse the same box.
void Frmmain::about_box(bool modal) {
  if (!Frmabt_) Frmabt_ = new Frmabt(this, dpi_);
  if (modal) {
    Frmabt_->exec();
    return;
  }
  Frmabt_->show();
  Frmabt_->raise();
}

FrmConf* Frmmain::settings_dialog() {
  // Made on first need (the settings file fills its text at start-up) and kept, hidden, from then on.
  if (!FrmConf_) FrmConf_ = new FrmConf(this, dpi_, [this](const std::string& ns) { wmi_namespace_ = ns; });
  return FrmConf_;
}

void Frmmain::show_colour_dialog() {
  // Made on first use and kept, so a reopened dialog still shows the last pick.
  if (!FrmColor_) FrmColor_ = new FrmColor(this, dpi_);
  // Cancelling leaves the model's colour unchanged.
  if (FrmColor_->exec() != QDialog::Accepted) return;
  pc_->background_colour = FrmColor_->chosen();
  pc_->RenderScene();
}

void Frmmain::set_indicator(int index, bool shown) {
  // The index is not checked; it must lie within imgbot_.
  imgbot_[index]->setVisible(shown);
}

void Frmmain::update_caption() {
  // Before load() there is no model and the field keeps its text.
  if (pc_) Label1_->setText(QString::fromStdString(pc_->label1()));
}

bool Frmmain::load(const SplashProgress& splash) {
  using namespace rigview::engine;
  const LocalHost host = read_local_host();
  inventory_.captions.label2 = host.name;
  inventory_.captions.label3 = host.ip;
  if (splash) splash(1);
  // The whole Settings is kept so closeEvent can write back the fields this window never changes.
  const Settings settings = read_settings(program_folder() / "tvrsc.ini");
  settings_ = settings;
  wmi_namespace_ = settings.wmi_namespace;
  // Making the settings dialog here puts the saved namespace into its text box from the start.
  settings_dialog()->Text1()->setText(QString::fromStdString(settings.wmi_namespace));
  yield();
  if (splash) splash(2);
  show();
  yield();
  RenderWindow window{PicGR_->width(), PicGR_->height(), [this](const Image& frame) {
                        // The frame's pixels are wrapped without copying; copy() gives the image
                        // its own buffer, so the frame may be freed once the callback returns.
                        PicGR_->show_frame(QImage(reinterpret_cast<const uchar*>(frame.pixels.data()),
                                                  frame.width, frame.height, QImage::Format_ARGB32)
                                               .copy());
                      }};
  init_ = D3DInit(
      [this](MessageKind kind, std::string_view text) {
        // An injected sink takes every message; otherwise Information shows an information box and
        // any other kind a critical one.
        if (messages_) return messages_(kind, text);
        const QString t = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
        if (kind == MessageKind::Information)
          QMessageBox::information(this, windowTitle(), t);
        else
          QMessageBox::critical(this, windowTitle(), t);
      },
      devices_);
  // The quick test that a 3D device can be made at all. Without a hardware renderer the reference
  // rasterizer will do: the set-up below says so and falls back to it.
  if (!init_.CreateSimpleDevice(0, window) &&
      !init_.CreateWindowedDevice(window, 0, DeviceType::Reference, false)) {
    QMessageBox::critical(this, windowTitle(), "Unable to initialize 3D device!");
    return false;
  }
  const std::string media =
      LocateMediaFolder("vm1.x", false, QCoreApplication::applicationDirPath().toStdString());
  yield();
  // The device the program keeps; when none at all can be made the user has been told and it ends.
  if (!init_.SetUpDevice(window)) return false;
  util_ = std::make_unique<D3DUtil>(init_);
  init_.set_client_size(PicGR_->width(), PicGR_->height());
  util_->ApplyDefaultScene();
  ModelEvents events;
  events.yield = [] { yield(); };
  events.splash_dot = [splash](int dot) {
    // Dots the model reports past 4 are held at 4, the splash's last dot.
    if (splash) splash(std::min(dot, 4));
  };
  events.indicator = [this](int i, bool shown) { set_indicator(i, shown); };
  events.busy_pointer = [](bool busy) {
    // Each busy call pushes an override cursor and each idle call pops one, so the model must pair
    // them.
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  pc_ = std::make_unique<VirtualPc>(init_, *util_, media, events);
  pc_->camera_pan_x = settings.camera_pan_x;
  pc_->camera_pan_y = settings.camera_pan_y;
  pc_->background_colour = settings.background_colour;
  // Zoom starts at -10 each run; only the pans and the colour come from the settings.
  pc_->camera_zoom = -10;
  // The view keeps a raw pointer; pc_ lives until the window is destroyed.
  PicGR_->set_model(pc_.get());
  if (splash) splash(3);
  pc_->load_start();
  Label2_->setText(QString::fromStdString(host.name));
  Label3_->setText(QString::fromStdString(host.ip));
  if (splash) splash(4);
  yield();
  // Arms the five-second auto-build; false returns above leave it unarmed.
  Timer1_.start();
  return true;
}

void Frmmain::mnuslpc_Click() {
  // Needed because the yields below handle events, so a button press during a build could start
  // another.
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
    WmiConnection connection;
    // The namespace is read at each build, so a change in the settings dialog takes effect at the
    // next one.
    connection.name_space = wmi_namespace_;
    ReportScanner scanner(*provider, connection, observer);
    scanner.scan_pc(report);
  }
  yield();
  pc_->ResetVirtualView();
  yield();
  // Host name and address are the ones read at start-up, not read again per build.
  const LocalHost host{inventory_.captions.label2, inventory_.captions.label3};
  // Reads the report just written and fills both inventory_ and the model from it.
  build_tree(report, host.name, host.ip, inventory_, *pc_);
  show_tree();
  pc_->RenderScene();
  FrmCon_->set_status("System built ");
  FrmCon_->hide();
  QApplication::restoreOverrideCursor();
  building_ = false;
  // Called after building_ is cleared, so the callback may start another build.
  if (build_finished_) build_finished_();
}

void Frmmain::show_tree() {
  TrView1_->clear();
  std::unordered_map<std::string, QTreeWidgetItem*> items;  // by node key
  // Each parent must be visited before its children; otherwise items.at finds no parent item and
  // throws std::out_of_range. A repeated key points later children at the last item made for it.
  inventory_.tree.visit([&](const TreeNode& n, int) {
    QTreeWidgetItem* item = nullptr;
    if (n.parent < 0)
      item = new QTreeWidgetItem(TrView1_);
    else
      item = new QTreeWidgetItem(items.at(inventory_.tree.node(n.parent).key));
    item->setText(0, QString::fromStdString(n.text));
    item->setIcon(0, tree_icon(QString::fromStdString(n.image)));
    // The node key rides in UserRole so a selected item can be traced back to its node.
    item->setData(0, Qt::UserRole, QString::fromStdString(n.key));
    items[n.key] = item;
  });
  // Only the first top-level item is expanded; deeper levels stay closed.
  if (TrView1_->topLevelItemCount() > 0) TrView1_->topLevelItem(0)->setExpanded(true);
}

void Frmmain::closeEvent(QCloseEvent* e) {
  if (pc_) {
    Settings s = settings_;  // what this program does not change (the label mode) goes back as it came
    s.wmi_namespace = wmi_namespace_;
    s.camera_zoom = pc_->camera_zoom;
    s.camera_pan_x = pc_->camera_pan_x;
    s.camera_pan_y = pc_->camera_pan_y;
    s.background_colour = pc_->background_colour;
    // Only written once the model exists, so closing before load() has made it saves nothing.
    write_settings(program_folder() / "tvrsc.ini", s);
  }
  e->accept();
  // Ends the event loop even while other top-level windows are still open.
  QApplication::quit();
}

}  // namespace rigview::app
