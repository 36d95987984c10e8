// The operating system, processors, power supplies and sound devices.
#include <map>
#include <set>

#include "scan/linux/sources.h"
#include "util/text.h"

namespace rigview {
namespace {

using wmi::Instance;
using wmi::Value;

struct CpuInfo {
  std::string package, model, vendor;
};

// "processor" blocks of /proc/cpuinfo.
std::vector<CpuInfo> cpuinfo(LinuxSources& src) {
  std::vector<CpuInfo> cpus;
  const std::string text = src.root.text("/proc/cpuinfo").value_or("");
  for (const std::string_view line : split(text, '\n')) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = trim_whitespace(line.substr(0, colon));
    const std::string value = trim_whitespace(line.substr(colon + 1));
    if (key == "processor") cpus.push_back({"0", "", ""});
    if (cpus.empty()) continue;
    if (key == "physical id") cpus.back().package = value;
    if (key == "model name") cpus.back().model = value;
    if (key == "vendor_id") cpus.back().vendor = value;
  }
  return cpus;
}

// Processor packages: the distinct physical package ids of the online CPUs, in order of first appearance.
std::vector<std::string> packages(LinuxSources& src) {
  std::vector<std::string> ids;
  std::set<std::string> seen;
  for (const std::string& cpu : src.root.list("/sys/devices/system/cpu")) {
    if (cpu.size() < 4 || cpu.rfind("cpu", 0) != 0 ||
        cpu.find_first_not_of("0123456789", 3) != std::string::npos)
      continue;
    const auto id = src.root.text("/sys/devices/system/cpu/" + cpu + "/topology/physical_package_id");
    if (id && seen.insert(*id).second) ids.push_back(*id);
  }
  if (ids.empty())
    for (const CpuInfo& c : cpuinfo(src))
      if (seen.insert(c.package).second) ids.push_back(c.package);
  return ids;
}

// HD-Audio codec vendors and the name their function goes by.
struct CodecVendor {
  std::string_view prefix;
  std::string_view name;
};
constexpr CodecVendor kCodecVendors[] = {
    {"Realtek", "Realtek High Definition Audio"}, {"Intel", "Intel(R) Display Audio"},
    {"Nvidia", "NVIDIA High Definition Audio"},   {"ATI", "AMD High Definition Audio Device"},
    {"AMD", "AMD High Definition Audio Device"},  {"Conexant", "Conexant HD Audio"},
    {"IDT", "IDT High Definition Audio CODEC"},   {"Cirrus", "Cirrus Logic HD Audio"},
    {"VIA", "VIA High Definition Audio"},
};

}  // namespace

std::vector<Instance> read_operating_system(LinuxSources& src) {
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    const auto text = src.root.text(path);
    if (!text) continue;
    const auto kv = parse_key_values(*text);
    std::string caption;
    if (auto it = kv.find("PRETTY_NAME"); it != kv.end()) caption = it->second;
    if (caption.empty() && kv.count("NAME"))
      caption = kv.at("NAME") + (kv.count("VERSION") ? " " + kv.at("VERSION") : "");
    if (!caption.empty()) return {{{"Caption", Value::of(caption)}}};
  }
  return {{{"Caption", Value::of("Linux")}}};
}

std::vector<Instance> read_computer_system(LinuxSources& src) {
  const auto ids = packages(src);
  return {{{"NumberOfProcessors", Value::of(static_cast<int>(ids.size()))}}};
}

std::vector<Instance> read_processors(LinuxSources& src) {
  const auto cpus = cpuinfo(src);
  std::vector<Instance> out;
  for (const std::string& package : packages(src)) {
    const CpuInfo* first = nullptr;
    for (const CpuInfo& c : cpus)
      if (c.package == package && !first) first = &c;
    if (!first && !cpus.empty()) first = &cpus.front();
    out.push_back(
        {{"Manufacturer", first && !first->vendor.empty() ? Value::of(first->vendor) : Value::null()},
         {"Name", first && !first->model.empty() ? Value::of(first->model) : Value::null()}});
  }
  return out;
}

// What the power stack lists as batteries: the system's own battery and UPSs.
std::vector<Instance> read_batteries(LinuxSources& src) {
  std::vector<Instance> out;
  for (const std::string& supply : src.root.list("/sys/class/power_supply")) {
    const std::string dir = "/sys/class/power_supply/" + supply + "/";
    const std::string type = src.root.text(dir + "type").value_or("");
    const auto scope = src.root.text(dir + "scope");
    if (type == "Battery" && (!scope || *scope == "System") &&
        src.root.text(dir + "present").value_or("1") != "0")
      out.push_back({{"Description", Value::of("Internal Battery")}});
    else if (type == "UPS")
      out.push_back({{"Description", Value::of("UPS")}});
  }
  return out;
}

// One instance per HD-Audio codec, and one per sound card of any other kind.
std::vector<Instance> read_sound_devices(LinuxSources& src) {
  std::vector<Instance> out;
  for (const std::string& card : src.root.list("/proc/asound")) {
    if (card.rfind("card", 0) != 0 || card.size() < 5 ||
        card.find_first_not_of("0123456789", 4) != std::string::npos)
      continue;
    const std::string dir = "/proc/asound/" + card;
    bool codecs = false;
    for (const std::string& file : src.root.list(dir)) {
      if (file.rfind("codec#", 0) != 0) continue;
      const std::string text = src.root.text(dir + "/" + file).value_or("");
      const auto codec = text.find("Codec: ");
      if (codec == std::string::npos) continue;
      const std::string name = text.substr(codec + 7, text.find('\n', codec) - codec - 7);
      std::string function =
          std::string(trim_spaces(name.substr(0, name.find(' ')))) + " High Definition Audio";
      for (const CodecVendor& v : kCodecVendors)
        if (name.rfind(v.prefix, 0) == 0) function = v.name;
      out.push_back({{"Name", Value::of(function)}});
      codecs = true;
    }
    if (codecs) continue;
    // Not HD-Audio: the card's own name from the card list, else its id.
    std::string name = src.root.text(dir + "/id").value_or("");
    const std::string cards = src.root.text("/proc/asound/cards").value_or("");
    const std::string number = card.substr(4);
    for (const std::string_view raw : split(cards, '\n')) {
      const std::string_view line = trim_spaces(raw);
      if (line.starts_with(number + " [")) {
        const auto dash = line.find(" - ");
        if (dash != std::string::npos) name = line.substr(dash + 3);
      }
    }
    if (!name.empty()) out.push_back({{"Name", Value::of(name)}});
  }
  return out;
}

}  // namespace rigview
