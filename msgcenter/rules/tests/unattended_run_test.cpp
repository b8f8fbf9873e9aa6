/*
 * Feeds each case's RunReports to one UnattendedRunRecorder in order and checks that the exit
 * status follows the most severe report, wherever it came: no reports or only None give 0, any
 * ErrorReport 1, any LinkLost 2.
 */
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
    // The recorder starts at None, so an empty list never changes it.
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

}  // namespace
}  // namespace msgcenter
