// Builders of drives, memory cards, system slots and adapters.
#include "builder_case.h"

namespace rigview::test {
namespace {

using S = SectionId;
// Same NON DETECTED child text as in the other builder tests.
const std::string ND = "NON DETECTED|nd";

class StorageBuilders : public ::testing::TestWithParam<BuilderCase> {};
TEST_P(StorageBuilders, BuildsNodesAndSlots) {
  // Same per-row check as the board builders.
  check_case(GetParam());
}

// Drive keys step by three letters, "8b", "8e", "8h", whatever the interface column says, and a
// fourth drive is listed as "8x4" without a slot. Memory card types are matched after trimming and
// regardless of case, so " flash " and "FLASH" count alike; children are numbered "Node30 N" and
// show the second column. Five SM cards light five slots, while the four mixed cards light three.
INSTANTIATE_TEST_SUITE_P(
    CountCases, StorageBuilders,
    ::testing::Values(
        BuilderCase{"FourDisksThreeKeyedOneMore",
                    {{S::DiskDrive, {{"IDE", "A"}, {"IDE", "B"}, {"USB", "C"}, {"SCSI", "D"}}}},
                    "8 node",
                    {"8b node|A|hd", "8e node|B|hd", "8h node|C|hd", "8x4 node|D|hd"},
                    {"slot_vm30", "slot_172", "slot_173"}},
        BuilderCase{"FourOpticalDrives",
                    {{S::Cd, {{"D:", "A"}, {"E:", "B"}, {"F:", "C"}, {"G:", "D"}}}},
                    "28 node",
                    {"28b node|A|dvd", "28e node|B|dvd", "28h node|C|dvd", "28x4 node|D|dvd"},
                    {"slot_vid1", "slot_185", "slot_184"}},
        BuilderCase{"DiskNone", {{S::DiskDrive, {}}}, "8 node", {"8a node|" + ND}, {}},
        BuilderCase{"TwoOpticalDrives",
                    {{S::Cd, {{"D:", "DVD-RW"}, {"E:", "BD-ROM"}}}},
                    "28 node",
                    {"28b node|DVD-RW|dvd", "28e node|BD-ROM|dvd"},
                    {"slot_vid1", "slot_185"}},
        BuilderCase{"TwoFloppiesSecondOnly", {{S::Floppy, {{"A"}, {"B"}}}}, "29 node", {"29c node|B|fd"}, {}},
        BuilderCase{"TapeOne", {{S::Tape, {{"LTO"}}}}, "24 node", {"24b node|LTO|tape"}, {}},
        BuilderCase{"ScsiThreeNothing", {{S::Scsi, repeat(3, {"x"})}}, "19 node", {}, {}},
        BuilderCase{
            "PcmciaTwo", {{S::Pcmcia, {{"A"}, {"B"}}}}, "23 node", {"23c node|B|pcmia"}, {"slot_vm971"}},
        BuilderCase{"SoundTwo",
                    {{S::Sound, {{"A"}, {"B"}}}},
                    "14 node",
                    {"14b node|A|snd", "14c node|B|snd"},
                    {"slot_vm314"}},
        BuilderCase{"EthernetTwo",
                    {{S::Ethernet, {{"A"}, {"B"}}}},
                    "20 node",
                    {"20b node|A|nw", "20c node|B|nw"},
                    {"slot_vm_eth1", "slot_vm_eth2"}},
        BuilderCase{"EthernetFiveFourKeyedOneMore",
                    {{S::Ethernet, {{"A"}, {"B"}, {"C"}, {"D"}, {"E"}}}},
                    "20 node",
                    {"20b node|A|nw", "20c node|B|nw", "20d node|C|nw", "20e node|D|nw", "20x5 node|E|nw"},
                    {"slot_vm_eth1", "slot_vm_eth2", "slot_vm_eth3", "slot_vm_eth4"}},
        BuilderCase{
            "WirelessFour",
            {{S::Wireless, {{"a"}, {"b"}, {"c"}, {"d"}}}},
            "44 node",
            {"44b node|a|wireless", "44c node|b|wireless", "44d node|c|wireless", "44e node|d|wireless"},
            {}},
        BuilderCase{"WirelessSixFourKeyedTwoMore",
                    {{S::Wireless, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}}}},
                    "44 node",
                    {"44b node|a|wireless", "44c node|b|wireless", "44d node|c|wireless",
                     "44e node|d|wireless", "44x5 node|e|wireless", "44x6 node|f|wireless"},
                    {}},
        BuilderCase{"VideoChipCardCase",
                    {{S::Video, {{"Onboard Chip"}, {"Graphics Card in case"}}}},
                    "9 node",
                    {"9b node|Onboard Chip|agp", "9f node|Graphics Card in case|agp",
                     "9g node|Graphics Card in case|agp"},
                    {"slot_vm19a", "slot_vm80"}},
        BuilderCase{"ThirdVideoNeedsCpuNotChipFourthListed",
                    {{S::Video, {{"x"}, {"x"}, {"chip"}, {"chip"}}}},
                    "9 node",
                    {"9x4 node|chip|agp"},
                    {}},
        BuilderCase{"ThirdVideoCpu",
                    {{S::Video, {{"x"}, {"x"}, {"CPU graphics"}}}},
                    "9 node",
                    {"9h node|CPU graphics|agp"},
                    {"slot_vm19a"}},
        BuilderCase{
            "MemoryCardsPerType",
            {{S::MemoryCards, {{" flash ", "CF"}, {"MMC", "SD/MMC"}, {"USB", "Stick"}, {"FLASH", "CF2"}}}},
            "30 node",
            {"Node30 1|CF|mc", "Node30 2|SD/MMC|mc", "Node30 3|Stick|mc", "Node30 4|CF2|mc"},
            {"slot_vm818", "slot_vm811", "slot_vm828"}},
        BuilderCase{"FiveSmCards",
                    {{S::MemoryCards, repeat(5, {"SM", "x"})}},
                    "30 node",
                    {"Node30 1|x|mc", "Node30 2|x|mc", "Node30 3|x|mc", "Node30 4|x|mc", "Node30 5|x|mc"},
                    {"slot_vm838", "slot_vm831", "slot_vm832", "slot_vm833", "slot_vm834"}},
        BuilderCase{"MemoryCardsNone", {{S::MemoryCards, {}}}, "30 node", {"30a node|" + ND}, {}}),
    case_name);

