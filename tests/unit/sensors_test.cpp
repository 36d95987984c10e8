// The live sensor reader on recorded trees that the tests rewrite between refreshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/sensors_command.h"
#include "scratch_folder.h"
#include "sensor_tree_copy.h"
#include "sensors/monitor.h"
#include "sensors/output.h"

namespace rigview::sensors {
namespace {

namespace fs = std::filesystem;

const fs::path kTrees = test::kSensorTrees;

// Linear scan for the first row with this chip and label; it gives nullptr when none matches, so
// callers assert before dereferencing.
const Row* find(const Monitor& m, std::string_view chip, std::string_view label) {
  for (const Row& r : m.rows())
    if (r.source.chip == chip && r.source.label == label) return &r;
  return nullptr;
}

struct Expected {
  std::string_view chip, label, part;
  Unit unit;
  double value;
};

// Reads the recorded tree once, at time 0, and checks each expected row's part display name, unit
// and present value; SCOPED_TRACE names the row that fails.
void expect_readings(const std::string& tree, const std::vector<Expected>& cases) {
  Monitor m(kTrees / tree);
  m.refresh(0);
  for (const Expected& e : cases) {
    SCOPED_TRACE(std::string(e.chip) + " " + std::string(e.label));
    const Row* r = find(m, e.chip, e.label);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->source.part.display(), e.part);
    EXPECT_EQ(r->source.unit, e.unit);
    ASSERT_TRUE(r->value);
    EXPECT_DOUBLE_EQ(*r->value, e.value);
  }
  // Every hwmon chip of the tree is read with a part, but those of a battery or a thermal zone, whose
  // readings come through their own classes.
  for (const Row& r : m.rows()) {
    // A row counts as hwmon when its source file lies under /sys/class/hwmon/; the acpitz and BAT0
    // chips may appear only through their thermal-zone and battery rows.
    const bool hwmon = r.source.file.starts_with("/sys/class/hwmon/");
    EXPECT_FALSE(hwmon && r.source.chip == "acpitz") << "the zone's hwmon chip read twice";
    EXPECT_FALSE(hwmon && r.source.chip == "BAT0") << "the battery's hwmon chip read twice";
  }
}

// Raw values are scaled, so 36000 in a temperature file reads as 36 degrees; the expected pwm2 is
// 128 / 2.55, about 50.2, a 0 to 255 value scaled to 0 to 100.
TEST(Sensors, DesktopReadingsWithTheirParts) {
  const std::string gpu = "GPU 0000:03:00.0 (Radeon RX 6600/6600 XT/6600M)";
  expect_readings("desktop",
                  {
                      {"coretemp", "Package id 0", "CPU 0", Unit::Celsius, 36},
                      {"coretemp", "Core 4", "CPU 0", Unit::Celsius, 38},
                      {"amdgpu", "junction", gpu, Unit::Celsius, 43},
                      {"amdgpu", "PPT", gpu, Unit::Watt, 12},
                      {"amdgpu", "sclk", gpu, Unit::Megahertz, 500},
                      {"amdgpu", "vddgfx", gpu, Unit::Volt, 0.806},
                      {"nvme", "Composite", "Drive nvme0 (Samsung SSD 990 PRO 2TB)", Unit::Celsius, 38.85},
                      {"drivetemp", "temp1", "Drive sda (WDC WD40EZAX-00C)", Unit::Celsius, 33},
                      {"spd5118", "temp1", "Memory 0-0051", Unit::Celsius, 37.75},
                      {"nct6799", "CPUTIN", "Board nct6799", Unit::Celsius, 35.5},
                      {"nct6799", "fan2", "Board nct6799", Unit::Rpm, 1043},
                      {"nct6799", "pwm2", "Board nct6799", Unit::Percent, 128 / 2.55},
                      {"nct6799", "in2", "Board nct6799", Unit::Volt, 3.392},
                      {"acpitz", "thermal_zone0", "System acpitz", Unit::Celsius, 27.8},
                      {"x86_pkg_temp", "thermal_zone1", "CPU 0", Unit::Celsius, 36},
                      {"cpufreq", "cpu19", "CPU 0", Unit::Megahertz, 1300},
                  });
}

// The expected wear, 100 × (1 − 47990000 / 54000000), is about 11.1 percent; the same 47990000
// divided by a million is the energy row's max of 47.99.
TEST(Sensors, LaptopReadingsWithTheirParts) {
  const std::string battery = "Battery BAT0 (DELL 9JRV0)";
  expect_readings("laptop",
                  {
                      {"coretemp", "Package id 0", "CPU 0", Unit::Celsius, 49},
                      {"dell_smm", "Processor Fan", "Board dell_smm", Unit::Rpm, 2980},
                      {"dell_smm", "SODIMM", "Board dell_smm", Unit::Celsius, 44},
                      {"nvme", "Composite", "Drive nvme0 (KBG50ZNV512G KIOXIA)", Unit::Celsius, 36.85},
                      {"iwlwifi_1", "temp1", "Other iwlwifi_1", Unit::Celsius, 42},
                      {"power_supply", "voltage", battery, Unit::Volt, 12.545},
                      {"power_supply", "power", battery, Unit::Watt, 7.345},
                      {"power_supply", "energy", battery, Unit::WattHour, 38.12},
                      {"power_supply", "level", battery, Unit::Percent, 79},
                      {"power_supply", "cycles", battery, Unit::Count, 212},
                      {"power_supply", "wear", battery, Unit::Percent, 100 * (1 - 47990000.0 / 54000000)},
                      {"TSKN", "thermal_zone2", "System TSKN", Unit::Celsius, 38},
                  });
  // The mouse's battery is the mouse's, not the machine's.
  Monitor m(kTrees / "laptop");
  m.refresh(0);
  for (const Row& r : m.rows()) EXPECT_EQ(r.source.part.id.find("hid-"), std::string::npos);
  const Row* energy = find(m, "power_supply", "energy");
  ASSERT_NE(energy, nullptr);
  EXPECT_EQ(energy->source.limits.max, 47.99);
  EXPECT_EQ(find(m, "power_supply", "voltage")->source.limits.min, 11.4);
}

TEST(Sensors, LimitsAsTheChipsGiveThem) {
  Monitor m(kTrees / "desktop");
  m.refresh(0);
  const Row* package = find(m, "coretemp", "Package id 0");
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(package->source.limits.max, 80);
  EXPECT_EQ(package->source.limits.crit, 100);
  // "No limit" written as absolute zero or as the register's largest value is no limit.
  const Row* nvme = find(m, "nvme", "Sensor 1");
  ASSERT_NE(nvme, nullptr);
  EXPECT_FALSE(nvme->source.limits.min);
  EXPECT_FALSE(nvme->source.limits.max);
  EXPECT_EQ(find(m, "amdgpu", "PPT")->source.limits.max, 100);  // power1_cap stands for max
  EXPECT_EQ(find(m, "acpitz", "thermal_zone0")->source.limits.crit, 105);
}

TEST(Sensors, MinimumMaximumAndAverageFollowRewrittenValues) {
  test::SensorTreeCopy tree("desktop");
  Monitor m(tree.root());
  const std::string file = "sys/devices/platform/coretemp.0/hwmon/hwmon1/temp1_input";
  // Written in thousandths, these read as 36, 51.5, 40 and 44.5: minimum 36, maximum 51.5, and
  // average 172 / 4 = 43 over four counted refreshes.
  const int values[] = {36000, 51500, 40000, 44500};
  for (int i = 0; i < 4; ++i) {
    tree.write(file, std::to_string(values[i]));
    m.refresh(i);
  }
  const Row* r = find(m, "coretemp", "Package id 0");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->value, 44.5);
  EXPECT_EQ(r->stats.min, 36);
  EXPECT_EQ(r->stats.max, 51.5);
  EXPECT_EQ(r->stats.average(), 43);
  EXPECT_EQ(r->stats.count, 4);
}

