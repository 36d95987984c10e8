// The desktop program's 3D view and tree as a user drives them, with real mouse, wheel and key events on
// the offscreen platform. Expected part names come from the model's own identification, so the tests
// hold when the model's look changes.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <csignal>
#include <set>

#include "app/app_icon.h"
#include "app/details_pane.h"
#include "app/part_highlight.h"
#include "app/pic_gr.h"
#include "app/preferences.h"
#include "app/status_toggle.h"
#include "app/tree_icons.h"
#include "frm_main_fixture.h"
#include "model/identification_table.h"
#include "model/slot_table.h"
#include "snapshot/part_nodes.h"

namespace rigview::app {
namespace {

// The caption a press on this frame gives, as the model names parts.
std::string caption_of(const std::string& frame) {
  // caption_for gives the model's caption for a frame. Frame Cube_1-19 gets a fixed caption when
  // it has none. An empty result marks a hit on nothing named, and the click loop skips it.
  if (const auto c = caption_for(frame)) return std::string(*c);
  return frame == "Cube_1-19" ? "SD/MMC USB Device" : "";
}

// The key is the item's column-0 UserRole data. A null item yields an empty key, so comparing a
// missing current item gives a readable mismatch instead of a crash.
std::string key_of(const QTreeWidgetItem* item) {
  return item ? item->data(0, Qt::UserRole).toString().toStdString() : "";
}

// Sweeps the view with clicks on a grid and checks the caption, the selected tree node and the
// details pane for each newly named part. It also checks that no highlight starts.
TEST(PartClick, AClickNamesThePartAndSelectsItsTreeNode) {
  TempFolders folders;
  Frmmain window(folders, desktop_fixture(), ignore_messages, engine::reference_only_device_factory);
  ASSERT_TRUE(window.load());
  window.auto_build_timer().stop();  // a slow machine must not rebuild under the test
  // Builds the scene so the view has parts to hit. Without it most clicks would land on nothing.
  window.mnuslpc_Click();
  PicGR* view = window.view();
  std::set<std::string> named;  // captions whose tree node was checked
  // The grid starts 8 pixels in and steps 14, so x runs 8, 22, 36 and so on. Both loops also stop
  // once four distinct captions have had their tree node checked, which keeps the sweep short on
  // large views.
  for (int y = 8; y < view->height() && named.size() < 4; y += 14)
    for (int x = 8; x < view->width() && named.size() < 4; x += 14) {
      // The pick before the click lets the test skip a click that leaves the picked part
      // unchanged.
      const std::string before = window.model()->picked_part_name();
      QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(x, y));
      const std::string caption = caption_of(window.model()->picked_part_name());
      // The label is read right after the click. It is checked below only when the click picked
      // something new.
      const QString shown = window.label1();
      // Skips a click that changed nothing, or one that picked a frame without a caption.
      if (window.model()->picked_part_name() == before || caption.empty()) continue;
      // The caption, then the device it stands for when the scan found one.
      const auto device = found_device_name(*window.current_snapshot(), window.inventory_tree(), caption);
      // Expected text: the caption alone, or the caption, an em dash and the scanned device name
      // when found_device_name finds one in the current snapshot.
      EXPECT_EQ(shown.toStdString(), device ? caption + " \u2014 " + *device : caption)
          << "click at " << x << "," << y;
      // part_node turns a caption into its tree category key and 1-based ordinal. A caption
      // without a node is checked only for its label.
      const auto node = part_node(caption);
      // Each caption's tree node is checked once, however many clicks hit it.
      if (!node || named.count(caption)) continue;
      QTreeWidgetItem* category = window.tree_item(std::string(node->category_key));
      ASSERT_NE(category, nullptr) << caption;
      // An ordinal from 1 to childCount picks that child, so "Hard Disk 2" expects child(1) of "8
      // node". Ordinal 0, or one past the children, expects the category item itself.
      QTreeWidgetItem* expected = node->ordinal > 0 && node->ordinal <= category->childCount()
                                      ? category->child(node->ordinal - 1)
                                      : category;
      EXPECT_EQ(key_of(window.tree()->currentItem()), key_of(expected)) << caption;
      EXPECT_GT(window.details()->rowCount(), 0) << caption << ": the details pane shows the node";
      named.insert(caption);
    }
  EXPECT_GE(named.size(), 2u) << "clicks over the view name parts of at least two kinds";
  // Only a tree selection starts the glow (see the pulse test), so clicks must leave the highlight
  // off.
  EXPECT_FALSE(window.highlight()->active()) << "a click selects the node without lighting the part up";
}

// The part-name field follows the tree's selection, and a click on empty space clears it.
TEST(PartClick, TheFieldFollowsTheTreeAndClearsOnEmptySpace) {
  TempFolders folders;
  Frmmain window(folders, desktop_fixture(), ignore_messages, engine::reference_only_device_factory);
  ASSERT_TRUE(window.load());
  window.auto_build_timer().stop();  // a slow machine must not rebuild under the test
  window.mnuslpc_Click();
  // Selecting a tree item on its own sets the part-name field, with no click on the view.
  window.tree()->setCurrentItem(window.tree_item("9c node"));
  EXPECT_EQ(window.label1().toStdString(), "Video Controller \u2014 NVIDIA GeForce RTX 4070 graphics card");
  window.tree()->setCurrentItem(window.tree_item("29a node"));
  // A category with nothing found shows this fixed text in place of a caption.
  EXPECT_EQ(window.label1().toStdString(), "NON DETECTED");
  // Categories where nothing was found are greyed; found parts are not.
  EXPECT_EQ(window.tree_item("29a node")->foreground(0).color(), QColor(128, 128, 128));
  EXPECT_NE(window.tree_item("9c node")->foreground(0).color(), QColor(128, 128, 128));
  // The point (2,2) is taken as empty space. A click there must empty the field.
  QTest::mouseClick(window.view(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_EQ(window.label1().toStdString(), "");
}

// Checks the caption-to-node mapping without a window. It covers the ordinal parsed from a
// trailing number and the categories of fixed captions.
TEST(PartClick, CaptionsFindTheirTreeCategories) {
  struct Case {
    const char* caption;
    const char* key;
    int ordinal;
  };
  // A number at the end, or before a blank, becomes the ordinal: "USB 12 (Front)" gives 12.
  // Captions without one, such as "USB Socket", give 0.
  const Case cases[] = {{"Intel Processor", "5 node", 0},
                        {"Hard Disk 2", "8 node", 2},
                        {"USB 12 (Front)", "34 node", 12},
                        {"USB Socket", "34 node", 0},
                        {"MS 3", "30 node", 3},
                        {"PS2 Mouse Socket", "3 node", 0},
                        {"Lock", "38 node", 0}};
  for (const Case& c : cases) {
    const auto node = part_node(c.caption);
    ASSERT_TRUE(node) << c.caption;
    EXPECT_EQ(node->category_key, c.key) << c.caption;
    EXPECT_EQ(node->ordinal, c.ordinal) << c.caption;
  }
  // "3x" is not a number by the rule in the message, so the caption maps to no node at all.
  EXPECT_FALSE(part_node("USB 3x")) << "a number must end the caption or be followed by a blank";
  EXPECT_FALSE(part_node("Something else"));
  // Every caption the model can show has a category.
  for (const IdentificationRule& rule : kIdentificationTable)
    EXPECT_TRUE(part_node(rule.caption)) << rule.caption;
  // frames_of_category goes the other way, from a category key to the frames drawn for it. One
  // known disk frame must be among them.
  const auto disks = frames_of_category("8 node");
  EXPECT_NE(std::find(disks.begin(), disks.end(), "Frame29Cylinder_3"), disks.end());
}

// Selects categories until one starts the highlight pulse. It then waits for the pulse to end and
// checks that the picture changed during it and came back after.
TEST(PartClick, SelectingATreeNodeMakesItsPartsGlowForAMoment) {
  TempFolders folders;
  Frmmain window(folders, desktop_fixture(), ignore_messages, engine::reference_only_device_factory);
  ASSERT_TRUE(window.load());
  window.auto_build_timer().stop();  // a slow machine must not rebuild under the test
  window.mnuslpc_Click();
  // The built picture, taken before any selection, is the reference for both the glow and the
  // restore.
  const QImage before = window.view()->frame();
  QTreeWidgetItem* root = window.tree()->topLevelItem(0);
  // The tooltip repeats the item text, so text cut off in a narrow tree can still be read.
  for (int i = 0; i < root->childCount(); ++i)
    EXPECT_EQ(root->child(i)->toolTip(0), root->child(i)->text(0)) << "every node tells its full text";
  // The first category whose parts the model shows.
  QTreeWidgetItem* lit = nullptr;
  // The loop stops at the first category whose selection activates the highlight. Categories with
  // no visible parts leave it inactive.
  for (int i = 0; i < root->childCount() && !lit; ++i) {
    window.tree()->setCurrentItem(root->child(i));
    if (window.highlight()->active()) lit = root->child(i);
  }
  ASSERT_NE(lit, nullptr) << "a lit part's category pulses";
  EXPECT_GT(window.highlight()->mesh_count(), 0);
  // The pulse counts its steps, not the time, so a slow machine sees every step drawn.
  bool glowed = false;
  QElapsedTimer waited;
  waited.start();
  // The loop waits at most 20 seconds of wall time, handing the event loop slices of up to 5 ms.
  // It ends as soon as the pulse reports inactive.
  while (window.highlight()->active() && waited.elapsed() < 20000) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    // The frame is compared only while the pulse is still active. A change seen after the pulse
    // ends would not count as glowing.
    glowed |= window.highlight()->active() && window.view()->frame() != before;
  }
  EXPECT_TRUE(glowed) << lit->text(0).toStdString() << ": the parts glow while the pulse runs";
  EXPECT_FALSE(window.highlight()->active()) << "the pulse ends";
  // A fresh render makes sure the compared frame is drawn after the pulse ended, not the last
  // pulse step.
  window.model()->RenderScene();
  EXPECT_EQ(window.view()->frame(), before) << "the parts take their own materials back";
}

// Worked example: zoom starts at -10. A 120 wheel delta is one notch (-9), and -240 is two notches
// out (-11). Two half-notches of 60 add up to one step (-10), which shows partial deltas are
// carried over between events.
TEST(ViewInput, WheelNotchesAndKeysMoveTheCamera) {
  TempFolders folders;
  Frmmain window(folders, nullptr, ignore_messages, engine::reference_only_device_factory);
  ASSERT_TRUE(window.load());
  window.auto_build_timer().stop();  // a slow machine must not rebuild under the test
  VirtualPc& pc = *window.model();
  PicGR* view = window.view();
  // StrongFocus lets the view take keyboard focus from a click or Tab, so the key clicks below
  // reach it.
  EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus);
  // The delta goes in angleDelta with an empty pixel delta. The event is sent straight to the
  // view, not through the platform.
  auto wheel = [&](int delta) {
    QWheelEvent e(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &e);
  };
  wheel(120);
  EXPECT_EQ(pc.camera.zoom, -9) << "one notch up zooms in one step";
  wheel(-240);
  EXPECT_EQ(pc.camera.zoom, -11) << "two notches down, two steps out";
  wheel(60);
  EXPECT_EQ(pc.camera.zoom, -11) << "half a notch waits";
  wheel(60);
  EXPECT_EQ(pc.camera.zoom, -10);

  struct KeyCase {
    int key;
    float zoom, pan_x, pan_y;
  };
  // Each row is the cumulative camera state after its key. Up lowers pan_y, Left raises pan_x, and
  // Down and Right undo them, ending at 0,0. Plus and Minus step zoom from -10 and back.
  const KeyCase keys[] = {{Qt::Key_Plus, -9, 0, 0},   {Qt::Key_Minus, -10, 0, 0}, {Qt::Key_Up, -10, 0, -1},
                          {Qt::Key_Left, -10, 1, -1}, {Qt::Key_Down, -10, 1, 0},  {Qt::Key_Right, -10, 0, 0}};
  // Pan is zeroed so the table's figures start from a known origin. Zoom is already -10 from the
  // wheel steps.
  pc.camera.pan_x = pc.camera.pan_y = 0;
  for (const KeyCase& k : keys) {
    QTest::keyClick(view, Qt::Key(k.key));
    EXPECT_EQ(pc.camera.zoom, k.zoom) << k.key;
    EXPECT_EQ(pc.camera.pan_x, k.pan_x) << k.key;
    EXPECT_EQ(pc.camera.pan_y, k.pan_y) << k.key;
  }
}

TEST(ViewInput, ShortcutsAndAccessKeys) {
  TempFolders folders;
  Frmmain window(folders, desktop_fixture(), ignore_messages, engine::reference_only_device_factory);
  ASSERT_TRUE(window.load());
  window.auto_build_timer().stop();  // a slow machine must not rebuild under the test
  // Alt access keys and shortcuts reach the window only while it is active, so the test waits for
  // activation.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
  EXPECT_TRUE(window.tab_menu("PC")->isVisible()) << "Alt+P opens the PC menu";
  // The open menu would take the next key presses, so it is closed first.
  window.tab_menu("PC")->close();
  QTest::keyClick(&window, Qt::Key_U, Qt::AltModifier);
  EXPECT_TRUE(window.support_selected()) << "Alt+U shows the Support toolbar";
  // Alt+H deselects the Support toolbar that Alt+U selected.
  QTest::keyClick(&window, Qt::Key_H, Qt::AltModifier);
  EXPECT_FALSE(window.support_selected());
  // Last: the build's progress dialog takes the activation for a while.
  int builds = 0;
  // Counts finished builds. The count is checked right after the key click, so F5's build must
  // have finished by the time keyClick returns.
  window.on_build_finished([&] { ++builds; });
  QTest::keyClick(&window, Qt::Key_F5);
  EXPECT_EQ(builds, 1) << "F5 runs Build PC";
  // After the build the root holds 32 categories.
  EXPECT_EQ(window.tree()->topLevelItem(0)->childCount(), 32);
  for (const ToolbarButton& b : kToolbar) {
    EXPECT_FALSE(window.button(b.command)->toolTip().isEmpty()) << b.caption << " has a tooltip";
    // The test checks the TabFocus bit alone, so StrongFocus or TabFocus both pass.
    EXPECT_NE(window.button(b.command)->focusPolicy() & Qt::TabFocus, 0)
        << b.caption << " is reached with Tab";
  }
}

// "Found parts" (the view's key F) brings back what the scan found after View all: the same picture as
// after the build.
TEST(ViewInput, FoundPartsKeyBringsBackTheScan) {
  TempFolders folders;
  Frmmain window(folders, desktop_fixture(), ignore_messages, engine::reference_only_device_factory);
  ASSERT_TRUE(window.load());
  window.auto_build_timer().stop();  // a slow machine must not rebuild under the test
  window.mnuslpc_Click();
  const VirtualPc& pc = *window.model();
  // One flag per slot-table row, in table order, so two calls compare slot by slot.
  auto switched_on = [&] {
    std::vector<bool> on;
    for (const SlotRow& row : kSlotTable) on.push_back(pc.is_slot_on(row.name));
    return on;
  };
  const std::vector<bool> found = switched_on();
  const QImage built = window.view()->frame();
  window.run(Command::ZoomOut);
  window.run(Command::ViewAll);
  window.run(Command::ZoomIn);
  // View all must really change the slots. Otherwise the F key check below would pass without
  // doing anything.
  ASSERT_NE(switched_on(), found);
  QTest::keyClick(window.view(), Qt::Key_F);
  EXPECT_EQ(switched_on(), found);
  // The picture must match the built one pixel for pixel, not only the slots.
  EXPECT_EQ(window.view()->frame(), built);
}

TEST(FrontView, TurnsTheModelAndTheCameraBackToTheirStart) {
  TempFolders folders;
  Frmmain window(folders, nullptr, ignore_messages, engine::reference_only_device_factory);
  ASSERT_TRUE(window.load());
  window.auto_build_timer().stop();  // a slow machine must not rebuild under the test
  PicGR* view = window.view();
  window.model()->RenderScene();
  const QImage start = view->frame();
  const engine::Matrix start_matrix = window.model()->model_root()->GetMatrix();
  // The drag starts at the view's centre so it lands on the view whatever its size.
  const QPoint from(view->width() / 2, view->height() / 2);
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  QTest::mouseMove(view, from + QPoint(60, 25));
  // This move carries LeftButton among its held buttons, so the view sees a drag with the button
  // down. It turns the model before the release.
  QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(60, 25)), QPointF(from + QPoint(60, 25)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::LeftButton, {}, from + QPoint(60, 25));
  // Zoom and pan are changed too, so Home must restore the camera as well as the turn.
  window.run(Command::ZoomIn);
  window.run(Command::MoveLeft);
  ASSERT_NE(window.model()->model_root()->GetMatrix(), start_matrix) << "the drag turned the model";
  ASSERT_NE(view->frame(), start);
  QTest::keyClick(view, Qt::Key_Home);
  EXPECT_EQ(window.model()->model_root()->GetMatrix(), start_matrix);
  EXPECT_EQ(window.model()->camera.zoom, -10);
  EXPECT_EQ(window.model()->camera.pan_x, 0);
  EXPECT_EQ(view->frame(), start) << "the picture of the start again";
  // The Reset command leaves the turn alone; Front view is a command of its own.
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  QApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::LeftButton, {}, from);
  // Reset leaves the model turned. The matrix must still differ from the start.
  window.run(Command::Reset);
  EXPECT_NE(window.model()->model_root()->GetMatrix(), start_matrix);
  // The toolbar button runs the same Front view command as Home.
  window.button(Command::FrontView)->click();
  EXPECT_EQ(window.model()->model_root()->GetMatrix(), start_matrix);
}

