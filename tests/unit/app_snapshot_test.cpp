// The desktop program's snapshots: the details pane, the changes since the last scan, opening a snapshot,
// exporting a report and saving the 3D picture, on the offscreen platform.
#include <gtest/gtest.h>

#include "qstring_printer.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>
#include <fstream>

#include "app/details_pane.h"
#include "app/pic_gr.h"
#include "frm_main_fixture.h"
#include "scan/local_host.h"
#include "snapshot/export.h"
#include "snapshot/json.h"

namespace rigview::app {
namespace {

// Reads the whole file as bytes in binary mode, so line ends come back unchanged; a file that
// cannot be opened gives an empty string.
std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A column of the details pane, top to bottom.
QStringList column(const DetailsPane* pane, int c) {
  QStringList texts;
  // One entry per row, from 0 to rowCount() - 1, so an empty pane gives an empty list.
  for (int r = 0; r < pane->rowCount(); ++r) texts << pane->cell_text(r, c);
  return texts;
}

// The value beside a label in a two-column details pane; empty when there is no such row.
QString value_of(const DetailsPane* pane, const QString& label) {
  // Scans rows from the top and returns the first row whose label matches exactly; a later row
  // with the same label is never reached.
  for (int r = 0; r < pane->rowCount(); ++r)
    if (pane->cell_text(r, 0) == label) return pane->cell_text(r, 1);
  return {};
}

// A window built once from the desktop fixture, its messages recorded.
struct BuiltWindow {
  // Members are built in declaration order: folders and messages exist before window, whose
  // constructor takes the folders and may already report through the lambda that appends to
  // messages.
  TempFolders folders;
  std::vector<std::string> messages;
  Frmmain window{folders, desktop_fixture(),
                 [this](engine::MessageKind, std::string_view m) { messages.emplace_back(m); },
                 engine::reference_only_device_factory};
  BuiltWindow() {
    EXPECT_TRUE(window.load());
    window.auto_build_timer().stop();  // a slow machine must not rebuild under the test
    // Runs one build from the desktop fixture, so each test that starts from BuiltWindow sees a
    // scanned tree, a snapshot in the state folder and lit slots.
    window.mnuslpc_Click();
    messages.clear();  // the start's note that the reference rasterizer draws
  }
  // Keys go to the window again once the build's progress dialog has given the activation back.
  bool activate() {
    window.activateWindow();
    // qWaitFor keeps processing events and gives false if the window is not active before its
    // timeout, so callers assert on it before sending keys.
    return QTest::qWaitFor([this] { return QApplication::activeWindow() == &window; });
  }
  // The build wrote its snapshot files here, and the tests read them back from it.
  std::filesystem::path state() const { return folders.folders().state; }
};

TEST(DetailsPane, CategoryPartAndRootDetails) {
  BuiltWindow w;
  // The pane follows the tree's current item, so each setCurrentItem below refills it before it is
  // read.
  DetailsPane* details = w.window.details();
  QTreeWidgetItem* disks = w.window.tree_item("8 node");
  ASSERT_NE(disks, nullptr);
  // At least two disks are needed, since the second child is selected further down.
  ASSERT_GE(disks->childCount(), 2);

  w.window.tree()->setCurrentItem(disks);
  // On a category node, column 0 holds one name per disk, in the order of the tree's children.
  EXPECT_EQ(column(details, 0), (QStringList{"WD_BLACK SN850X 2000GB", "ST2000DM008-2FR102"}))
      << "one row a kept disk";
  ASSERT_GT(details->columnCount(), 2);
  EXPECT_EQ(details->horizontalHeaderItem(1)->text(), "Size") << "the telling properties first";
  EXPECT_EQ(details->cell_text(0, 1), "2.0 TB");

  // A single part turns the pane into label and value rows, which value_of reads.
  w.window.tree()->setCurrentItem(disks->child(1));
  EXPECT_EQ(value_of(details, "Model"), "ST2000DM008-2FR102");
  EXPECT_EQ(value_of(details, "Size"), "2.0 TB");

  // Ctrl+C copies the selected cells, a tab between cells, a line a row.
  details->selectAll();
  QTest::keyClick(details, Qt::Key_C, Qt::ControlModifier);
  const QString copied = QApplication::clipboard()->text();
  EXPECT_TRUE(copied.contains("Model\tST2000DM008-2FR102\n")) << copied.toStdString();
  // With every row selected, n rows copy with n - 1 line breaks, so no line break follows the last
  // row.
  EXPECT_EQ(copied.count('\n'), details->rowCount() - 1);

  // On the tree it copies the node with its details, as the text export writes it.
  w.window.tree()->setFocus();
  QTest::keyClick(w.window.tree(), Qt::Key_C, Qt::ControlModifier);
  const QString node_copy = QApplication::clipboard()->text();
  EXPECT_TRUE(node_copy.startsWith(disks->child(1)->text(0))) << node_copy.toStdString();
  EXPECT_TRUE(node_copy.contains("2.0 TB")) << node_copy.toStdString();

  w.window.tree()->setCurrentItem(w.window.tree()->topLevelItem(0));
  // The snapshot names the computer the fixture describes; the tree's root names this one.
  EXPECT_EQ(value_of(details, "Host"), "TOWER-1");
  // Only the scan time's presence is checked, as its value depends on when the build ran.
  EXPECT_FALSE(value_of(details, "Scanned").isEmpty());
  EXPECT_FALSE(column(details, 0).contains("Changes since the last scan"))
      << "a first scan has nothing to compare";
  // The first build neither compares with an earlier scan nor reports anything.
  EXPECT_TRUE(w.window.change_field()->text().isEmpty());
  EXPECT_TRUE(w.messages.empty());
}

TEST(Changes, ASecondScanOfOtherHardwareSaysWhatChanged) {
  TempFolders folders;
  // Counts the provider's creations: the first scan reads the desktop fixture and each later one
  // the laptop fixture.
  int scans = 0;
  Frmmain window(
      folders,
      [&scans] {
        // Example: on the first click scans is 0, which picks the desktop and becomes 1; on the
        // second click 1 picks the laptop and becomes 2.
        const char* fixture = scans++ == 0 ? "/desktop.fixture.json" : "/laptop.fixture.json";
        return std::make_unique<wmi::FixtureProvider>(
            wmi::FixtureProvider::from_file(std::string(RIGVIEW_TEST_DATA) + fixture));
      },
      ignore_messages, engine::reference_only_device_factory);
  ASSERT_TRUE(window.load());
  window.auto_build_timer().stop();
  window.mnuslpc_Click();
  EXPECT_TRUE(window.change_field()->text().isEmpty());
  window.mnuslpc_Click();
  const QString summary = window.change_field()->text();
  // The pattern accepts "1 part added" as well as "3 parts added", and checks only the start of
  // the summary.
  EXPECT_TRUE(summary.contains(QRegularExpression("^\\d+ parts? added, \\d+ removed")))
      << summary.toStdString();
  const auto state = folders.folders().state;
  EXPECT_TRUE(std::filesystem::exists(state / snapshot::kSnapshotFile));
  EXPECT_TRUE(std::filesystem::exists(state / snapshot::kPreviousFile)) << "the desktop's snapshot is kept";

  // The root node's details carry the list of changes.
  window.tree()->setCurrentItem(window.tree()->topLevelItem(0));
  const QStringList labels = column(window.details(), 0);
  EXPECT_TRUE(labels.contains("Changes since the last scan"));
  EXPECT_TRUE(labels.contains("Added"));
  EXPECT_TRUE(labels.contains("Removed"));

  // The same hardware again: nothing changed.
  scans = 1;
  // With scans set back to 1 this build reads the laptop again, so it compares the laptop with
  // itself.
  window.mnuslpc_Click();
  EXPECT_EQ(window.change_field()->text(), "No hardware changes");
}

TEST(OpenSnapshot, ShowsItsHostAndPartsAndRefusesBadFiles) {
  BuiltWindow w;
  snapshot::ParseResult scanned = snapshot::read_snapshot(w.state() / snapshot::kSnapshotFile);
  ASSERT_TRUE(scanned.snapshot) << scanned.error;
  // A copy of the build's own snapshot under another host, so its parts stay those of the desktop
  // fixture.
  snapshot::Snapshot other = *scanned.snapshot;
  other.host_name = "archived-box";
  other.host_address = "10.1.2.3";
  const auto file = w.folders.root() / "archived.rigview.json";
  ASSERT_TRUE(snapshot::write_snapshot(other, file).ok());

  // Ctrl+O asks for the file, here without a dialog.
  std::filesystem::path asked = file;
  // The first of the three dialog hooks answers Ctrl+O; the other two stay empty here.
  w.window.set_file_dialogs({[&asked](QWidget*) { return std::optional(asked); }, nullptr, nullptr});
  // The shortcut only reaches the window once it is active again.
  ASSERT_TRUE(w.activate());
  QTest::keyClick(&w.window, Qt::Key_O, Qt::ControlModifier);
  QTreeWidgetItem* root = w.window.tree()->topLevelItem(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->text(0), "archived-box");
  // The opened snapshot has the same 32 top-level parts as the desktop build it was copied from.
  EXPECT_EQ(root->childCount(), 32);
  EXPECT_EQ(w.window.host_field()->text(), "archived-box");
  EXPECT_EQ(w.window.address_field()->text(), "10.1.2.3");
  EXPECT_TRUE(w.window.windowTitle().contains("archived-box"));
  EXPECT_TRUE(w.window.model()->is_slot_on("slot_vm30")) << "the snapshot's disks are lit";
  EXPECT_EQ(value_of(w.window.details(), "Host"), "archived-box");

  // A damaged file and one of a newer format: said, naming the file, and nothing changes.
  std::string newer = snapshot::to_json(other);
  // The first occurrence of this text is taken as the format version field.
  const auto version = newer.find("\"version\": 2");
  ASSERT_NE(version, std::string::npos);
  // Twelve is the length of the searched text, so exactly that text becomes version 99.
  newer.replace(version, 12, "\"version\": 99");
  const std::pair<const char*, std::string> bad[] = {{"damaged.rigview.json", "{\"format\": \"rigview-snap"},
                                                     {"newer.rigview.json", newer}};
  for (const auto& [name, text] : bad) {
    const auto path = w.folders.root() / name;
    // The temporary stream writes and closes the file before open_snapshot reads it.
    std::ofstream(path, std::ios::binary) << text;
    // Cleared for each file, so every failed open is seen to give exactly one message.
    w.messages.clear();
    EXPECT_FALSE(w.window.open_snapshot(path));
    ASSERT_EQ(w.messages.size(), 1u) << name;
    EXPECT_NE(w.messages[0].find(path.string()), std::string::npos) << w.messages[0];
    // A refused file leaves the tree, the current snapshot and the host field on the snapshot
    // opened before.
    EXPECT_EQ(w.window.tree()->topLevelItem(0)->text(0), "archived-box") << name;
    EXPECT_EQ(w.window.current_snapshot()->host_name, "archived-box") << name;
    EXPECT_EQ(w.window.host_field()->text(), "archived-box") << name;
  }
  // After the loop, the messages hold only the one for the newer-format file.
  EXPECT_NE(w.messages[0].find("newer"), std::string::npos) << w.messages[0];

  // Build PC scans this machine again.
  w.window.mnuslpc_Click();
  // A build scans the local host, so the root is named from read_local_host and the title loses
  // the opened snapshot's name.
  EXPECT_EQ(w.window.tree()->topLevelItem(0)->text(0), QString::fromStdString(read_local_host().name));
  EXPECT_EQ(w.window.windowTitle(), "Toval Rigview");
}

// Another machine's snapshot is data: markup in its texts is shown as text in the fields, the tooltips
// and the title, and cannot load images or grow the window.
TEST(OpenSnapshot, MarkupInASnapshotIsShownAsText) {
  BuiltWindow w;
  snapshot::ParseResult scanned = snapshot::read_snapshot(w.state() / snapshot::kSnapshotFile);
  ASSERT_TRUE(scanned.snapshot) << scanned.error;
  snapshot::Snapshot other = *scanned.snapshot;
  // An image tag that would make a label or tooltip 4000 pixels tall if it were laid out as rich
  // text.
  const QString wide = "<img width=4000 height=4000>";
  other.host_name = wide.toStdString();
  other.host_address = "<b>10.0.0.1</b>";
  other.scanned_at = wide.toStdString();
  // The file name carries markup as well; it turns up in the change field's tooltip.
  const auto file = w.folders.root() / "<i>odd<b>.rigview.json";
  ASSERT_TRUE(snapshot::write_snapshot(other, file).ok());
  ASSERT_TRUE(w.window.open_snapshot(file));
  EXPECT_EQ(w.window.host_field()->text(), wide);
  EXPECT_EQ(w.window.address_field()->text(), "<b>10.0.0.1</b>");
  for (QLabel* field : {w.window.host_field(), w.window.address_field(), w.window.change_field()}) {
    // The plain text format keeps each label from laying out the markup, and the height limit
    // shows that no image was drawn.
    EXPECT_EQ(field->textFormat(), Qt::PlainText) << field->text().toStdString();
    EXPECT_LT(field->sizeHint().height(), 200) << field->text().toStdString();
  }
  const QString tree_tip = w.window.tree()->topLevelItem(0)->toolTip(0);
  // The tag must appear only in escaped form, so the tooltip shows it as text.
  EXPECT_TRUE(tree_tip.contains("&lt;img width=4000")) << tree_tip.toStdString();
  EXPECT_FALSE(tree_tip.contains("<img")) << tree_tip.toStdString();
  const QString file_tip = w.window.change_field()->toolTip();
  EXPECT_TRUE(file_tip.contains("&lt;i&gt;odd&lt;b&gt;")) << file_tip.toStdString();
  // The whole window stays small, so no child grew from the markup.
  EXPECT_LT(w.window.sizeHint().height(), 2000);
}

TEST(OpenSnapshot, AtStartInsteadOfTheAutoBuild) {
  TempFolders folders;
  snapshot::Snapshot snap;
  {
    BuiltWindow w;
    snap = *snapshot::read_snapshot(w.state() / snapshot::kSnapshotFile).snapshot;
  }
  snap.host_name = "from-the-command-line";
  // A second window on fresh folders is given the snapshot before load(), so the start opens it
  // instead of scheduling a scan.
  Frmmain window(folders, desktop_fixture(), ignore_messages, engine::reference_only_device_factory);
  window.open_at_start(snap, folders.root() / "x.rigview.json");
  ASSERT_TRUE(window.load());
  EXPECT_FALSE(window.auto_build_timer().isActive()) << "no scan of this machine";
  EXPECT_EQ(window.tree()->topLevelItem(0)->text(0), "from-the-command-line");
}

TEST(Export, HtmlWithThePictureAndAnonymizedJson) {
  BuiltWindow w;
  const auto html = w.folders.root() / "report.html";
  // The third field is false here; further down it is true, and the export must then drop the MAC
  // address.
  ASSERT_TRUE(w.window.export_report({html, snapshot::ExportFormat::Html, false}));
  EXPECT_NE(file_text(html).find("data:image/png;base64,"), std::string::npos);

  const auto json = w.folders.root() / "report.rigview.json";
  ASSERT_TRUE(w.window.export_report({json, snapshot::ExportFormat::Json, false}));
  EXPECT_NE(file_text(json).find("D8:BB:C1:12:34:56"), std::string::npos)
      << "the Ethernet adapter's MAC address";
  // Writes over the same file with the anonymizing flag set, after which the MAC must be gone.
  ASSERT_TRUE(w.window.export_report({json, snapshot::ExportFormat::Json, true}));
  EXPECT_EQ(file_text(json).find("D8:BB:C1:12:34:56"), std::string::npos);
  EXPECT_TRUE(snapshot::read_snapshot(json).snapshot) << "the export opens as a snapshot";

  // The missing folder makes the write fail; the export returns false and reports once, naming the
  // path.
  const auto nowhere = w.folders.root() / "missing" / "report.txt";
  EXPECT_FALSE(w.window.export_report({nowhere, snapshot::ExportFormat::Text, false}));
  ASSERT_EQ(w.messages.size(), 1u);
  EXPECT_NE(w.messages[0].find(nowhere.string()), std::string::npos) << w.messages[0];
}

TEST(SavePicture, CtrlSWritesTheViewsFrameAsPng) {
  BuiltWindow w;
  const auto png = w.folders.root() / "pc.png";
  // The third hook answers Ctrl+S; the other two stay empty.
  w.window.set_file_dialogs({nullptr, nullptr, [&png](QWidget*) { return std::optional(png); }});
  ASSERT_TRUE(w.activate());
  QTest::keyClick(&w.window, Qt::Key_S, Qt::ControlModifier);

  const QImage saved(QString::fromStdString(png.string()));
  ASSERT_FALSE(saved.isNull());
  // The saved file must match the view's frame in size and in every pixel; both sides are
  // converted to ARGB32 first, so a difference in format alone does not fail the comparison.
  EXPECT_EQ(saved.size(), w.window.view()->frame().size());
  EXPECT_EQ(saved.convertToFormat(QImage::Format_ARGB32),
            w.window.view()->frame().convertToFormat(QImage::Format_ARGB32));
}

}  // namespace
}  // namespace rigview::app