TEST(MemcardBuilder, NineFlashCardsLightEightAndListNine) {
  // Nine cards are built from one repeated row of type and text.
  const Built built({{S::MemoryCards, repeat(9, {"FLASH", "CF"})}});
  EXPECT_EQ(built.children("30 node").size(), 9u);
  EXPECT_EQ(built.children("30 node").back(), "Node30 9|CF|mc");
  // All nine cards are listed, but only eight slots light; the ninth card gets a node without a
  // socket.
  EXPECT_EQ(built.lit().size(), 8u);
  // slot_vm828, lit in the MemoryCardsPerType row, stays off when every card is flash.
  EXPECT_FALSE(built.slots.is_slot_on("slot_vm828"));
}

// System slot rows are designation, current usage ("4" = in use).
class SystemSlots : public ::testing::TestWithParam<BuilderCase> {};
TEST_P(SystemSlots, BuildsNodesAndSlots) {
  // Same per-row check, applied to system slot rows.
  check_case(GetParam());
}

// Designations come back upper-cased, for example "PCI-Express x16" shows as "PCI-EXPRESS X16". A
// slot in use ("4") also lights slot_vm280. "PCIE X16" without "EXPRESS" is treated as
// conventional PCI under "71e", while "EXPRESS X16" without "PCI" builds nothing. "PCI
// EXPRESS16_4" gives the two nodes "7b" and "7d", and a width among the first two characters is
// ignored ("8 PCI EXPRESS" falls under "7e"). A seventh slot in use lights slot_94 without a node,
// and eight PCI rows still give only seven children.
INSTANTIATE_TEST_SUITE_P(
    Designations, SystemSlots,
    ::testing::Values(
        BuilderCase{"X16InUse",
                    {{S::Pci, {{"PCI-Express x16", "4"}}}},
                    "7 node",
                    {"7b node|PCI-EXPRESS X16|slots"},
                    {"slot_vm300", "slot_vm280"}},
        BuilderCase{"SecondX8Free",
                    {{S::Pci, {{"", "3"}, {"PCI EXPRESS X8", "3"}}}},
                    "7 node",
                    {"7g node|PCI EXPRESS X8|slots"},
                    {"slot_vm501"}},
        BuilderCase{"X1IsOtherWidth",
                    {{S::Pci, {{"PCI EXPRESS X1", "3"}}}},
                    "7 node",
                    {"7e node|PCI EXPRESS X1|slots"},
                    {"slot_vm700"}},
        BuilderCase{"ConventionalInUse",
                    {{S::Pci, {{"PCI1", "4"}}}},
                    "7 node",
                    {"71e node|PCI1|slots"},
                    {"slot_vm200", "slot_vm280"}},
        BuilderCase{"PcieWithoutExpressIsPci",
                    {{S::Pci, {{"PCIE X16", "3"}}}},
                    "7 node",
                    {"71e node|PCIE X16|slots"},
                    {"slot_vm200"}},
        BuilderCase{"ExpressAtStartWithoutPci", {{S::Pci, {{"EXPRESS X16", "4"}}}}, "7 node", {}, {}},
        BuilderCase{"SixteenAndFour",
                    {{S::Pci, {{"PCI EXPRESS16_4", "3"}}}},
                    "7 node",
                    {"7b node|PCI EXPRESS16_4|slots", "7d node|PCI EXPRESS16_4|slots"},
                    {"slot_vm300", "slot_vm600"}},
        BuilderCase{"WidthAmongFirstTwoCharsIgnored",
                    {{S::Pci, {{"8 PCI EXPRESS", "3"}}}},
                    "7 node",
                    {"7e node|8 PCI EXPRESS|slots"},
                    {"slot_vm700"}},
        BuilderCase{
            "SeventhInUseLightsCardAnyway",
            {{S::Pci,
              {{"A", "3"}, {"A", "3"}, {"A", "3"}, {"A", "3"}, {"A", "3"}, {"A", "3"}, {"AGP", "4"}}}},
            "7 node",
            {},
            {"slot_94"}},
        BuilderCase{"EighthSlotIgnored",
                    {{S::Pci, repeat(8, {"PCI", "3"})}},
                    "7 node",
                    {"71e node|PCI|slots", "72e node|PCI|slots", "73e node|PCI|slots", "74e node|PCI|slots",
                     "73g node|PCI|slots", "73h node|PCI|slots", "73k node|PCI|slots"},
                    {"slot_vm200", "slot_vm201", "slot_vm202", "slot_vm203", "slot_vm204", "slot_vm205",
                     "slot_vm207"}},
        BuilderCase{"PciNone", {{S::Pci, {}}}, "7 node", {"7a node|" + ND}, {}}),
    case_name);

TEST(PciBuilder, StoresUpperCaseDesignationBack) {
  // The PCI builder is driven directly on a hand-filled buffer, so what it writes back can be read
  // before any other builder touches the cell.
  InventoryState state;
  SlotSwitches slots;
  make_categories(state.tree, "h", "i", state.captions, state.builders);
  // last_instance 0 means exactly one row, at index 0.
  state.buffer->last_instance = 0;
  state.buffer->first(0) = "pci express x4";
  state.buffer->second(0) = "3";
  PartBuilders(state.tree, *state.buffer, slots, state.builders).build_pci();
  // The lower-case designation is written into the buffer as "PCI EXPRESS X4", so later readers of
  // that cell see the converted text.
  EXPECT_EQ(state.buffer->first(0), "PCI EXPRESS X4");
}

}  // namespace
}  // namespace rigview::test
