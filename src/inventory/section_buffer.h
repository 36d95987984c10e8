#pragma once
// The values of the section read last. One buffer lives for the whole program and nothing clears
// it: a cell keeps its text until a later section or build writes it.
#include <array>
#include <cstdint>
#include <string>

namespace rigview {

struct SectionBuffer {
  static constexpr int kSlots = 10;  // slot 0..9
  static constexpr int kRows = 256;  // row 0..255; row 0 is never written

  std::int16_t last_instance = 0;  // instances minus 1; -1 for none, never less
  std::int16_t row_index = 0;      // the reader's running row counter

  std::array<std::array<std::string, kRows>, kSlots> value1;
  std::array<std::array<std::string, kRows>, kSlots> value2;
  std::array<std::string, kRows> value3;

  int count() const { return last_instance + 1; }

  // Grid section: values of instance k (k = 0 for the first).
  std::string& first(int k) { return value1.at(k)[1]; }
  std::string& second(int k) { return value2.at(k)[1]; }
  // List section: values of instance r (r = 1 for the first).
  std::string& list_first(int r) { return value1[0].at(r); }
  std::string& list_second(int r) { return value2[0].at(r); }
  std::string& list_third(int r) { return value3.at(r); }
};

}  // namespace rigview