TEST(WindowLayout, EyeToggleHidesThePartNameField) {
  TempFolders folders;
  Frmmain window(folders, nullptr, ignore_messages, engine::reference_only_device_factory);
  // Only show() is needed, not load(), for the status-bar toggle to work.
  window.show();
  ASSERT_TRUE(window.part_name_field()->isVisible());
  // Each click on toggle 0 flips the field's visibility.
  window.status_toggle(0)->click();
  EXPECT_FALSE(window.part_name_field()->isVisible());
  window.status_toggle(0)->click();
  EXPECT_TRUE(window.part_name_field()->isVisible());
}

TEST(WindowLayout, ResizesAndTheSurfaceFollowsTheView) {
  TempFolders folders;
  Frmmain window(folders, nullptr, ignore_messages, engine::reference_only_device_factory);
  ASSERT_TRUE(window.load());
  window.auto_build_timer().stop();  // a slow machine must not rebuild under the test
  EXPECT_GT(window.maximumWidth(), window.width()) << "the window can grow";
  PicGR* view = window.view();
  // The device's frame must match device_size before and after each resize.
  EXPECT_EQ(view->frame().size(), view->device_size());
  const QSize before = view->size();
  window.resize(window.size() + QSize(200, 120));
  QApplication::processEvents();
  // All 200 by 120 pixels the window gains go to the view; the tree side keeps its width.
  EXPECT_EQ(view->size(), before + QSize(200, 120)) << "the view takes what the window gains";
  // repaint draws at once, so the frame checked next is at the new size.
  view->repaint();
  EXPECT_EQ(view->frame().size(), view->device_size()) << "the device draws at the new size";
  const QList<int> sizes = window.splitter()->sizes();
  // Sixty pixels move from the second pane to the first. The total stays the same, so the splitter
  // keeps the exact sizes.
  window.splitter()->setSizes({sizes[0] + 60, sizes[1] - 60});
  QApplication::processEvents();
  view->repaint();
  EXPECT_EQ(view->frame().size(), view->device_size());
}

