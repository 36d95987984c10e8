/*
 * Checks parse_count against a table. It reads a leading number, skips spaces even between digits,
 * and takes a sign, a decimal part and an exponent. It rounds halves to even, gives 0 when no
 * number leads, and gives nullopt outside the int16 range.
 */
#include <gtest/gtest.h>

#include "inventory/count_value.h"

namespace rigview {
namespace {

TEST(ParseCount, LeadingNumberRoundedToWhole) {
  struct Case {
    const char* text;
    std::optional<std::int16_t> count;
  };
  const Case cases[] = {
      {"0", 0},
      {"3", 3},
      {"  12  ", 12},
      {"7 devices", 7},
      {"1 2", 12},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {".", 0},
      {"-4", -4},
      {"+5", 5},
      {"2.5", 2},
      {"3.5", 4},
      {"2.51", 3},
      {".5", 0},
      {"1e3", 1000},
      {"1E+2x", 100},
      {"4e", 4},
      {"32767", 32767},
      {"-32768", -32768},
      {"32768", std::nullopt},
      {"-32769", std::nullopt},
      {"1e400", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  // The quoted text in the failure message shows which row failed.
  for (const Case& c : cases) EXPECT_EQ(parse_count(c.text), c.count) << '"' << c.text << '"';
}

}  // namespace
}  // namespace rigview
