/*
 * Builds the hardware tree and the slot switches from a report file and prints both, either as
 * indented tab-separated lines or as one JSON document. run_tree resolves the host name and IP,
 * applies the reset column to a fresh SlotSwitches, then passes both with an InventoryState to
 * build_tree. A missing report reads as an empty one; any other read failure ends the command with
 * 1. The JSON form nests each node's children through node_json's recursion over child indices.
 */
#include "cli/tree_command.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli/command.h"
#include "cmdline/args.h"
#include "scan/local_host.h"
#include "tree/tree_build.h"
#include "util/file_read.h"
#include "util/text.h"

namespace rigview::cli {
namespace {

constexpr const char* kUsage =
    "usage: rigview-cli tree --report FILE [--host NAME] [--ip ADDR] [--json]\n"
    "Reads a report file and prints the hardware tree and the model slots it switches on.\n";

// A missing report is an empty report: the tree keeps its categories.
const cmdline::CommandDef kCommand{
    .options = {"--report", "--host", "--ip", "--json", "--help", "--version"},
    .required = {"--report"},
    .missing_report_is_empty = true,
};

// The recursion goes one call deeper per tree level and keeps each node's children in their listed
// order.
nlohmann::json node_json(const HardwareTree& tree, int index) {
  const TreeNode& n = tree.node(index);
  nlohmann::json children = nlohmann::json::array();
  for (int child : n.children) children.push_back(node_json(tree, child));
  return {{"key", n.key}, {"text", n.text}, {"image", n.image}, {"children", std::move(children)}};
}

}  // namespace

void print_tree_text(const HardwareTree& tree, const SlotSwitches& slots, std::ostream& out) {
  // visit supplies each node's depth, which becomes two blanks of indent per level.
  tree.visit([&](const TreeNode& n, int depth) {
    // A TAB would break the columns and an escape sequence would reach the terminal.
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << printable_text(n.key) << '\t'
        << printable_text(n.text) << '\t' << printable_text(n.image) << '\n';
  });
  out << "slots on:";
  // Each slot name follows a blank, so with nothing switched on the line is just "slots on:".
  for (std::string_view name : slots.switched_on()) out << ' ' << name;
  out << '\n';
}

void print_tree_json(const HardwareTree& tree, const SlotSwitches& slots, std::ostream& out) {
  nlohmann::json roots = nlohmann::json::array();
  // Each root becomes one nested object, in the order roots() gives.
  for (int root : tree.roots()) roots.push_back(node_json(tree, root));
  nlohmann::json on = nlohmann::json::array();
  for (std::string_view name : slots.switched_on()) on.push_back(name);
  // Firmware strings are not always valid UTF-8: replace bad bytes rather than fail.
  out << nlohmann::json{{"tree", std::move(roots)}, {"slots_on", std::move(on)}}.dump(
             2, ' ', false, nlohmann::json::error_handler_t::replace)
      << '\n';
}

int run_tree(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  return run_command("tree", argv, kCommand, kUsage, out, err, [&](const cmdline::Args& args) {
    const auto report = args.value("--report");
    LocalHost host;
    // The local host is read only when --host or --ip is missing; a given value then overrides
    // what was read, so both given means no local lookup.
    if (!args.value("--host") || !args.value("--ip")) host = read_local_host();
    if (auto name = args.value("--host")) host.name = *name;
    if (auto ip = args.value("--ip")) host.ip = *ip;

    // The model as it stands after loading, then the build cycle's reset, then the builders.
    SlotSwitches slots;
    apply_reset_column(slots);
    InventoryState state;
    // --report is a required option, so the dereference always finds a value.
    const ReadResult read = build_tree(*report, host.name, host.ip, state, slots);
    // A missing file is allowed because kCommand makes Args check --report as ReportFile. Any
    // other error that leaves no file, such as a denied read, is reported.
    if (read.end == ReadEnd::NoFile && read.error != std::errc::no_such_file_or_directory) {
      err << "rigview-cli tree: " << read_failure(*report, read.error) << '\n';
      return 1;
    }

    if (args.flag("--json"))
      print_tree_json(state.tree, slots, out);
    else
      print_tree_text(state.tree, slots, out);
    return 0;
  });
}

}  // namespace rigview::cli