TEST(WindowLayout, GeometrySplittersAndOpenNodesAreRemembered) {
  TempFolders folders;
  QSize size;
  QList<int> sizes, details_sizes;
  {
    Frmmain window(folders, desktop_fixture(), ignore_messages, engine::reference_only_device_factory);
    ASSERT_TRUE(window.load());
    window.auto_build_timer().stop();  // a slow machine must not rebuild under the test
    window.mnuslpc_Click();
    // Shrinking keeps the window inside the screen. Its size is then saved and can be compared
    // exactly.
    window.resize(window.size() - QSize(90, 40));  // within the screen: a larger window is not kept
    window.splitter()->setSizes({300, window.splitter()->width() - 300});
    window.tree_splitter()->setSizes({150, window.tree_splitter()->height() - 150});
    QApplication::processEvents();
    window.tree_item("8 node")->setExpanded(true);
    window.mnuslpc_Click();
    EXPECT_TRUE(window.tree_item("8 node")->isExpanded()) << "a rebuild keeps open categories open";
    // Sizes are read after the rebuild, so they are the values the window will save at close.
    size = window.size();
    sizes = window.splitter()->sizes();
    details_sizes = window.tree_splitter()->sizes();
    window.close();
  }
  EXPECT_TRUE(std::filesystem::exists(folders.folders().preferences / Preferences::kFileName));
  EXPECT_FALSE(std::filesystem::exists(folders.folders().program / Preferences::kFileName))
      << "the preferences stay apart from the settings file";
  // The second window uses the same folders and so reads what the first one saved.
  Frmmain again(folders, desktop_fixture(), ignore_messages, engine::reference_only_device_factory);
  ASSERT_TRUE(again.load());
  again.auto_build_timer().stop();  // a slow machine must not rebuild under the test
  again.mnuslpc_Click();
  EXPECT_EQ(again.size(), size);
  EXPECT_EQ(again.splitter()->sizes(), sizes);
  EXPECT_EQ(again.tree_splitter()->sizes(), details_sizes) << "and the tree's share over the details pane";
  EXPECT_TRUE(again.tree_item("8 node")->isExpanded()) << "and so does a restart";
}

