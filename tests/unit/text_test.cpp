#include <gtest/gtest.h>

#include "util/text.h"

namespace rigview {
namespace {

TEST(Text, PrintableTextTurnsControlCharactersIntoSpaces) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\tb", "a b"},
      {"red\x1b[31m", "red [31m"},
      {"line\r\nbreak", "line  break"},
      {std::string("nul\0x", 5), "nul x"},
      {"del\x7f", "del "},
      {"csi\xc2\x9b"
       "2J",
       "csi 2J"},                                        // U+009B
      {"caf\xc3\xa9 \xc2\xa0", "caf\xc3\xa9 \xc2\xa0"},  // é and a no-break space stay
      {"lone \xc2", "lone \xc2"},
      {"bad \x9b byte", "bad \x9b byte"},  // not UTF-8: passes as it is, as the report gave it
      {"txt.\xe2\x80\xae"
       "exe",
       "txt. exe"},  // U+202E: right-to-left override
      {"a\xe2\x81\xa6"
       "b\xe2\x81\xa9"
       "c",
       "a b c"},                                   // U+2066, U+2069: isolates
      {"one\xe2\x80\xa8two", "one two"},           // U+2028: line separator
      {"\xe2\x80\x94 dash", "\xe2\x80\x94 dash"},  // U+2014 stays
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(printable_text(in), out) << in;
}

TEST(Text, FirstPositionCountsFromOne) {
  EXPECT_EQ(first_position("PCI EXPRESS X16", "EXPRESS"), 5u);
  EXPECT_EQ(first_position("16 PCI 16", "16"), 1u) << "first occurrence only";
  EXPECT_EQ(first_position("abc", "d"), 0u);
  EXPECT_EQ(first_position("", "a"), 0u);
  EXPECT_FALSE(contains("USB", "usb"));
}

TEST(Text, TrimAndCaseFolding) {
  EXPECT_EQ(trim_spaces("  a b  "), "a b");
  EXPECT_EQ(trim_spaces("   "), "");
  EXPECT_EQ(trim_spaces("\ta\t"), "\ta\t");
  EXPECT_EQ(to_lower("AMD Ryzen\xC3\x89"), "amd ryzen\xC3\x89") << "UTF-8 bytes untouched";
  EXPECT_EQ(to_upper("pci express x4"), "PCI EXPRESS X4");
}

}  // namespace
}  // namespace rigview
