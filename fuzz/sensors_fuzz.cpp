// libFuzzer target: any bytes as an hwmon chip's directory, through the sensor reader's rules and every
// output format. The input is split at NUL bytes: the chip's name, then (file name, text) pairs. Each
// channel found gets its value, label and limits from the pairs' texts, twice (so the statistics move),
// and no output may carry an escape character, whatever the texts hold.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sensors/channels.h"
#include "sensors/output.h"

namespace {

using rigview::sensors::Row;

using Files = std::map<std::string, std::string, std::less<>>;

std::string text_of(const Files& files, const std::string& name) {
  const auto it = files.find(name);
  return it == files.end() ? std::string() : it->second;
}

void check(const std::string& output) {
  if (output.find('\x1b') != std::string::npos) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      pieces.emplace_back();
    else
      pieces.back() += static_cast<char>(data[i]);
  }
  Files files;
  std::vector<std::string> names;
  for (std::size_t i = 1; i + 1 < pieces.size(); i += 2) {
    files.emplace(pieces[i], pieces[i + 1]);
    names.push_back(pieces[i]);
  }
  const std::string chip = rigview::sensors::clean_text(pieces[0]);
  std::vector<Row> rows;
  for (const auto& c : rigview::sensors::hwmon_channels(names)) {
    Row r;
    r.source.chip = chip;
    r.source.part = {rigview::sensors::chip_part_kind(chip), chip,
                     rigview::sensors::clean_text(pieces.back())};
    r.source.label = rigview::sensors::clean_text(text_of(files, c.label_file));
    r.source.unit = c.unit;
    r.source.file = "/sys/class/hwmon/hwmon0/" + c.value_file;
    r.source.limits = {rigview::sensors::scaled_value(text_of(files, c.min_file), c.divisor),
                       rigview::sensors::scaled_value(text_of(files, c.max_file), c.divisor),
                       rigview::sensors::scaled_value(text_of(files, c.crit_file), c.divisor)};
    for (int i = 0; i < 2; ++i) {
      r.value = rigview::sensors::scaled_value(text_of(files, c.value_file), c.divisor);
      if (r.value) r.stats.add(*r.value);
    }
    rows.push_back(std::move(r));
  }
  check(rigview::sensors::text_table(rows));
  check(rigview::sensors::csv_rows(rows, "t"));
  check(rigview::sensors::prometheus_text(rows));
  return rigview::sensors::json_line(rows, "t").empty() ? 1 : 0;
}
