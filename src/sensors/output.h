#pragma once
// The readings of a refresh written out: a table for a person, CSV and JSON lines for a log, and the
// Prometheus text format for a node exporter's textfile collector. Labels and names come from sysfs
// and are outside text: control characters never reach a terminal, a CSV row or a metric label.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sensors/readings.h"

namespace rigview::sensors {

enum class Format { Text, Csv, Json, Prometheus };

std::optional<Format> parse_format(std::string_view name);

// "low 0.0, high 80.0, crit 100.0": the limits a reading has, as a person reads them.
std::string limits_text(const Source& source);

// A table: part, sensor, value with its unit, minimum, maximum and average since start, and the limits.
std::string text_table(const std::vector<Row>& rows);

// CSV: the header, then one row a reading, each starting with the refresh's time.
std::string csv_header();
std::string csv_rows(const std::vector<Row>& rows, std::string_view time);

// One JSON document on one line: {"time": ..., "readings": [...]}.
std::string json_line(const std::vector<Row>& rows, std::string_view time);

// Gauges named rigview_sensor_<base unit> with part, chip and sensor labels; readings without a value
// are left out, as the format wants.
std::string prometheus_text(const std::vector<Row>& rows);

}  // namespace rigview::sensors
