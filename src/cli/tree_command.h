#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "model/slot_switches.h"
#include "tree/hardware_tree.h"

namespace rigview::cli {

// `rigview-cli tree`: prints the hardware tree and the switched-on slots a report gives.
int run_tree(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// One line per node in pre-order (two blanks per depth, key, TAB, text, TAB, image),
// then "slots on:" and each switched-on slot after a blank.
void print_tree_text(const HardwareTree& tree, const SlotSwitches& slots, std::ostream& out);
void print_tree_json(const HardwareTree& tree, const SlotSwitches& slots, std::ostream& out);

}  // namespace rigview::cli
