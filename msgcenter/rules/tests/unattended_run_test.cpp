#include "msgcenter/rules/unattended_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/case_name.h"

namespace msgcenter {
namespace {

struct RunCase {
  std::string name;
  std::vector<RunReport> reports;
  int exitStatus;
};

class UnattendedRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(UnattendedRun, EndsWithTheWorstReportSeen) {
  UnattendedRunRecorder recorder;
  for (const RunReport report : GetParam().reports) {
    recorder.note(report);
  }
  EXPECT_EQ(recorder.ExitStatus(), GetParam().exitStatus);
}

using R = RunReport;

INSTANTIATE_TEST_SUITE_P(
    UnattendedRun, UnattendedRun,
    ::testing::Values(RunCase{"NothingHappened", {}, 0},
                      RunCase{"EveryMessageCompleted", {R::None, R::None}, 0},
                      RunCase{"OneMessageFailed", {R::None, R::ErrorReport, R::None}, 1},
                      // A later success does not undo a failure, nor a failure a lost link.
                      RunCase{"LinkLostAfterAFailure", {R::ErrorReport, R::LinkLost}, 2},
                      RunCase{"FailureAfterTheLinkWasLost", {R::LinkLost, R::ErrorReport}, 2}),
    platform::testing::caseName);

struct LineCase {
  std::string name;
  TimeOfDay time;
  std::string status;
  std::string line;
};

class ProgressLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ProgressLine, IsTheTimeThenTheStatusOnOneLine) {
  EXPECT_EQ(progressLine(GetParam().time, GetParam().status), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    UnattendedRun, ProgressLine,
    ::testing::Values(
        LineCase{"Status", {14, 2, 3, 45}, "<<Link Open>>", "14:02:03.045 <<Link Open>>\n"},
        LineCase{"Midnight",
                 {0, 0, 0, 0},
                 "<<I2C Master Tx Complete>>",
                 "00:00:00.000 <<I2C Master Tx Complete>>\n"},
        LineCase{"LastMillisecondOfTheDay", {23, 59, 59, 999}, "x", "23:59:59.999 x\n"},
        LineCase{"Empty", {9, 5, 7, 1}, "", "09:05:07.001 \n"},
        // An adapter's unrecognised reply is shown as received; on a terminal its control
        // characters must not act.
        LineCase{"ControlCharactersAreSpeltOut",
                 {1, 2, 3, 4},
                 "A\x1B[2JB\x7F\t",
                 "01:02:03.004 A\\x1B[2JB\\x7F\\x09\n"},
        LineCase{"BytesAboveAsciiPassAsTheyAre",
                 {1, 2, 3, 4},
                 "caf\xC3\xA9",
                 "01:02:03.004 caf\xC3\xA9\n"}),
    platform::testing::caseName);

TEST(UnattendedRun, ProgressLineIsWrittenWithTheTimeOfNow) {
  std::ostringstream out;
  writeProgressLine(out, "<<Link Closed>>");
  const std::string line = out.str();
  ASSERT_EQ(line.size(), 13u + 15u + 1u);
  for (const std::size_t digit : {0u, 1u, 3u, 4u, 6u, 7u, 9u, 10u, 11u}) {
    EXPECT_TRUE(line[digit] >= '0' && line[digit] <= '9') << line;
  }
  EXPECT_EQ(line.substr(2, 1) + line.substr(5, 1) + line.substr(8, 1), "::.");
  EXPECT_EQ(line.substr(12), " <<Link Closed>>\n");
}

}  // namespace
}  // namespace msgcenter
