/*
 * Runs the main window: a top strip of tab labels with menus, a command toolbar, the hardware tree
 * over a details pane beside the 3D view, and a status bar with host fields, a change summary and
 * indicators. load sets up the 3D device and the virtual PC while the window is hidden. It then
 * either shows a snapshot named at start or starts a one-shot timer that runs the first scan.
 * Every menu, shortcut and toolbar button goes through run. Scans (mnuslpc_Click) and opened
 * snapshots (show_snapshot) both rebuild the shared inventory, tree items, snapshot and changes
 * before refreshing the tree, details and caption; building_ keeps a second build out while one
 * runs.
 */
#include "app/frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sstream>
#include <unordered_map>

#include "app/back_colour.h"
#include "app/click_label.h"
#include "app/command_icons.h"
#include "app/details_pane.h"
#include "app/frm_abt.h"
#include "app/frm_color.h"
#include "app/frm_con.h"
#include "app/frm_conf.h"
#include "app/hover_feedback.h"
#include "app/part_highlight.h"
#include "app/pic_gr.h"
#include "app/plain_text.h"
#include "app/settings_file.h"
#include "app/status_toggle.h"
#include "app/toolbar_panels.h"
#include "app/tree_icons.h"
#include "app/twips.h"
#include "app/web_links.h"
#include "engine/media_dir.h"
#include "engine/png_file.h"
#include "model/slot_switches.h"
#include "scan/linux/linux_provider.h"
#include "scan/local_host.h"
#include "scan/privileged/admin_read.h"
#include "scan/repwmi.h"
#include "snapshot/anonymize.h"
#include "snapshot/capture.h"
#include "snapshot/details_table.h"
#include "snapshot/export.h"
#include "snapshot/json.h"
#include "snapshot/node_details.h"
#include "snapshot/open.h"
#include "snapshot/part_nodes.h"
#include "snapshot/store.h"
#include "tree/categories.h"
#include "util/file_write.h"
#include "util/program_folder.h"

