// The 33 collectors: one query each, a table of what they read, and the rules of those that filter.
#include <array>

#include "scan/repwmi.h"
#include "util/text.h"

namespace rigview {

enum class Rule { Plain, Disk, Memory, MemoryCard, Processor, Ethernet, Enclosure, Wireless };

struct CollectorSpec {
  SectionId section;
  std::string_view status;  // empty: the status line stays as it was
  std::string_view query;   // sent exactly as written
  std::array<std::string_view, 3> properties;
  bool second_shares_holder;  // the second value also goes through current_value
  Rule rule;
};

namespace {

const std::array<CollectorSpec, kSectionCount> kCollectors = {{
    {SectionId::Baseboard,
     "",
     "Select Manufacturer From Win32_BaseBoard",
     {"Manufacturer"},
     false,
     Rule::Plain},
    {SectionId::Battery,
     "Collecting battery (UPS) information ",
     "Select Description From Win32_Battery",
     {"Description"},
     false,
     Rule::Plain},
    {SectionId::Bios,
     "Collecting BIOS information ",
     "Select Name,Manufacturer From Win32_Bios",
     {"Name", "Manufacturer"},
     true,
     Rule::Plain},
    {SectionId::DiskDrive,
     "Collecting Disk Drive information ",
     "Select InterfaceType, Model From Win32_DiskDrive",
     {"InterfaceType", "Model"},
     false,
     Rule::Disk},
    {SectionId::Fan,
     "Collecting Fan information ",
     "Select Description From Win32_Fan",
     {"Description"},
     false,
     Rule::Plain},
    {SectionId::HeatPipe,
     "Collecting Heat Pipe information ",
     "Select Name From Win32_HeatPipe",
     {"Name"},
     false,
     Rule::Plain},
    {SectionId::InfraRed,
     "Collecting Infrared Device information ",
     "Select Name From Win32_InfraredDevice",
     {"Name"},
     false,
     Rule::Plain},
    {SectionId::Motherboard,
     "Collecting Motherboard Device information ",
     "Select Description From Win32_MotherboardDevice",
     {"Description"},
     false,
     Rule::Plain},
    {SectionId::Parallel,
     "Collecting Parallel Port information ",
     "Select Name,Status From Win32_ParallelPort",
     {"Name", "Status"},
     true,
     Rule::Plain},
    {SectionId::Pci,
     "Collecting System Slot information ",
     "Select SlotDesignation, CurrentUsage From Win32_SystemSlot",
     {"SlotDesignation", "CurrentUsage"},
     true,
     Rule::Plain},
    {SectionId::Pcmcia,
     "Collecting PCMCIA Controller information ",
     "Select Name From Win32_PCMCIAController",
     {"Name"},
     false,
     Rule::Plain},
    {SectionId::Pointing,
     "Collecting Pointing Device information ",
     "Select HardwareType From Win32_PointingDevice",
     {"HardwareType"},
     false,
     Rule::Plain},
    {SectionId::Refrigeration,
     "Collecting Refrigeration information ",
     "Select Name From Win32_Refrigeration",
     {"Name"},
     false,
     Rule::Plain},
    {SectionId::Scsi,
     "Collecting SCSI Controller information ",
     "Select Name From Win32_SCSIController",
     {"Name"},
     false,
     Rule::Plain},
    {SectionId::Serial,
     "Collecting Serial Port information ",
     "Select Name,Status From Win32_SerialPort",
     {"Name", "Status"},
     true,
     Rule::Plain},
    {SectionId::Sound,
     "Collecting Sound Device information ",
     "Select Name From Win32_SoundDevice",
     {"Name"},
     false,
     Rule::Plain},
    {SectionId::Memory,
     "Collecting Physical Memory information ",
     "Select FormFactor From Win32_PhysicalMemory",
     {"FormFactor"},
     false,
     Rule::Memory},
    {SectionId::Tape,
     "Collecting Tape Drive information ",
     "Select Name From Win32_TapeDrive",
     {"Name"},
     false,
     Rule::Plain},
    {SectionId::Temperature,
     "Collecting Temperature Probe information ",
     "Select Description From Win32_TemperatureProbe",
     {"Description"},
     false,
     Rule::Plain},
    {SectionId::Video,
     "Collecting Video information ",
     "Select Description From Win32_VideoController",
     {"Description"},
     false,
     Rule::Plain},
    {SectionId::MemoryCards,
     "Collecting Memory Card information ",
     "Select InterfaceType, Model From Win32_DiskDrive",
     {"InterfaceType", "Model"},
     false,
     Rule::MemoryCard},
    {SectionId::Cd,
     "Collecting Optical Drive information ",
     "Select Drive, Name From Win32_CDROMDrive",
     {"Drive", "Name"},
     false,
     Rule::Plain},
    {SectionId::Cpu,
     "Collecting Processor information ",
     "Select Manufacturer,Name From Win32_Processor",
     {"Name"},
     false,
     Rule::Processor},
    {SectionId::Floppy,
     "Collecting Floppy Disk Drive information ",
     "Select Name From Win32_FloppyDrive",
     {"Name"},
     false,
     Rule::Plain},
    {SectionId::Os,
     "Collecting Operating System information ",
     "Select Caption From Win32_OperatingSystem",
     {"Caption"},
     false,
     Rule::Plain},
    {SectionId::Keyboard,
     "Collecting Keyboard information ",
     "Select Description From Win32_Keyboard",
     {"Description"},
     false,
     Rule::Plain},
    {SectionId::Usb,
     "Collecting USB information ",
     "Select Caption From Win32_USBHub",
     {"Caption"},
     false,
     Rule::Plain},
    {SectionId::Ethernet,
     "Collecting Ethernet information ",
     "Select AdapterType, Name, Manufacturer From Win32_NetworkAdapter",
     {"AdapterType", "Name", "Manufacturer"},
     false,
     Rule::Ethernet},
    {SectionId::Ieee1394,
     "Collecting 1394 Controller information ",
     "Select Name From Win32_1394Controller",
     {"Name"},
     false,
     Rule::Plain},
    {SectionId::Connectors,
     "Collecting Port Connectors information ",
     "Select ExternalReferenceDesignator, InternalReferenceDesignator, PortType From Win32_PortConnector",
     {"ExternalReferenceDesignator", "InternalReferenceDesignator", "PortType"},
     false,
     Rule::Plain},
    {SectionId::Enclosure,
     "Collecting Enclosure information ",
     "Select ChassisTypes, LockPresent From Win32_SystemEnclosure",
     {"ChassisTypes", "LockPresent"},
     true,
     Rule::Enclosure},
    {SectionId::PBattery,
     "Collecting Portable Battery information ",
     "Select Description From Win32_PortableBattery",
     {"Description"},
     false,
     Rule::Plain},
    {SectionId::Wireless,
     "Collecting Wireless information ",
     "Select Description From Win32_NetworkAdapterConfiguration",
     {"Description"},
     false,
     Rule::Wireless},
}};

constexpr std::string_view kProcessorCountQuery = "Select NumberOfProcessors From Win32_ComputerSystem";

// Disk interfaces the Hard Drive category lists; NVMe too, so that a PC whose only disk is NVMe
// does not read as having none.
constexpr std::array<std::string_view, 3> kDiskInterfaces = {"IDE", "SATA", "NVMe"};

// Card-reader kinds found in a USB disk's model, in the order they are tried: the last match wins.
constexpr std::array<std::string_view, 5> kCardKinds = {"MS", "FLASH", "SD", "MMC", "SM"};

// Words that mark a wireless adapter in its lower-case description; many names lack "wireless".
constexpr std::array<std::string_view, 5> kWirelessWords = {"wireless", "wi-fi", "wifi", "wlan", "802.11"};

// CIM chassis type names, code 1 first. The enclosure writes the name of the first code, since the
// array itself has no text form and the laptop test needs a word.
constexpr std::array<std::string_view, 36> kChassisNames = {
    "Other",
    "Unknown",
    "Desktop",
    "Low Profile Desktop",
    "Pizza Box",
    "Mini Tower",
    "Tower",
    "Portable",
    "Laptop",
    "Notebook",
    "Hand Held",
    "Docking Station",
    "All in One",
    "Sub Notebook",
    "Space-Saving",
    "Lunch Box",
    "Main System Chassis",
    "Expansion Chassis",
    "SubChassis",
    "Bus Expansion Chassis",
    "Peripheral Chassis",
    "Storage Chassis",
    "Rack Mount Chassis",
    "Sealed-Case PC",
    "Multi-system chassis",
    "Compact PCI",
    "Advanced TCA",
    "Blade",
    "Blade Enclosure",
    "Tablet",
    "Convertible",
    "Detachable",
    "IoT Gateway",
    "Embedded PC",
    "Mini PC",
    "Stick PC",
};

// Reads a property into a holder; a value that cannot be read leaves the holder as it was.
void read(const wmi::SWbemObject& object, std::string_view property, std::string& holder) {
  if (auto text = object.text(property)) holder = std::move(*text);
}

template <std::size_t N>
bool is_one_of(std::string_view text, const std::array<std::string_view, N>& set) {
  for (auto s : set)
    if (text == s) return true;
  return false;
}

}  // namespace

std::optional<wmi::SWbemObjectSet> ReportScanner::query(std::string_view wql) {
  // A namespace that does not exist, a remote server or a query that fails gives an empty section:
  // the report stays well formed and the scan goes on.
  try {
    wmi::SWbemLocator locator(provider_);
    auto services = locator.ConnectServer(connection_.server, connection_.name_space, connection_.user,
                                          connection_.password);
    return services->ExecQuery(wql);
  } catch (const wmi::WmiError&) {
    return std::nullopt;
  }
}

void ReportScanner::append(std::string_view value) {
  section_values_ += report_line_text(value);
  section_values_ += kLineEnd;
}

void ReportScanner::run_collector(SectionId id) {
  const CollectorSpec& spec = kCollectors[static_cast<std::size_t>(id)];
  instance_count_ = 0;
  holder2_.clear();
  holder3_.clear();
  if (!spec.status.empty()) observer_.status(spec.status);
  if (spec.rule == Rule::Processor) {
    collect_processors();
  } else if (auto set = query(spec.query)) {
    while (auto object = set->next()) instance(spec, *object);
  }
  report_text_ += section(id).label;
  report_text_ += kLineEnd;
  report_text_ += std::to_string(instance_count_);
  report_text_ += kLineEnd;
  report_text_ += section_values_;
}

void ReportScanner::instance(const CollectorSpec& spec, const wmi::SWbemObject& object) {
  std::string& second = spec.second_shares_holder ? current_value_ : holder2_;
  switch (spec.rule) {
    case Rule::Plain:
      ++instance_count_;
      read(object, spec.properties[0], current_value_);
      append(current_value_);
      if (!spec.properties[1].empty()) {
        read(object, spec.properties[1], second);
        append(second);
      }
      if (!spec.properties[2].empty()) {
        read(object, spec.properties[2], holder3_);
        append(holder3_);
      }
      break;
    case Rule::Disk:
      read(object, "InterfaceType", current_value_);
      read(object, "Model", holder2_);
      if (!is_one_of(current_value_, kDiskInterfaces)) break;
      ++instance_count_;
      append(current_value_);
      append(holder2_);
      break;
    case Rule::Memory:
      read(object, "FormFactor", current_value_);
      if (current_value_ == "0") break;  // a form factor the system does not know
      ++instance_count_;
      append(current_value_);
      break;
    case Rule::MemoryCard: {
      read(object, "InterfaceType", current_value_);
      read(object, "Model", holder2_);
      current_value_ = to_upper(current_value_);
      holder2_ = to_upper(holder2_);
      if (current_value_ != "USB") break;
      ++instance_count_;
      std::string_view kind = "USB";
      for (auto token : kCardKinds)
        if (first_position(holder2_, token) > 1) kind = token;
      append(kind);
      append(holder2_);
      break;
    }
    case Rule::Ethernet:
      read(object, "AdapterType", current_value_);
      read(object, "Name", holder2_);
      read(object, "Manufacturer", holder3_);
      if (!contains(current_value_, "Ethernet")) break;
      if (holder3_ != "Microsoft" && contains(holder2_, "Intel")) {
        ++instance_count_;
        append(holder2_);
      }
      if (contains(holder2_, "AMD")) {
        ++instance_count_;
        append(holder2_);
      }
      break;
    case Rule::Enclosure: {
      ++instance_count_;
      const wmi::Value types = object.property("ChassisTypes");
      if (types.kind == wmi::Value::Kind::Array && !types.items.empty() &&
          types.items[0].kind == wmi::Value::Kind::Integer) {
        const std::int64_t code = types.items[0].integer;
        current_value_ = code >= 1 && code <= static_cast<std::int64_t>(kChassisNames.size())
                             ? std::string(kChassisNames[code - 1])
                             : std::to_string(code);
      }
      append(current_value_);
      read(object, "LockPresent", current_value_);
      append(current_value_);
      break;
    }
    case Rule::Wireless:
      read(object, "Description", current_value_);
      current_value_ = to_lower(current_value_);
      for (auto word : kWirelessWords)
        if (contains(current_value_, word)) {
          ++instance_count_;
          append(current_value_);
          break;
        }
      break;
    case Rule::Processor:
      break;  // two queries: collect_processors
  }
}

// Processor names are listed only for a machine with one processor package.
void ReportScanner::collect_processors() {
  std::string processors;  // NumberOfProcessors of the first system
  int systems = 0;
  if (auto set = query(kProcessorCountQuery))
    while (auto object = set->next())
      if (++systems == 1) read(*object, "NumberOfProcessors", processors);
  if (systems != 1 || processors != "1") return;
  if (auto set = query(kCollectors[static_cast<std::size_t>(SectionId::Cpu)].query))
    while (auto object = set->next()) {
      read(*object, "Name", holder2_);
      ++instance_count_;
      append(holder2_);
    }
}

void ReportScanner::collect_baseboard() {
  run_collector(SectionId::Baseboard);
}
void ReportScanner::collect_battery() {
  run_collector(SectionId::Battery);
}
void ReportScanner::collect_bios() {
  run_collector(SectionId::Bios);
}
void ReportScanner::collect_diskdrive() {
  run_collector(SectionId::DiskDrive);
}
void ReportScanner::collect_fan() {
  run_collector(SectionId::Fan);
}
void ReportScanner::collect_heatpipe() {
  run_collector(SectionId::HeatPipe);
}
void ReportScanner::collect_infrared() {
  run_collector(SectionId::InfraRed);
}
void ReportScanner::collect_motherboard() {
  run_collector(SectionId::Motherboard);
}
void ReportScanner::collect_parallel() {
  run_collector(SectionId::Parallel);
}
void ReportScanner::collect_pci() {
  run_collector(SectionId::Pci);
}
void ReportScanner::collect_pcmcia() {
  run_collector(SectionId::Pcmcia);
}
void ReportScanner::collect_pointing() {
  run_collector(SectionId::Pointing);
}
void ReportScanner::collect_refrigeration() {
  run_collector(SectionId::Refrigeration);
}
void ReportScanner::collect_scsi() {
  run_collector(SectionId::Scsi);
}
void ReportScanner::collect_serial() {
  run_collector(SectionId::Serial);
}
void ReportScanner::collect_sound() {
  run_collector(SectionId::Sound);
}
void ReportScanner::collect_systemmemory() {
  run_collector(SectionId::Memory);
}
void ReportScanner::collect_tape() {
  run_collector(SectionId::Tape);
}
void ReportScanner::collect_tempprobe() {
  run_collector(SectionId::Temperature);
}
void ReportScanner::collect_video() {
  run_collector(SectionId::Video);
}
void ReportScanner::collect_memcard() {
  run_collector(SectionId::MemoryCards);
}
void ReportScanner::collect_cd() {
  run_collector(SectionId::Cd);
}
void ReportScanner::collect_cpu() {
  run_collector(SectionId::Cpu);
}
void ReportScanner::collect_floppy() {
  run_collector(SectionId::Floppy);
}
void ReportScanner::collect_os() {
  run_collector(SectionId::Os);
}
void ReportScanner::collect_keyboard() {
  run_collector(SectionId::Keyboard);
}
void ReportScanner::collect_usb() {
  run_collector(SectionId::Usb);
}
void ReportScanner::collect_ethernet() {
  run_collector(SectionId::Ethernet);
}
void ReportScanner::collect_1394() {
  run_collector(SectionId::Ieee1394);
}
void ReportScanner::collect_connectors() {
  run_collector(SectionId::Connectors);
}
void ReportScanner::collect_enclosure() {
  run_collector(SectionId::Enclosure);
}
void ReportScanner::collect_pbattery() {
  run_collector(SectionId::PBattery);
}
void ReportScanner::collect_wireless() {
  run_collector(SectionId::Wireless);
}

}  // namespace rigview
