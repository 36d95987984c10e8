/*
 * Maps processor identifiers to display names by searching three constant tables: x86 vendor id
 * strings to makers, Arm implementer codes to makers, and implementer and part pairs to core
 * names. Each lookup scans its table from the front and returns the first exact match. The x86
 * lookup falls back to the id text itself. The Arm lookups return none, so the caller picks its
 * own fallback. The tables are constexpr, so the returned views point into static storage and stay
 * valid for the whole run.
 */
#include "scan/linux/cpu_names.h"

#include <array>

namespace rigview {
namespace {

struct Maker {
  std::string_view vendor_id, name;
};
// Vendor ids are compared whole and exactly, padding included, so an id whose spaces were trimmed
// would not match an entry that keeps them.
constexpr std::array<Maker, 6> kX86Makers = {{
    {"GenuineIntel", "Intel Corp."},
    {"AuthenticAMD", "Advanced Micro Devices [AMD]"},
    {"HygonGenuine", "Hygon"},
    {"CentaurHauls", "VIA"},
    {"  Shanghai  ", "Zhaoxin"},
    {"CyrixInstead", "Cyrix Corp."},
}};

struct Implementer {
  unsigned id;
  std::string_view name;
};
constexpr std::array<Implementer, 11> kImplementers = {{
    {0x41, "ARM"},
    {0x42, "Broadcom"},
    {0x43, "Cavium"},
    {0x46, "Fujitsu"},
    {0x48, "HiSilicon"},
    {0x4e, "NVIDIA"},
    {0x50, "APM"},
    {0x51, "Qualcomm"},
    {0x61, "Apple"},
    {0x6d, "Microsoft"},
    {0xc0, "Ampere"},
}};

struct Part {
  unsigned implementer, part;
  std::string_view name;
};
// A part number means something only together with its implementer, so entries key on both; a
// known part number under another implementer gives none.
constexpr std::array<Part, 40> kParts = {{
    {0x41, 0xb76, "ARM1176"},         {0x41, 0xc07, "Cortex-A7"},       {0x41, 0xc0f, "Cortex-A15"},
    {0x41, 0xd01, "Cortex-A32"},      {0x41, 0xd03, "Cortex-A53"},      {0x41, 0xd04, "Cortex-A35"},
    {0x41, 0xd05, "Cortex-A55"},      {0x41, 0xd06, "Cortex-A65"},      {0x41, 0xd07, "Cortex-A57"},
    {0x41, 0xd08, "Cortex-A72"},      {0x41, 0xd09, "Cortex-A73"},      {0x41, 0xd0a, "Cortex-A75"},
    {0x41, 0xd0b, "Cortex-A76"},      {0x41, 0xd0c, "Neoverse-N1"},     {0x41, 0xd0d, "Cortex-A77"},
    {0x41, 0xd0e, "Cortex-A76AE"},    {0x41, 0xd40, "Neoverse-V1"},     {0x41, 0xd41, "Cortex-A78"},
    {0x41, 0xd42, "Cortex-A78AE"},    {0x41, 0xd44, "Cortex-X1"},       {0x41, 0xd46, "Cortex-A510"},
    {0x41, 0xd47, "Cortex-A710"},     {0x41, 0xd48, "Cortex-X2"},       {0x41, 0xd49, "Neoverse-N2"},
    {0x41, 0xd4b, "Cortex-A78C"},     {0x41, 0xd4d, "Cortex-A715"},     {0x41, 0xd4e, "Cortex-X3"},
    {0x41, 0xd4f, "Neoverse-V2"},     {0x41, 0xd80, "Cortex-A520"},     {0x41, 0xd81, "Cortex-A720"},
    {0x41, 0xd82, "Cortex-X4"},       {0x41, 0xd84, "Neoverse-V3"},     {0x41, 0xd8e, "Neoverse-N3"},
    {0x51, 0x800, "Kryo 2XX Gold"},   {0x51, 0x801, "Kryo 2XX Silver"}, {0x51, 0x802, "Kryo 3XX Gold"},
    {0x51, 0x803, "Kryo 3XX Silver"}, {0x51, 0x804, "Kryo 4XX Gold"},   {0x51, 0x805, "Kryo 4XX Silver"},
    {0xc0, 0xac3, "Ampere-1"},
}};

}  // namespace

std::string cpu_maker(std::string_view vendor_id) {
  for (const Maker& m : kX86Makers)
    if (m.vendor_id == vendor_id) return std::string(m.name);
  // An unknown id comes back unchanged, so the result is empty only when the id was empty.
  return std::string(vendor_id);
}

std::optional<std::string_view> arm_implementer(unsigned implementer) {
  for (const Implementer& i : kImplementers)
    if (i.id == implementer) return i.name;
  return std::nullopt;
}

std::optional<std::string_view> arm_part(unsigned implementer, unsigned part) {
  for (const Part& p : kParts)
    if (p.implementer == implementer && p.part == part) return p.name;
  return std::nullopt;
}

}  // namespace rigview