namespace rigview::app {
namespace {

// Lets queued events run for at most 50 ms, so windows repaint during long steps that run on the
// interface thread.
void yield() {
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The progress dialog's bar and status line follow the scan.
class DialogObserver : public ScanObserver {
 public:
  explicit DialogObserver(FrmCon& dialog) : dialog_(dialog) {}
  // The scan's text comes as UTF-8 with an explicit length, so it need not end in a null
  // character.
  void status(std::string_view text) override {
    dialog_.set_status(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
  }
  // Progress arrives in twips on the bar's designed scale; the dialog converts it to pixels.
  void progress(int twips) override { dialog_.set_bar_twips(twips); }
  void yield() override { rigview::app::yield(); }

 private:
  FrmCon& dialog_;
};

QString missing_namespace(const std::string& name) {
  return QString("The WMI namespace '%1' does not exist on this machine").arg(QString::fromStdString(name));
}

// Draws a small rounded badge with a short mark, for the status bar's indicators. It is 22 x 18
// device pixels, with no pixel ratio set.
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
  // An empty available size means no screen is known; then only the dpi decides.
  if (dpi > 105) return true;
  if (available.isEmpty()) return false;
  return twips(19200, dpi) > available.width() || twips(12135, dpi) > available.height();
}

QSize opening_size(bool compact, double dpi, QSize available) {
  const QSize designed =
      compact ? QSize(twips(12288, dpi), twips(9200, dpi)) : QSize(twips(19200, dpi), twips(12135, dpi));
  // Without a screen, the designed size is used as it is. Example: with 1366 x 728 available, the
  // window is at most 1358 x 688, whatever the designed size.
  if (available.isEmpty()) return designed;
  // The window manager's frame comes on top of the client area.
  return designed.boundedTo(available - QSize(8, 40));
}

Frmmain::Frmmain(AppFolders folders, ProviderFactory providers, MessageSink messages,
                 engine::DeviceFactory devices)
    : folders_(std::move(folders)),
      providers_(std::move(providers)),
      messages_(std::move(messages)),
      devices_(std::move(devices)) {
  // Without a given factory, each scan uses a LinuxProvider made fresh for that call.
  if (!providers_) providers_ = [] { return std::make_unique<LinuxProvider>(); };
  // The privileged provider is made only when build_with_admin_rights asks for one; any text
  // make_admin_provider reports lands in warning.
  admin_providers_ = [](std::string& warning) -> std::unique_ptr<wmi::Provider> {
    return make_admin_provider(warning);
  };
  dialogs_ = standard_file_dialogs();
  preferences_ = read_preferences(folders_.preferences);
  // Without a screen, the layout assumes 96 dots per inch.
  dpi_ = screen() ? screen()->logicalDotsPerInchX() : 96;
  setWindowTitle("Toval Rigview");
  const QSize available = screen() ? screen()->availableGeometry().size() : QSize();
  const bool compact = use_compact_layout(dpi_, available);

  auto* central = new QWidget(this);
  central->setStyleSheet("background: rgb(36, 40, 48);");
  setCentralWidget(central);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(4, 4, 4, 4);
  // The part-name field sits in the top bar, beside the tab labels (see build_toolbar).
  Label1_ = new QLabel(this);
  // Twips grow with dpi, so the part-name field's minimum width grows on large-font screens.
  Label1_->setMinimumWidth(twips(compact ? 2500 : 4000, dpi_));
  Label1_->setTextFormat(Qt::PlainText);  // device names come from outside
  Label1_->setStyleSheet(
      "background: rgb(128, 128, 128); color: white; border: 1px solid black; padding-left: 6px; "
      "font-weight: bold;");
  // Image2_ is indexed by StatusField; the reference puts the new toggle straight into its slot.
  StatusToggle*& part_name_toggle = Image2_[static_cast<int>(StatusField::PartName)];
  part_name_toggle = new StatusToggle(this, {Label1_});
  part_name_toggle->setStyleSheet("background: " + css_rgb(kBackColour) + ";");
  part_name_toggle->setToolTip("Show or hide the part name");
  // Tree and 3D view share the space; the view takes what the window gains.
  splitter_ = new QSplitter(Qt::Horizontal, central);
  splitter_->setChildrenCollapsible(false);
  splitter_->setHandleWidth(twips(compact ? 127 : 105, dpi_));
  column->addWidget(splitter_, 1);
  // The tree over the details pane; the tree keeps the larger share.
  tree_splitter_ = new QSplitter(Qt::Vertical, splitter_);
  tree_splitter_->setChildrenCollapsible(false);
  // The inner splitter's handle matches the width of the outer one.
  tree_splitter_->setHandleWidth(splitter_->handleWidth());
  TrView1_ = new QTreeWidget(tree_splitter_);
  TrView1_->setHeaderHidden(true);
  TrView1_->setIconSize(QSize(20, 20));
  TrView1_->setStyleSheet("QTreeWidget { background: white; color: black; }");
  // Long texts widen the column and bring a horizontal scroll bar instead of being cut.
  TrView1_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  TrView1_->header()->setStretchLastSection(false);
  TrView1_->setMinimumWidth(120);
  // The filter takes the copy key from the tree (see eventFilter); the destructor removes it
  // again.
  TrView1_->installEventFilter(this);
  details_ = new DetailsPane(tree_splitter_);
  details_->setMinimumHeight(80);
  // When the column grows taller, the tree takes three parts of the gain and the details pane two.
  tree_splitter_->setStretchFactor(0, 3);
  tree_splitter_->setStretchFactor(1, 2);
  PicGR_ = new PicGR(splitter_);
  PicGR_->setMinimumSize(160, 120);
  // When the window grows, only the view takes the extra width; the tree column keeps its size.
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  // The tree column and the 3D view at their designed widths (the view is the 941-pixel one the camera
  // and the pictures are made for); the splitter lets a user give the details pane more.
  const int tree_width = twips(compact ? 3828 : 4890, dpi_), view_width = twips(compact ? 8230 : 14115, dpi_);
  splitter_->setSizes({tree_width, view_width});
  // PartHighlight calls back to redraw; before the model exists, the callback does nothing.
  highlight_ = std::make_unique<PartHighlight>([this] {
    if (pc_) pc_->RenderScene();
  });
  // The view's hooks are a part press, a command raised from the view, and a size change, which
  // resizes the 3D device.
  PicGR_->set_hooks(
      {[this] { part_pressed(); }, [this](Command c) { run(c); }, [this](QSize size) { resize_view(size); }});
  connect(TrView1_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { tree_node_selected(item); });

  Label2_ = new QLabel(this);
  Label3_ = new QLabel(this);
  // The host and address may come from another machine's snapshot: shown as they are, never as markup.
  for (QLabel* field : {Label1_, Label2_, Label3_}) field->setTextFormat(Qt::PlainText);
  StatusToggle*& host_name_toggle = Image2_[static_cast<int>(StatusField::HostName)];
  StatusToggle*& address_toggle = Image2_[static_cast<int>(StatusField::Address)];
  host_name_toggle = new StatusToggle(this, {Label2_});
  address_toggle = new StatusToggle(this, {Label3_});
  host_name_toggle->setToolTip("Show or hide the host name");
  address_toggle->setToolTip("Show or hide the address");
  statusBar()->addWidget(host_name_toggle);
  statusBar()->addWidget(Label2_);
  statusBar()->addWidget(address_toggle);
  statusBar()->addWidget(Label3_);
  changes_field_ = new QLabel(this);
  changes_field_->setTextFormat(Qt::PlainText);
  changes_field_->setContentsMargins(12, 0, 0, 0);
  statusBar()->addWidget(changes_field_, 1);
  // By Indicator.
  const QColor colours[kIndicators] = {QColor(200, 60, 60), QColor(90, 90, 100), QColor(220, 170, 30)};
  const char* marks[kIndicators] = {"3D", "B", "L"};
  const char* meanings[kIndicators] = {"Axes shown", "Base shown", "Second light on"};
  for (int i = 0; i < kIndicators; ++i) {
    imgbot_[i] = new QLabel(this);
    imgbot_[i]->setPixmap(indicator_pixmap(colours[i], marks[i]));
    imgbot_[i]->setToolTip(meanings[i]);
    statusBar()->addPermanentWidget(imgbot_[i]);
  }
  // The second light starts off, so its badge starts hidden; the Lights command shows it through
  // set_indicator.
  imgbot_[kSecondLightIndicator]->hide();
  // The progress dialog is made once here and reused by every scan.
  FrmCon_ = new FrmCon(this, dpi_);
  hover_ = new HoverFeedback(this);
  build_toolbar();
  add_shortcuts();
  resize(opening_size(compact, dpi_, available));
  // A saved geometry is restored over the computed size; the check below undoes it when it does
  // not fit.
  if (!preferences_.window_geometry.isEmpty()) restoreGeometry(preferences_.window_geometry);
  // Example: a geometry saved on a larger screen that comes back as 1600 x 1000 on a 1366 x 728
  // area is replaced by the opening size.
  if (!available.isEmpty() && size().boundedTo(available) != size())
    resize(opening_size(compact, dpi_, available));  // a window larger than the screen is not restored
  if (!preferences_.splitter_state.isEmpty()) splitter_->restoreState(preferences_.splitter_state);
  if (!preferences_.details_splitter_state.isEmpty())
    tree_splitter_->restoreState(preferences_.details_splitter_state);
  for (StatusToggle* toggle : Image2_)
    hover_->add(toggle, HoverFeedback::Kind::StatusToggle, [toggle](bool on) { toggle->set_hovered(on); });
  const std::initializer_list<QWidget*> backgrounds = {this, central, statusBar(), TrView1_, PicGR_};
  for (QWidget* background : backgrounds) hover_->add_background(background);
  // Single shot: the first scan starts once, five seconds after load starts the timer.
  Timer1_.setInterval(5000);
  Timer1_.setSingleShot(true);
  connect(&Timer1_, &QTimer::timeout, this, [this] {
    // The dialog is shown before the build so its bar is on screen from the first step;
    // mnuslpc_Click shows it too and hides it at the end.
    FrmCon_->show();
    yield();
    mnuslpc_Click();
    yield();
    yield();
    QApplication::restoreOverrideCursor();
  });
}

Frmmain::~Frmmain() {
  // The tree outlives this object's members while QWidget deletes the children: it must no longer reach
  // them.
  TrView1_->removeEventFilter(this);
  disconnect(TrView1_, nullptr, this, nullptr);
}

QString Frmmain::label1() const {
  return Label1_->text();
}

// A tab label of the top strip: bright green under the pointer, white otherwise; a press runs `pressed`.
class TabLabel : public ClickLabel {
 public:
  // Tabs start unframed; select_tab frames whichever of Home and Support is chosen, and the menu
  // tabs stay unframed.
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
  void restyle() {
    // Hover and frame are independent: the text colour shows the hover, the border shows the
    // chosen tab.
    setStyleSheet(QString("color: %1; border: 1px solid %2; border-radius: 3px;")
                      .arg(hovered_ ? "rgb(0, 255, 0)" : "rgb(255, 255, 255)",
                           framed_ ? "rgb(160, 200, 220)" : "transparent"));
  }
  bool framed_ = false;
  bool hovered_ = false;
};

namespace {

// The tab labels' access keys: Alt with the underlined letter presses the label.
struct TabKey {
  const char* tab;
  // letter indexes into the tab's text. "Support" underlines its second letter, u, so its Alt+U
  // does not clash with the Alt+S of "Scan".
  int letter;  // index of the underlined letter
};
constexpr TabKey kTabKeys[] = {{"Main", 0},      {"Scan", 0}, {"PC", 0},
                               {"Configure", 0}, {"Home", 0}, {"Support", 1}};

// Returns rich text: "Support" becomes "S<u>u</u>pport". A text not in kTabKeys comes back
// unchanged.
QString with_access_key(const QString& text) {
  for (const TabKey& k : kTabKeys)
    if (text == k.tab)
      return text.left(k.letter) + "<u>" + text.mid(k.letter, 1) + "</u>" + text.mid(k.letter + 1);
  return text;
}

QKeySequence access_key(const QString& text) {
  for (const TabKey& k : kTabKeys)
    if (text == k.tab)
      return QKeySequence(Qt::ALT | Qt::Key(Qt::Key_A + (text[k.letter].toUpper().unicode() - 'A')));
  return {};
}

}  // namespace

void Frmmain::build_toolbar() {
  auto* tabs = addToolBar("Tabs");
  tabs->setMovable(false);
  tabs->setStyleSheet("QToolBar { background: " + css_rgb(kBackColour) + "; border: none; spacing: 4px; }");
  // Each tab gets one popup menu named after it. Entries with a submenu name are gathered into one
  // submenu, made at that name's first entry, and an entry without text becomes a separator.
  for (const TabMenu& t : kTabMenus) {
    auto* menu = new QMenu(this);
    menu->setObjectName(t.name);
    std::unordered_map<std::string, QMenu*> submenus;
    for (const MenuEntry& e : t.entries) {
      QMenu* into = menu;
      if (e.submenu) {
        // operator[] creates a null slot the first time a name is seen, so each submenu is added
        // only once.
        auto& sub = submenus[e.submenu];
        if (!sub) sub = menu->addMenu(e.submenu);
        into = sub;
      }
      if (!e.text) {
        into->addSeparator();
        continue;
      }
      const Command c = e.command;
      QAction* action = into->addAction(e.text);
      connect(action, &QAction::triggered, this, [this, c] { run(c); });
      // Actions are kept by command so the shortcuts can reuse them and the smooth-textures tick
      // can be set later. With emplace, a command listed twice keeps its first action.
      menu_actions_.emplace(c, action);
      if (c == Command::SmoothTextures) {
        // This is the only checkable entry; its tick starts from the saved preference, and
        // set_smooth_textures keeps it in step.
        action->setCheckable(true);
        action->setChecked(preferences_.smooth_textures);
      }
    }
    tab_menus_[t.tab] = menu;
    TabLabel* label = nullptr;
    // A press pops the menu up under the pointer, the access key under the label.
    label = new TabLabel(with_access_key(t.tab), tabs, [menu] { menu->popup(QCursor::pos()); });
    // The tooltip names the access key in the platform's own notation, such as Alt+M for Main.
    label->setToolTip(
        QString("%1 menu (%2)").arg(t.tab, access_key(t.tab).toString(QKeySequence::NativeText)));
    connect(new QShortcut(access_key(t.tab), this), &QShortcut::activated, this,
            [menu, label] { menu->popup(label->mapToGlobal(QPoint(0, label->height()))); });
    tabs->addWidget(label);
    hover_->add(label, HoverFeedback::Kind::TabLabel, [label](bool on) { label->set_hovered(on); });
  }
  // The part-name eye toggle sits right after the menu tabs.
  tabs->addWidget(status_toggle(StatusField::PartName));
  // The toolbar shows and hides its own entries; the field sits in a holder of its own so that the eye
  // toggle's hiding of it holds.
  auto* holder = new QWidget(tabs);
  holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* holder_row = new QHBoxLayout(holder);
  holder_row->setContentsMargins(0, 0, 0, 0);
  // Reparenting moves the field from the window into the holder inside the toolbar.
  Label1_->setParent(holder);
  Label1_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  holder_row->addWidget(Label1_);
  tabs->addWidget(holder);
  // Home and Support open no menus: they switch the command toolbar's panels.
  home_tab_ = new TabLabel(with_access_key("Home"), tabs, [this] { select_tab(false); });
  support_tab_ = new TabLabel(with_access_key("Support"), tabs, [this] { select_tab(true); });
  home_tab_->setToolTip("Home toolbar (Alt+H)");
  support_tab_->setToolTip("Support toolbar (Alt+U)");
  connect(new QShortcut(access_key("Home"), this), &QShortcut::activated, this,
          [this] { select_tab(false); });
  connect(new QShortcut(access_key("Support"), this), &QShortcut::activated, this,
          [this] { select_tab(true); });
  tabs->addWidget(home_tab_);
  tabs->addWidget(support_tab_);
  for (TabLabel* label : {home_tab_, support_tab_})
    hover_->add(label, HoverFeedback::Kind::TabLabel, [label](bool on) { label->set_hovered(on); });
  hover_->add_background(tabs);
  hover_->add_background(holder);
  // Ends the row, so the command toolbar sits under the tab strip.
  addToolBarBreak();

  auto* bar = addToolBar("Commands");
  bar->setObjectName("Commands");
  bar->setMovable(false);
  // The panels and buttons returned here are what select_tab and add_shortcuts look up; the
  // buttons go through run like the menus.
  toolbar_ = build_toolbar_panels(*bar, *hover_, [this](Command c) { run(c); });
  // The expanding gap pushes the logo to the far right.
  auto* gap2 = new QWidget(bar);
  gap2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  bar->addWidget(gap2);
  // Pressing the logo opens the About box modally; the About command opens it modelessly.
  pictoval_ = new Logo(bar, [this] { about_box(true); });
  bar->addWidget(pictoval_);
  hover_->add(pictoval_, HoverFeedback::Kind::Logo, [logo = pictoval_](bool on) { logo->set_hovered(on); });
  const std::initializer_list<QWidget*> backgrounds = {bar, gap2};
  for (QWidget* background : backgrounds) hover_->add_background(background);
  // The toolbar starts on the Home panels.
  select_tab(false);
}

void Frmmain::select_tab(bool support) {
  // Home shows every panel in kHomePanels and hides Support; Support does the reverse. The two tab
  // labels' frames follow.
  for (Panel p : kHomePanels) toolbar_.panels[p]->setVisible(!support);
  toolbar_.panels[Panel::Support]->setVisible(support);
  home_tab_->set_framed(!support);
  support_tab_->set_framed(support);
  support_selected_ = support;
}

bool Frmmain::panel_shown(Panel p) const {
  // isVisible is false while the window itself is hidden, even for the panels of the selected tab.
  return toolbar_.panels.at(p)->isVisible();
}

QMenu* Frmmain::tab_menu(const QString& tab) const {
  // Looks the menu up by the tab's text; a name with no menu gives nullptr.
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
    case Command::SmoothTextures:
      set_smooth_textures(!preferences_.smooth_textures);
      return;
    default:
      break;
  }
  // Everything below needs the 3D model; before load finishes, or if it failed, the command does
  // nothing.
  if (!pc_ || !pc_->model_ready()) return;
  // Zoom and pan commands map one to one onto camera commands through kCameraMoves.
  for (const CameraMove& m : kCameraMoves)
    if (m.command == c) {
      pc_->camera_command(m.camera);
      return;
    }
  switch (c) {
    case Command::BuildPc:
      mnuslpc_Click();
      break;
    case Command::BuildPcAdmin:
      build_with_admin_rights();
      break;
    case Command::Reset:
      pc_->ResetVirtualView();
      break;
    case Command::FrontView:
      front_view();
      break;
    case Command::ViewAll:
      pc_->ViewAllParts();
      break;
    case Command::FoundParts:
      pc_->FoundParts();
      break;
    case Command::Lights:
      // The util toggles the light and reports its new state, which shows or hides the L badge;
      // then the scene is redrawn.
      util_->ToggleSecondLight([this](bool on) { set_indicator(kSecondLightIndicator, on); });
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
    case Command::OpenSnapshot:
      // The file dialogs return nothing on cancel, and then nothing happens.
      if (const auto file = dialogs_.open_snapshot(this)) open_snapshot(*file);
      break;
    case Command::ExportReport:
      if (const auto choice = dialogs_.export_report(this)) export_report(*choice);
      break;
    case Command::SavePicture:
      if (const auto file = dialogs_.save_picture(this)) save_picture(*file);
      break;
    default:
      break;
  }
}

void Frmmain::about_box(bool modal) {
  // The box is made once and kept. A modal call blocks in exec until it is closed; a modeless one
  // shows and raises it.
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
  if (!FrmConf_)
    FrmConf_ = new FrmConf(this, dpi_, folders_.cache, [this](const std::string& ns) {
      // The namespace is checked with a fresh provider before it is taken. A missing one leaves
      // wmi_namespace_ unchanged, and the message names the namespace the scans keep to.
      if (!providers_()->has_namespace(wmi::resolved_namespace(ns)))
        report_failure(missing_namespace(ns) +
                       QString(": the scans keep to '%1'.").arg(QString::fromStdString(wmi_namespace_)));
      else
        wmi_namespace_ = ns;
    });
  return FrmConf_;
}

void Frmmain::show_colour_dialog() {
  // Made on first use and kept, so a reopened dialog still shows the last pick.
  if (!FrmColor_) FrmColor_ = new FrmColor(this, dpi_);
  // This is reached only through run, which has checked that pc_ exists.
  FrmColor_->start_from(pc_->background_colour);
  // Cancel leaves the colour and the scene unchanged.
  if (FrmColor_->exec() != QDialog::Accepted) return;
  pc_->background_colour = FrmColor_->chosen();
  pc_->RenderScene();
}

StatusToggle* Frmmain::status_toggle(int index) const {
  // Maps a numeric position to a field: 0 is the part name, 2 the host name and 3 the address. Any
  // other index, 1 included, gives nullptr.
  switch (index) {
    case 0:
      return status_toggle(StatusField::PartName);
    case 2:
      return status_toggle(StatusField::HostName);
    case 3:
      return status_toggle(StatusField::Address);
    default:
      return nullptr;
  }
}

void Frmmain::set_indicator(int index, bool shown) {
  // index must be below kIndicators.
  imgbot_[index]->setVisible(shown);
}

void Frmmain::update_caption() {
  if (!pc_) return;
  // The clicked part's caption, and the found device it stands for in the shown snapshot.
  std::string text = pc_->label1();
  // Example: a clicked part captioned "Hard Disk 1" with a matching device in the snapshot shows
  // as "Hard Disk 1 — " followed by that device's name. Without a snapshot or a match, only the
  // caption shows.
  if (!text.empty() && snapshot_)
    if (const auto name = found_device_name(*snapshot_, inventory_.tree, text)) text += " \u2014 " + *name;
  Label1_->setText(QString::fromStdString(text));
}

bool Frmmain::load(const SplashProgress& splash) {
  using namespace rigview::engine;
  // The host name and address are read once and kept for every later scan and for the status bar.
  const LocalHost host = read_local_host();
  local_host_ = host;
  inventory_.captions.label2 = host.name;
  inventory_.captions.label3 = host.ip;
  if (splash) splash(1);
  // The settings file lives in the program folder. Its namespace also fills the settings dialog's
  // field, and that first call makes the dialog.
  const Settings settings = read_settings(folders_.program / "tvrsc.ini");
  settings_ = settings;
  wmi_namespace_ = settings.wmi_namespace;
  settings_dialog()->Text1()->setText(QString::fromStdString(settings.wmi_namespace));
  yield();
  if (splash) splash(2);
  // The window stays hidden while it loads (the splash shows the progress); its layout is settled now
  // so that the device is made at the view's size.
  if (layout()) layout()->activate();
  yield();
  const QSize surface = PicGR_->device_size();
  // Each rendered frame is handed to the view by pointer and size, to be painted there.
  RenderWindow window{surface.width(), surface.height(), [this](const Image& frame) {
                        PicGR_->show_frame(frame.pixels.data(), frame.width, frame.height);
                      }};
  // Messages from the 3D set-up go through show_message, where the no-hardware message can be
  // muted.
  init_ = D3DInit([this](MessageKind kind, std::string_view text) { show_message(kind, text); }, devices_);
  // The quick test that a 3D device can be made at all. Without a hardware renderer the reference
  // rasterizer will do: the set-up below says so and falls back to it.
  if (!init_.CreateSimpleDevice(0, window) &&
      !init_.CreateWindowedDevice(window, 0, DeviceType::Reference, false)) {
    show_message(MessageKind::Error, "Unable to initialize 3D device!");
    return false;
  }
  // With no media folder given, it is looked for through its vm1.x model file, starting from the
  // program's own folder. A given folder is passed with a trailing separator ensured.
  const std::string media =
      folders_.media.empty()
          ? LocateMediaFolder("vm1.x", false, QCoreApplication::applicationDirPath().toStdString())
          : EnsureTrailingBackslash(folders_.media.string());
  yield();
  // The device the program keeps; when none at all can be made the user has been told and it ends.
  if (!init_.SetUpDevice(window)) return false;
  util_ = std::make_unique<D3DUtil>(init_);
  util_->set_smooth_textures(preferences_.smooth_textures);
  // The client size is recorded, so resize_view can tell a real size change from a repeated one.
  init_.set_client_size(surface.width(), surface.height());
  util_->ApplyDefaultScene();
  ModelEvents events;
  events.yield = [] { yield(); };
  // The model's loading reports progress dots; the splash gets at most 4 of them.
  events.splash_dot = [splash](int dot) {
    if (splash) splash(std::min(dot, 4));
  };
  events.indicator = [this](int i, bool shown) { set_indicator(i, shown); };
  // The model can ask for the wait pointer. Qt keeps override cursors on a stack, so each busy
  // true needs a matching false.
  events.busy_pointer = [](bool busy) {
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  pc_ = std::make_unique<VirtualPc>(init_, *util_, media, events);
  pc_->camera.pan_x = settings.camera_pan_x;
  pc_->camera.pan_y = settings.camera_pan_y;
  pc_->background_colour = settings.background_colour;
  pc_->camera.zoom = -10;
  PicGR_->set_model(pc_.get());
  if (splash) splash(3);
  pc_->load_start();
  // The model root's matrix as loaded is kept for front_view to restore.
  if (pc_->model_root()) front_matrix_ = pc_->model_root()->GetMatrix();
  Label2_->setText(QString::fromStdString(host.name));
  Label3_->setText(QString::fromStdString(host.ip));
  if (splash) splash(4);
  // The window is shown only now; it stayed hidden while it loaded.
  show();
  PicGR_->setFocus();
  yield();
  if (start_snapshot_) {  // a snapshot named on the command line: shown, and no scan of this machine
    auto [snap, file] = std::move(*start_snapshot_);
    start_snapshot_.reset();
    show_snapshot(std::move(snap), file);
    return true;
  }
  // With no snapshot named at start, the first scan of this machine follows after the timer's
  // delay.
  Timer1_.start();
  return true;
}

void Frmmain::show_message(engine::MessageKind kind, std::string_view text) {
  // The text is compared by content with the device layer's constant, so the mute works only for
  // that exact message.
  const bool no_hardware = text == engine::D3DInit::kNoHardware;
  if (no_hardware && preferences_.hide_no_hardware_message) return;
  // A sink given to the constructor takes every message instead of a box, so nothing blocks.
  if (messages_) return messages_(kind, text);
  const QString t = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
  QMessageBox box(kind == engine::MessageKind::Information ? QMessageBox::Information : QMessageBox::Critical,
                  windowTitle(), t, QMessageBox::Ok, this);
  make_plain(box);  // messages name files, and the files' own texts
  QCheckBox* again = nullptr;
  if (no_hardware) {
    // Only the no-hardware message offers to be muted, and that choice is written to the
    // preferences at once.
    again = new QCheckBox("Do not show this again", &box);
    box.setCheckBox(again);
  }
  if (!isVisible() && screen()) {  // while the window loads hidden, the box sits in the screen's middle
    box.adjustSize();
    box.move(screen()->availableGeometry().center() - box.rect().center());
  }
  box.exec();
  if (again && again->isChecked()) {
    preferences_.hide_no_hardware_message = true;
    const QString failed = write_preferences(folders_.preferences, preferences_);
    if (!failed.isEmpty()) report_failure(failed);
  }
}

void Frmmain::report_failure(const QString& text) {
  // The status bar keeps this text until the next message or clearMessage, which every finished
  // build or shown snapshot calls.
  statusBar()->showMessage(text);
  if (messages_) {
    const QByteArray utf8 = text.toUtf8();
    messages_(engine::MessageKind::Error, std::string_view(utf8.constData(), std::size_t(utf8.size())));
    return;
  }
  show_plain_message(this, QMessageBox::Warning, windowTitle(), text);
}

// The build cycle on this machine with the firmware's table read through the privileged helper, which asks
// for an administrator's password; only ever on the user's request.
void Frmmain::build_with_admin_rights() {
  if (building_ || !pc_) return;
  std::string warning;
  // The privileged provider is parked in next_provider_, which mnuslpc_Click takes instead of a
  // fresh one. It is reset afterwards in case the build returned before taking it.
  next_provider_ = admin_providers_(warning);
  mnuslpc_Click();
  next_provider_.reset();
  // After the build, whose success would clear an earlier message.
  if (!warning.empty()) {
    QString text = QString::fromStdString(warning);
    // The warning is not empty here, so text[0] exists; its first letter is capitalised and a full
    // stop added.
    text[0] = text[0].toUpper();
    report_failure(text + ".");
  }
}

void Frmmain::mnuslpc_Click() {
  if (building_ || !pc_) return;  // a build requested while one runs is ignored
  // A provider parked by build_with_admin_rights is used once; otherwise a new one comes from the
  // factory.
  auto provider = next_provider_ ? std::move(next_provider_) : providers_();
  // A namespace that is not there would find nothing and empty every category: said, and nothing changes.
  if (!provider->has_namespace(wmi::resolved_namespace(wmi_namespace_))) {
    report_failure(
        missing_namespace(wmi_namespace_) +
        ": nothing was scanned, and the tree and the change history stay as they were. The namespace "
        "is set under Configure, Settings, Location.");
    // build_finished_ runs on this failure path as well as after a finished build.
    if (build_finished_) build_finished_();
    return;
  }
  // The flag is set before any yield: events run during the build, and a second F5 or the start
  // timer must find it set.
  building_ = true;
  highlight_->stop();
  // Open nodes are noted before the tree is cleared, so reopen_nodes can open them again
  // afterwards.
  const QStringList expanded = open_node_keys();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  yield();
  yield();
  FrmCon_->show();
  // The tree items and the map that points at them are cleared together, so no stale pointer stays
  // in tree_items_.
  TrView1_->clear();
  tree_items_.clear();
  const auto report = folders_.state / "report";
  const auto snapshot_file = folders_.state / snapshot::kSnapshotFile;
  snapshot::StoreResult stored;
  std::optional<snapshot::Snapshot> captured;
  {
    // The scanner, observer and connection live only in this block; the snapshot is captured while
    // the scanner still exists.
    DialogObserver observer(*FrmCon_);
    WmiConnection connection;
    connection.name_space = wmi_namespace_;
    ReportScanner scanner(*provider, connection, observer);
    scanner.run_collectors();
    captured = snapshot::capture(scanner, *provider, snapshot::scanned_host(scanner, local_host_));
    // The report and its snapshot as one, compared with the snapshot they replace.
    if (const std::error_code refused = own_folder_refusal(folders_.state))
      stored.written = {report, refused};
    else
      stored = snapshot::store_scan(scanner.report_file_text(), *captured, {report, snapshot_file});
  }
  const WriteResult& written = stored.written;
  // A scan counts only if the report was written. Otherwise the captured snapshot is dropped too,
  // so snapshot_ ends up empty and the details pane has nothing to show.
  const bool scanned = written.ok();
  if (!scanned) captured.reset();
  yield();
  pc_->ResetVirtualView();
  yield();
  const LocalHost& host = local_host_;
  ReadResult read;
  if (scanned) {
    // The tree is built from the report file just written, not from the snapshot held in memory.
    read = build_tree(report, host.name, host.ip, inventory_, *pc_);
  } else {
    // An old report must not pass for this scan: the tree keeps its categories and nothing is lit.
    std::istringstream empty;
    build_tree(empty, host.name, host.ip, inventory_, *pc_);
  }
  pc_->keep_found_parts();
  show_tree();
  reopen_nodes(expanded);
  pc_->RenderScene();
  // The new snapshot, or none if the scan was not stored, replaces the old one.
  snapshot_ = std::move(captured);
  changes_.reset();
  QString compared;
  if (snapshot_) {
    // The changes come from store_scan's comparison with the previous snapshot file. When there
    // are none and the comparison failed, its error is shown instead.
    changes_ = stored.changes;
    if (changes_)
      compared = QString::fromStdString(snapshot::change_summary(*changes_));
    else if (!stored.compare_error.empty())
      compared = "Not compared with the last scan: " + QString::fromStdString(stored.compare_error);
  }
  show_host(local_host_.name, local_host_.ip, "Toval Rigview");
  changes_field_->setText(compared);
  // The tooltip holds the full change text; without changes, it repeats the field.
  changes_field_->setToolTip(
      plain_tooltip(changes_ ? QString::fromStdString(snapshot::change_text(*changes_)) : compared));
  // The details pane shows the root, that is the scan table, whatever was selected before.
  show_details(TrView1_->topLevelItem(0));
  update_caption();
  FrmCon_->set_status("System built ");
  FrmCon_->hide();
  QApplication::restoreOverrideCursor();
  building_ = false;
  statusBar()->clearMessage();  // an earlier failure's message would hide this scan's host and changes
  const QString file = QString::fromStdString(report.string());
  // Failures are reported after clearMessage so they stay visible. The order is storing, then
  // reading, then building.
  if (!scanned)
    report_failure(QString("The scan could not be stored (%1); the tree shows no parts.")
                       .arg(QString::fromStdString(written.message())));
  else if (read.end == ReadEnd::NoFile)
    report_failure(QString("The report '%1' could not be read: %2")
                       .arg(file, QString::fromStdString(read.error.message())));
  else if (read.end == ReadEnd::BuilderFailed)
    report_failure(QString("The tree could not be built from '%1': a node could not be added.").arg(file));
  if (build_finished_) build_finished_();
}

QTreeWidgetItem* Frmmain::tree_item(const std::string& key) const {
  // A key not in the current tree gives nullptr.
  const auto it = tree_items_.find(key);
  return it == tree_items_.end() ? nullptr : it->second;
}

void Frmmain::show_tree() {
  TrView1_->clear();
  tree_items_.clear();
  // visit must reach each parent before its children: a child's parent item is looked up with at,
  // which does not make missing entries.
  inventory_.tree.visit([&](const TreeNode& n, int) {
    QTreeWidgetItem* item = nullptr;
    if (n.parent < 0)
      item = new QTreeWidgetItem(TrView1_);
    else
      item = new QTreeWidgetItem(tree_items_.at(inventory_.tree.node(n.parent).key));
    const QString text = QString::fromStdString(n.text);
    item->setText(0, text);
    item->setToolTip(0, plain_tooltip(text));
    item->setIcon(0, tree_icon(QString::fromStdString(n.image)));
    if (n.image == kNotDetectedImage) item->setForeground(0, QColor(128, 128, 128));  // nothing found there
    // The node's key is stored on the item, so selection and copy can find the node again.
    item->setData(0, Qt::UserRole, QString::fromStdString(n.key));
    tree_items_[n.key] = item;
  });
  // Only the root is opened here; reopen_nodes opens the rest afterwards.
  if (TrView1_->topLevelItemCount() > 0) TrView1_->topLevelItem(0)->setExpanded(true);
}

void Frmmain::part_pressed() {
  update_caption();
  // part_node reads the clicked part's caption; a caption that names no part leaves the tree as it
  // is.
  const auto node = part_node(pc_ ? pc_->label1() : std::string());
  if (!node) return;
  QTreeWidgetItem* item = tree_item(std::string(node->category_key));
  if (!item) return;
  // "Hard Disk 2" is the category's second part when the tree lists that many.
  if (node->ordinal > 0 && node->ordinal <= item->childCount()) item = item->child(node->ordinal - 1);
  // The flag tells tree_node_selected that the change came from the view. Then it neither
  // overwrites the caption update_caption just set nor starts a highlight.
  selecting_from_view_ = true;
  TrView1_->setCurrentItem(item);
  TrView1_->scrollToItem(item);
  selecting_from_view_ = false;
}

void Frmmain::tree_node_selected(QTreeWidgetItem* item) {
  show_details(item);
  // The details follow every change, including changes from the view; the rest runs only when the
  // user picks in the tree.
  if (!item || selecting_from_view_) return;
  // The part-name field names the node: a part by its category and its own name, others by their text.
  QString field = item->text(0);
  // Example: a disk under Hard Disks that maps to an instance reads "Hard Disks — " followed by
  // the instance's name.
  const int node =
      snapshot_ ? inventory_.tree.index_of(item->data(0, Qt::UserRole).toString().toStdString()) : -1;
  if (const snapshot::NodePart part =
          node >= 0 ? snapshot::node_part(*snapshot_, inventory_.tree, node) : snapshot::NodePart{};
      part.instance && item->parent())
    field = item->parent()->text(0) + " \u2014 " +
            QString::fromStdString(snapshot::instance_name(*part.section, *part.instance));
  Label1_->setText(field);
  if (!pc_ || !pc_->model_ready()) return;
  // A part node lights the parts of its category.
  QTreeWidgetItem* category = item;
  while (category->parent() && category->parent()->parent()) category = category->parent();
  if (!category->parent()) return;  // the root names the whole machine
  const std::string key = category->data(0, Qt::UserRole).toString().toStdString();
  // The category's frames pulse, and PartHighlight redraws the scene through its callback.
  highlight_->pulse(pc_->model_root(), frames_of_category(key));
}

void Frmmain::resize_view(QSize size) {
  engine::Device* dev = init_.device();
  if (!dev || !util_ || !pc_) return;  // the device is made at the view's size when it loads
  // An unchanged size skips the device work; the view can report the same size more than once.
  if (size == QSize(init_.client_width(), init_.client_height())) return;
  dev->resize(size.width(), size.height());
  // The viewport covers the whole new surface, with depth from 0 to 1.
  dev->SetViewport({0, 0, unsigned(size.width()), unsigned(size.height()), 0, 1});
  init_.set_client_size(size.width(), size.height());
  // A new aspect ratio: the projection and the eye's distance follow.
  pc_->zoom_in();
  pc_->RenderScene();
}

bool Frmmain::device_smooths_textures() const {
  // Reads the device's filter, not the preference, so the result shows what is in effect.
  return init_.device() && init_.device()->GetTextureFilter() == engine::TextureFilter::Smooth;
}

// The setting is kept in the preferences at once: it is a choice about this machine's screen, not part
// of a session.
void Frmmain::set_smooth_textures(bool on) {
  preferences_.smooth_textures = on;
  // The menu tick follows even when the change came from elsewhere.
  if (const auto action = menu_actions_.find(Command::SmoothTextures); action != menu_actions_.end())
    action->second->setChecked(on);
  // Before load there is no util yet; load applies the saved preference when it makes one.
  if (util_) util_->set_smooth_textures(on);
  if (pc_ && pc_->model_ready()) pc_->RenderScene();
  const QString failed = write_preferences(folders_.preferences, preferences_);
  if (!failed.isEmpty()) report_failure("The preferences could not be saved: " + failed);
}

void Frmmain::front_view() {
  // Restores the root matrix kept at load, then a default camera; run has already checked that pc_
  // exists.
  if (engine::CD3DFrame* root = pc_->model_root()) root->SetMatrix(front_matrix_);
  pc_->camera = PcCamera{};
  pc_->zoom_in();
  pc_->RenderScene();
}

void Frmmain::add_shortcuts() {
  struct Shortcut {
    QKeySequence keys;
    Command command;
  };
  const Shortcut shortcuts[] = {{QKeySequence(Qt::Key_F5), Command::BuildPc},
                                {QKeySequence(Qt::CTRL | Qt::Key_Q), Command::Exit},
                                {QKeySequence(Qt::CTRL | Qt::Key_O), Command::OpenSnapshot},
                                {QKeySequence(Qt::CTRL | Qt::Key_E), Command::ExportReport},
                                {QKeySequence(Qt::CTRL | Qt::Key_S), Command::SavePicture}};
  for (const Shortcut& s : shortcuts) {
    // A menu's entry takes the key, so that the menu shows it; the window holds it, so it works anywhere.
    const auto entry = menu_actions_.find(s.command);
    // A command without a menu entry gets a window action of its own.
    QAction* action = entry != menu_actions_.end() ? entry->second : nullptr;
    if (!action) {
      action = new QAction(this);
      connect(action, &QAction::triggered, this, [this, c = s.command] { run(c); });
    }
    action->setShortcut(s.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
  // The build button's tooltip names F5 as well.
  toolbar_.buttons.at(Command::BuildPc)->setToolTip("Scan Local PC (F5)");
}

QStringList Frmmain::open_node_keys() const {
  // With no tree yet, as before the first scan, the nodes saved from the last session are
  // reopened.
  if (TrView1_->topLevelItemCount() == 0) return preferences_.expanded_nodes;
  // What the user left open stays open across a rebuild.
  QStringList keys;
  for (const auto& [key, item] : tree_items_)
    if (item->isExpanded()) keys << QString::fromStdString(key);
  return keys;
}

void Frmmain::reopen_nodes(const QStringList& keys) {
  // Keys no longer in the tree are skipped.
  for (const QString& key : keys)
    if (QTreeWidgetItem* item = tree_item(key.toStdString())) item->setExpanded(true);
}

void Frmmain::show_host(const std::string& name, const std::string& address, const QString& title) {
  Label2_->setText(QString::fromStdString(name));
  Label3_->setText(QString::fromStdString(address));
  setWindowTitle(title);
}

void Frmmain::show_details(QTreeWidgetItem* item) {
  const int node =
      item && snapshot_ ? inventory_.tree.index_of(item->data(0, Qt::UserRole).toString().toStdString()) : -1;
  // No item, no snapshot, or a key not in the tree gives an empty pane.
  if (node < 0) {
    details_->clear_table();
    return;
  }
  const HardwareTree& tree = inventory_.tree;
  if (tree.node(node).parent < 0) {
    // The root shows the scan table, together with the change list when there is one.
    details_->show_table(snapshot::scan_table(*snapshot_, changes_ ? &*changes_ : nullptr));
    return;
  }
  // A category node shows its section's table, or a bare Name header when the snapshot has no such
  // section.
  if (const auto id = snapshot::category_section(tree.node(node).key)) {
    const snapshot::Section* section = snapshot_->section(*id);
    details_->show_table(section ? snapshot::category_table(*section) : snapshot::DetailsTable{{"Name"}, {}});
    return;
  }
  // A part, or a line under a part: the part's properties.
  for (int n = node; n >= 0 && tree.node(n).parent >= 0; n = tree.node(n).parent)
    if (const snapshot::NodePart part = snapshot::node_part(*snapshot_, tree, n); part.instance) {
      details_->show_table(snapshot::part_table(*part.section, *part.instance));
      return;
    }
  // No node above names a part, so the pane is emptied.
  details_->clear_table();
}

void Frmmain::copy_node_text() {
  QTreeWidgetItem* item = TrView1_->currentItem();
  if (!item) return;
  // With a snapshot and a known key, the node's full text is copied; otherwise only the item's own
  // text.
  const int node =
      snapshot_ ? inventory_.tree.index_of(item->data(0, Qt::UserRole).toString().toStdString()) : -1;
  QApplication::clipboard()->setText(
      node >= 0 ? QString::fromStdString(snapshot::node_text(*snapshot_, inventory_.tree, node))
                : item->text(0));
}

bool Frmmain::eventFilter(QObject* watched, QEvent* e) {
  // Only the copy key on the tree is taken; returning true keeps the tree from handling it as
  // well.
  if (watched == TrView1_ && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->matches(QKeySequence::Copy)) {
    copy_node_text();
    return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

bool Frmmain::open_snapshot(const std::filesystem::path& file) {
  snapshot::ParseResult read = snapshot::read_snapshot(file);
  // A file that cannot be read leaves the shown tree and snapshot as they were.
  if (!read.snapshot) {
    report_failure(QString("The snapshot could not be opened: %1").arg(QString::fromStdString(read.error)));
    return false;
  }
  show_snapshot(std::move(*read.snapshot), file);
  return true;
}

void Frmmain::open_at_start(snapshot::Snapshot snap, std::filesystem::path file) {
  // The snapshot is stored for load, which shows it instead of starting the first scan; this must
  // be called before load.
  start_snapshot_.emplace(std::move(snap), std::move(file));
}

void Frmmain::show_snapshot(snapshot::Snapshot snap, const std::filesystem::path& file) {
  // Ignored during a build or before the model exists.
  if (building_ || !pc_) return;
  highlight_->stop();
  const QStringList expanded = open_node_keys();
  pc_->ResetVirtualView();
  const ReadResult read = snapshot::build_from_snapshot(snap, inventory_, *pc_);
  pc_->keep_found_parts();
  snapshot_ = std::move(snap);
  // An opened snapshot is shown without a comparison, so the changes are cleared.
  changes_.reset();
  show_tree();
  reopen_nodes(expanded);
  pc_->RenderScene();
  const QString name = QString::fromStdString(file.filename().string());
  // The title names the snapshot's host and file, so another machine's data is not taken for this
  // one's.
  show_host(snapshot_->host_name, snapshot_->host_address,
            QString("%1 (%2) - Toval Rigview").arg(QString::fromStdString(snapshot_->host_name), name));
  changes_field_->setText(
      QString("Snapshot '%1', scanned %2").arg(name, QString::fromStdString(snapshot_->scanned_at)));
  changes_field_->setToolTip(plain_tooltip(QString::fromStdString(file.string())));
  show_details(TrView1_->topLevelItem(0));
  update_caption();
  statusBar()->clearMessage();
  if (read.end == ReadEnd::BuilderFailed)
    report_failure(QString("The tree could not be built from the snapshot '%1': a node could not be added.")
                       .arg(QString::fromStdString(file.string())));
  if (build_finished_) build_finished_();
}

bool Frmmain::export_report(const ExportChoice& choice) {
  if (!snapshot_) {
    report_failure("There is no report to export yet: build the PC or open a snapshot first.");
    return false;
  }
  snapshot::Snapshot snap = *snapshot_;
  // Only a copy is anonymised, so the shown snapshot keeps its names.
  if (choice.anonymize) snapshot::anonymize(snap);
  // The picture is the view's, as it is drawn now.
  const std::string content = snapshot::export_document(snap, choice.format, [this] {
    if (PicGR_->frame().isNull()) return std::string();
    return engine::encode_png(frame_image(PicGR_->frame())).value_or(std::string());
  });
  if (const WriteResult written = write_file(choice.file, content); !written.ok()) {
    report_failure(
        QString("The report could not be exported: %1").arg(QString::fromStdString(written.message())));
    return false;
  }
  // The success note clears after 8 seconds.
  statusBar()->showMessage(
      QString("Report exported to '%1'").arg(QString::fromStdString(choice.file.string())), 8000);
  return true;
}

bool Frmmain::save_picture(const std::filesystem::path& file) {
  // There is no frame before the first render.
  if (PicGR_->frame().isNull()) {
    report_failure(
        QString("There is no 3D picture to save to '%1' yet.").arg(QString::fromStdString(file.string())));
    return false;
  }
  if (const WriteResult written = engine::write_png(frame_image(PicGR_->frame()), file); !written.ok()) {
    report_failure(
        QString("The 3D picture could not be saved: %1").arg(QString::fromStdString(written.message())));
    return false;
  }
  statusBar()->showMessage(QString("3D picture saved to '%1'").arg(QString::fromStdString(file.string())),
                           8000);
  return true;
}

void Frmmain::remember_layout() {
  // A window larger than its screen is not kept: it would come back on every start.
  const QScreen* on = screen();
  const QSize frame = frameGeometry().size();
  // Without a screen, the geometry is kept.
  const bool fits = !on || frame.boundedTo(on->availableGeometry().size()) == frame;
  preferences_.window_geometry = fits ? saveGeometry() : QByteArray();
  preferences_.splitter_state = splitter_->saveState();
  preferences_.details_splitter_state = tree_splitter_->saveState();
  // With an empty tree, the expanded list from the last session is left as it was.
  if (!tree_items_.empty()) {
    preferences_.expanded_nodes.clear();
    for (const auto& [key, item] : tree_items_)
      if (item->isExpanded()) preferences_.expanded_nodes << QString::fromStdString(key);
  }
}

void Frmmain::closeEvent(QCloseEvent* e) {
  // Without a model, for example when load failed, nothing is written.
  if (pc_) {
    Settings s = settings_;  // what this program does not change (the label mode) goes back as it came
    s.wmi_namespace = wmi_namespace_;
    s.camera_zoom = pc_->camera.zoom;
    s.camera_pan_x = pc_->camera.pan_x;
    s.camera_pan_y = pc_->camera.pan_y;
    s.background_colour = pc_->background_colour;
    const auto path = folders_.program / "tvrsc.ini";
    // A failed write is reported, but the close goes on.
    if (const WriteResult saved = write_settings(path, s); !saved.ok())
      report_failure(
          QString("The settings could not be saved to '%1': %2")
              .arg(QString::fromStdString(path.string()), QString::fromStdString(saved.error().message())));
    remember_layout();
    const QString failed = write_preferences(folders_.preferences, preferences_);
    if (!failed.isEmpty()) report_failure("The preferences could not be saved: " + failed);
  }
  e->accept();
  // The application ends along with this window.
  QApplication::quit();
}

}  // namespace rigview::app
