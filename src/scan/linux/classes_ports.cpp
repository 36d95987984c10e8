// Serial and parallel ports and USB hubs.
#include <algorithm>
#include <map>

#include "scan/linux/pci_classes.h"
#include "scan/linux/sources.h"

namespace rigview {
namespace {

using wmi::Instance;
using wmi::Value;

constexpr unsigned kUsbHubClass = 0x09;  // bDeviceClass of a hub

bool active(LinuxSources& src, const std::string& pnp_dir) {
  const auto resources = src.root.text(pnp_dir + "/resources").value_or("");
  return resources.rfind("state = active", 0) == 0 || src.root.exists(pnp_dir + "/driver");
}

}  // namespace

namespace {

bool is_pnp_serial_port(LinuxSources& src, const std::string& device_path) {
  const std::string id = src.root.text(device_path + "/id").value_or("");
  return id.find("PNP0500") != std::string::npos || id.find("PNP0501") != std::string::npos;
}

}  // namespace

// On-board UARTs the 8250 driver probed: a placeholder port has type 0. Kernels before 5.7 let only
// root read the port attributes; then a port the firmware describes as an active UART counts.
std::vector<Instance> read_serial_ports(LinuxSources& src) {
  std::vector<std::pair<long long, Instance>> ports;
  for (const std::string& tty : src.root.list("/sys/class/tty")) {
    if (tty.rfind("ttyS", 0) != 0) continue;
    const std::string dir = "/sys/class/tty/" + tty;
    const auto device = src.root.resolve(dir + "/device");
    if (!device) continue;
    if (const auto type = src.root.number(dir + "/type")) {
      if (*type == 0) continue;
    } else if (!is_pnp_serial_port(src, *device) || !active(src, *device)) {
      continue;
    }
    const long long line = src.root.number(dir + "/line").value_or(parse_unsigned(tty.substr(4)).value_or(0));
    ports.emplace_back(
        line, Instance{{"Name", Value::of("Communications Port (COM" + std::to_string(line + 1) + ")")},
                       {"Status", Value::of("OK")}});
  }
  std::sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Instance> out;
  for (auto& p : ports) out.push_back(std::move(p.second));
  return out;
}

namespace {

// The first I/O port of a PnP resources text ("state = active\nio 0x378-0x37f\n..."); none without one.
std::optional<unsigned long long> io_base(std::string_view resources) {
  const auto io = resources.find("io 0x");
  if (io == std::string_view::npos) return std::nullopt;
  const std::string_view rest = resources.substr(io + 5);
  return parse_unsigned(rest.substr(0, rest.find_first_not_of("0123456789abcdefABCDEF")), 16);
}

}  // namespace

// Printer ports described by the firmware, numbered the way the BIOS numbers them: from the highest
// base address down (0x3BC, 0x378, 0x278), a port without an address last.
std::vector<Instance> read_parallel_ports(LinuxSources& src) {
  struct Port {
    unsigned long long base;
    bool ecp, ok;
  };
  std::vector<Port> ports;
  for (const std::string& dev : src.root.list("/sys/bus/pnp/devices")) {
    const std::string dir = "/sys/bus/pnp/devices/" + dev;
    const std::string id = src.root.text(dir + "/id").value_or("");
    const bool lpt = id.find("PNP0400") != std::string::npos, ecp = id.find("PNP0401") != std::string::npos;
    if (!lpt && !ecp) continue;
    const std::string res = src.root.text(dir + "/resources").value_or("");
    const unsigned long long base = io_base(res).value_or(0);
    ports.push_back({base, ecp, active(src, dir)});
  }
  std::stable_sort(ports.begin(), ports.end(), [](const Port& a, const Port& b) { return a.base > b.base; });
  std::vector<Instance> out;
  for (std::size_t i = 0; i < ports.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    out.push_back(
        {{"Name",
          Value::of(std::string(ports[i].ecp ? "ECP Printer Port (LPT" : "Printer Port (LPT") + n + ")")},
         {"Status", Value::of(ports[i].ok ? "OK" : "Error")}});
  }
  return out;
}

// Hubs: one root hub per host controller (an xHCI controller shows a USB 2 and a USB 3 root hub on
// Linux), and every other device of the hub class.
std::vector<Instance> read_usb_hubs(LinuxSources& src) {
  std::vector<Instance> out;
  std::map<std::string, bool> controllers;  // PCI address -> seen
  for (const std::string& dev : src.root.list("/sys/bus/usb/devices")) {
    if (dev.find(':') != std::string::npos) continue;  // an interface, not a device
    const std::string dir = "/sys/bus/usb/devices/" + dev;
    if (src.root.number(dir + "/bDeviceClass", 16).value_or(0) != kUsbHubClass) continue;
    if (dev.rfind("usb", 0) == 0) {
      const std::string path = src.root.resolve(dir).value_or("");
      const auto pci = src.pci_parent(path);
      const std::string key = pci.value_or(path);
      if (controllers[key]) continue;
      controllers[key] = true;
      const PciDevice* controller = pci ? src.pci_at(*pci) : nullptr;
      const bool xhci = controller && controller->class_id() == pci_class::kUsb &&
                        static_cast<int>(controller->prog_if()) == pci_class::kXhci;
      out.push_back({{"Caption", Value::of(xhci ? "USB Root Hub (USB 3.0)" : "USB Root Hub")}});
    } else {
      const long long speed = src.root.number(dir + "/speed").value_or(0);
      out.push_back(
          {{"Caption", Value::of(speed >= 5000 ? "Generic SuperSpeed USB Hub" : "Generic USB Hub")}});
    }
  }
  return out;
}

}  // namespace rigview
