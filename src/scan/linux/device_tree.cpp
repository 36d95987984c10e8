/*
 * Builds a board identity from two device-tree property files under the root. The first
 * NUL-terminated string of "model" becomes the name. The vendor prefix of the first "compatible"
 * entry is looked up in a table of board makers. A missing file leaves its part empty, and only
 * when both files are missing is there no result.
 */
#include "scan/linux/device_tree.h"

#include <array>
#include <string_view>

#include "scan/linux/sources.h"
#include "util/text.h"

namespace rigview {
namespace {

struct Vendor {
  std::string_view prefix, name;
};
// Vendor prefixes of the kernel's device-tree bindings, for the makers of common boards.
constexpr std::array<Vendor, 18> kVendors = {{
    {"raspberrypi", "Raspberry Pi Ltd"},
    {"pine64", "Pine64"},
    {"radxa", "Radxa"},
    {"hardkernel", "Hardkernel"},
    {"friendlyarm", "FriendlyElec"},
    {"xunlong", "Shenzhen Xunlong (Orange Pi)"},
    {"khadas", "Khadas"},
    {"nvidia", "NVIDIA"},
    {"qcom", "Qualcomm"},
    {"rockchip", "Rockchip"},
    {"allwinner", "Allwinner"},
    {"amlogic", "Amlogic"},
    {"fsl", "NXP"},
    {"nxp", "NXP"},
    {"ti", "Texas Instruments"},
    {"apple", "Apple"},
    {"google", "Google"},
    {"brcm", "Broadcom"},
}};

}  // namespace

std::optional<DeviceTreeBoard> device_tree_board(LinuxSources& src) {
  const auto model = src.root.text("/proc/device-tree/model");
  const auto compatible = src.root.text("/proc/device-tree/compatible");
  if (!model && !compatible) return std::nullopt;
  // Device-tree strings end in NUL; "compatible" lists several, most specific first.
  const auto first_string = [](const std::optional<std::string>& text) {
    // Missing text counts as empty. When there is no NUL, find gives npos and the whole string is
    // kept.
    const std::string_view all = text ? std::string_view(*text) : std::string_view();
    return std::string(trim_spaces(all.substr(0, all.find('\0'))));
  };
  DeviceTreeBoard board;
  board.model = first_string(model);
  const std::string first = first_string(compatible);
  // The prefix is everything before the first comma, so "acme,board-2" then NUL then "acme,soc"
  // gives "acme". An entry without a comma is its own prefix.
  const std::string prefix = first.substr(0, first.find(','));
  // The raw prefix stays as the maker when no table entry matches it.
  board.maker = std::string(prefix);
  for (const Vendor& v : kVendors)
    if (v.prefix == prefix) board.maker = std::string(v.name);
  return board;
}

}  // namespace rigview
