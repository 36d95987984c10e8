// The operating system, power supplies and sound devices.
#include "scan/linux/proc_text.h"
#include "scan/linux/properties.h"
#include "scan/linux/sources.h"
#include "util/text.h"

namespace rigview {
namespace {

using wmi::Instance;
using wmi::Value;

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

namespace {

std::string os_caption(LinuxSources& src) {
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    const auto text = src.root.text(path);
    if (!text) continue;
    const auto kv = parse_key_values(*text);
    std::string caption;
    if (auto it = kv.find("PRETTY_NAME"); it != kv.end()) caption = it->second;
    if (caption.empty() && kv.count("NAME"))
      caption = kv.at("NAME") + (kv.count("VERSION") ? " " + kv.at("VERSION") : "");
    if (!caption.empty()) return caption;
  }
  return "Linux";
}

// Kernel architectures (/proc/sys/kernel/arch, as uname -m) whose addresses are 64 bits wide.
constexpr std::string_view k64BitArchitectures[] = {"x86_64",  "aarch64", "ppc64",       "ppc64le", "s390x",
                                                    "riscv64", "mips64",  "loongarch64", "sparc64", "alpha"};

std::optional<std::string> os_architecture(LinuxSources& src) {
  const auto arch = src.root.text("/proc/sys/kernel/arch");
  if (!arch || arch->empty()) return std::nullopt;
  for (const std::string_view a : k64BitArchitectures)
    if (*arch == a) return "64-bit";
  return "32-bit";
}

}  // namespace

// The distribution's name; the kernel's release, architecture and the memory it manages.
std::vector<Instance> read_operating_system(LinuxSources& src) {
  Instance os{{"Caption", Value::of(os_caption(src))}};
  add_text(os, "Version", src.root.text("/proc/sys/kernel/osrelease"));
  add_text(os, "OSArchitecture", os_architecture(src));
  add_text(os, "CSName", src.root.text("/proc/sys/kernel/hostname"));
  const std::string meminfo = src.root.text("/proc/meminfo").value_or("");
  add_positive(os, "TotalVisibleMemorySize", meminfo_kib(meminfo, "MemTotal"));
  add_integer(os, "FreePhysicalMemory", meminfo_kib(meminfo, "MemAvailable"));
  return {os};
}

// What the power stack lists as batteries: the system's own battery and UPSs.
std::vector<Instance> read_batteries(LinuxSources& src) {
  std::vector<Instance> out;
  for (const auto& [name, supply] : src.power_supplies()) {
    if (supply.is_system_battery() && supply.is_present()) {
      Instance battery{{"Description", Value::of("Internal Battery")}};
      battery.set("DeviceID", Value::of(name));
      add_battery_attributes(battery, src.root, name);
      out.push_back(std::move(battery));
    } else if (supply.is_ups())
      out.push_back({{"Description", Value::of("UPS")}});
  }
  return out;
}

namespace {

// The codec address in an HD-Audio codec's device name: "hdaudioC0D2" (the card's number, then the
// address) as the HDA driver names it, "ehdaudio0D2" (the bus's number) as the SOF DSP driver does.
std::optional<unsigned long long> codec_address(std::string_view codec, std::string_view prefix) {
  if (!codec.starts_with(prefix)) return std::nullopt;
  const auto d = codec.find('D', prefix.size());
  if (d == std::string_view::npos || !parse_unsigned(codec.substr(prefix.size(), d - prefix.size())))
    return std::nullopt;
  return parse_unsigned(codec.substr(d + 1));
}

// The name an HD-Audio card goes by: that of its first codec by address (the analogue codec comes
// before the HDMI ones on a board's controller). A codec is the card's when the HDA driver numbered it
// after the card, or when the SOF driver put it below the card's own controller. Read from the hdaudio
// bus, whose attributes are fixed when the codec is probed; reading the card's codec files in procfs
// would power up a suspended codec, or a sleeping graphics card with it.
std::optional<std::string> hda_card_name(LinuxSources& src, const std::string& number) {
  const auto card_path = src.root.resolve("/sys/class/sound/card" + number + "/device");
  const auto controller = card_path ? src.pci_parent(*card_path) : std::nullopt;
  std::optional<std::pair<unsigned long long, std::string>> first;
  for (const std::string& codec : src.root.list("/sys/bus/hdaudio/devices")) {
    const std::string dir = "/sys/bus/hdaudio/devices/" + codec;
    const bool card_numbered = codec.starts_with("hdaudioC" + number + "D");
    const auto below_controller = [&] {
      const auto path = src.root.resolve(dir);
      return controller && path && src.pci_parent(*path) == controller;
    };
    const auto address = card_numbered        ? codec_address(codec, "hdaudioC")
                         : below_controller() ? codec_address(codec, "ehdaudio")
                                              : std::nullopt;
    const auto vendor = src.root.text(dir + "/vendor_name");
    if (!address || !vendor || vendor->empty()) continue;
    const unsigned long long at = *address;
    if (!first || at < first->first) first = std::pair{at, *vendor};
  }
  if (!first) return std::nullopt;
  const std::string& vendor = first->second;
  for (const CodecVendor& v : kCodecVendors)
    if (vendor.starts_with(v.prefix)) return std::string(v.name);
  return vendor + " High Definition Audio";
}

// A card's controller by its hardware names: the PCI function or USB device the card belongs to.
std::optional<std::string> controller_name(LinuxSources& src, const std::string& number) {
  const auto path = src.root.resolve("/sys/class/sound/card" + number + "/device");
  if (!path) return std::nullopt;
  if (const auto usb = LinuxSources::usb_device(*path)) {
    auto [vendor, product] = src.usb_names(*usb);
    if (!product.empty()) return vendor.empty() ? product : vendor + " " + product;
  }
  if (const auto pci = src.pci_parent(*path))
    if (const PciDevice* d = src.pci_at(*pci)) return d->name();
  return std::nullopt;
}

// The card's name in the card list ("0 [PCH            ]: HDA-Intel - HDA Intel PCH"), else its id.
std::string listed_name(LinuxSources& src, const std::string& number) {
  std::string name = src.root.text("/proc/asound/card" + number + "/id").value_or("");
  const std::string cards = src.root.text("/proc/asound/cards").value_or("");
  for (const std::string_view raw : split(cards, '\n')) {
    const std::string_view line = trim_spaces(raw);
    if (line.starts_with(number + " [")) {
      const auto dash = line.find(" - ");
      if (dash != std::string::npos) name = line.substr(dash + 3);
    }
  }
  return name;
}

}  // namespace

// One instance per sound card, that is per audio controller: an HD-Audio card by its codec, any
// other by its controller or its listed name.
std::vector<Instance> read_sound_devices(LinuxSources& src) {
  std::vector<Instance> out;
  for (const std::string& card : src.root.list("/proc/asound")) {
    if (!is_numbered(card, "card")) continue;
    const std::string number = card.substr(4);
    std::optional<std::string> name = hda_card_name(src, number);
    if (!name) name = controller_name(src, number);
    if (!name) name = listed_name(src, number);
    if (!name->empty()) out.push_back({{"Name", Value::of(*name)}});
  }
  return out;
}

}  // namespace rigview
