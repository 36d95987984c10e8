// Every option of rigview and rigview-cli, with the check its value gets.
#include <stdexcept>
#include <string>

#include "cmdline/args.h"

namespace rigview::cmdline {
namespace {

constexpr OptionDef kOptions[] = {
    {"--help", Check::Flag},
    {"--version", Check::Flag},
    // Where a scan reads from and what it writes.
    {"--sysroot", Check::Directory},
    {"--fixture", Check::InputFile},
    {"--privileged", Check::Flag},
    {"--namespace", Check::Text},
    {"--out", Check::OutputFile},
    {"--snapshot-out", Check::OutputFile},
    // The tree of a report.
    {"--report", Check::InputFile},
    {"--host", Check::Text},
    {"--ip", Check::Text},
    {"--json", Check::Flag},
    // Drawing and picking.
    {"--size", Check::Size},
    {"--background", Check::Colour},
    {"--device", Check::Device},
    {"--scan", Check::Flag},
    {"--do", Check::Command, true},
    {"--drag", Check::Drag, true},
    {"--view", Check::View},
    {"--fit", Check::Flag},
    {"--smooth", Check::Flag},
    // Snapshots: export and compare.
    {"--snapshot", Check::InputFile},
    {"--format", Check::Format},
    {"--anonymize", Check::Anonymize, false, true},
    {"--salt", Check::Text},
    {"--salt-file", Check::InputFile},
    // Live sensors.
    {"--watch", Check::Seconds},
    {"--count", Check::Count},
    // The fleet table.
    {"--stale", Check::Count},
    // The desktop program.
    {"--grab", Check::OutputFile},
};

}  // namespace

const OptionDef& option(std::string_view name) {
  for (const OptionDef& o : kOptions)
    if (o.name == name) return o;
  throw std::logic_error("option " + std::string(name) + " is not in the option table");
}

}  // namespace rigview::cmdline
