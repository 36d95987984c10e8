// Disks, optical, floppy and tape drives, from the block and SCSI classes of sysfs.
#include "scan/linux/properties.h"
#include "scan/linux/sources.h"
#include "util/text.h"

namespace rigview {
namespace {

using wmi::Instance;
using wmi::Value;

bool starts_with(const std::string& s, std::string_view p) {
  return s.rfind(p, 0) == 0;
}

// Block devices that are not drives of their own.
bool is_virtual_block(const std::string& name) {
  for (const char* p : {"loop", "ram", "zram", "dm-", "md", "nbd", "sr", "fd"})
    if (starts_with(name, p)) return true;
  return false;
}

std::string trimmed(const std::optional<std::string>& s) {
  return s ? std::string(trim_spaces(*s)) : "";
}

// udev writes the full model with blanks escaped as \x20.
std::string decode_udev(const std::string& enc) {
  std::string out;
  for (std::size_t i = 0; i < enc.size(); ++i) {
    if (enc[i] == '\\' && i + 3 < enc.size() && enc[i + 1] == 'x') {
      if (const auto byte = parse_unsigned(enc.substr(i + 2, 2), 16)) {
        out += static_cast<char>(*byte);
        i += 3;
        continue;
      }
      out += enc[i];
    } else {
      out += enc[i];
    }
  }
  return std::string(trim_spaces(out));
}

std::string device_number(LinuxSources& src, const std::string& block) {
  return src.root.text("/sys/block/" + block + "/dev").value_or("");
}

// The ATA model as the drive states it (40 characters), from the world-readable IDENTIFY data.
std::optional<std::string> ata_identify_model(LinuxSources& src, const std::string& device_path) {
  const auto ata = device_path.find("/ata");
  if (ata == std::string::npos) return std::nullopt;
  const auto end = device_path.find('/', ata + 1);
  const std::string port = device_path.substr(ata + 4, end - ata - 4);  // "ata3" -> "3"
  for (const std::string& dev : src.root.list("/sys/class/ata_device")) {
    if (!starts_with(dev, "dev" + port + ".")) continue;
    const auto id = src.root.text("/sys/class/ata_device/" + dev + "/id");
    if (!id) continue;
    std::vector<unsigned> words;
    std::size_t pos = 0;
    while (pos < id->size() && words.size() < 256) {
      while (pos < id->size() && std::isspace(static_cast<unsigned char>((*id)[pos]))) ++pos;
      std::size_t len = 0;
      while (pos + len < id->size() && std::isxdigit(static_cast<unsigned char>((*id)[pos + len]))) ++len;
      if (len == 0) break;
      words.push_back(static_cast<unsigned>(parse_unsigned(id->substr(pos, len), 16).value_or(0)));
      pos += len;
    }
    if (words.size() < 47) continue;
    std::string model;
    for (int w = 27; w <= 46; ++w) {  // two characters a word, high byte first
      model += static_cast<char>(words[w] >> 8);
      model += static_cast<char>(words[w] & 0xFF);
    }
    model = std::string(trim_spaces(model));
    if (!model.empty()) return model;
  }
  return std::nullopt;
}

std::optional<std::string> first_of(std::initializer_list<std::optional<std::string>> sources) {
  for (const auto& s : sources)
    if (s && !trim_spaces(*s).empty()) return s;
  return std::nullopt;
}

std::optional<std::string> udev_value(const UdevProperties& props, const char* key) {
  const auto it = props.find(key);
  return it == props.end() ? std::nullopt : std::optional(it->second);
}

// What a user looks a disk up by: its node, size, serial number and firmware. The serial and firmware
// come from udev (the drive's own IDENTIFY or INQUIRY data), else from the attributes NVMe and SCSI
// devices carry; a card-reader slot without a card has no size.
void add_disk_details(Instance& disk, LinuxSources& src, const std::string& block,
                      const UdevProperties& props) {
  const std::string dir = "/sys/block/" + block;
  disk.set("Caption", disk.get("Model"));
  disk.set("DeviceID", Value::of("/dev/" + block));
  constexpr long long kSectorBytes = 512;  // the block layer counts in 512-byte sectors, whatever the drive's
  add_integer(disk, "Size", scaled_positive(src.root.number(dir + "/size"), kSectorBytes));
  add_text(disk, "SerialNumber",
           first_of({udev_value(props, "ID_SERIAL_SHORT"), src.root.text(dir + "/device/serial")}));
  add_text(disk, "FirmwareRevision",
           first_of({udev_value(props, "ID_REVISION"), src.root.text(dir + "/device/firmware_rev"),
                     src.root.text(dir + "/device/rev")}));
}

constexpr std::string_view kFixedMedia = "Fixed hard disk media";
constexpr std::string_view kRemovableMedia = "Removable Media";
// A USB disk that is no card reader or stick: the Disk Drive section lists it, the memory cards do not.
constexpr std::string_view kExternalMedia = "External hard disk media";

struct DiskKind {
  std::string interface, model;
  std::optional<std::string_view> media;  // none: from the removable attribute, when there is one
};

constexpr unsigned kSataAhciClass = 0x0106;  // PCI class of a SATA controller

// A libata disk on a SATA link: udev's word for it, a SATA controller above it, or a link speed only SATA
// links state. PATA disks (and SATA controllers run as IDE) stay "IDE".
bool on_sata(LinuxSources& src, const std::string& path, const UdevProperties& props) {
  if (udev_value(props, "ID_ATA_SATA") == "1") return true;
  if (const auto pci = src.pci_parent(path))
    if (const PciDevice* d = src.pci_at(*pci); d && d->class_id() == kSataAhciClass) return true;
  const auto ata = path.find("/ata");
  if (ata == std::string::npos) return false;
  const std::string port = path.substr(ata + 4, path.find('/', ata + 1) - ata - 4);
  const auto speed = src.root.text("/sys/class/ata_link/link" + port + "/sata_spd");
  return speed && speed->find("Gbps") != std::string::npos;
}

// An MMC block device: eMMC soldered on the board is a fixed disk named by its card's name; an SD card
// in any reader is removable media, filed with the memory cards the way a USB card reader's are.
DiskKind mmc_kind(LinuxSources& src, const std::string& dev_dir) {
  const std::string name = trimmed(src.root.text(dev_dir + "name"));
  if (src.root.text(dev_dir + "type") == "SD")
    return {"USB", name.empty() ? "SD Card" : name + " SD Card", kRemovableMedia};
  return {"SCSI", name, kFixedMedia};
}

// What names a disk that states no model: the PCI function it belongs to, as lspci names it (a virtio
// disk), else the kernel's name of the disk.
std::string unnamed_disk_model(LinuxSources& src, const std::string& path, const std::string& block) {
  if (const auto pci = src.pci_parent(path))
    if (const PciDevice* d = src.pci_at(*pci); d && !d->device_name.empty()) return d->device_name;
  return block;
}

DiskKind disk_kind(LinuxSources& src, const std::string& block, const std::string& path,
                   const UdevProperties& props) {
  const std::string dev_dir = "/sys/block/" + block + "/device/";
  const auto prop = [&](const char* key) { return udev_value(props, key).value_or(""); };
  if (path.find("/usb") != std::string::npos || prop("ID_BUS") == "usb") {
    // Mass storage: "<vendor> <product> USB Device" from the INQUIRY strings. A medium that cannot be
    // removed is a disk or SSD in an enclosure; card readers and sticks say their media can be.
    const std::string vendor = trimmed(src.root.text(dev_dir + "vendor"));
    const std::string product = trimmed(src.root.text(dev_dir + "model"));
    // Without the attribute, the card reader and stick that most USB storage is.
    const bool removable = src.root.number("/sys/block/" + block + "/removable").value_or(1) != 0;
    return {"USB", vendor + (product.empty() ? "" : " " + product) + " USB Device",
            removable ? kRemovableMedia : kExternalMedia};
  }
  if (path.find("/ata") != std::string::npos || prop("ID_BUS") == "ata") {
    std::string model =
        !prop("ID_MODEL_ENC").empty()
            ? decode_udev(prop("ID_MODEL_ENC"))
            : ata_identify_model(src, path).value_or(trimmed(src.root.text(dev_dir + "model")));
    return {on_sata(src, path, props) ? "SATA" : "IDE", std::move(model), std::nullopt};
  }
  if (starts_with(block, "nvme")) return {"NVMe", trimmed(src.root.text(dev_dir + "model")), std::nullopt};
  if (is_numbered(block, "mmcblk")) return mmc_kind(src, dev_dir);
  if (path.find("/fw") != std::string::npos && path.find("firewire") != std::string::npos)
    return {"1394", trimmed(src.root.text(dev_dir + "model")), std::nullopt};
  // SAS, virtio and other SCSI disks.
  std::string model =
      !prop("ID_MODEL").empty()
          ? decode_udev(prop("ID_MODEL_ENC").empty() ? prop("ID_MODEL") : prop("ID_MODEL_ENC"))
          : trimmed(src.root.text(dev_dir + "model"));
  if (model.empty()) model = unnamed_disk_model(src, path, block);
  return {"SCSI", std::move(model), std::nullopt};
}

// eMMC's boot and replay-protected areas are block devices of their own ("mmcblk0boot0"): one disk.
bool is_disk_area(const std::string& block) {
  return starts_with(block, "mmcblk") && !is_numbered(block, "mmcblk");
}

}  // namespace

std::vector<Instance> read_disk_drives(LinuxSources& src) {
  std::vector<Instance> out;
  for (const std::string& block : src.root.list("/sys/block")) {
    if (is_virtual_block(block) || is_disk_area(block) || !src.root.exists("/sys/block/" + block + "/device"))
      continue;
    const std::string path = src.root.resolve("/sys/block/" + block).value_or("");
    const UdevProperties props = src.names.udev("b" + device_number(src, block));
    DiskKind kind = disk_kind(src, block, path, props);
    Instance disk{{"InterfaceType", Value::of(kind.interface)}, {"Model", Value::of(kind.model)}};
    add_disk_details(disk, src, block, props);
    if (kind.media)
      disk.set("MediaType", Value::of(std::string(*kind.media)));
    else if (const auto removable = src.root.number("/sys/block/" + block + "/removable"))
      disk.set("MediaType", Value::of(std::string(*removable ? kRemovableMedia : kFixedMedia)));
    out.push_back(std::move(disk));
  }
  return out;
}

std::vector<Instance> read_cdrom_drives(LinuxSources& src) {
  std::vector<Instance> out;
  for (const std::string& block : src.root.list("/sys/block")) {
    if (!starts_with(block, "sr")) continue;
    const std::string dev_dir = "/sys/block/" + block + "/device/";
    const std::string path = src.root.resolve("/sys/block/" + block).value_or("");
    const std::string bus = path.find("/usb") != std::string::npos   ? "USB"
                            : path.find("/ata") != std::string::npos ? "ATA"
                                                                     : "SCSI";
    const std::string vendor = trimmed(src.root.text(dev_dir + "vendor"));
    const std::string model = trimmed(src.root.text(dev_dir + "model"));
    out.push_back(
        {{"Drive", Value::of("/dev/" + block)},
         {"Name", Value::of(vendor + (vendor.empty() ? "" : " ") + model + " " + bus + " Device")}});
  }
  return out;
}

std::vector<Instance> read_floppy_drives(LinuxSources& src) {
  std::vector<Instance> out;
  for (const std::string& block : src.root.list("/sys/block"))
    if (starts_with(block, "fd")) out.push_back({{"Name", Value::of("Floppy disk drive")}});
  return out;
}

std::vector<Instance> read_tape_drives(LinuxSources& src) {
  std::vector<Instance> out;
  for (const std::string& tape : src.root.list("/sys/class/scsi_tape")) {
    // st0 is the drive; st0a, nst0 and the like are other views of it.
    if (!is_numbered(tape, "st")) continue;
    const std::string dev_dir = "/sys/class/scsi_tape/" + tape + "/device/";
    const std::string vendor = trimmed(src.root.text(dev_dir + "vendor"));
    const std::string model = trimmed(src.root.text(dev_dir + "model"));
    out.push_back(
        {{"Name", Value::of(vendor + (vendor.empty() ? "" : " ") + model + " SCSI Sequential Device")}});
  }
  return out;
}

}  // namespace rigview