TEST(Sensors, AnUnreadableReadingIsAbsentNeverZero) {
  test::SensorTreeCopy tree("desktop");
  Monitor m(tree.root());
  const std::string fan = "sys/devices/platform/nct6775.656/hwmon/hwmon2/fan2_input";
  m.refresh(0);
  struct Step {
    const char* what;
    std::function<void()> change;
    std::optional<double> value;
  };
  const Step steps[] = {
      {"removed", [&] { tree.remove(fan); }, std::nullopt},
      {"back", [&] { tree.write(fan, "1200"); }, 1200},
      {"not a number", [&] { tree.write(fan, "N/A"); }, std::nullopt},
      {"a folder in its place", [&] { tree.remove(fan), fs::create_directory(tree.root() / fan); },
       std::nullopt},
      {"empty", [&] { tree.remove(fan), tree.write(fan, ""); }, std::nullopt},
  };
  // The first refresh used time 0 and counted the recorded 1043, so the steps continue from time
  // 1.
  int t = 1;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    m.refresh(t++);
    const Row* r = find(m, "nct6799", "fan2");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->value, step.value);
  }
  const Row* r = find(m, "nct6799", "fan2");
  EXPECT_EQ(r->stats.count, 2);  // 1043 and 1200: the missing refreshes count for nothing
  EXPECT_EQ(r->stats.min, 1043);
  // fan1 is never touched, so all six refreshes, times 0 to 5, count for it.
  EXPECT_EQ(find(m, "nct6799", "fan1")->stats.count, 6);
}

