// Builders of ports, connectors and input devices.
#include "builder_case.h"

namespace rigview::test {
namespace {

using S = SectionId;
// Same NON DETECTED child text as in the board tests, used for sections with zero instances.
const std::string ND = "NON DETECTED|nd";

class PortBuilders : public ::testing::TestWithParam<BuilderCase> {};
TEST_P(PortBuilders, BuildsNodesAndSlots) {
  // Same per-row check as the board builders.
  check_case(GetParam());
}

// Input devices share USB positions: a USB mouse and then a USB keyboard light slot_vm750/780 and
// slot_vm751/791. The words are matched case-sensitively, so "usb keyboard" and "Ps/2" produce
// neither a node nor a slot. Serial ports light only working ones: one port in error builds
// nothing, while two ports show both nodes but light only COM2's slot. With three ports the "d" to
// "f" keys are used, and five give nothing. Seven 1394 devices give nodes "b" to "h" without
// slots, and eight give nothing.
INSTANTIATE_TEST_SUITE_P(
    CountCases, PortBuilders,
    ::testing::Values(
        BuilderCase{"UsbMouseThenUsbKeyboard",
                    {{S::Pointing, {{"USB Input Device"}}}, {S::Keyboard, {{"USB Input Device"}}}},
                    "2 node",
                    {"2b node|USB Input Device|kb"},
                    {"slot_vm750", "slot_vm780", "slot_vm751", "slot_vm791"}},
        BuilderCase{"PointerWithBothWords",
                    {{S::Pointing, {{"USB PS/2 Combo"}}}},
                    "3 node",
                    {"3b node|USB PS/2 Combo|ms", "3c node|PS/2 Mouse|ms"},
                    {"slot_vm750", "slot_vm780", "slot_vmpsmouse"}},
        BuilderCase{"WordsAreCaseSensitive", {{S::Keyboard, {{"usb keyboard"}, {"Ps/2"}}}}, "2 node", {}, {}},
        BuilderCase{"ThirdPs2KeyboardKey",
                    {{S::Keyboard, {{"x"}, {"x"}, {"Standard PS/2 Keyboard"}}}},
                    "2 node",
                    {"2g node|PS/2 Keyboard|kb"},
                    {"slot_vmpskey"}},
        BuilderCase{"FourPointersThreeKeyedOneMoreWithoutPlace",
                    {{S::Pointing, {{"USB A"}, {"USB B"}, {"PS/2 C"}, {"USB D"}}}},
                    "3 node",
                    {"3b node|USB A|ms", "3d node|USB B|ms", "3g node|PS/2 Mouse|ms", "3x4 node|USB D|ms"},
                    {"slot_vm750", "slot_vm780", "slot_vm751", "slot_vm781", "slot_vmpsmouse"}},
        BuilderCase{"KeyboardNone", {{S::Keyboard, {}}}, "2 node", {"2a node|" + ND}, {}},
        BuilderCase{"NinthUsbDeviceGetsNoSlot",
                    {{S::Pointing, repeat(3, {"USB"})}, {S::Keyboard, repeat(3, {"USB"})}},
                    "2 node",
                    {"2b node|USB|kb", "2d node|USB|kb", "2f node|USB|kb"},
                    {"slot_vm750", "slot_vm751", "slot_vm752", "slot_vm753", "slot_vm754", "slot_vm755",
                     "slot_vm780", "slot_vm781", "slot_vm782", "slot_vm793", "slot_vm794", "slot_vm795"}},
        BuilderCase{"OneHubCaptionThenNumber",
                    {{S::Usb, {{"Root Hub"}}}},
                    "34 node",
                    {"34b node|Root Hub|usb", "Node34 1|USB 1|usb"},
                    {"slot_vm_usb1"}},
        BuilderCase{"UsbNone", {{S::Usb, {}}}, "34 node", {"34a node|" + ND}, {}},
        BuilderCase{"OneSerialPortInError", {{S::Serial, {{"COM1", "Error"}}}}, "10 node", {}, {}},
        BuilderCase{"OneSerialPortWorking",
                    {{S::Serial, {{"COM1", "OK"}}}},
                    "10 node",
                    {"10b node|COM1|ser"},
                    {"slot_vm_ser1"}},
        BuilderCase{"TwoSerialOneWorking",
                    {{S::Serial, {{"COM1", "Error"}, {"COM2", "OK"}}}},
                    "10 node",
                    {"10b node|COM1|ser", "10c node|COM2|ser"},
                    {"slot_vm_ser2"}},
        BuilderCase{"ThreeSerialUseTheDSeries",
                    {{S::Serial, repeat(3, {"COM", "OK"})}},
                    "10 node",
                    {"10d node|COM|ser", "10e node|COM|ser", "10f node|COM|ser"},
                    {"slot_vm_ser1", "slot_vm_ser2", "slot_vm_ser3"}},
        BuilderCase{"FiveSerialNothing", {{S::Serial, repeat(5, {"COM", "OK"})}}, "10 node", {}, {}},
        BuilderCase{"ParallelFirstDegraded",
                    {{S::Parallel, {{"LPT1", "Degraded"}, {"LPT2", "OK"}}}},
                    "11 node",
                    {"11c node|LPT2|par"},
                    {"slot_vm_par2"}},
        BuilderCase{"ParallelNone", {{S::Parallel, {}}}, "11 node", {"11a node|" + ND}, {}},
        BuilderCase{"Seven1394",
                    {{S::Ieee1394, repeat(7, {"FW"})}},
                    "17 node",
                    {"17b node|FW|fw", "17c node|FW|fw", "17d node|FW|fw", "17e node|FW|fw", "17f node|FW|fw",
                     "17g node|FW|fw", "17h node|FW|fw"},
                    {}},
        BuilderCase{"Eight1394Nothing", {{S::Ieee1394, repeat(8, {"FW"})}}, "17 node", {}, {}},
        BuilderCase{"InfraredTwo",
                    {{S::InfraRed, {{"A"}, {"B"}}}},
                    "18 node",
                    {"18c node|A|ir", "18d node|B|ir"},
                    {"slot_vm964"}},
        BuilderCase{"InfraredThreeNothing", {{S::InfraRed, repeat(3, {"A"})}}, "18 node", {}, {}}),
    case_name);

TEST(UsbBuilder, TwentyHubsNumberEveryHubAndLightSixteenSockets) {
  // With twenty hubs, each one gets a numbered "Node34 N|USB N" child, and no "34b" caption node
  // appears, unlike the single-hub row.
  const Built built({{S::Usb, repeat(20, {"Hub"})}});
  const auto children = built.children("34 node");
  // ASSERT stops the test here, so front() and back() are never read from a list of the wrong
  // size.
  ASSERT_EQ(children.size(), 20u);
  EXPECT_EQ(children.front(), "Node34 1|USB 1|usb");
  EXPECT_EQ(children.back(), "Node34 20|USB 20|usb");
  // Only sixteen slots light for twenty hubs: the eight slot_vm_usbN slots, slot_vm630, and
  // slot_vm801 to slot_vm807.
  EXPECT_THAT(built.lit(),
              ::testing::UnorderedElementsAre("slot_vm_usb1", "slot_vm_usb2", "slot_vm_usb3", "slot_vm_usb4",
                                              "slot_vm_usb5", "slot_vm_usb6", "slot_vm_usb7", "slot_vm_usb8",
                                              "slot_vm630", "slot_vm801", "slot_vm802", "slot_vm803",
                                              "slot_vm804", "slot_vm805", "slot_vm806", "slot_vm807"));
}

TEST(InputDevices, SecondBuildCycleHandsOutTheSamePositions) {
  const std::string report = make_report({{S::Pointing, {{"USB"}}}, {S::Keyboard, {{"USB"}}}});
  // One state and one slot set are kept across both cycles, as a repeated build would do, to show
  // that nothing carried over shifts the second cycle.
  InventoryState state;
  SlotSwitches slots;
  for (int cycle = 0; cycle < 2; ++cycle) {
    // Slots are reset before each cycle, so every slot checked in cycle two must have been lit
    // again by that cycle's own build.
    apply_reset_column(slots);
    std::istringstream in(report);
    build_tree(in, "h", "i", state, slots);
    // One mouse and one keyboard end at position 2 in each cycle. The check that slot_vm752, a
    // later USB position, stays off shows that the second cycle did not continue counting from the
    // first.
    EXPECT_EQ(state.builders.usb_device_position, 2);
    EXPECT_TRUE(slots.is_slot_on("slot_vm780"));
    EXPECT_TRUE(slots.is_slot_on("slot_vm791"));
    EXPECT_FALSE(slots.is_slot_on("slot_vm752"));
  }
}

// Connector rows are external designator, internal designator, port type code.
class Connectors : public ::testing::TestWithParam<BuilderCase> {};
TEST_P(Connectors, LightSocketsWithoutNodes) {
  const BuilderCase& c = GetParam();
  const Built built(c.report);
  // The lit slots are compared as a set; connector rows are not tied to a category, so c.category
  // and c.children go unused here.
  EXPECT_THAT(built.lit(), ::testing::UnorderedElementsAreArray(c.lit));
  // A copy of the report without the Connectors section; the table row itself stays unchanged.
  auto without = c.report;
  without.erase(S::Connectors);
  // Equal tree sizes with and without the section show that connector rows only light sockets and
  // never add nodes.
  EXPECT_EQ(built.state.tree.size(), Built(without).state.tree.size()) << "connectors add no node";
  // Whatever the Fan section set, the flag is cleared by the end of a full build.
  EXPECT_FALSE(built.state.builders.fan_found);
}

// Five RJ45 connectors light at most four Ethernet slots. Four IDE connectors light three IDE
// slots. "FireWire"/"Firewire" designators light nothing while the two SATA rows still count to
// slot_sata11 and slot_sata12. The third column is the port type code used by the audio row.
INSTANTIATE_TEST_SUITE_P(
    Cases, Connectors,
    ::testing::Values(
        BuilderCase{"FansFromHeadersWithoutFanSection",
                    {{S::Fan, repeat(4, {"too many"})},
                     {S::Connectors,
                      {{"Processor Fan", "", ""},
                       {"Front Fan", "", ""},
                       {"Power Fan", "", ""},
                       {"CPU Fan", "", ""}}}},
                    "",
                    {},
                    {"slot_vm905", "slot_vm907", "slot_vm906"}},
        BuilderCase{"FiveRj45LightFour",
                    {{S::Connectors, repeat(5, {"RJ45 LAN", "", ""})}},
                    "",
                    {},
                    {"slot_vm_eth1", "slot_vm_eth2", "slot_vm_eth3", "slot_vm_eth4"}},
        BuilderCase{"IdeHdmiAndSata",
                    {{S::Connectors,
                      {{"", "IDE1", ""},
                       {"", "IDE2", ""},
                       {"", "IDE3", ""},
                       {"", "IDE4", ""},
                       {"", "HDMI", ""},
                       {"", "SATA1", ""},
                       {"", "SATA2", ""}}}},
                    "",
                    {},
                    {"slot_ide1", "slot_ide2", "slot_ide3", "slot_hdmi", "slot_sata11", "slot_sata12"}},
        BuilderCase{"FireAndSataCountSeparately",
                    {{S::Connectors,
                      {{"", "FireWire", ""}, {"", "Firewire", ""}, {"", "SATA", ""}, {"", "SATA", ""}}}},
                    "",
                    {},
                    {"slot_sata11", "slot_sata12"}},
        BuilderCase{"AudioFrontAndRear",
                    {{S::Connectors,
                      {{"Front Audio", "", "29"}, {"Rear Line Out", "", "29"}, {"Front Panel", "", "1"}}}},
                    "",
                    {},
                    {"slot_vm314", "slot_vm312", "slot_vm311", "slot_vm310"}}),
    case_name);

// With a Fan section present, the headers' names are not looked at for fans.
TEST(ConnectorsBuilder, FanSectionDecidesTheFans) {
  const Built built(
      {{S::Fan, {{"a"}, {"b"}}}, {S::Connectors, {{"Processor Fan", "", ""}, {"Front Fan", "", ""}}}});
  // Exactly two slots for two fan entries, even though the two header names would also read as
  // fans.
  EXPECT_THAT(built.lit(), ::testing::UnorderedElementsAre("slot_vm905", "slot_vm906"));
}

}  // namespace
}  // namespace rigview::test
