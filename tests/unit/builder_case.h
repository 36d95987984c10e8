#pragma once
// One builder case: the instances of a section in, the category's children and the lit slots out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "report_fixture.h"
#include "tree/builders.h"
#include "tree/categories.h"
#include "util/text.h"

namespace rigview::test {

struct BuilderCase {
  std::string name;
  std::map<SectionId, Instances> report;
  std::string category;
  std::vector<std::string> children;  // "key|text|image" in order
  std::vector<std::string> lit;       // slots on beyond the always-on seven, any order
};

inline void PrintTo(const BuilderCase& c, std::ostream* os) {
  *os << c.name;
}

inline void check_case(const BuilderCase& c) {
  const Built built(c.report);
  EXPECT_EQ(built.result.end, ReadEnd::Completed);
  EXPECT_EQ(built.children(c.category), c.children);
  EXPECT_THAT(built.lit(), ::testing::UnorderedElementsAreArray(c.lit));
}

inline std::string case_name(const ::testing::TestParamInfo<BuilderCase>& info) {
  return info.param.name;
}

// n instances of one single-value text.
inline Instances repeat(int n, std::vector<std::string> values) {
  return Instances(n, values);
}

}  // namespace rigview::test