TEST(Sensors, EnergyCountersBecomePowerAcrossAWrap) {
  test::SensorTreeCopy tree("desktop");
  Monitor m(tree.root());
  const std::string counter = "sys/devices/virtual/powercap/intel-rapl/intel-rapl:0/energy_uj";
  const std::string range = "sys/devices/virtual/powercap/intel-rapl/intel-rapl:0/max_energy_range_uj";
  struct Step {
    double seconds;
    std::string counter;
    std::optional<double> watts;
  };
  // From 262142328850 to 262143328850 is 1000000 µJ, 1 J in 2 s; at the wrap the counter reaches
  // the range and restarts, adding 4 J in 2 s; then 6 J in 1 s, and after the reset 2 J in 1 s.
  const Step steps[] = {
      {0, "262142328850", std::nullopt},  // the first refresh has nothing to compare with
      {2, "262143328850", 0.5},           // up to the range: 1 J in 2 s
      {4, "4000000", 2},                  // wrapped: 0 J to the range, then 4 J, in 2 s
      {5, "10000000", 6},
      {5, "11000000", std::nullopt},  // no time passed
      {7, "1000000", std::nullopt},   // went back without a range to wrap at: a reset says nothing
      {8, "3000000", 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.seconds);
    tree.write(counter, step.counter);
    // The range file goes just before the refresh at 7 s, so the drop from 11000000 to 1000000
    // cannot be read as a wrap.
    if (step.seconds == 7) tree.remove(range);
    m.refresh(step.seconds);
    const Row* r = find(m, "rapl", "package-0");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->source.unit, Unit::Watt);
    // A value must be present exactly when the step expects watts; the ASSERT ends the test before
    // *r->value could be read without a value.
    ASSERT_EQ(r->value.has_value(), step.watts.has_value());
    if (step.watts) {
      EXPECT_NEAR(*r->value, *step.watts, 1e-9);
    }
  }
}

TEST(Sensors, AHotPluggedDiskJoinsAndAnUnpluggedOneStaysWithoutValue) {
  test::SensorTreeCopy tree("desktop");
  Monitor m(tree.root());
  m.refresh(0);
  const std::size_t before = m.rows().size();
  EXPECT_EQ(find(m, "drivetemp", "temp1") != nullptr, true);

  const std::string disk = "sys/devices/pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0";
  // The new disk gets a device folder with its model and block name, an hwmon folder named
  // drivetemp reading 29000, and a device link back up to the disk folder.
  tree.write(disk + "/model", "ST8000VN004-3CP1");
  tree.write(disk + "/block/sdb/dev", "8:16");
  tree.write(disk + "/hwmon/hwmon8/name", "drivetemp");
  tree.write(disk + "/hwmon/hwmon8/temp1_input", "29000");
  tree.link(disk + "/hwmon/hwmon8/device", "../..");
  // The class entry is a relative link from sys/class/hwmon: "../../" climbs to sys/, and
  // substr(4) drops the "sys/" prefix from disk.
  tree.link("sys/class/hwmon/hwmon8", "../../" + disk.substr(4) + "/hwmon/hwmon8");
  m.refresh(1);
  // Exactly one row joins, the new drive's, with one counted value: 29, from 29000.
  ASSERT_EQ(m.rows().size(), before + 1);
  const auto joined = std::find_if(m.rows().begin(), m.rows().end(), [](const Row& r) {
    return r.source.part.display() == "Drive sdb (ST8000VN004-3CP1)";
  });
  ASSERT_NE(joined, m.rows().end());
  EXPECT_EQ(joined->value, 29);
  EXPECT_EQ(joined->stats.count, 1);

  // The unplugged disk's row stays in the list but has no value, so the row count stays at before
  // + 1.
  tree.remove("sys/class/hwmon/hwmon4");  // the SATA disk goes
  m.refresh(2);
  EXPECT_EQ(m.rows().size(), before + 1);
  for (const Row& r : m.rows())
    if (r.source.part.id == "sda") {
      EXPECT_FALSE(r.value);
    }
  // Package id 0 is counted on all three refreshes, at times 0, 1 and 2.
  EXPECT_EQ(find(m, "coretemp", "Package id 0")->stats.count, 3);
}

