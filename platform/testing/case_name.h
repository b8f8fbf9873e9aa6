#pragma once
// Names the rows of a table of test cases after their `name` field in the test listing:
//   INSTANTIATE_TEST_SUITE_P(Models, DiscoveryTest, ::testing::ValuesIn(kCases), caseName);

#include <gtest/gtest.h>

#include <string>

namespace platform::testing {

struct CaseName {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

inline constexpr CaseName caseName;

}  // namespace platform::testing
