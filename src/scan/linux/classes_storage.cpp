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
  if (const auto removable = src.root.number(dir + "/removable"))
    disk.set("MediaType", Value::of(*removable ? "Removable Media" : "Fixed hard disk media"));
}

}  // namespace

std::vector<Instance> read_disk_drives(LinuxSources& src) {
  std::vector<Instance> out;
  for (const std::string& block : src.root.list("/sys/block")) {
    if (is_virtual_block(block) || !src.root.exists("/sys/block/" + block + "/device")) continue;
    const std::string dev_dir = "/sys/block/" + block + "/device/";
    const std::string path = src.root.resolve("/sys/block/" + block).value_or("");
    const UdevProperties props = src.names.udev("b" + device_number(src, block));
    const auto prop = [&](const char* key) { return udev_value(props, key).value_or(""); };
    std::string interface, model;
    if (path.find("/usb") != std::string::npos || prop("ID_BUS") == "usb") {
      // Mass storage: "<vendor> <product> USB Device" from the INQUIRY strings.
      interface = "USB";
      const std::string vendor = trimmed(src.root.text(dev_dir + "vendor"));
      const std::string product = trimmed(src.root.text(dev_dir + "model"));
      model = vendor + (product.empty() ? "" : " " + product) + " USB Device";
    } else if (path.find("/ata") != std::string::npos || prop("ID_BUS") == "ata") {
      interface = "IDE";  // PATA and SATA alike
      if (!prop("ID_MODEL_ENC").empty())
        model = decode_udev(prop("ID_MODEL_ENC"));
      else
        model = ata_identify_model(src, path).value_or(trimmed(src.root.text(dev_dir + "model")));
    } else if (starts_with(block, "nvme")) {
      interface = "NVMe";
      model = trimmed(src.root.text(dev_dir + "model"));
    } else if (path.find("/fw") != std::string::npos && path.find("firewire") != std::string::npos) {
      interface = "1394";
      model = trimmed(src.root.text(dev_dir + "model"));
    } else {
      interface = "SCSI";  // SAS, virtio, memory-card slots on the PCI bus
      model = !prop("ID_MODEL").empty()
                  ? decode_udev(prop("ID_MODEL_ENC").empty() ? prop("ID_MODEL") : prop("ID_MODEL_ENC"))
                  : trimmed(src.root.text(dev_dir + "model"));
      if (model.empty() && starts_with(block, "vd")) model = "VirtIO Block Device";
      if (model.empty() && starts_with(block, "mmcblk")) model = "SD Memory Card";
    }
    Instance disk{{"InterfaceType", Value::of(interface)}, {"Model", Value::of(model)}};
    add_disk_details(disk, src, block, props);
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