// The CLI's loop with a clock of its own: each wait rewrites the package temperature.
struct RewritingLoop {
  test::SensorTreeCopy tree{"desktop"};
  double now = 0;
  int waits = 0;
  // The loop's clock is the seconds field, and it advances only inside wait; each wait also
  // rewrites the package file to 30000 + 1000 × waits, so it reads 31 degrees after the first wait
  // and 32 after the second.
  cli::SensorsLoop loop() {
    return {
        .seconds = [this] { return now; },
        .time = [this] { return "t" + std::to_string(waits); },
        .wait =
            [this](double s) {
              now += s;
              ++waits;
              tree.write("sys/devices/platform/coretemp.0/hwmon/hwmon1/temp1_input",
                         std::to_string(30000 + 1000 * waits));
            },
        .terminal = false,
    };
  }
  int run(std::vector<std::string> args, std::string& out, std::string& err) {
    // --sysroot is put before the test's own arguments so that the command reads the copied tree.
    args.insert(args.begin(), {"--sysroot", tree.root().string()});
    std::ostringstream o, e;
    const int status = cli::run_sensors(args, o, e, loop());
    out = o.str();
    err = e.str();
    return status;
  }
};

// Splits one CSV line: a quote toggles quoting, a doubled quote inside quotes gives one quote
// character, and commas split cells only outside quotes; the vector starts with one cell, so an
// empty line gives one empty cell.
std::vector<std::string> csv_cells(const std::string& line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') {
      cells.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

TEST(SensorsCommand, CsvOfTenRefreshesHoldsTheRewrittenValues) {
  RewritingLoop run;
  std::string out, err;
  ASSERT_EQ(run.run({"--count", "10", "--watch", "0.5", "--format", "csv"}, out, err), 0) << err;
  // Ten refreshes need only nine waits, since none follows the last.
  EXPECT_EQ(run.waits, 9);
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);
  const auto header = csv_cells(line);
  ASSERT_EQ(header.size(), 12u);
  std::vector<std::string> package_values;
  std::size_t rows = 0;
  while (std::getline(lines, line)) {
    const auto cells = csv_cells(line);
    ASSERT_EQ(cells.size(), header.size()) << line;
    ++rows;
    // Columns as checked here: 0 is the time label, 2 the chip, 3 the sensor label, 4 the value
    // and 5 the unit.
    if (cells[2] == "coretemp" && cells[3] == "Package id 0") {
      package_values.push_back(cells[4]);
      EXPECT_EQ(cells[0], "t" + std::to_string(package_values.size() - 1));
      EXPECT_EQ(cells[5], "celsius");
    }
  }
  // The row total must be a multiple of ten, the number of refreshes.
  EXPECT_EQ(rows % 10, 0u);
  ASSERT_EQ(package_values.size(), 10u);
  // The first refresh reads the recorded 36; refresh i follows i waits and so reads 30 + i.
  EXPECT_EQ(package_values[0], "36");
  for (int i = 1; i < 10; ++i) EXPECT_EQ(package_values[i], std::to_string(30 + i));
}

TEST(SensorsCommand, JsonLinesAndPrometheusText) {
  RewritingLoop run;
  std::string out, err;
  ASSERT_EQ(run.run({"--count", "3", "--format", "json"}, out, err), 0) << err;
  std::istringstream lines(out);
  std::string line;
  int documents = 0;
  while (std::getline(lines, line)) {
    // Each output line is one JSON document, one per refresh; the third follows two waits, so its
    // package value is 32.
    const auto doc = nlohmann::json::parse(line);
    ++documents;
    bool package = false;
    for (const auto& r : doc["readings"])
      if (r["chip"] == "coretemp" && r["sensor"] == "Package id 0") {
        package = true;
        EXPECT_EQ(r["part"]["kind"], "CPU");
        EXPECT_EQ(r["limits"]["critical"], 100.0);
        if (documents == 3) {
          EXPECT_EQ(r["value"], 32.0);
        }
      }
    EXPECT_TRUE(package);
  }
  EXPECT_EQ(documents, 3);

  ASSERT_EQ(run.run({"--format", "prometheus"}, out, err), 0) << err;
  // Metric names carry the unit, such as celsius, rpm or hertz, and each label set ends with the
  // sysfs file the reading came from.
  EXPECT_NE(out.find("# TYPE rigview_sensor_celsius gauge\n"), std::string::npos);
  EXPECT_NE(
      out.find("rigview_sensor_rpm{kind=\"Board\",part=\"Board nct6799\",chip=\"nct6799\",sensor=\"fan2\","
               "file=\"/sys/class/hwmon/hwmon2/fan2_input\"} 1043\n"),
      std::string::npos);
  EXPECT_NE(out.find("rigview_sensor_hertz{kind=\"GPU\""), std::string::npos);
  EXPECT_NE(out.find("sensor=\"sclk\",file=\"/sys/class/hwmon/hwmon3/freq1_input\"} 5e+08\n"),
            std::string::npos);                         // MHz back to hertz
  EXPECT_EQ(out.find("package-0"), std::string::npos);  // no value yet, no sample
}

