// Classes that are PCI functions of a given class code, named from the device databases.
#include <array>
#include <initializer_list>
#include <set>

#include "scan/linux/pci_classes.h"
#include "scan/linux/properties.h"
#include "scan/linux/sources.h"

namespace rigview {
namespace {

using wmi::Instance;
using wmi::Value;
using namespace pci_class;

// class_id: 0xCCSS; prog_if: -1 for any programming interface.
struct PciMatch {
  unsigned class_id;
  int prog_if;
};

bool matches_any(const PciDevice& d, std::initializer_list<PciMatch> list) {
  for (const PciMatch& m : list)
    if (d.class_id() == m.class_id && (m.prog_if < 0 || static_cast<int>(d.prog_if()) == m.prog_if))
      return true;
  return false;
}

std::vector<Instance> named(LinuxSources& src, std::initializer_list<PciMatch> list, const char* property) {
  std::vector<Instance> out;
  for (const PciDevice& d : src.pci())
    if (matches_any(d, list)) out.push_back({{property, Value::of(d.name())}});
  return out;
}

// The preferred mode of the first connected display of a DRM card that belongs to this PCI function: the
// kernel lists a connector's modes with the preferred one first, which desktops run at. The mode in use
// is not in sysfs.
std::optional<std::pair<long long, long long>> display_mode(LinuxSources& src, const std::string& address) {
  const std::vector<std::string> entries = src.root.list("/sys/class/drm");
  for (const std::string& card : entries) {
    if (!is_numbered(card, "card")) continue;
    const auto device = src.root.resolve("/sys/class/drm/" + card + "/device");
    if (!device || !device->ends_with("/" + address)) continue;
    for (const std::string& connector : entries) {
      if (connector.rfind(card + "-", 0) != 0) continue;
      const std::string dir = "/sys/class/drm/" + connector + "/";
      if (src.root.text(dir + "status") != "connected") continue;
      if (const auto mode = parse_mode(src.root.text(dir + "modes").value_or(""))) return mode;
    }
  }
  return std::nullopt;
}

// The bound driver and its version, the memory the driver reports, and the resolution.
void add_display_details(Instance& adapter, LinuxSources& src, const std::string& address) {
  const std::string dir = "/sys/bus/pci/devices/" + address;
  add_text(adapter, "PNPDeviceID", src.pci_pnp_id(address));
  if (const auto driver = src.driver(dir)) {
    add_text(adapter, "InstalledDisplayDrivers", driver);
    add_text(adapter, "DriverVersion", src.root.text("/sys/module/" + *driver + "/version"));
  }
  // Only amdgpu states its video memory; a BAR's size is an address window, not the memory.
  add_positive(adapter, "AdapterRAM", src.root.number(dir + "/mem_info_vram_total"));
  if (const auto mode = display_mode(src, address)) {
    add_integer(adapter, "CurrentHorizontalResolution", mode->first);
    add_integer(adapter, "CurrentVerticalResolution", mode->second);
  }
}

}  // namespace

std::vector<Instance> read_scsi_controllers(LinuxSources& src) {
  std::vector<Instance> out;
  for (const PciDevice& d : src.pci()) {
    // Named as lspci names them, NVMe controllers included.
    if (!matches_any(d, {{kNonVolatileMemory, kNvmExpress},
                         {kScsi, kAnyInterface},
                         {kRaid, kAnyInterface},
                         {kSas, kAnyInterface},
                         {kOtherMassStorage, kAnyInterface}}))
      continue;
    Instance controller{{"Name", Value::of(d.name())}};
    add_text(controller, "PNPDeviceID", src.pci_pnp_id(d.address));
    add_text(controller, "DriverName", src.driver("/sys/bus/pci/devices/" + d.address));
    out.push_back(std::move(controller));
  }
  return out;
}

namespace {

struct GpuDriver {
  std::string_view driver, name;
};
// Graphics blocks of systems on a chip, by the DRM driver that drives them.
constexpr std::array<GpuDriver, 14> kPlatformGpus = {{
    {"vc4-drm", "Broadcom VideoCore"},
    {"v3d", "Broadcom V3D"},
    {"panfrost", "Arm Mali"},
    {"panthor", "Arm Mali"},
    {"lima", "Arm Mali"},
    {"msm", "Qualcomm Adreno"},
    {"etnaviv", "Vivante"},
    {"tegra", "NVIDIA Tegra"},
    {"rockchip", "Rockchip VOP"},
    {"sun4i-drm", "Allwinner Display Engine"},
    {"meson", "Amlogic Meson"},
    {"imx-drm", "NXP i.MX"},
    {"mediatek", "MediaTek"},
    {"asahi", "Apple GPU"},
}};

// Framebuffers the firmware set up, which the real driver replaces: no graphics hardware of their own.
bool is_firmware_framebuffer(std::string_view driver) {
  return driver == "simple-framebuffer" || driver == "simpledrm" || driver == "efi-framebuffer" ||
         driver == "vesa-framebuffer";
}

// Graphics that are no PCI function: the platform devices a DRM driver drives (Arm boards and phones),
// one per device, named by their driver.
std::vector<Instance> platform_video_controllers(LinuxSources& src) {
  std::vector<Instance> out;
  std::set<std::string> seen;
  for (const std::string& card : src.root.list("/sys/class/drm")) {
    if (!is_numbered(card, "card")) continue;
    const auto device = src.root.resolve("/sys/class/drm/" + card + "/device");
    if (!device || src.pci_parent(*device) || !seen.insert(*device).second) continue;
    const auto driver = src.driver(*device);
    if (!driver || is_firmware_framebuffer(*driver)) continue;
    std::string name = *driver;
    for (const GpuDriver& g : kPlatformGpus)
      if (g.driver == *driver) name = std::string(g.name);
    Instance adapter{{"Description", Value::of(name + " chip graphics")}};
    adapter.set("Name", Value::of(name));
    adapter.set("InstalledDisplayDrivers", Value::of(*driver));
    out.push_back(std::move(adapter));
  }
  return out;
}

}  // namespace

// The description says whether the adapter is a chip on the board or a card, so that the model
// shows the right part: a display function on the root bus is integrated, anything behind a bridge
// is taken for an add-in card.
std::vector<Instance> read_video_controllers(LinuxSources& src) {
  std::vector<Instance> out;
  for (const PciDevice& d : src.pci()) {
    if (d.class_code >> 16 != kDisplayClass) continue;
    const auto path = src.root.resolve("/sys/bus/pci/devices/" + d.address);
    bool integrated = !path || pci_depth(*path) <= 1;
    // APU graphics sit behind a bridge inside the processor, which the databases call "Internal".
    if (path && pci_depth(*path) == 2) {
      const auto up = src.pci_parent(path->substr(0, path->rfind('/')));
      const PciDevice* bridge = up ? src.pci_at(*up) : nullptr;
      integrated = bridge && bridge->device_name.find("Internal") != std::string::npos;
    }
    const std::string vendor = d.vendor_name.empty() ? "" : short_vendor(d.vendor_name) + " ";
    const std::string model = d.device_name.empty() ? d.name() : vendor + marketing_name(d.device_name);
    Instance adapter{{"Description", Value::of(model + (integrated ? " chip graphics" : " graphics card"))}};
    adapter.set("Name", Value::of(model));
    add_display_details(adapter, src, d.address);
    out.push_back(std::move(adapter));
  }
  for (Instance& adapter : platform_video_controllers(src)) out.push_back(std::move(adapter));
  return out;
}

std::vector<Instance> read_pcmcia_controllers(LinuxSources& src) {
  return named(src, {{kCardBusBridge, kAnyInterface}, {kPcmciaBridge, kAnyInterface}}, "Name");
}

std::vector<Instance> read_1394_controllers(LinuxSources& src) {
  return named(src, {{kFireWire, kAnyInterface}}, "Name");
}

std::vector<Instance> read_infrared_devices(LinuxSources& src) {
  std::vector<Instance> out = named(src, {{kIrda, kAnyInterface}}, "Name");
  // IrDA ports described by the firmware.
  for (const std::string& dev : src.root.list("/sys/bus/pnp/devices")) {
    const auto id = src.root.text("/sys/bus/pnp/devices/" + dev + "/id").value_or("");
    if (id.find("PNP0510") != std::string::npos || id.find("PNP0511") != std::string::npos)
      out.push_back({{"Name", Value::of("Infrared Device")}});
  }
  return out;
}

}  // namespace rigview
