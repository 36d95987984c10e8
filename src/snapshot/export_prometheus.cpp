/*
 * Writes a snapshot as Prometheus text exposition for a node_exporter textfile, with every family
 * a gauge. A Writer accumulates the text: family() emits the HELP and TYPE lines, and series()
 * emits one sample with escaped labels, so each family call must come before its series. Families
 * with nothing to report are left out, except the part info and part count families, whose headers
 * are always written.
 */
#include "snapshot/export_prometheus.h"

#include <cstdio>
#include <ctime>
#include <optional>

#include "snapshot/node_details.h"
#include "util/prometheus_label.h"

namespace rigview::snapshot {
namespace {

struct Family {
  std::string_view name;
  std::string_view help;
};

// A series name, its labels and its value; labels as name/value pairs in order.
using Labels = std::vector<std::pair<std::string_view, std::string>>;

class Writer {
 public:
  void family(const Family& f) {
    out_ += "# HELP " + std::string(f.name) + " " + std::string(f.help) + "\n";
    out_ += "# TYPE " + std::string(f.name) + " gauge\n";
  }
  void series(std::string_view name, const Labels& labels, const std::string& value) {
    out_ += name;
    if (!labels.empty()) {
      out_ += '{';
      for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i) out_ += ',';
        out_ += std::string(labels[i].first) + "=\"" + prometheus_label(labels[i].second) + "\"";
      }
      out_ += '}';
    }
    out_ += " " + value + "\n";
  }
  // The buffer is moved out, so the writer holds no usable text afterwards; it is called once, at
  // the end.
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

std::string number_text(double value) {
  char buffer[32];
  // Values get up to ten significant digits with trailing zeros dropped, so a reading of 305
  // tenths gives "30.5".
  std::snprintf(buffer, sizeof buffer, "%.10g", value);
  return buffer;
}

constexpr Family kInfo{"rigview_info", "The host Rigview scanned and the program that scanned it."};
constexpr Family kScanTime{"rigview_scan_timestamp_seconds",
                           "When the scan ran, in seconds since the epoch."};
constexpr Family kPart{"rigview_part_info",
                       "One part the scan found, by report section; 1 while it is there."};
constexpr Family kParts{"rigview_parts", "How many parts of a report section the scan found."};
constexpr Family kMemory{"rigview_memory_bytes",
                         "Memory of the machine: its modules added up, else what the system reports."};
constexpr Family kDisk{"rigview_disk_size_bytes", "Size of each disk."};
constexpr Family kTemperature{"rigview_temperature_celsius",
                              "Temperature probe readings at the time of the scan."};
constexpr Family kFan{"rigview_fan_speed_rpm",
                      "Fan speeds at the time of the scan, in revolutions a minute."};

// A numeric series for each instance of a class that has the property; an index label keeps two parts
// of one name apart (two equal memory modules are two series, not one clashing one).
template <typename Value>
void per_instance(Writer& w, const Snapshot& snap, const Family& f, std::string_view class_name,
                  std::string_view label, Value value) {
  const auto* all = snap.instances_of(class_name);
  if (!all) return;
  bool any = false;
  for (std::size_t i = 0; i < all->size(); ++i) {
    // A callback returns no value for an instance to skip it.
    const auto v = value((*all)[i]);
    if (!v) continue;
    // The HELP and TYPE lines come just before the first series, so a class with no usable value
    // writes nothing at all.
    if (!any) w.family(f);
    any = true;
    w.series(f.name,
             {{"index", std::to_string(i + 1)},
              {label, (*all)[i].text({"Name", "Model", "Description", "DeviceLocator", "Caption"})}},
             number_text(*v));
  }
}

}  // namespace

std::string export_prometheus(const Snapshot& snap) {
  Writer w;
  w.family(kInfo);
  // The info series always carries all five labels, empty ones included, with the value 1.
  w.series(kInfo.name,
           {{"host", snap.host_name},
            {"address", snap.host_address},
            {"program", snap.program},
            {"machine", snap.identity.machine},
            {"hypervisor", snap.identity.hypervisor}},
           "1");
  // Only the form YYYY-MM-DDTHH:MM:SSZ, exactly 20 characters long, is read, and timegm takes it
  // as UTC. Any other form leaves the scan-time family out.
  if (snap.scanned_at.size() == 20) {
    std::tm tm{};
    if (strptime(snap.scanned_at.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm)) {
      w.family(kScanTime);
      w.series(kScanTime.name, {}, std::to_string(static_cast<long long>(timegm(&tm))));
    }
  }

  w.family(kPart);
  for (const Section& section : snap.sections) {
    const auto kept = section.kept();
    // Indexes here count kept instances only, so they can differ from the indexes per_instance
    // writes.
    for (std::size_t i = 0; i < kept.size(); ++i)
      w.series(kPart.name,
               {{"section", section.label},
                {"index", std::to_string(i + 1)},
                {"name", instance_name(section, *kept[i])}},
               "1");
  }
  w.family(kParts);
  for (const Section& section : snap.sections)
    w.series(kParts.name, {{"section", section.label}}, std::to_string(section.kept().size()));

  const std::int64_t memory = memory_total(snap);
  if (memory > 0) {
    w.family(kMemory);
    w.series(kMemory.name, {}, std::to_string(memory));
  }
  per_instance(w, snap, kDisk, "Win32_DiskDrive", "model", [](const Instance& d) -> std::optional<double> {
    const std::int64_t size = d.number("Size");
    if (size <= 0) return std::nullopt;
    return static_cast<double>(size);
  });
  per_instance(w, snap, kTemperature, "Win32_TemperatureProbe", "sensor",
               [](const Instance& p) -> std::optional<double> {
                 const wmi::Value v = p.get("CurrentReading");
                 // Only integer readings count, and any other kind is skipped.
                 if (v.kind != wmi::Value::Kind::Integer) return std::nullopt;
                 return static_cast<double>(v.integer) / 10.0;  // tenths of a degree
               });
  per_instance(w, snap, kFan, "Win32_Fan", "fan", [](const Instance& f) -> std::optional<double> {
    const wmi::Value v = f.get("CurrentReading");
    // Negative readings are skipped along with non-integer ones.
    if (v.kind != wmi::Value::Kind::Integer || v.integer < 0) return std::nullopt;
    return static_cast<double>(v.integer);
  });
  return w.take();
}

}  // namespace rigview::snapshot