// A window larger than its screen (a snapshot's markup once grew one 40,000 pixels tall) is not kept,
// and one already in the preferences is not restored.
TEST(WindowLayout, AWindowLargerThanTheScreenIsNotKept) {
  TempFolders folders;
  // The offscreen platform still has a primary screen. Its available size is the limit the window
  // must keep within.
  ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  {
    Frmmain window(folders, nullptr, ignore_messages, engine::reference_only_device_factory);
    ASSERT_TRUE(window.load());
    window.auto_build_timer().stop();
    window.resize(screen.width() - 8, 40000);
    window.close();
  }
  Preferences kept = read_preferences(folders.folders().preferences);
  // An empty geometry means close did not save the oversized window.
  EXPECT_TRUE(kept.window_geometry.isEmpty()) << "not saved";

  // A plain widget's saveGeometry gives an oversized geometry to plant in the preferences
  // directly.
  QWidget huge;
  huge.resize(screen.width() - 8, 40000);
  kept.window_geometry = huge.saveGeometry();
  // An empty result from write_preferences counts as a successful write here.
  ASSERT_TRUE(write_preferences(folders.folders().preferences, kept).isEmpty());
  Frmmain again(folders, nullptr, ignore_messages, engine::reference_only_device_factory);
  ASSERT_TRUE(again.load());
  again.auto_build_timer().stop();
  EXPECT_LE(again.height(), screen.height());
  EXPECT_LE(again.width(), screen.width());
}

