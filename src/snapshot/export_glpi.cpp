/*
 * Builds a GLPI native-inventory document from one snapshot as an ordered JSON tree. The tree
 * holds bios, hardware, per-class arrays for processors, memory, disks, video, network and sound,
 * and then the operating system, all under a top-level object with the action, device id and item
 * type. The two put overloads decide whether a key appears: an empty text or a number not above
 * zero leaves the key out, so a property the scan did not read never shows as a blank. Sizes are
 * converted from bytes by integer division.
 */
#include "snapshot/export_glpi.h"

#include <nlohmann/json.hpp>

#include "util/text.h"

namespace rigview::snapshot {
namespace {

using Json = nlohmann::ordered_json;

void put(Json& object, const char* key, const std::string& text) {
  if (!text.empty()) object[key] = text;
}

// A zero core count or a negative number is left out just like a missing one.
void put(Json& object, const char* key, std::int64_t number) {
  if (number > 0) object[key] = number;
}

// "20230615000000.000000+000" -> "2023-06-15"; other dates as they are.
std::string cim_date(const std::string& text) {
  // Only the first eight characters are checked; a shorter text, or one with a non-digit among
  // them, is returned unchanged.
  if (text.size() < 8) return text;
  for (std::size_t i = 0; i < 8; ++i)
    if (text[i] < '0' || text[i] > '9') return text;
  return text.substr(0, 4) + "-" + text.substr(4, 2) + "-" + text.substr(6, 2);
}

// The device id an agent sends: the host's name and the time of the inventory.
std::string device_id(const Snapshot& snap) {
  std::string time = snap.scanned_at;
  // Colons and the T separator of the scan time become hyphens, and a trailing Z is dropped; an
  // empty host name becomes "unknown".
  for (char& c : time)
    if (c == ':' || c == 'T') c = '-';
  if (time.ends_with("Z")) time.pop_back();
  return (snap.host_name.empty() ? std::string("unknown") : snap.host_name) + "-" + time;
}

std::string network_type(const Instance& adapter) {
  // The type is lower-cased first, so the checks ignore case. Wireless wins over ethernet, and
  // anything else gives an empty type, which put then leaves out.
  const std::string kind = to_lower(adapter.text({"AdapterType"}));
  if (contains(kind, "wireless") || contains(kind, "802.11")) return "wifi";
  if (contains(kind, "ethernet")) return "ethernet";
  return {};
}

// Divisions by this truncate: 8589934592 bytes give 8192, and a value under one MiB gives 0, which
// put leaves out.
constexpr std::int64_t kMiB = 1024 * 1024;

}  // namespace

std::string export_glpi(const Snapshot& snap) {
  Json content;
  Json bios = Json::object();
  put(bios, "bmanufacturer", snap.first_text("Win32_Bios", {"Manufacturer"}));
  put(bios, "bversion", snap.first_text("Win32_Bios", {"SMBIOSBIOSVersion", "Name"}));
  put(bios, "bdate", cim_date(snap.first_text("Win32_Bios", {"ReleaseDate"})));
  put(bios, "ssn", snap.first_text("Win32_Bios", {"SerialNumber"}));
  put(bios, "mmanufacturer", snap.first_text("Win32_BaseBoard", {"Manufacturer"}));
  put(bios, "mmodel", snap.first_text("Win32_BaseBoard", {"Product"}));
  put(bios, "msn", snap.identity.board_serial);
  put(bios, "smanufacturer", snap.first_text("Win32_ComputerSystem", {"Manufacturer"}));
  put(bios, "smodel", snap.first_text("Win32_ComputerSystem", {"Model"}));
  content["bios"] = std::move(bios);

  Json hardware = Json::object();
  put(hardware, "name", snap.host_name);
  put(hardware, "uuid", snap.identity.system_uuid);
  put(hardware, "memory", memory_total(snap) / kMiB);
  // This key is always present, holding "Physical" when the identity names no hypervisor.
  hardware["vmsystem"] = snap.identity.hypervisor.empty() ? "Physical" : snap.identity.hypervisor;
  content["hardware"] = std::move(hardware);

  Json cpus = Json::array();
  if (const auto* all = snap.instances_of("Win32_Processor"))
    for (const Instance& p : *all) {
      Json cpu = Json::object();
      put(cpu, "name", p.text({"Name"}));
      put(cpu, "manufacturer", p.text({"Manufacturer"}));
      put(cpu, "core", p.number("NumberOfCores"));
      put(cpu, "thread", p.number("NumberOfLogicalProcessors"));
      put(cpu, "speed", p.number("MaxClockSpeed"));
      cpus.push_back(std::move(cpu));
    }
  content["cpus"] = std::move(cpus);

  Json memories = Json::array();
  if (const auto* all = snap.instances_of("Win32_PhysicalMemory"))
    for (std::size_t i = 0; i < all->size(); ++i) {
      const Instance& m = (*all)[i];
      Json module = Json::object();
      put(module, "capacity", m.number("Capacity") / kMiB);
      put(module, "caption", m.text({"DeviceLocator", "BankLabel"}));
      put(module, "manufacturer", m.text({"Manufacturer"}));
      put(module, "model", m.text({"PartNumber"}));
      put(module, "serialnumber", m.text({"SerialNumber"}));
      // Memory speed is sent as a string, and only when it is positive.
      if (const std::int64_t speed = m.number("Speed"); speed > 0) module["speed"] = std::to_string(speed);
      // numslots is the module's 1-based position in the list, not a slot read from the machine.
      module["numslots"] = static_cast<std::int64_t>(i + 1);
      memories.push_back(std::move(module));
    }
  content["memories"] = std::move(memories);

  Json storages = Json::array();
  if (const auto* all = snap.instances_of("Win32_DiskDrive"))
    for (const Instance& d : *all) {
      Json disk = Json::object();
      put(disk, "name", d.text({"Name", "DeviceID"}));
      put(disk, "model", d.text({"Model", "Caption"}));
      put(disk, "manufacturer", d.text({"Manufacturer"}));
      put(disk, "serial", d.text({"SerialNumber"}));
      put(disk, "firmware", d.text({"FirmwareRevision"}));
      put(disk, "interface", d.text({"InterfaceType"}));
      put(disk, "description", d.text({"MediaType"}));
      // Sizes are decimal megabytes: 2000398934016 bytes give 2000398.
      put(disk, "disksize", d.number("Size") / 1000000);
      disk["type"] = "disk";
      storages.push_back(std::move(disk));
    }
  content["storages"] = std::move(storages);

  Json videos = Json::array();
  if (const auto* all = snap.instances_of("Win32_VideoController"))
    for (const Instance& v : *all)
      if (auto name = v.text({"Name", "Description"}); !name.empty()) {
        Json video = {{"name", name}};
        put(video, "memory", v.number("AdapterRAM") / kMiB);
        videos.push_back(std::move(video));
      }
  content["videos"] = std::move(videos);

  Json networks = Json::array();
  if (const auto* all = snap.instances_of("Win32_NetworkAdapter"))
    for (const Instance& n : *all) {
      const std::string name = n.text({"Name", "ProductName"});
      if (name.empty()) continue;  // the one property the format requires
      Json network = {{"description", name}};
      put(network, "manufacturer", n.text({"Manufacturer"}));
      put(network, "mac", to_lower(n.text({"MACAddress"})));
      put(network, "type", network_type(n));
      if (const std::int64_t speed = n.number("Speed"); speed > 0)
        network["speed"] = std::to_string(speed / 1000000);
      network["virtualdev"] = false;
      networks.push_back(std::move(network));
    }
  content["networks"] = std::move(networks);

  Json sounds = Json::array();
  if (const auto* all = snap.instances_of("Win32_SoundDevice"))
    for (const Instance& s : *all)
      if (auto name = s.text({"Name", "Caption"}); !name.empty()) sounds.push_back({{"name", name}});
  content["sounds"] = std::move(sounds);

  Json os = Json::object();
  put(os, "full_name", snap.first_text("Win32_OperatingSystem", {"Caption"}));
  put(os, "kernel_version", snap.first_text("Win32_OperatingSystem", {"Version"}));
  os["kernel_name"] = "linux";
  put(os, "fqdn", snap.host_name);
  content["operatingsystem"] = std::move(os);
  // An empty program name falls back to the fixed client name.
  content["versionclient"] = snap.program.empty() ? std::string("Rigview") : snap.program;

  Json doc;
  doc["action"] = "inventory";
  doc["deviceid"] = device_id(snap);
  doc["itemtype"] = "Computer";
  doc["content"] = std::move(content);
  // The output uses a two-space indent and writes non-ASCII characters as they are. Invalid UTF-8
  // in a text is replaced by U+FFFD instead of throwing, and the trailing newline ends the file.
  return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace rigview::snapshot
