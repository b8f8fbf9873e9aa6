/*
 * Checks the progress meter's line at set elapsed times. Each row builds a meter from a label, a
 * total and a unit, tells it how many units are done, and asks for its line at that elapsed time.
 */
#include "tools/progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/testing/case_name.h"

namespace tools {
namespace {

using std::chrono::milliseconds;

struct ProgressCase {
  std::string name;
  std::size_t total;
  std::size_t done;
  milliseconds elapsed;
  std::string line;
};

class ProgressMeterTest : public ::testing::TestWithParam<ProgressCase> {};

// A short command shows nothing; a long one says how far it came, or how long it has run when
// only its end will tell.
TEST_P(ProgressMeterTest, SaysHowFarTheCommandCameOnceASecondHasPassed) {
  const ProgressCase& row = GetParam();
  // The label depends on total only so that each expected line reads naturally. The meter prints
  // it after "vantor: ".
  ProgressMeter meter(row.total > 0 ? "dump of 0x50" : "transfer of 4097 bytes", row.total,
                      "registers");
  meter.setDone(row.done);
  EXPECT_EQ(meter.lineAt(row.elapsed), row.line);
}

// Before 1000 ms the line is empty. After that, whole seconds are printed, truncated, so 27900 ms
// gives 27 s. A total of 0 drops the "done of total" count.
INSTANTIATE_TEST_SUITE_P(
    Times, ProgressMeterTest,
    ::testing::Values(ProgressCase{"AtTheStart", 256, 0, milliseconds(0), ""},
                      ProgressCase{"JustBeforeASecond", 256, 9, milliseconds(999), ""},
                      ProgressCase{"AtASecond", 256, 9, milliseconds(1000),
                                   "vantor: dump of 0x50: 9 of 256 registers, 1 s"},
                      ProgressCase{"Later", 256, 200, milliseconds(27900),
                                   "vantor: dump of 0x50: 200 of 256 registers, 27 s"},
                      ProgressCase{"OneCallOfTheLibrary", 0, 0, milliseconds(12500),
                                   "vantor: transfer of 4097 bytes: 12 s"}),
    platform::testing::caseName);

}  // namespace
}  // namespace tools
