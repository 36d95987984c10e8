// The main window's commands on Qt's offscreen platform: the tab row, its menus, the panels, the camera.
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <fstream>
#include <set>
#include <vector>

#include "app/click_label.h"
#include "app/command_icons.h"
#include "app/data_cache.h"
#include "app/frm_abt.h"
#include "app/frm_conf.h"
#include "app/frm_main.h"
#include "app/hover_feedback.h"
#include "app/preferences.h"
#include "app/settings_file.h"
#include "app/status_toggle.h"
#include "app/web_links.h"
#include "frm_main_fixture.h"
#include "scan/wmi/fixture_provider.h"
#include "temp_folders.h"

namespace rigview::app {
namespace {

// Records panel_shown for the six panels in one fixed order, so two snapshots compare as whole
// layouts with one EXPECT_EQ. A Panel value left out of this list goes unchecked.
std::vector<bool> visibility(Frmmain& w) {
  std::vector<bool> shown;
  for (Panel p : {Panel::Scan, Panel::PC, Panel::Zoom, Panel::Configure, Panel::Support, Panel::PanPad})
    shown.push_back(w.panel_shown(p));
  return shown;
}

// Lists a menu's entries by text, with "-" for each separator, so a whole menu, separators
// included, is compared as one QStringList.
QStringList entries(const QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions()) texts << (a->isSeparator() ? "-" : a->text());
  return texts;
}

TEST(Commands, HomeAndSupportSwitchThePanels) {
  TempFolders folders;

  // load() is never called here, so only the panel state the constructor sets up is switched and
  // checked.
  Frmmain w(folders, nullptr, [](engine::MessageKind, std::string_view) {});
  EXPECT_FALSE(w.support_selected()) << "Home is selected at start";
  // Taken before any switch, so the round trip below is compared with the layout the window really
  // starts with, not with a hard-coded list.
  const auto start = visibility(w);
  EXPECT_FALSE(w.panel_shown(Panel::Support)) << "Support starts hidden";
  EXPECT_TRUE(w.panel_shown(Panel::Scan));
  // true selects Support and false selects Home, as the check against support_selected at start
  // shows.
  w.select_tab(true);
  EXPECT_TRUE(w.panel_shown(Panel::Support));
  for (Panel p : {Panel::Scan, Panel::PC, Panel::Zoom, Panel::Configure}) EXPECT_FALSE(w.panel_shown(p));
  EXPECT_TRUE(w.panel_shown(Panel::PanPad)) << "the pan pad stays";
  w.select_tab(false);
  EXPECT_EQ(visibility(w), start) << "Support then Home restores the start layout";
}

// Each toolbar button's normal picture must exist, differ from its hover picture, and differ from
// every normal picture before it in kToolbar.
TEST(Commands, EveryButtonHasItsOwnPictureAndAHoverPicture) {
  std::vector<QImage> seen;
  for (const ToolbarButton& b : kToolbar) {
    const QImage normal = command_picture(b.command, false).toImage();
    ASSERT_FALSE(normal.isNull()) << b.caption;
    EXPECT_NE(normal, command_picture(b.command, true).toImage()) << b.caption << ": hover looks the same";
    for (const QImage& other : seen) EXPECT_NE(normal, other) << b.caption << " repeats a picture";
    seen.push_back(normal);
  }
}

// What the pointer reaches, as the window system reports it.
void enter(QWidget* w) {
  // Local, scene and global positions are all (1, 1), a point inside any widget of nonzero size.
  // sendEvent delivers the event at once, so the hover state can be read on the next line.
  QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(w, &e);
}
void move_over(QWidget* w) {
  // A move with no button held. Sent to the central widget, it plays the pointer reaching the
  // background.
  QMouseEvent e(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

TEST(Commands, HoverResetLeavesOnlyTheLastControlLit) {
  TempFolders folders;

  Frmmain w(folders, nullptr, [](engine::MessageKind, std::string_view) {});
  w.show();
  // Two toolbar buttons and one pad arrow: entering MoveUp's button sets the PadArrow flag, as
  // checked below.
  const std::vector<Command> commands = {Command::Reset, Command::ViewAll, Command::MoveUp};
  std::vector<QWidget*> buttons;
  for (Command c : commands) buttons.push_back(w.button(c));
  HoverFeedback& hover = *w.hover();
  // Counts how many of the three buttons HoverFeedback reports lit. The rule under test is that at
  // most one of them is lit at a time.
  auto lit_count = [&] {
    int n = 0;
    for (QWidget* b : buttons) n += hover.lit(b);
    return n;
  };
  // Straight from one button to the next: no leave in between, the second one alone is lit.
  enter(buttons[0]);
  // No leave event is sent for buttons[0], so HoverFeedback itself has to darken the previous
  // button when the next one is entered.
  enter(buttons[1]);
  EXPECT_FALSE(hover.lit(buttons[0]));
  EXPECT_TRUE(hover.lit(buttons[1]));
  EXPECT_EQ(lit_count(), 1);
  EXPECT_TRUE(hover.flag(HoverFeedback::Kind::ToolbarButton));
  // Compares a button's current icon with its command's normal or hover picture. Both sides are
  // drawn at 32 px and converted to ARGB32, so a difference in pixmap format alone cannot make
  // equal pictures unequal.
  auto shows = [&](std::size_t i, bool lit) {
    auto image = [](const QIcon& icon) {
      return icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    return image(w.button(commands[i])->icon()) == image(QIcon(command_picture(commands[i], lit)));
  };
  EXPECT_TRUE(shows(0, false));
  EXPECT_TRUE(shows(1, true));
  // Shows that the two pictures really differ at this size; otherwise shows(1, true) would prove
  // nothing.
  EXPECT_FALSE(shows(1, false));

  // A pad arrow resets the toolbar first.
  enter(buttons[2]);
  // Still one: buttons[1] went dark when the pad arrow lit.
  EXPECT_EQ(lit_count(), 1);
  EXPECT_TRUE(hover.flag(HoverFeedback::Kind::PadArrow));
  EXPECT_FALSE(hover.flag(HoverFeedback::Kind::ToolbarButton));
  // Lights buttons[1] again, so the next step can show that a tab label leaves it lit.
  enter(buttons[1]);

  // A tab label turns green without a reset; the logo lights without one either.
  QList<QLabel*> labels = w.findChildren<QLabel*>();
  // The loop keeps the last match; the dynamic_cast skips plain QLabels that carry the same rich
  // text.
  QLabel* tab = nullptr;
  for (QLabel* l : labels)
    if (l->text() == "<u>S</u>can" && dynamic_cast<ClickLabel*>(l)) tab = l;  // not the group title
  ASSERT_NE(tab, nullptr);
  enter(tab);
  EXPECT_TRUE(hover.lit(tab));
  EXPECT_TRUE(hover.lit(buttons[1])) << "a tab label does not reset the toolbar";
  // The tab's green shows in its own style sheet, so the colour string is checked there as well as
  // in HoverFeedback.
  EXPECT_TRUE(tab->styleSheet().contains("rgb(0, 255, 0)"));
  enter(w.logo());
  EXPECT_TRUE(w.logo()->hovered());

  // A status toggle resets everything first; the background puts back what is left.
  enter(w.status_toggle(2));
  // Entering status toggle 2 darkens both toolbar buttons, the tab label and the logo before it
  // lights itself.
  EXPECT_EQ(lit_count(), 0);
  EXPECT_FALSE(hover.lit(tab));
  EXPECT_FALSE(w.logo()->hovered());
  EXPECT_TRUE(hover.lit(w.status_toggle(2)));
  // The background move darkens the toggle too and leaves no kind flag set.
  move_over(w.centralWidget());
  EXPECT_FALSE(hover.lit(w.status_toggle(2)));
  EXPECT_FALSE(hover.flag(HoverFeedback::Kind::ToolbarButton));
  EXPECT_FALSE(hover.flag(HoverFeedback::Kind::TabLabel));
}

TEST(Commands, StatusTogglesHideAndShowTheirFields) {
  TempFolders folders;

  Frmmain w(folders, nullptr, [](engine::MessageKind, std::string_view) {});
  w.show();
  // Indices 1 and 4 have no toggle; only 0, 2 and 3 are used below.
  EXPECT_EQ(w.status_toggle(1), nullptr);
  EXPECT_EQ(w.status_toggle(4), nullptr);
  for (int i : {0, 2, 3}) {
    StatusToggle* t = w.status_toggle(i);
    ASSERT_NE(t, nullptr);
    ASSERT_FALSE(t->field().empty());
    EXPECT_FALSE(t->field_hidden()) << "all fields shown at start";
    // Each toggle is clicked twice, which hides and then shows every widget of its field. The
    // window is back as it started before the next index.
    t->click();
    EXPECT_TRUE(t->field_hidden());
    for (QWidget* f : t->field()) EXPECT_TRUE(f->isHidden()) << "toggle " << i;
    EXPECT_FALSE(t->isHidden()) << "the toggle stays, so the field can come back";
    t->click();
    for (QWidget* f : t->field()) EXPECT_FALSE(f->isHidden()) << "toggle " << i;
  }
  ASSERT_NE(w.logo(), nullptr);
  // The logo is loaded with a picture, not left as an empty label.
  EXPECT_FALSE(w.logo()->pixmap().isNull());
}

TEST(Commands, TabMenusInOrder) {
  TempFolders folders;

  Frmmain w(folders, nullptr, [](engine::MessageKind, std::string_view) {});
  // Asserted first, because entries() reads menu->actions() and would dereference a null menu.
  ASSERT_NE(w.tab_menu("Main"), nullptr);
  EXPECT_EQ(entries(w.tab_menu("Main")),
            (QStringList{"Open snapshot…", "Export report…", "Save 3D picture…", "-", "Support", "-",
                         "About Toval Rigview", "-", "Exit"}));
  // The entries show their window-wide keys.
  const QList<QAction*> main = w.tab_menu("Main")->actions();
  // Indices 0 to 2 are the first three entries listed just above: open, export and save.
  EXPECT_EQ(main[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  EXPECT_EQ(main[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
  EXPECT_EQ(main[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  EXPECT_EQ(entries(w.tab_menu("Scan")), (QStringList{"Build PC", "Scan with administrator rights…"}));
  EXPECT_EQ(entries(w.tab_menu("PC")), (QStringList{"Reset", "Front view", "Move", "Zoom", "Found parts"}));
  // actions()[2] is the Move entry; its submenu holds the four directions.
  EXPECT_EQ(entries(w.tab_menu("PC")->actions()[2]->menu()), (QStringList{"Up", "Left", "Right", "Down"}));
  EXPECT_EQ(entries(w.tab_menu("Configure")), (QStringList{"Settings", "Backcolor", "Smooth textures"}));
  EXPECT_EQ(w.tab_menu("Home"), nullptr) << "Home switches panels, it has no menu";
}

// "Smooth textures": on at first, a tick in the Configure menu that reaches the 3D device at once and
// is kept in the preferences for the next start.
TEST(Commands, SmoothTexturesIsAKeptToggle) {
  TempFolders folders;
  const auto ignore = [](engine::MessageKind, std::string_view) {};
  {
    // The reference-only factory gives only the reference device, so device_smooths_textures can
    // be read on the offscreen platform.
    Frmmain w(folders, nullptr, ignore, engine::reference_only_device_factory);
    ASSERT_TRUE(w.load());
    // Stopped so that its timeout cannot start a build in the middle of the checks.
    w.auto_build_timer().stop();
    // at(2) is "Smooth textures", the third Configure entry as listed in TabMenusInOrder.
    QAction* toggle = w.tab_menu("Configure")->actions().at(2);
    EXPECT_TRUE(toggle->isCheckable());
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(w.device_smooths_textures());
    toggle->trigger();
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_FALSE(w.device_smooths_textures());
    EXPECT_FALSE(read_preferences(folders.folders().preferences).smooth_textures) << "saved at once";
  }
  // The first window was destroyed at the brace. A second window on the same folders must read the
  // unticked value back from the preferences.
  Frmmain again(folders, nullptr, ignore, engine::reference_only_device_factory);
  ASSERT_TRUE(again.load());
  again.auto_build_timer().stop();
  EXPECT_FALSE(again.tab_menu("Configure")->actions().at(2)->isChecked());
  EXPECT_FALSE(again.device_smooths_textures());
  // run reaches the same toggle as the menu entry, so the device and the tick both follow it.
  again.run(Command::SmoothTextures);
  EXPECT_TRUE(again.device_smooths_textures());
  EXPECT_TRUE(again.tab_menu("Configure")->actions().at(2)->isChecked());
}

// The scan with administrator rights reads through its own provider once, and says why when it fell back.
TEST(Commands, ScanWithAdministratorRights) {
  TempFolders folders;
  std::vector<std::string> messages;
  // Builds a FixtureProvider from a JSON file in the test data folder: "laptop" reads
  // RIGVIEW_TEST_DATA + "/laptop.fixture.json".
  const auto fixture = [](const char* name) {
    return std::make_unique<wmi::FixtureProvider>(
        wmi::FixtureProvider::from_file(std::string(RIGVIEW_TEST_DATA) + "/" + name + ".fixture.json"));
  };
  // The normal provider reads the laptop fixture and the administrator one reads the desktop
  // fixture, so the processor name shows which provider a build used.
  Frmmain w(
      folders, [&] { return fixture("laptop"); },
      [&](engine::MessageKind, std::string_view m) { messages.emplace_back(m); },
      engine::reference_only_device_factory);
  ASSERT_TRUE(w.load());
  w.auto_build_timer().stop();
  int asked = 0;
  std::string reason;
  // Counts its calls and copies reason into the warning, so the test decides when a fallback is
  // reported.
  w.set_admin_providers([&](std::string& warning) -> std::unique_ptr<wmi::Provider> {
    ++asked;
    warning = reason;
    return fixture("desktop");
  });
  // Finds the item by its text "5 node"; its first child's first column holds the processor name
  // the test compares.
  const auto processor = [&w] { return w.tree_item("5 node")->child(0)->text(0); };

  // Drops whatever load() reported, so only the build's own messages are counted.
  messages.clear();
  w.run(Command::BuildPcAdmin);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(processor(), "Intel(R) Core(TM) i7-13700K") << "the build read the administrator's provider";
  EXPECT_TRUE(messages.empty());

  // An ordinary build must go back to the normal provider, so the administrator provider serves
  // one build only.
  w.mnuslpc_Click();
  EXPECT_EQ(processor(), "AMD Ryzen 7 PRO 5850U with Radeon Graphics") << "the next build reads as before";

  reason = "the scan with administrator rights fell back to a normal scan: pkexec is not installed";
  w.run(Command::BuildPcAdmin);
  ASSERT_EQ(messages.size(), 1u);
  // The expected text starts with a capital and ends with a full stop while reason has neither, so
  // the window shapes the warning before passing it on.
  EXPECT_EQ(messages[0],
            "The scan with administrator rights fell back to a normal scan: pkexec is not installed.");
  // The finished build must not overwrite the warning in the status bar.
  EXPECT_EQ(w.statusBar()->currentMessage().toStdString(), messages[0]) << "still shown after the build";
}

TEST(Commands, CameraCommandsMoveTheEye) {
  TempFolders folders;

  Frmmain w(folders, nullptr, [](engine::MessageKind, std::string_view) {});
  ASSERT_TRUE(w.load());
  VirtualPc& pc = *w.model();
  // Resetting to the defaults makes the checks below independent of the camera that load() set up.
  pc.camera = PcCamera{};
  // Ten steps in: zoom then lies between -10 and 0, so it rises toward 0 and stops short of it.
  for (int i = 0; i < 10; ++i) w.run(Command::ZoomIn);
  EXPECT_GT(pc.camera.zoom, -10) << "In comes nearer";
  EXPECT_LT(pc.camera.zoom, 0) << "and stops before the eye is inside the model";
  const float zoom = pc.camera.zoom;
  w.run(Command::MoveUp);
  w.run(Command::MoveLeft);
  EXPECT_EQ(pc.camera.pan_y, -1) << "Up lowers the eye's y";
  EXPECT_EQ(pc.camera.pan_x, 1) << "Left raises the eye's x";
  // The menu entry runs the same command as the toolbar button.
  w.tab_menu("PC")->actions()[3]->menu()->actions()[1]->trigger();  // Zoom > Out
  // One Out step lowers zoom by exactly 1 from the value saved after the zoom-in steps.
  EXPECT_EQ(pc.camera.zoom, zoom - 1);
}

// Stands in for the desktop's URL handler, so the test sees which page a command opens.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  // Every URL handed to open, in call order.
  std::vector<QUrl> opened;

 public slots:
  // QDesktopServices calls it through the slot name given to setUrlHandler. That is why it is a
  // public slot and the file ends by including its moc output.
  void open(const QUrl& url) { opened.push_back(url); }
};

TEST(Commands, WebPagesAndAboutBox) {
  TempFolders folders;
  UrlRecorder recorder;
  // Every https URL opened through QDesktopServices now reaches recorder instead of the desktop.
  // The handler is removed before the asserts, so a failed ASSERT cannot leave it set.
  QDesktopServices::setUrlHandler("https", &recorder, "open");
  Frmmain w(folders, nullptr, [](engine::MessageKind, std::string_view) {});
  // Order matters: opened[1] is the HomePage page checked below.
  for (Command c : {Command::UserGuide, Command::HomePage, Command::Store}) w.run(c);
  QDesktopServices::unsetUrlHandler("https");
  ASSERT_EQ(recorder.opened.size(), 3u) << "each web command opens one page";
  const std::set<QString> distinct{recorder.opened[0].toString(), recorder.opened[1].toString(),
                                   recorder.opened[2].toString()};
  EXPECT_EQ(distinct.size(), 3u) << "three commands, three pages";
  for (const QUrl& url : recorder.opened)
    EXPECT_EQ(url.host(), QUrl(kMakerSite).host()) << url.toString().toStdString();
  EXPECT_EQ(recorder.opened[1], web_page_url(WebPage::Home));

  w.run(Command::About);
  Frmabt* about = w.about_box();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible()) << "the About box is modeless";
  EXPECT_EQ(about->windowTitle(), "About Toval Rigview");
  EXPECT_TRUE(about->link()->text().contains(web_page_url(WebPage::Home).toString()));
  // Closing only hides the box; the window keeps the same object for the next About.
  about->close();
  w.run(Command::About);
  EXPECT_EQ(w.about_box(), about) << "shown again, not made twice";
  EXPECT_TRUE(about->isVisible());
}

TEST(SettingsDialog, PanelsNamespaceAndExit) {
  TempFolders folders;
  // The settings file in the program folder; the end of the test reads the namespace back from it.
  const auto ini = folders.folders().program / "tvrsc.ini";
  std::vector<std::string> messages;
  Frmmain w(
      folders,
      [] {
        return std::make_unique<wmi::FixtureProvider>(
            wmi::FixtureProvider::from_file(std::string(RIGVIEW_TEST_DATA) + "/desktop.fixture.json"));
      },
      [&](engine::MessageKind, std::string_view text) { messages.emplace_back(text); });
  ASSERT_TRUE(w.load());
  // The dialog exists as soon as load() has run, before Settings is ever chosen.
  FrmConf& d = *w.settings_dialog();
  EXPECT_EQ(d.Text1()->text(), "root\\cimv2") << "filled from the settings file's default";
  w.run(Command::Settings);
  EXPECT_TRUE(d.isVisible()) << "modeless";
  EXPECT_FALSE(d.location_panel_shown()) << "the Clear panel comes first";
  EXPECT_FALSE(d.button("Clear")->isHidden());
  // Label3's fill colour marks the panel entry that is selected.
  EXPECT_TRUE(d.Label3()->styleSheet().contains("rgb(64, 64, 64)")) << "the chosen entry is filled";

  d.show_location_panel();
  d.Text1()->setText("ROOT/CIMV2");  // the same namespace, written another way
  d.button("Set")->click();
  // Set applies the namespace at once and keeps it exactly as typed, slashes and case included.
  EXPECT_EQ(w.wmi_namespace(), "ROOT/CIMV2");
  d.button("OK")->click();
  EXPECT_FALSE(d.isVisible());
  w.run(Command::Settings);
  // The dialog remembers its panel across closing and reopening.
  EXPECT_TRUE(d.location_panel_shown()) << "reopened on the panel chosen last";

  // A namespace the machine does not have is refused with a message, and the scans keep the last one.
  d.Text1()->setText("root\\cimv3");
  messages.clear();  // the device set-up's own
  d.button("Set")->click();
  // The refused namespace leaves the one set last in place.
  EXPECT_EQ(w.wmi_namespace(), "ROOT/CIMV2");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            "The WMI namespace 'root\\cimv3' does not exist on this machine: the scans keep to "
            "'ROOT/CIMV2'.");

  d.button("Cancel")->click();
  // Cancel returns to the settings file's default, not to the value set last, while the text box
  // is left as typed.
  EXPECT_EQ(w.wmi_namespace(), "root\\cimv2") << "Cancel goes back to the default";
  EXPECT_EQ(d.Text1()->text(), "root\\cimv3") << "the text box keeps what was typed";
  d.Text1()->setText("ROOT/CIMV2");
  // Sets the namespace again, so exit has a value other than the default to write.
  d.button("Set")->click();

  w.close();  // exit writes the namespace to the settings file
  EXPECT_EQ(read_settings(ini).wmi_namespace, "ROOT/CIMV2");
}

// A namespace from the settings file that the machine does not have: the build says so and changes
// nothing, neither the tree nor the kept snapshots.
TEST(SettingsDialog, AMissingNamespaceScansNothing) {
  TempFolders folders;
  // Written before the window is built, so load() reads the missing namespace from the file.
  Settings s;
  s.wmi_namespace = "root\\cimv3";
  ASSERT_TRUE(write_settings(folders.folders().program / "tvrsc.ini", s).ok());
  std::vector<std::string> messages;
  Frmmain w(folders, desktop_fixture(),
            [&](engine::MessageKind, std::string_view text) { messages.emplace_back(text); });
  ASSERT_TRUE(w.load());
  w.auto_build_timer().stop();
  int builds = 0;
  // The callback counts finished builds: the build still finishes once, although it scans nothing.
  w.on_build_finished([&] { ++builds; });
  messages.clear();  // the device set-up's own
  w.run(Command::BuildPc);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(w.tree()->topLevelItemCount(), 0);
  // No snapshot file is written for a build that scanned nothing.
  EXPECT_FALSE(std::filesystem::exists(folders.folders().state / snapshot::kSnapshotFile));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(
      messages[0].starts_with("The WMI namespace 'root\\cimv3' does not exist on this machine: nothing "
                              "was scanned"))
      << messages[0];
}

TEST(SettingsDialog, CacheCleanUpStaysInsideItsFolders) {
  TempFolders folders;
  // A cache root with two node-like folders, a report file at the root, and files that are or are
  // not cache names.
  const auto root = folders.root() / "cache";
  std::filesystem::create_directories(root / "node1");
  std::filesystem::create_directories(root / "inner");
  for (const char* f : {"node1/sen_cpu", "node1/settings", "node1/keep.txt", "report", "inner/sen_os"})
    std::ofstream(root / f) << "x";
  int yields = 0;
  // With no node names nothing is deleted, yet the yield callback still runs for each cache file
  // name.
  EXPECT_EQ(clean_node_cache(root, {}, [&] { ++yields; }), 0) << "no node folders: nothing deleted";
  EXPECT_EQ(yields, 33) << "one yield per cache file name";
  EXPECT_EQ(clean_node_cache(root / "node1", {"..", "/", ""}, nullptr), 0) << "names that leave the folder";
  // report lies one level above root/node1, where ".." would have led.
  EXPECT_TRUE(std::filesystem::exists(root / "report"));
  // Returns the count deleted: sen_cpu and settings in node1 go, "missing" has no folder, and
  // keep.txt is no cache name and stays.
  EXPECT_EQ(clean_node_cache(root, {"node1", "missing"}, nullptr), 2);
  EXPECT_FALSE(std::filesystem::exists(root / "node1/sen_cpu"));
  EXPECT_TRUE(std::filesystem::exists(root / "node1/keep.txt"));
  EXPECT_TRUE(std::filesystem::exists(root / "report")) << "the local report is not the cache's";

  // A node folder that is a link to another folder is refused; a cache file that is a link goes as a link.
  std::filesystem::create_directories(root / "elsewhere");
  std::ofstream(root / "elsewhere" / "sen_cpu") << "x";
  std::filesystem::create_directory_symlink(root / "elsewhere", root / "linked");
  std::filesystem::create_directories(root / "node2");
  std::filesystem::create_symlink(root / "elsewhere" / "sen_cpu", root / "node2" / "sen_cpu");
  // The count is 1: only the link in node2 is removed, and the linked folder is refused.
  EXPECT_EQ(clean_node_cache(root, {"linked", "node2"}, nullptr), 1);
  EXPECT_TRUE(std::filesystem::exists(root / "elsewhere" / "sen_cpu")) << "nothing deleted through a link";
  // The link itself is gone, while the file it pointed to stays.
  EXPECT_FALSE(std::filesystem::is_symlink(root / "node2" / "sen_cpu"));
}

}  // namespace
}  // namespace rigview::app

#include "commands_test.moc"