TEST(WindowLayout, OpeningSizeFitsTheScreen) {
  // With false, 96 dpi and 1920 by 1160 available, the opening size is 1280 by 809.
  EXPECT_EQ(opening_size(false, 96, QSize(1920, 1160)), QSize(1280, 809));
  const QSize laptop = opening_size(true, 96, QSize(1366, 740));
  EXPECT_LE(laptop.width(), 1366);
  EXPECT_LE(laptop.height(), 740 - 40) << "room for the title bar";
  // 120 dpi on a 3840 by 2100 screen gives 1024 by 767.
  EXPECT_EQ(opening_size(true, 120, QSize(3840, 2100)), QSize(1024, 767)) << "large fonts on a big screen";
  const QSize scaled = opening_size(true, 96, QSize(960, 580));  // 1920 x 1200 at scale factor 2
  // The bounds are 580 minus 40 for the title bar, and 960 minus 8.
  EXPECT_LE(scaled.height(), 540);
  EXPECT_LE(scaled.width(), 952);
}

}  // namespace
}  // namespace rigview::app

namespace rigview::app {
namespace {

// Writes past a few bytes fail (EFBIG) for as long as it lives, root or not.
class FileSizeLimit {
 public:
  // Keeps the old limit for the destructor. Ignoring SIGXFSZ makes an oversized write fail with
  // EFBIG instead of ending the process. Only the soft limit changes; the hard limit stays, so
  // raising it back is allowed.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit is restored before the handler, so no write between the two calls can raise SIGXFSZ
  // with the default action.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  // The handler in place before the constructor, put back on destruction.
  void (*old_handler_)(int) = nullptr;
};

TEST(BuildErrors, AReportThatCannotBeWrittenIsSaidAndNoOldPartsShow) {
  TempFolders folders;
  const auto report = folders.folders().program / "report";
  // An old report at the build's output path. Its parts must not appear when the new report cannot
  // be written over it.
  std::filesystem::copy_file(std::string(RIGVIEW_TEST_DATA) + "/laptop.report", report);
  std::vector<std::string> messages;
  Frmmain window(
      folders, desktop_fixture(), [&](engine::MessageKind, std::string_view m) { messages.emplace_back(m); },
      engine::reference_only_device_factory);
  ASSERT_TRUE(window.load());
  window.auto_build_timer().stop();  // a slow machine must not rebuild under the test
  // Messages from loading are dropped, so only the build's messages are counted.
  messages.clear();
  {
    // A 64-byte limit, held only while the build runs, makes its report write fail.
    FileSizeLimit limit(64);
    window.mnuslpc_Click();
  }
  // Exactly one message, naming the report path. The status bar names the path too.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(report.string()), std::string::npos) << messages[0];
  EXPECT_NE(window.statusBar()->currentMessage().toStdString().find(report.string()), std::string::npos);
  QTreeWidgetItem* root = window.tree()->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 32) << "the categories stay";
  for (int i = 0; i < root->childCount(); ++i)
    EXPECT_EQ(root->child(i)->childCount(), 0) << root->child(i)->text(0).toStdString() << ": no old parts";
  EXPECT_FALSE(window.model()->is_slot_on("slot_vm30"));

