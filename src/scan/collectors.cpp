// Running one collector: its query, and the rules of those that filter (the rows are in collector_table.h).
#include <array>

#include "scan/collector_table.h"
#include "scan/repwmi.h"
#include "scan/wireless_words.h"
#include "scan/wmi/cim_names.h"
#include "util/text.h"

namespace rigview {

namespace {

// Disk interfaces the Hard Drive category lists: every fixed disk's, virtual machines' and SAS disks'
// ("SCSI") too. A USB disk is listed there only when it is a hard disk or SSD, not a card reader.
constexpr std::array<std::string_view, 4> kDiskInterfaces = {"IDE", "SATA", "NVMe", "SCSI"};
constexpr std::string_view kUsbInterface = "USB";
constexpr std::string_view kHardDiskMedia = "hard disk";  // in MediaType: "External hard disk media"

// Card-reader kinds found in a USB disk's model, in the order they are tried: the last match wins.
constexpr std::array<std::string_view, 5> kCardKinds = {"MS", "FLASH", "SD", "MMC", "SM"};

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

std::optional<std::string> ReportScanner::computer_name() {
  std::optional<std::string> name;
  if (auto set = query("Select Name From Win32_ComputerSystem"))
    if (auto system = set->next()) name = system->text("Name");
  if (name && name->empty()) name.reset();
  return name;
}

bool ReportScanner::collect(std::string_view name) {
  const CollectorRow* row = find_collector(name);
  if (!row) return false;
  current_value_.clear();
  run_collector(*row);
  return true;
}

void ReportScanner::append(std::string_view value) {
  if (!records_.empty()) records_.back().values.push_back(report_line_text(value));
}

void ReportScanner::run_collector(const CollectorRow& row) {
  instance_count_ = 0;
  holder2_.clear();
  holder3_.clear();
  if (!row.status.empty()) observer_.status(row.status);
  SectionRecord& record = records_.emplace_back();
  record.section = row.section;
  record.collector = row.name;
  if (!row.query.empty()) {
    try {
      record.class_name = wmi::parse_wql(row.query).class_name;
    } catch (const wmi::WqlError&) {
      // A query that does not parse finds nothing; its section stays empty.
    }
  }
  if (auto set = query(row.query)) {
    while (auto object = set->next()) {
      const std::int16_t before = instance_count_;
      instance(row, *object);
      if (instance_count_ != before) record.kept.push_back(object->index());
    }
  }
  record.count = instance_count_;
}

void ReportScanner::instance(const CollectorRow& row, const wmi::SWbemObject& object) {
  std::string& second = row.second_shares_holder ? current_value_ : holder2_;
  switch (row.rule) {
    case Rule::Plain:
      ++instance_count_;
      read(object, row.properties[0], current_value_);
      append(current_value_);
      if (!row.properties[1].empty()) {
        read(object, row.properties[1], second);
        append(second);
      }
      if (!row.properties[2].empty()) {
        read(object, row.properties[2], holder3_);
        append(holder3_);
      }
      break;
    case Rule::Disk:
      read(object, "InterfaceType", current_value_);
      read(object, "Model", holder2_);
      read(object, "MediaType", holder3_);
      if (!is_one_of(current_value_, kDiskInterfaces) &&
          !(current_value_ == kUsbInterface && contains(holder3_, kHardDiskMedia)))
        break;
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
      read(object, "MediaType", holder3_);
      current_value_ = to_upper(current_value_);
      holder2_ = to_upper(holder2_);
      // A USB hard disk or SSD is the Disk Drive section's.
      if (current_value_ != kUsbInterface || contains(holder3_, kHardDiskMedia)) break;
      ++instance_count_;
      std::string_view kind = "USB";
      for (auto token : kCardKinds)
        if (first_position(holder2_, token) > 1) kind = token;
      append(kind);
      append(holder2_);
      break;
    }
    case Rule::Ethernet:
      // Every maker's adapter, once; Microsoft's are the system's virtual ones.
      read(object, "AdapterType", current_value_);
      read(object, "Name", holder2_);
      read(object, "Manufacturer", holder3_);
      if (!contains(current_value_, "Ethernet") || holder3_ == "Microsoft") break;
      ++instance_count_;
      append(holder2_);
      break;
    case Rule::Enclosure: {
      ++instance_count_;
      const wmi::Value types = object.property("ChassisTypes");
      if (types.kind == wmi::Value::Kind::Array && !types.items.empty() &&
          types.items[0].kind == wmi::Value::Kind::Integer) {
        const std::int64_t code = types.items[0].integer;
        current_value_ = code >= 1 && code <= static_cast<std::int64_t>(wmi::kChassisNames.size())
                             ? std::string(wmi::kChassisNames[code - 1])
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
      if (says_wireless(current_value_)) {
        ++instance_count_;
        append(current_value_);
      }
      break;
    case Rule::Processor:
      // Every processor package, however many the computer system states.
      read(object, "Name", holder2_);
      ++instance_count_;
      append(holder2_);
      break;
  }
}

}  // namespace rigview
