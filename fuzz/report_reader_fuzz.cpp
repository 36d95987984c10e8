// libFuzzer target: any bytes as a report file, read with every builder attached.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "model/slot_switches.h"
#include "tree/tree_build.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static rigview::InventoryState state;  // one buffer for all runs, as in the program
  rigview::SlotSwitches slots;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  rigview::build_tree(in, "HOST", "127.0.0.1", state, slots);
  return 0;
}
