#include <gtest/gtest.h>

#include "util/text.h"

namespace rigview {
namespace {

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
