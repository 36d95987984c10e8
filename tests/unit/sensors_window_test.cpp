// The Sensors window on a recorded tree the test rewrites between refreshes.
#include <gtest/gtest.h>

#include <QFile>
#include <QTableWidget>
#include <QTest>

#include "app/sensor_graph.h"
#include "app/sensors_window.h"
#include "sensor_tree_copy.h"

namespace rigview::app {
namespace {

// The test rewrites this reading before each refresh, in thousandths of a degree: 42000 shows as
// "42.0 °C".
const std::string kPackage = "sys/devices/platform/coretemp.0/hwmon/hwmon1/temp1_input";

// Looks for the sensor by its text in column 1 and returns the first matching row, or -1 when none
// matches. Callers assert the row exists before they use it as an index.
int row_of(const QTableWidget* table, const QString& sensor) {
  for (int i = 0; i < table->rowCount(); ++i)
    if (table->item(i, 1)->text() == sensor) return i;
  return -1;
}

TEST(SensorsWindow, RefreshesInPlaceKeepingFocusAndSelection) {
  test::SensorTreeCopy tree("desktop");
  SensorsWindow window(tree.root());
  window.show();
  ASSERT_TRUE(window.timer().isActive());
  QTableWidget* table = window.table();
  const int fan = row_of(table, "nct6799 fan2");
  ASSERT_GE(fan, 0);
  table->setFocus();
  table->selectRow(fan);

  // A disk that joins sorts above the board's readings: the selection follows its reading.
  const std::string disk = "sys/devices/pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0";
  // Builds a drivetemp device under the disk's device folder, with a device link two levels back
  // up. The next refresh then finds a hwmon entry that was not there before.
  tree.write(disk + "/block/sdb/dev", "8:16");
  tree.write(disk + "/hwmon/hwmon8/name", "drivetemp");
  tree.write(disk + "/hwmon/hwmon8/temp1_input", "29000");
  tree.link(disk + "/hwmon/hwmon8/device", "../..");
  // substr(4) drops the leading "sys/". From sys/class/hwmon the target climbs to sys and then
  // descends into devices.
  tree.link("sys/class/hwmon/hwmon8", "../../" + disk.substr(4) + "/hwmon/hwmon8");
  // Two refreshes, at 50000 and then 42000. The last becomes the current value and 50.0 the
  // maximum. The 36.0 minimum can only be the recorded tree's own reading, which is lower than
  // both written values.
  for (int t : {50000, 42000}) {
    tree.write(kPackage, std::to_string(t));
    window.refresh_now();
  }
  // The new disk row sorts above the fan and pushes it down by one.
  EXPECT_EQ(row_of(table, "nct6799 fan2"), fan + 1);
  // Seven items are one whole row, columns 0 to 6 as read below, so only the moved row is
  // selected.
  ASSERT_EQ(table->selectedItems().size(), 7);
  EXPECT_EQ(table->selectedItems().first()->row(), fan + 1);
  EXPECT_TRUE(table->hasFocus() || !QApplication::focusWidget());  // offscreen may give no focus at all
  const int package = row_of(table, "coretemp Package id 0");
  ASSERT_GE(package, 0);
  EXPECT_EQ(table->item(package, 2)->text(), "42.0 °C");
  EXPECT_EQ(table->item(package, 3)->text(), "36.0");
  EXPECT_EQ(table->item(package, 4)->text(), "50.0");
  EXPECT_EQ(table->item(package, 6)->text(), "high 80.0, crit 100.0");

  // The timer runs only while sensors are on and the window is shown.
  window.set_sensors_on(false);
  EXPECT_FALSE(window.timer().isActive());
  window.set_sensors_on(true);
  EXPECT_TRUE(window.timer().isActive());
  window.hide();
  EXPECT_FALSE(window.timer().isActive());
}

TEST(SensorsWindow, LogsEachRefreshAndShowsOutsideTextPlain) {
  test::SensorTreeCopy tree("desktop");
  tree.write("sys/devices/platform/coretemp.0/hwmon/hwmon1/temp1_label", "<b>Pkg</b>\x1b[31m");
  test::TempFolder folder;
  SensorsWindow window(tree.root());
  const QString log = QString::fromStdString((folder.path() / "log.csv").string());
  ASSERT_TRUE(window.log_to(log));
  for (int t : {40000, 41000, 42000}) {
    tree.write(kPackage, std::to_string(t));
    window.refresh_now();
  }
  const int package = row_of(window.table(), "coretemp <b>Pkg</b> [31m");
  EXPECT_GE(package, 0) << "label not shown as plain text";
  QFile file(log);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  const int readings = window.table()->rowCount();
  ASSERT_EQ(lines.size(), 1 + 3 * readings);
  EXPECT_TRUE(lines[0].startsWith("time,part,chip,sensor,value"));
  EXPECT_EQ(lines.filter(",coretemp,<b>Pkg</b> [31m,42,celsius,").size(), 1);

  EXPECT_FALSE(window.log_to(QString::fromStdString((folder.path() / "no" / "log.csv").string())));
  EXPECT_TRUE(window.status().contains("no/log.csv")) << window.status().toStdString();
}

}  // namespace
}  // namespace rigview::app
