// Builders of drives, memory cards, expansion slots and adapters.
#include <algorithm>
#include <array>
#include <string>

#include "tree/builders.h"
#include "tree/slot_series.h"
#include "util/text.h"

namespace rigview {

// A drive builder's table: bays[k] names the slot lit and the node key for drive k (0 to 2), and
// the image is shared by every node.
struct DriveBays {
  std::string_view category, not_detected, image;
  struct Bay {
    std::string_view slot, key;
  };
  std::array<Bay, 3> bays;
};

namespace {

// Disk and optical nodes take their text from second(k), not first(k).
constexpr DriveBays kDisks{"8 node",
                           "8a node",
                           "hd",
                           {{{"slot_vm30", "8b node"}, {"slot_172", "8e node"}, {"slot_173", "8h node"}}}};
constexpr DriveBays kOpticalDrives{
    "28 node",
    "28a node",
    "dvd",
    {{{"slot_vid1", "28b node"}, {"slot_185", "28e node"}, {"slot_184", "28h node"}}}};

// Paired by index with kEthernetSockets. build_connectors also lights those sockets, one per RJ45
// connector, so one socket can be switched on by both.
constexpr std::array<std::string_view, 4> kEthernetKeys = {"20b node", "20c node", "20d node", "20e node"};
constexpr std::array<std::string_view, 4> kWirelessKeys = {"44b node", "44c node", "44d node", "44e node"};

// Card reader slots per card type, by the count of that type so far (1 to 8).
struct CardColumn {
  std::string_view type;
  std::array<std::string_view, 8> slots;
};
// Within a column, the first card of a type lights the first entry, and so on: the first FLASH
// card lights slot_vm818, the second slot_vm811, up to the eighth.
constexpr std::array<CardColumn, 4> kCardColumns = {{
    {"FLASH",
     {"slot_vm818", "slot_vm811", "slot_vm812", "slot_vm813", "slot_vm814", "slot_vm815", "slot_vm816",
      "slot_vm817"}},
    {"MMC",
     {"slot_vm828", "slot_vm821", "slot_vm822", "slot_vm823", "slot_vm824", "slot_vm825", "slot_vm826",
      "slot_vm827"}},
    {"SM",
     {"slot_vm838", "slot_vm831", "slot_vm832", "slot_vm833", "slot_vm834", "slot_vm835", "slot_vm836",
      "slot_vm837"}},
    {"MS",
     {"slot_vm848", "slot_vm841", "slot_vm842", "slot_vm843", "slot_vm844", "slot_vm845", "slot_vm846",
      "slot_vm847"}},
}};

// System slots by position k = 0..6.
struct SystemSlotRow {
  // For position k: the width slot and key chosen by the designation, plus the card slot, which is
  // lit only when the slot is in use.
  std::string_view key_x16, key_x8, key_x4, key_other, key_pci;
  std::string_view card, x16, x8, x4, other, pci;
};
constexpr std::array<SystemSlotRow, 7> kSystemSlots = {{
    {"7b node", "7c node", "7d node", "7e node", "71e node", "slot_vm280", "slot_vm300", "slot_vm500",
     "slot_vm600", "slot_vm700", "slot_vm200"},
    {"7f node", "7g node", "7h node", "7i node", "72e node", "slot_89", "slot_vm301", "slot_vm501",
     "slot_vm601", "slot_vm701", "slot_vm201"},
    {"7j node", "7k node", "7l node", "7m node", "73e node", "slot_90", "slot_vm302", "slot_vm502",
     "slot_vm602", "slot_vm702", "slot_vm202"},
    {"7n node", "7o node", "7p node", "7q node", "74e node", "slot_91", "slot_vm303", "slot_vm503",
     "slot_vm603", "slot_vm703", "slot_vm203"},
    {"7r node", "7s node", "7t node", "7u node", "73g node", "slot_92", "slot_vm304", "slot_vm504",
     "slot_vm604", "slot_vm704", "slot_vm204"},
    {"7v node", "7w node", "7x node", "7y node", "73h node", "slot_93", "slot_vm305", "slot_vm505",
     "slot_vm605", "slot_vm705", "slot_vm205"},
    {"7z node", "7sz node", "7tz node", "7uz node", "73k node", "slot_94", "slot_vm306", "slot_vm506",
     "slot_vm606", "slot_vm706", "slot_vm207"},
}};
constexpr std::string_view kSlotInUse = "4";  // current-usage code of an occupied slot

// A word counts in a slot designation only when its first occurrence is at position 3 or later.
bool occurs_from_third(std::string_view text, std::string_view word) {
  // Only the first occurrence is checked, so a word that starts before position 3 is rejected even
  // if it appears again later.
  return first_position(text, word) >= 3;
}

// Each adapter position has its own word: the first two adapters are tested for "chip", the third
// for "cpu".
struct VideoTest {
  std::array<std::string_view, 3> words;  // by adapter k = 0, 1, 2
  std::string_view slot;                  // empty: no slot
  std::array<std::string_view, 3> keys;
};
constexpr std::array<VideoTest, 3> kVideoTests = {{
    {{"chip", "chip", "cpu"}, "slot_vm19a", {"9b node", "9e node", "9h node"}},
    {{"card", "card", "card"}, "slot_vm80", {"9c node", "9f node", "9i node"}},
    {{"case", "case", "case"}, "", {"9d node", "9g node", "9j node"}},
}};

}  // namespace

// The first three drives, whatever the count: each lights its bay, then gets a node with its model.
void PartBuilders::build_drive_bays(const DriveBays& drives) {
  const int n = count();
  if (n == 0) return not_detected(drives.category, drives.not_detected);
  const int keyed = static_cast<int>(drives.bays.size());
  for (int k = 0; k < std::min(n, keyed); ++k) {
    on(drives.bays[k].slot);
    add(drives.category, drives.bays[k].key, buf_.second(k), drives.image);
  }
  // Unkeyed drives start after the third, whatever n is: with five disks, this adds nodes 8x4 and
  // 8x5 carrying second(3) and second(4).
  add_unkeyed(drives.category, drives.image, keyed, SectionBuffer::kSlots,
              [&](int r) { return buf_.second(r - 1); });
}

void PartBuilders::build_diskdrive() {
  build_drive_bays(kDisks);
}
void PartBuilders::build_cd() {
  build_drive_bays(kOpticalDrives);
}

void PartBuilders::build_ethernet() {
  const int n = count();
  if (n == 0) return not_detected("20 node", "20a node");
  const int keyed = std::min(n, static_cast<int>(kEthernetKeys.size()));
  for (int k = 0; k < keyed; ++k) add("20 node", kEthernetKeys[k], buf_.first(k), "nw");
  for (int k = 0; k < keyed; ++k) on(kEthernetSockets[k]);
  // With more than four adapters, the rest become unkeyed nodes from 20x5 onward and light no
  // socket.
  add_unkeyed("20 node", "nw", keyed, SectionBuffer::kSlots, [&](int r) { return buf_.first(r - 1); });
}

void PartBuilders::build_wireless() {
  const int n = count();
  if (n == 0) return not_detected("44 node", "44a node");
  const int keyed = std::min(n, static_cast<int>(kWirelessKeys.size()));
  for (int r = 1; r <= keyed; ++r) add("44 node", kWirelessKeys[r - 1], buf_.list_first(r), "wireless");
  // Wireless reads list rows from 1, so the key kWirelessKeys[r - 1] and the unkeyed node 44xr
  // both take row r's first field, up to row kRows - 1.
  add_unkeyed("44 node", "wireless", keyed, SectionBuffer::kRows - 1,
              [&](int r) { return buf_.list_first(r); });
}

void PartBuilders::build_memcard() {
  // Counts are kept per card type, so each type walks its own column of slots.
  std::array<int, kCardColumns.size()> counts{};
  const int n = count();
  if (n == 0) return not_detected("30 node", "30a node");
  for (int r = 1; r <= n; ++r) {
    std::string& type = buf_.list_first(r);
    // Trimmed and uppercased in place in the buffer, so " mmc " matches MMC.
    type = to_upper(trim_spaces(type));
    for (std::size_t c = 0; c < kCardColumns.size(); ++c) {
      if (type != kCardColumns[c].type) continue;
      const int position = ++counts[c];
      // Rows FLASH, MMC, FLASH light slot_vm818, slot_vm828 and slot_vm811. A ninth card of one
      // type lights nothing.
      if (position >= 1 && position <= 8) on(kCardColumns[c].slots[position - 1]);
    }
    // Every row gets a node, whether its type is known or not, keyed by its row number with
    // list_second(r) as its text.
    add("30 node", "Node30 " + std::to_string(r), buf_.list_second(r), "mc");
  }
}

void PartBuilders::build_pci() {
  const int n = count();
  if (n == 0) return not_detected("7 node", "7a node");
  // Only the first seven slots are read; any more add nothing.
  for (int k = 0; k < std::min(n, 7); ++k) {
    const SystemSlotRow& row = kSystemSlots[k];
    std::string& d = buf_.first(k);
    // Uppercased in place, so both the node text and later readers of the buffer see the
    // uppercased designation.
    d = to_upper(d);
    const bool in_use = buf_.second(k) == kSlotInUse;
    auto light = [&](std::string_view width_slot, std::string_view key) {
      on(width_slot);
      if (in_use) on(row.card);
      add("7 node", key, d, "slots");
    };
    // An express slot never reaches the PCI test below, even though its designation holds "PCI".
    if (occurs_from_third(d, "EXPRESS")) {
      const bool x16 = occurs_from_third(d, "16");
      const bool x8 = occurs_from_third(d, "8");
      const bool x4 = occurs_from_third(d, "4");
      // Widths are tested independently. "PCI EXPRESS X16" at k = 0 lights slot_vm300 and adds 7b
      // node, plus slot_vm280 when in use. A designation holding both 16 and 8 gets two nodes.
      if (x16) light(row.x16, row.key_x16);
      if (x8) light(row.x8, row.key_x8);
      if (x4) light(row.x4, row.key_x4);
      // An express slot with no width found falls back to the other slot and key.
      if (!x16 && !x8 && !x4) light(row.other, row.key_other);
      continue;
    }
    // The seventh position lights its card whenever the slot is in use, PCI or not.
    if (k == 6 && in_use) on(row.card);
    if (contains(d, "PCI")) light(row.pci, row.key_pci);
  }
}

void PartBuilders::build_video() {
  const int n = count();
  if (n == 0) return not_detected("9 node", "9a node");
  constexpr int kKeyed = 3;
  for (int k = 0; k < std::min(n, kKeyed); ++k) {
    const std::string d = to_lower(buf_.first(k));
    for (const VideoTest& t : kVideoTests) {
      // The case test has no slot, so a matching adapter only gets a node.
      if (!contains(d, t.words[k])) continue;
      if (!t.slot.empty()) on(t.slot);
      add("9 node", t.keys[k], buf_.first(k), "agp");
    }
  }
  add_unkeyed("9 node", "agp", kKeyed, SectionBuffer::kSlots, [&](int r) { return buf_.first(r - 1); });
}

}  // namespace rigview
