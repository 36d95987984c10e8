// Builders of the computer itself: chassis and lock, processor, memory, fans and probes.
#include <algorithm>
#include <array>
#include <string>

#include "tree/builders.h"
#include "util/text.h"

namespace rigview {
namespace {

// Fan k (0 to 2) gets the node key kFanKeys[k] and lights kFanSlots[k]. build_connectors lights
// these same slots from board fan headers only while fan_found is false.
constexpr std::array<std::string_view, 3> kFanKeys = {"16b node", "16c node", "16d node"};
constexpr std::array<std::string_view, 3> kFanSlots = {"slot_vm905", "slot_vm906", "slot_vm907"};

// Codes of the module form factors the model can show.
constexpr std::array<std::string_view, 6> kShownMemoryFormFactors = {"7", "2", "8", "11", "12", "13"};
constexpr std::array<std::string_view, 4> kBankKeys = {"6c node", "6d node", "6e node", "6f node"};
constexpr std::array<std::string_view, 4> kBankTexts = {"Memory Bank 1", "Memory Bank 2", "Memory Bank 3",
                                                        "Memory Bank 4"};
constexpr std::array<std::string_view, 4> kModuleSlots = {"slot_vm901", "slot_180", "slot_181", "slot_182"};

// Chassis texts of portable PCs: they get the laptop model, without the PS/2 block.
constexpr std::array<std::string_view, 7> kPortableChassisWords = {
    "laptop", "notebook", "portable", "convertible", "detachable", "tablet", "hand held"};

// For probe k, each test whose word is in the lowercased description lights its slot and adds a
// node under keys[k].
struct ProbeTest {
  std::string_view word;
  std::string_view slot;
  std::array<std::string_view, 3> keys;  // by probe k = 0, 1, 2
};
constexpr std::array<ProbeTest, 3> kProbeTests = {{
    {"cpu", "slot_vm962", {"27b node", "27e node", "27h node"}},
    {"motherboard", "slot_vm961", {"27c node", "27f node", "27i node"}},
    {"case", "slot_vm960", {"27d node", "27g node", "27j node"}},
}};

}  // namespace

void PartBuilders::build_fan() {
  state_.fan_found = false;
  const int n = count();
  if (n == 0) return not_detected("16 node", "16a node");
  const int keyed = std::min(n, static_cast<int>(kFanKeys.size()));
  for (int k = 0; k < keyed; ++k) add("16 node", kFanKeys[k], buf_.first(k), "fan");
  for (int k = 0; k < keyed; ++k) on(kFanSlots[k]);
  state_.fan_found = true;
  // Fans past the third are added without slots: with five fans (and kSlots at least five), this
  // adds nodes 16x4 and 16x5 with texts first(3) and first(4).
  add_unkeyed("16 node", "fan", keyed, SectionBuffer::kSlots, [&](int r) { return buf_.first(r - 1); });
}

void PartBuilders::build_cpu() {
  if (count() == 0) return not_detected("5 node", "5a node");
  const std::string& p = buf_.first(0);
  // Both processor slots are set each time, so one of slot_vm23 and slot_vm24 is on and the other
  // off.
  if (contains(to_lower(p), "amd")) {
    off("slot_vm23");
    on("slot_vm24");
    add("5 node", "5c node", p, "cpu");
  } else {
    on("slot_vm23");
    off("slot_vm24");
    add("5 node", "5b node", p, "cpu");
    on("slot_vm_nb");  // the north bridge is shown only beside a processor that is not AMD
  }
  // Further packages (dual-socket machines, one-core-a-socket virtual machines) light nothing new.
  add_unkeyed("5 node", "cpu", 1, SectionBuffer::kSlots, [&](int r) { return buf_.first(r - 1); });
}

void PartBuilders::build_systemmemory() {
  const int n = count();
  if (n == 0) return not_detected("6 node", "6a node");
  // At most four banks get keyed nodes, and their texts are fixed bank names, not buffer values.
  const int keyed = std::min(n, static_cast<int>(kBankKeys.size()));
  // The first module decides for all of them.
  const bool shown =
      std::ranges::find(kShownMemoryFormFactors, buf_.first(0)) != kShownMemoryFormFactors.end();
  // Slots are lit only when first(0), compared as a form-factor code, is one the model can show.
  // The nodes are added either way.
  if (shown)
    for (int b = 0; b < keyed; ++b) on(kModuleSlots[b]);
  for (int b = 0; b < keyed; ++b) add("6 node", kBankKeys[b], std::string(kBankTexts[b]), "mem");
  // With six modules, this adds nodes 6x5 and 6x6 reading "Memory Bank 5" and "Memory Bank 6".
  add_unkeyed("6 node", "mem", keyed, SectionBuffer::kSlots,
              [](int r) { return "Memory Bank " + std::to_string(r); });
}

void PartBuilders::build_enclosure() {
  const int n = count();
  if (n == 0) return not_detected("37 node", "37a node");
  // Two or more chassis add nothing at all, not even the not-detected node.
  if (n != 1) return;
  // The reference lowercases the buffer's own field, so anything that reads row 1 later sees the
  // lowercased text, and the node shows it lowercased too.
  std::string& c = buf_.list_first(1);
  c = to_lower(c);
  const bool portable =
      std::ranges::any_of(kPortableChassisWords, [&](std::string_view w) { return contains(c, w); });
  // A word found anywhere counts: "Notebook Computer" lowercased contains "notebook", so it gets
  // the laptop node with the PS/2 slot off.
  if (portable) {
    add("37 node", "37b node", c, "pc");
    off("slot_vm_ps2");
  } else {
    add("37 node", "37c node", c, "tower");
    on("slot_vm_ps2");
  }
}

void PartBuilders::build_lock() {
  const int n = count();
  if (n == 0) return not_detected("38 node", "38a node");
  if (n != 1) return;
  std::string& lock = buf_.list_second(1);
  // The node keeps the text as read. Only afterwards is the buffer field lowercased in place, so
  // "True" lights slot_vm970 too.
  add("38 node", "38b node", lock, "lock");
  lock = to_lower(lock);
  if (lock == "true") on("slot_vm970");
}

void PartBuilders::build_tempprobe() {
  const int n = count();
  if (n == 0) return not_detected("27 node", "27a node");
  constexpr int kKeyed = 3;
  // The tests are independent, so a description naming both "cpu" and "case" gets two nodes, and
  // one naming neither gets no node.
  for (int k = 0; k < std::min(n, kKeyed); ++k) {
    const std::string d = to_lower(buf_.first(k));
    for (const ProbeTest& t : kProbeTests) {
      if (!contains(d, t.word)) continue;
      on(t.slot);
      add("27 node", t.keys[k], buf_.first(k), "temp");
    }
  }
  // Unkeyed probes always start at the fourth, whatever n is. With n of three or fewer, the loop
  // adds nothing.
  add_unkeyed("27 node", "temp", kKeyed, SectionBuffer::kSlots, [&](int r) { return buf_.first(r - 1); });
}

}  // namespace rigview
