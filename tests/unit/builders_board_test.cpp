// Builders of the computer itself: each row is one report section in and what it builds.
#include "builder_case.h"

namespace rigview::test {
namespace {

using S = SectionId;
// Expected child text for a category whose section arrived with no instances; it is appended to a
// key such as "32a node" to form the full "key|text|image" row.
const std::string ND = "NON DETECTED|nd";

// Each BuilderCase row below becomes one test instance, named through case_name, so a failure
// names its row.
class BoardBuilders : public ::testing::TestWithParam<BuilderCase> {};
TEST_P(BoardBuilders, BuildsNodesAndSlots) {
  // check_case builds from the row's report, requires that the read completed, compares the named
  // category's children in order, and compares the lit slots as a set.
  check_case(GetParam());
}

// The rows pin count thresholds. For example, the OS section gives the NON DETECTED child "32a"
// with zero instances, "32b" with one, only the second value under "32c" with two, and no child at
// three. A key ending in "xN", such as "16x4" or "6x5", is a listed extra that lights no slot:
// FanFour lights the same three slots as FanThree. Twelve memory instances still stop at ten
// children, "6c" to "6f" then "6x5" to "6x10".
INSTANTIATE_TEST_SUITE_P(
    CountCases, BoardBuilders,
    ::testing::Values(
        BuilderCase{"OsNone", {{S::Os, {}}}, "32 node", {"32a node|" + ND}, {}},
        BuilderCase{"OsOne", {{S::Os, {{"Debian"}}}}, "32 node", {"32b node|Debian|os"}, {}},
        BuilderCase{"OsTwoListsSecondOnly", {{S::Os, {{"A"}, {"B"}}}}, "32 node", {"32c node|B|os"}, {}},
        BuilderCase{"OsThreeNothing", {{S::Os, repeat(3, {"A"})}}, "32 node", {}, {}},
        BuilderCase{
            "BaseboardTwoShowsFirst", {{S::Baseboard, {{"X"}, {"Y"}}}}, "4 node", {"4c node|X|mb"}, {}},
        BuilderCase{"BaseboardThree", {{S::Baseboard, repeat(3, {"X"})}}, "4 node", {}, {}},
        BuilderCase{"BiosManufacturerThenName",
                    {{S::Bios, {{"1.A0", "AMI"}}}},
                    "15 node",
                    {"15b node|AMI 1.A0|bios"},
                    {}},
        BuilderCase{
            "BiosTwoSecondOnly", {{S::Bios, {{"1", "A"}, {"2", "B"}}}}, "15 node", {"15c node|B 2|bios"}, {}},
        BuilderCase{"BatteryNone", {{S::Battery, {}}}, "12 node", {"12e node|" + ND}, {}},
        BuilderCase{"BatteryTwo",
                    {{S::Battery, repeat(2, {"x"})}},
                    "12 node",
                    {"12b node|Battery (UPS)|ups", "12c node|Battery (UPS)|ups"},
                    {"slot_vm963"}},
        BuilderCase{"UpsAndPortableBattery",
                    {{S::Battery, {{"ups"}}}, {S::PBattery, {{"li-ion"}}}},
                    "40 node",
                    {"40b node|Portable Battery|ups"},
                    {"slot_vm969"}},
        BuilderCase{"PBatteryNone", {{S::PBattery, {}}}, "40 node", {"40e node|" + ND}, {}},
        BuilderCase{"PBatteryTwoNothing", {{S::PBattery, repeat(2, {"x"})}}, "40 node", {}, {}},
        BuilderCase{"RefrigerationTwoOneNode",
                    {{S::Refrigeration, repeat(2, {"x"})}},
                    "25 node",
                    {"25c node|Refrigeration|refg"},
                    {}},
        BuilderCase{"HeatPipeTwo",
                    {{S::HeatPipe, {{"P1"}, {"P2"}}}},
                    "26 node",
                    {"26c node|P1|pipe", "26d node|P2|pipe"},
                    {"slot_vm206"}},
        BuilderCase{"FanThree",
                    {{S::Fan, {{"F1"}, {"F2"}, {"F3"}}}},
                    "16 node",
                    {"16b node|F1|fan", "16c node|F2|fan", "16d node|F3|fan"},
                    {"slot_vm905", "slot_vm906", "slot_vm907"}},
        BuilderCase{"FanFourThreeKeyedOneMore",
                    {{S::Fan, {{"F1"}, {"F2"}, {"F3"}, {"F4"}}}},
                    "16 node",
                    {"16b node|F1|fan", "16c node|F2|fan", "16d node|F3|fan", "16x4 node|F4|fan"},
                    {"slot_vm905", "slot_vm906", "slot_vm907"}},
        BuilderCase{"CpuIntel",
                    {{S::Cpu, {{"Intel Core"}}}},
                    "5 node",
                    {"5b node|Intel Core|cpu"},
                    {"slot_vm23", "slot_vm_nb"}},
        BuilderCase{
            "CpuAmdAnyCase", {{S::Cpu, {{"aMd Ryzen"}}}}, "5 node", {"5c node|aMd Ryzen|cpu"}, {"slot_vm24"}},
        BuilderCase{"CpuSecondPackageOwnNodeNoSlot",
                    {{S::Cpu, {{"Intel"}, {"AMD"}}}},
                    "5 node",
                    {"5b node|Intel|cpu", "5x2 node|AMD|cpu"},
                    {"slot_vm23", "slot_vm_nb"}},
        BuilderCase{"CpuNone", {{S::Cpu, {}}}, "5 node", {"5a node|" + ND}, {}},
        BuilderCase{"MemoryFourShown",
                    {{S::Memory, repeat(4, {"8"})}},
                    "6 node",
                    {"6c node|Memory Bank 1|mem", "6d node|Memory Bank 2|mem", "6e node|Memory Bank 3|mem",
                     "6f node|Memory Bank 4|mem"},
                    {"slot_vm901", "slot_180", "slot_181", "slot_182"}},
        BuilderCase{"MemoryUnknownFormFactor",
                    {{S::Memory, {{"0"}, {"8"}}}},
                    "6 node",
                    {"6c node|Memory Bank 1|mem", "6d node|Memory Bank 2|mem"},
                    {}},
        BuilderCase{
            "MemorySoDimm", {{S::Memory, {{"12"}}}}, "6 node", {"6c node|Memory Bank 1|mem"}, {"slot_vm901"}},
        BuilderCase{"MemoryFiveFourKeyedOneMore",
                    {{S::Memory, repeat(5, {"8"})}},
                    "6 node",
                    {"6c node|Memory Bank 1|mem", "6d node|Memory Bank 2|mem", "6e node|Memory Bank 3|mem",
                     "6f node|Memory Bank 4|mem", "6x5 node|Memory Bank 5|mem"},
                    {"slot_vm901", "slot_180", "slot_181", "slot_182"}},
        BuilderCase{"MemoryTwelveAsManyAsTheGridHolds",
                    {{S::Memory, repeat(12, {"0"})}},
                    "6 node",
                    {"6c node|Memory Bank 1|mem", "6d node|Memory Bank 2|mem", "6e node|Memory Bank 3|mem",
                     "6f node|Memory Bank 4|mem", "6x5 node|Memory Bank 5|mem", "6x6 node|Memory Bank 6|mem",
                     "6x7 node|Memory Bank 7|mem", "6x8 node|Memory Bank 8|mem", "6x9 node|Memory Bank 9|mem",
                     "6x10 node|Memory Bank 10|mem"},
                    {}},
        BuilderCase{"EnclosureDesktop",
                    {{S::Enclosure, {{"Desktop", "False"}}}},
                    "37 node",
                    {"37c node|desktop|tower"},
                    {}},
        BuilderCase{
            "EnclosureTwoNothing", {{S::Enclosure, repeat(2, {"Desktop", "True"})}}, "37 node", {}, {}},
        BuilderCase{"EnclosureNone", {{S::Enclosure, {}}}, "37 node", {"37a node|" + ND}, {}},
        BuilderCase{"LockTrue",
                    {{S::Enclosure, {{"Tower", "True"}}}},
                    "38 node",
                    {"38b node|True|lock"},
                    {"slot_vm970"}},
        BuilderCase{"LockNone", {{S::Enclosure, {}}}, "38 node", {"38a node|" + ND}, {}},
        BuilderCase{"ProbeMatchingTwoWords",
                    {{S::Temperature, {{"CPU Case Sensor"}}}},
                    "27 node",
                    {"27b node|CPU Case Sensor|temp", "27d node|CPU Case Sensor|temp"},
                    {"slot_vm962", "slot_vm960"}},
        BuilderCase{"ProbesKeyedByPositionFourthListed",
                    {{S::Temperature, {{"x"}, {"Motherboard"}, {"case"}, {"cpu"}}}},
                    "27 node",
                    {"27f node|Motherboard|temp", "27j node|case|temp", "27x4 node|cpu|temp"},
                    {"slot_vm961", "slot_vm960"}}),
    case_name);

// The PS/2 block is one of the always-on slots, so its state is checked directly.
TEST(EnclosureBuilder, DesktopChassisShowsThePs2Block) {
  // The PS/2 slot is forced off before the build, so the check below proves that the desktop build
  // turns it on rather than that it was never touched.
  SlotSwitches slots;
  slots.set_slot("slot_vm_ps2", false);  // a laptop seen by an earlier build cycle
  InventoryState state;
  // make_report turns the section map into the text that build_tree reads from the stream, which
  // is the same path a full report takes.
  std::istringstream in(make_report({{S::Enclosure, {{"Desktop", "False"}}}}));
  build_tree(in, "h", "i", state, slots);
  // PS/2 is one of the always-on slots, so the lit lists of the table rows never show it, and only
  // a direct check like this one can catch it.
  EXPECT_TRUE(slots.is_slot_on("slot_vm_ps2"));
}

// Every word that marks a portable chassis takes the laptop branch and hides the PS/2 block.
TEST(EnclosureBuilder, PortableChassisWordsTakeTheLaptopModel) {
  // Each word gets its own Built and its own pass through the checks, and the word is streamed
  // into every failure message so the failing chassis is named.
  for (const char* chassis : {"Laptop", "Notebook", "Portable", "Convertible", "Detachable", "Tablet",
                              "Hand Held", "Sub Notebook"}) {
    const Built built({{S::Enclosure, {{chassis, "False"}}}});
    const std::string lower = to_lower(chassis);
    // The node shows the lowercased word under key "37b" with image "pc", for example "Hand Held"
    // gives "37b node|hand held|pc". A desktop chassis gives "37c" with image "tower" instead, as
    // the EnclosureDesktop row shows.
    EXPECT_EQ(built.children("37 node"), std::vector<std::string>{"37b node|" + lower + "|pc"}) << chassis;
    EXPECT_FALSE(built.slots.is_slot_on("slot_vm_ps2")) << chassis;
  }
}

// The conversions are written back into the buffer, where later readers of it see them.
TEST(EnclosureBuilder, StoresLowerCaseTextsBack) {
  // The chassis "Mini Tower" and the lock value "TRUE" are both expected in lower case in the
  // buffer afterwards.
  const Built built({{S::Enclosure, {{"Mini Tower", "TRUE"}}}});
  // Enclosure is followed by PBattery and Wireless, which overwrite other cells only.
  EXPECT_EQ(built.state.buffer->list_first(1), "mini tower");
  EXPECT_EQ(built.state.buffer->list_second(1), "true");
  // The lock child still reads "TRUE" while the buffer cell now holds "true", so the lock node's
  // text does not come from the converted value.
  EXPECT_EQ(built.children("38 node"), std::vector<std::string>{"38b node|TRUE|lock"});
}

// Two parts: a full build, where the flag has been cleared again by the end, and direct fan
// builder calls, where the flag's value is seen before anything clears it.
TEST(FanBuilder, FanFoundTracksTheFanSection) {
  Built three({{S::Fan, repeat(3, {"F"})}});
  // The connectors builder clears the flag after reading it.
  EXPECT_FALSE(three.state.builders.fan_found);

  // The flag right after the fan builder, by fan count: four or more are flagged as three.
  for (const auto& [fans, found] :
       {std::pair{3, true}, std::pair{4, true}, std::pair{11, true}, std::pair{0, false}}) {
    // A bare state per fan count; only build_fan runs, so the connectors builder never gets the
    // chance to clear the flag.
    InventoryState state;
    SlotSwitches slots;
    PartBuilders b(state.tree, *state.buffer, slots, state.builders);
    // The category nodes are set up first, the same preparation the PciBuilder test makes before
    // it calls a builder directly.
    make_categories(state.tree, "h", "i", state.captions, state.builders);
    // last_instance is the count minus one: 4 fans set 3, and 0 fans set -1, which is the case
    // expected to leave the flag false.
    state.buffer->last_instance = static_cast<std::int16_t>(fans - 1);
    b.build_fan();
    EXPECT_EQ(state.builders.fan_found, found) << fans << " fans";
  }
}

}  // namespace
}  // namespace rigview::test
