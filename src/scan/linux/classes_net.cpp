// Network adapters: the interfaces that belong to a device, named from the device databases.
#include <set>
#include <tuple>

#include "scan/linux/properties.h"
#include "scan/linux/sources.h"
#include "scan/linux/sysroot.h"
#include "scan/wireless_words.h"
#include "util/text.h"

namespace rigview {
namespace {

using wmi::Instance;
using wmi::Value;

constexpr int kArphrdEther = 1;

struct Adapter {
  std::string name, maker;
  bool wireless = false, ethernet = false;
  std::string iface, device_path;  // "enp5s0"; the resolved device link
};

bool is_thunderbolt_domain(std::string_view part) {
  return is_numbered(part, "domain");
}

// A Thunderbolt router: "<domain>-<route>" ("0-1"); its services add ".<n>" ("0-1.0").
bool is_thunderbolt_router(std::string_view part) {
  const auto dash = part.find('-');
  return dash != std::string_view::npos && parse_unsigned(part.substr(0, dash)) &&
         parse_unsigned(part.substr(dash + 1));
}

// A Thunderbolt network link ("…/domain0/0-0/0-1/0-1.0/net/thunderbolt0") goes by the router at the
// cable's other end ("0-1"): its maker's and its own name. None for any other device.
std::optional<std::pair<std::string, std::string>> thunderbolt_peer(LinuxSources& src,
                                                                    const std::string& path) {
  const auto router = last_device_below(path, is_thunderbolt_domain, is_thunderbolt_router);
  if (!router) return std::nullopt;
  return std::pair{src.root.text(*router + "/vendor_name").value_or(""),
                   src.root.text(*router + "/device_name").value_or("")};
}

std::vector<Adapter> adapters(LinuxSources& src) {
  std::vector<Adapter> out;
  std::set<std::string> phys;  // one Wi-Fi radio may carry several interfaces
  for (const std::string& iface : src.root.list("/sys/class/net")) {
    const std::string dir = "/sys/class/net/" + iface;
    if (!src.root.exists(dir + "/device")) continue;  // bridges, veth, tun, loopback
    Adapter a;
    const auto uevent = parse_key_values(src.root.text(dir + "/uevent").value_or(""));
    a.wireless = (uevent.count("DEVTYPE") && uevent.at("DEVTYPE") == "wlan") ||
                 src.root.exists(dir + "/phy80211") || src.root.exists(dir + "/wireless");
    if (a.wireless) {
      const std::string phy = src.root.resolve(dir + "/phy80211").value_or(iface);
      if (!phys.insert(phy).second) continue;
    }
    a.ethernet = src.root.number(dir + "/type").value_or(0) == kArphrdEther;
    const std::string ifindex = src.root.text(dir + "/ifindex").value_or("");
    UdevProperties props = src.names.udev("n" + ifindex);
    std::string vendor = props.count("ID_VENDOR_FROM_DATABASE") ? props["ID_VENDOR_FROM_DATABASE"] : "";
    std::string model = props.count("ID_MODEL_FROM_DATABASE") ? props["ID_MODEL_FROM_DATABASE"] : "";
    const std::string path = src.root.resolve(dir + "/device").value_or("");
    if (model.empty()) {
      // A USB adapter sits below a PCI USB controller: its own USB identity names it, not the controller.
      if (const auto usb = LinuxSources::usb_device(path)) {
        std::tie(vendor, model) = src.usb_names(*usb);
        if (model.empty()) model = iface;
      } else if (const auto peer = thunderbolt_peer(src, path)) {
        std::tie(vendor, model) = *peer;
        if (model.empty()) model = iface;
      } else if (const auto pci = src.pci_parent(path)) {
        if (const PciDevice* d = src.pci_at(*pci)) {
          vendor = d->vendor_name;
          model = d->device_name.empty() ? d->name() : d->device_name;
        }
      } else {
        model = iface;  // a platform device: nothing names it but its interface
      }
    }
    a.iface = iface;
    a.device_path = path;
    a.maker = vendor;
    a.name = vendor.empty() ? model : vendor + " " + model;
    out.push_back(std::move(a));
  }
  return out;
}

// The interface's hardware address as Windows writes it: upper-case, colon-separated.
std::optional<std::string> mac_address(LinuxSources& src, const std::string& dir) {
  const auto address = src.root.text(dir + "/address");
  if (!address || address->find_first_not_of("0:") == std::string::npos) return std::nullopt;
  return to_upper(*address);
}

void add_adapter_details(Instance& adapter, LinuxSources& src, const Adapter& a) {
  const std::string dir = "/sys/class/net/" + a.iface;
  adapter.set("NetConnectionID", Value::of(a.iface));
  adapter.set("PhysicalAdapter", Value::of(true));  // only interfaces with a device are listed
  add_text(adapter, "MACAddress", mac_address(src, dir));
  // Mb/s while the link is up; -1 or unreadable without a link, and Wi-Fi has none.
  constexpr long long kBitsPerMegabit = 1'000'000;
  add_integer(adapter, "Speed", scaled_positive(src.root.number(dir + "/speed"), kBitsPerMegabit));
  add_text(adapter, "ServiceName", src.driver(a.device_path));
  if (LinuxSources::usb_device(a.device_path)) return;
  if (const auto pci = src.pci_parent(a.device_path)) add_text(adapter, "PNPDeviceID", src.pci_pnp_id(*pci));
}

}  // namespace

std::vector<Instance> read_network_adapters(LinuxSources& src) {
  std::vector<Instance> out;
  for (const Adapter& a : adapters(src)) {
    Value type = a.wireless   ? Value::of("Wireless")
                 : a.ethernet ? Value::of("Ethernet 802.3")
                              : Value::null();
    Instance adapter{{"AdapterType", type},
                     {"Name", Value::of(a.name)},
                     {"Manufacturer", a.maker.empty() ? Value::null() : Value::of(a.maker)}};
    add_adapter_details(adapter, src, a);
    out.push_back(std::move(adapter));
  }
  return out;
}

// A Wi-Fi adapter whose name does not say so is described as wireless, so it is recognised as one.
std::vector<Instance> read_network_configurations(LinuxSources& src) {
  std::vector<Instance> out;
  for (const Adapter& a : adapters(src)) {
    std::string description = a.name;
    if (a.wireless && !says_wireless(to_lower(description))) description += " Wireless Adapter";
    out.push_back({{"Description", Value::of(description)}});
  }
  return out;
}

}  // namespace rigview
