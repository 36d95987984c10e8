// The kernel-text parsers of the scan, fed text directly.
#include <gtest/gtest.h>

#include "scan/collector_table.h"
#include "scan/linux/proc_text.h"
#include "scan/linux/sysfs_text.h"
#include "scan/linux/sysroot.h"

namespace rigview::test {
namespace {

TEST(ProcText, CpuinfoBlocks) {
  // Text before the first "processor" line is ignored, a blank line ends a block, values are
  // trimmed and a line without a colon is skipped.
  const auto cpus = parse_cpuinfo(
      "ignored before the first block: x\n"
      "processor\t: 0\nvendor_id\t: GenuineIntel\nphysical id\t: 1\nmodel name\t: Intel(R) Core(TM) i5\n\n"
      "processor\t: 1\nmodel name\t:   padded  \nno colon here\n");
  ASSERT_EQ(cpus.size(), 2u);
  EXPECT_EQ(cpus[0].vendor, "GenuineIntel");
  EXPECT_EQ(cpus[0].package, "1");
  EXPECT_EQ(cpus[0].model, "Intel(R) Core(TM) i5");
  EXPECT_EQ(cpus[1].package, "0") << "a block without a physical id is package 0";
  EXPECT_EQ(cpus[1].model, "padded");
  // Empty input yields no processors rather than one empty block.
  EXPECT_TRUE(parse_cpuinfo("").empty());
}

TEST(ProcText, InputDevices) {
  // Blocks are separated by blank lines; the second block has a bus that is not hexadecimal and a
  // name with no closing quote.
  const auto devices = parse_input_devices(
      "I: Bus=0018 Vendor=06cb Product=cd7e Version=0100\n"
      "N: Name=\"SYNA2B61:00 06CB:CD7E Touchpad\"\n"
      "P: Phys=i2c-SYNA2B61:00\n"
      "S: Sysfs=/devices/platform/AMDI0010:01/i2c-1/i2c-SYNA2B61:00/input/input12\n"
      "H: Handlers=mouse1 event8 \n"
      "B: KEY=e520 10000 0 0 0 0\n"
      "\n"
      "I: Bus=zz\nN: Name=\"unterminated\n");
  ASSERT_EQ(devices.size(), 2u);
  // Bus, Vendor and Product are read as hexadecimal: Vendor=06cb gives 0x06cb.
  EXPECT_EQ(devices[0].bus, 0x18u);
  EXPECT_EQ(devices[0].vendor, 0x06cbu);
  EXPECT_EQ(devices[0].product, 0xcd7eu);
  EXPECT_EQ(devices[0].name, "SYNA2B61:00 06CB:CD7E Touchpad");
  EXPECT_EQ(devices[0].phys, "i2c-SYNA2B61:00");
  EXPECT_EQ(devices[0].sysfs, "/devices/platform/AMDI0010:01/i2c-1/i2c-SYNA2B61:00/input/input12");
  // The trailing blank after the handlers is trimmed.
  EXPECT_EQ(devices[0].handlers, "mouse1 event8");
  EXPECT_EQ(devices[1].bus, 0u) << "a bus that is not a number";
  // Without a closing quote the opening quote is kept as part of the name.
  EXPECT_EQ(devices[1].name, "\"unterminated");
}

TEST(ProcText, KeyBitmap) {
  // Words are 64 bits wide, most significant first: bit 16 of the last word is KEY_Q.
  EXPECT_TRUE(has_key("1 10000", 16));
  // The first word "1" covers bits 64 and up, so its lowest bit is key 64.
  EXPECT_TRUE(has_key("1 10000", 64));
  EXPECT_FALSE(has_key("1 10000", 30));
  // Text that is not hexadecimal, or empty text, has no keys.
  EXPECT_FALSE(has_key("zz", 16));
  EXPECT_FALSE(has_key("", 0));
}

TEST(SysfsText, PowerSupplies) {
  struct Case {
    PowerSupply supply;
    bool system_battery, present, ups;
  };
  // is_present is false only when present is "0", so a missing value counts as present; a Battery
  // is the system battery when its scope is absent or System, and UPS is recognised by type alone.
  const Case cases[] = {
      {{"Battery", std::nullopt, std::nullopt}, true, true, false},
      {{"Battery", "System", "1"}, true, true, false},
      {{"Battery", "Device", "1"}, false, true, false},  // a wireless mouse's battery
      {{"Battery", std::nullopt, "0"}, true, false, false},
      {{"UPS", std::nullopt, std::nullopt}, false, true, true},
      {{"Mains", std::nullopt, std::nullopt}, false, true, false},
      {{std::nullopt, std::nullopt, std::nullopt}, false, true, false},
  };
  for (const Case& c : cases) {
    // Labels each failing case by type and scope, since the rows otherwise print alike.
    const std::string what = c.supply.type.value_or("(no type)") + "/" + c.supply.scope.value_or("-");
    EXPECT_EQ(c.supply.is_system_battery(), c.system_battery) << what;
    EXPECT_EQ(c.supply.is_present(), c.present) << what;
    EXPECT_EQ(c.supply.is_ups(), c.ups) << what;
  }
}

TEST(SysfsText, HwmonChip) {
  // Values keep their trailing newline to show the parser trims them; zero, unparsable and
  // negative fan readings and fanx_input are not counted as spinning.
  const HwmonChip chip = parse_hwmon_chip("nct6798\n", {{"fan1_input", "1250\n"},
                                                        {"fan1_label", "CPU fan\n"},
                                                        {"fan2_input", "0"},
                                                        {"fan3_input", "garbage"},
                                                        {"fan4_input", "-5"},
                                                        {"fan5_input", "880"},
                                                        {"temp1_input", "41000"},
                                                        {"fanx_input", "900"}});
  EXPECT_EQ(chip.name, "nct6798");
  EXPECT_EQ(chip.spinning_fans(), 2u) << "fan1 and fan5; an empty header reads 0";
  ASSERT_FALSE(chip.fans.empty());
  EXPECT_EQ(chip.fans[0].label, "CPU fan");
  EXPECT_TRUE(chip.has_temperature);
  // A chip with only a fan attribute has no temperature.
  EXPECT_FALSE(parse_hwmon_chip("acpitz", {{"fan1_input", "0"}}).has_temperature);
  // Among the names shown, fan input and target and temperature input and crit are accepted;
  // temp1_min and pwm1 are not.
  EXPECT_TRUE(is_hwmon_attribute("fan2_input"));
  EXPECT_TRUE(is_hwmon_attribute("fan2_target"));
  EXPECT_TRUE(is_hwmon_attribute("temp1_input"));
  EXPECT_TRUE(is_hwmon_attribute("temp1_crit"));
  EXPECT_FALSE(is_hwmon_attribute("temp1_min"));
  EXPECT_FALSE(is_hwmon_attribute("pwm1"));
}

TEST(SysfsText, HwmonChannelsByNumber) {
  // Channels sort by number rather than by text, so temp2 comes before temp10; a negative reading
  // is kept, and a max that is not a number is left empty.
  const HwmonChip chip = parse_hwmon_chip("coretemp", {{"temp10_input", "50000"},
                                                       {"temp2_input", "-1500"},
                                                       {"temp2_label", "Core 0\n"},
                                                       {"temp2_crit", "100000"},
                                                       {"temp2_max", "x"},
                                                       {"fan1_target", "900"}});
  ASSERT_EQ(chip.temperatures.size(), 2u);
  EXPECT_EQ(chip.temperatures[0].channel, "temp2") << "temp2 before temp10";
  EXPECT_EQ(chip.temperatures[0].input, -1500);
  EXPECT_EQ(chip.temperatures[0].label, "Core 0");
  EXPECT_EQ(chip.temperatures[0].crit, 100000);
  EXPECT_EQ(chip.temperatures[0].max, std::nullopt) << "not a number";
  EXPECT_EQ(chip.temperatures[1].crit, std::nullopt);
  ASSERT_EQ(chip.fans.size(), 1u);
  // A fan with only a target is still a channel, but only input readings count as spinning.
  EXPECT_EQ(chip.fans[0].target, 900);
  EXPECT_EQ(chip.spinning_fans(), 0u) << "a target is not a reading";
}

TEST(SysRoot, NumberedNames) {
  const struct {
    std::string_view name, prefix;
    bool numbered;
  } cases[] = {
      {"cpu0", "cpu", true},     {"cpu128", "cpu", true}, {"cpu", "cpu", false},
      {"cpufreq", "cpu", false}, {"cpu1a", "cpu", false}, {"card0-DP-1", "card", false},
      {"nst0", "st", false},     {"st0a", "st", false},   {"", "st", false},
  };
  // A name matches only when it starts with the prefix and is followed by one or more digits and
  // nothing else; a prefix found later in the name, as in nst0, does not match.
  for (const auto& c : cases) EXPECT_EQ(is_numbered(c.name, c.prefix), c.numbered) << c.name;
}

TEST(SysRoot, WholeAndSignedNumbers) {
  const struct {
    std::string_view text;
    std::optional<long long> whole, signed_;
  } cases[] = {
      {"0", 0, 0},
      {"42", 42, 42},
      {"-42", std::nullopt, -42},
      {"9223372036854775807", 9223372036854775807LL, 9223372036854775807LL},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"-9223372036854775808", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"12a", std::nullopt, std::nullopt},
      {"+1", std::nullopt, std::nullopt},
  };
  // parse_whole takes digits only and parse_signed also takes a leading minus; both reject empty
  // text, a plus sign, trailing letters and values past the long long maximum, and the table
  // expects the long long minimum to be rejected too.
  for (const auto& c : cases) {
    EXPECT_EQ(parse_whole(c.text), c.whole) << c.text;
    EXPECT_EQ(parse_signed(c.text), c.signed_) << c.text;
  }
}

// The collector table is the report's section order, and each collector is found by its name.
TEST(CollectorTable, RowsInSectionOrderFoundByName) {
  // Each row's SectionId equals its index, and find_collector returns a pointer to that row
  // itself, not a copy.
  for (std::size_t k = 0; k < kCollectors.size(); ++k) {
    EXPECT_EQ(static_cast<std::size_t>(kCollectors[k].section), k) << kCollectors[k].name;
    EXPECT_EQ(find_collector(kCollectors[k].name), &kCollectors[k]);
  }
  EXPECT_EQ(find_collector("collect_bios")->section, SectionId::Bios);
  // An unknown name gives nullptr.
  EXPECT_EQ(find_collector("collect_nothing"), nullptr);
}

}  // namespace
}  // namespace rigview::test