  // Without the limit, the same build runs silently and switches slot_vm30 on.
  messages.clear();
  window.mnuslpc_Click();
  EXPECT_TRUE(messages.empty()) << "a build that works says nothing";
  EXPECT_TRUE(window.model()->is_slot_on("slot_vm30"));
}

TEST(BuildErrors, SettingsThatCannotBeSavedAtExitAreSaid) {
  TempFolders folders;
  std::vector<std::string> messages;
  Frmmain window(
      folders, nullptr, [&](engine::MessageKind, std::string_view m) { messages.emplace_back(m); },
      engine::reference_only_device_factory);
  ASSERT_TRUE(window.load());
  window.auto_build_timer().stop();
  messages.clear();
  {
    // Eight bytes are too few for the settings file written at close.
    FileSizeLimit limit(8);
    window.close();
  }
  // The message must name the settings file in the program folder.
  const std::string ini = (folders.folders().program / "tvrsc.ini").string();
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages[0].find(ini), std::string::npos) << messages[0];
}

}  // namespace
}  // namespace rigview::app

namespace rigview::app {
namespace {

TEST(Pictures, TreePicturesAreDistinctAtSixteenPixelsAndSharpAtTwice) {
  // The tree has 38 picture keys.
  ASSERT_EQ(tree_icon_keys().size(), 38u);
  std::vector<std::pair<QString, QImage>> seen;
  for (const QString& key : tree_icon_keys()) {
    const QIcon icon = tree_icon(key);
    ASSERT_FALSE(icon.isNull()) << key.toStdString();
    const QImage small = icon.pixmap(QSize(16, 16), 1.0).toImage();
    EXPECT_EQ(small.size(), QSize(16, 16)) << key.toStdString();
    // Each 16-pixel picture is compared with every earlier one, so two keys sharing a look fail
    // with both names.
    for (const auto& [other, image] : seen)
      EXPECT_NE(small, image) << key.toStdString() << " looks like " << other.toStdString();
    seen.emplace_back(key, small);
    // At twice the resolution it is drawn anew, not the small picture scaled up.
    const QImage sharp = icon.pixmap(QSize(16, 16), 2.0).toImage();
    EXPECT_EQ(sharp.size(), QSize(32, 32)) << key.toStdString();
    // Both images are converted to one format first. QImage equality also compares formats, so
    // without it a format difference alone would make them unequal.
    EXPECT_NE(sharp.convertToFormat(QImage::Format_ARGB32),
              small.scaled(32, 32).convertToFormat(QImage::Format_ARGB32))
        << key.toStdString();
  }
  // An unknown key gives a null icon, not a placeholder.
  EXPECT_TRUE(tree_icon("no such key").isNull());
}

TEST(Pictures, TheApplicationIconIsFound) {
  const QIcon icon = app_icon();
  // The message says where the icon is looked up: the source tree's data/icons, found from the
  // test's folder.
  ASSERT_FALSE(icon.isNull()) << "the source tree's data/icons, found from the test's folder";
  EXPECT_FALSE(icon.pixmap(QSize(32, 32)).isNull());
}

}  // namespace
}  // namespace rigview::app