TEST(SensorsCommand, OutsideTextIsNeutralisedInEveryFormat) {
  RewritingLoop run;
  // The label holds a quote, a backslash, a comma, an escape byte, a bell byte, a carriage return
  // and a newline; no format may let the escape byte or the carriage return through.
  run.tree.write("sys/devices/platform/coretemp.0/hwmon/hwmon1/temp1_label", "Pa\"ck\\,\x1b]0;x\x07\r\nage");
  const std::string escape = "\x1b";
  std::string out, err;
  ASSERT_EQ(run.run({}, out, err), 0);
  EXPECT_EQ(out.find(escape), std::string::npos);
  EXPECT_EQ(out.find('\r'), std::string::npos);
  // Plain text keeps the quote and the backslash as they are and shows a space where the escape
  // byte was.
  EXPECT_NE(out.find("Pa\"ck\\, ]0;x"), std::string::npos);
  ASSERT_EQ(run.run({"--format", "csv"}, out, err), 0);
  EXPECT_EQ(out.find(escape), std::string::npos);
  // CSV doubles the quote inside a quoted cell; Prometheus puts a backslash before the quote and
  // before the backslash.
  EXPECT_NE(out.find(",\"Pa\"\"ck\\, ]0;x"), std::string::npos);
  ASSERT_EQ(run.run({"--format", "prometheus"}, out, err), 0);
  EXPECT_EQ(out.find(escape), std::string::npos);
  EXPECT_NE(out.find("sensor=\"Pa\\\"ck\\\\, ]0;x"), std::string::npos);
  // A label of a megabyte would be a megabyte on every line of every refresh: names are cut short.
  run.tree.write("sys/devices/platform/coretemp.0/hwmon/hwmon1/temp2_label", std::string(1 << 20, 'x'));
  Monitor m(run.tree.root());
  m.refresh(0);
  // The megabyte label comes back as its first 256 characters.
  EXPECT_NE(find(m, "coretemp", std::string(256, 'x')), nullptr);
}

TEST(SensorsCommand, BadArgumentsAreUsageErrors) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--format", "html"}, "--format 'html': wants text, csv, json or prometheus"},
      {{"--watch", "0"}, "--watch '0': wants a number of seconds"},
      {{"--watch", "nan"}, "--watch 'nan'"},
      {{"--count", "0"}, "--count '0': wants a whole number"},
      {{"--count", "2.5"}, "--count '2.5'"},
      {{"--sysroot", "/no/such/folder"}, "--sysroot '/no/such/folder'"},
  };
  // Each bad value ends with exit status 2 and a message on the error stream that names the option
  // and the value.
  for (const auto& [args, message] : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::run_sensors(args, out, err), 2) << message;
    EXPECT_NE(err.str().find(message), std::string::npos) << err.str();
  }
}

TEST(SensorsCommand, OutReplacesTheFileWithEachRefresh) {
  RewritingLoop run;
  test::TempFolder folder;
  const fs::path file = folder.path() / "sensors.prom";
  std::string out, err;
  // --out sends the output to the file and leaves standard output empty.
  ASSERT_EQ(run.run({"--count", "3", "--format", "prometheus", "--out", file.string()}, out, err), 0) << err;
  EXPECT_TRUE(out.empty());
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // After three refreshes the file holds the last values: the package temperature at 32 and a
  // package-0 power, which needs two counter readings.
  EXPECT_NE(text.find("sensor=\"Package id 0\",file=\"/sys/class/hwmon/hwmon1/temp1_input\"} 32\n"),
            std::string::npos);
  EXPECT_NE(text.find("sensor=\"package-0\""), std::string::npos);  // a power now: three refreshes
  // find equal to rfind means the celsius TYPE line occurs only once, so each refresh replaced the
  // file rather than appending to it.
  EXPECT_EQ(text.find("# TYPE rigview_sensor_celsius"), text.rfind("# TYPE rigview_sensor_celsius"));
}

}  // namespace
}  // namespace rigview::sensors
