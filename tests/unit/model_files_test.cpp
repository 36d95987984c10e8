// The generated model files: every file the slot table names exists and reads cleanly, and every frame
// name the part identification looks up sits in the slot that shows its part.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "engine/frame.h"
#include "engine/xfile/xfile.h"
#include "model/identification_table.h"
#include "model/slot_table.h"
#include "recording_device.h"

namespace rigview::test {
namespace {

const std::filesystem::path kMedia = RIGVIEW_MEDIA_DIR;

// Every slot loaded as the model assembly loads it: its files in order into one frame.
std::map<std::string, FramePtr> load_slots() {
  RecordingDevice dev;
  std::map<std::string, FramePtr> slots;
  for (const SlotRow& row : kSlotTable) {
    // Each slot gets its own parentless frame, and its files load into it in list order, so a
    // later name lookup searches all of that slot's files together.
    auto frame = NewChildFrame(nullptr);
    for (auto file : mesh_files(row)) frame->InitFromFile(dev, kMedia / std::string(file));
    // If two rows shared a name, the later row's frame would replace the earlier one here.
    slots[std::string(row.name)] = frame;
  }
  return slots;
}

TEST(ModelFiles, EveryFileExistsAndReadsCleanly) {
  // A set, so a file named by several slots is checked and counted once; the 298 below counts
  // distinct names.
  std::set<std::string> files;
  for (const SlotRow& row : kSlotTable)
    for (auto f : mesh_files(row)) files.insert(std::string(f));
  // Sums the distinct model files and the listed textures, for the size limit at the end.
  std::uintmax_t bytes = 0;
  for (const auto& name : files) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(std::filesystem::exists(kMedia / name));
    bytes += std::filesystem::file_size(kMedia / name);
    // Parses the file directly, apart from frame loading, so objects the parser gives up on show
    // as a nonzero count.
    const auto x = engine::x::load_xfile(kMedia / name);
    EXPECT_EQ(x.objects_abandoned, 0);
    RecordingDevice dev;
    auto frame = NewChildFrame(nullptr);
    // Loading must give at least one child frame, and the first child must hold at least one mesh.
    ASSERT_TRUE(frame->InitFromFile(dev, kMedia / name));
    ASSERT_GE(frame->GetChildFrameCount(), 1);
    EXPECT_GE(frame->GetChildFrame(0)->GetChildMeshCount(), 1);
  }
  // Adding a model file to the slot table, or dropping one, means changing this count.
  EXPECT_EQ(files.size(), 298u);
  for (const char* texture : {"board.png", "brushed.png", "gunmetal.png", "keys.png", "fan.png", "bezel.png",
                              "hdlabel.png", "memlabel.png"}) {
    EXPECT_TRUE(std::filesystem::exists(kMedia / texture)) << texture;
    bytes += std::filesystem::file_size(kMedia / texture);
  }
  // 5 * 1024 * 1024 = 5,242,880 bytes, for the distinct model files and the eight textures
  // together.
  EXPECT_LT(bytes, 5u * 1024 * 1024) << "the media folder stays small";
}

// The slot each numbered part's name must be in; every other name only needs a slot that holds it.
const std::map<std::string, std::string> kNameSlot = {
    {"Frame5Cube_12", "slot_vm_usb1"},
    {"Frame5Cube_19", "slot_vm_usb8"},
    {"Frame5Cube_1211", "slot_vm630"},
    {"Frame5Cube_1221", "slot_vm807"},
    {"Frame5Cube_eth1", "slot_vm_eth1"},
    {"Frame5Cube_eth4", "slot_vm_eth4"},
    {"Frame5Cube_83", "slot_vm_par1"},
    {"Frame5Cube_81", "slot_vm_par4"},
    {"Frame1Cube_11", "slot_vm_ser1"},
    {"Frame1Cube_161", "slot_vm_ser4"},
    {"Frame0Cube_1j3", "slot_vm30"},
    {"Frame0Cube_13a1", "slot_172"},
    {"Frame0Cube_13a2", "slot_173"},
    {"Frame0Cube_13b1", "slot_vid1"},
    {"Frame0Cube_13b2", "slot_185"},
    {"Frame0Cube_13b3", "slot_184"},
    {"Frame0Cube_1291", "slot_vm901"},
    {"Frame0Cube_1294", "slot_182"},
    {"Frame0Cube1_1", "slot_vm818"},
    {"Frame0Cube1", "slot_vm814"},
    {"Frame0Cube1_5", "slot_vm817"},
    {"Frame0Cube1_16", "slot_vm827"},
    {"Frame0Cube1_17", "slot_vm838"},
    {"Frame0Cube1_32", "slot_vm847"},
    {"Frame15Cube_1", "slot_vm1"},
    {"Cube_26-1", "slot_vm1"},
    {"Frame11Cube_20", "slot_vm23"},
    {"Cube_17-8", "slot_vm790"},
    {"Cube-2", "slot_vm780"},
    {"Cube-12", "slot_vmpskey"},
    {"Cube_10-18", "slot_hdmi"},
    {"Cube-56", "slot_vm971"},
    {"Frame1Cube_21", "slot_vm80"},
};

TEST(ModelFiles, EveryIdentifiedNameIsInTheSlotOfItsPart) {
  const auto slots = load_slots();
  auto holds = [&](const std::string& slot, const std::string& name) {
    // A monostate result means the name was not found; slots.at throws if the slot name is not in
    // the loaded table, which fails the test.
    return !std::holds_alternative<std::monostate>(slots.at(slot)->FindChildObject(name));
  };
  for (const IdentificationRule& rule : kIdentificationTable) {
    const std::string name(rule.frame_name);
    SCOPED_TRACE(name);
    // Names in kNameSlot must sit in that exact slot; any other name passes if any slot holds it.
    if (const auto it = kNameSlot.find(name); it != kNameSlot.end()) {
      EXPECT_TRUE(holds(it->second, name)) << "expected in " << it->second;
      continue;
    }
    bool found = false;
    for (const auto& [slot, frame] : slots) found = found || holds(slot, name);
    EXPECT_TRUE(found);
  }
  // slot_vm818 passes if it holds either of the two names.
  EXPECT_TRUE(holds("slot_vm818", "Cube_5-18") || holds("slot_vm818", "Frame0Cube1_1"));
  bool sd_reader = false;
  for (const auto& [slot, frame] : slots) sd_reader = sd_reader || holds(slot, "Cube_1-19");
  EXPECT_TRUE(sd_reader) << "the SD/MMC card reader has a frame of its own";
}

}  // namespace
}  // namespace rigview::test
