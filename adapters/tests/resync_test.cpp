// The ten attempts of an ASCII link's resynchronisation, with the boundaries on both sides.

#include "adapters/resync.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/case_name.h"

namespace adapters {
namespace {

// One row: the attempt number given, whether that attempt reopens, and the attempt number that
// follows.
struct AttemptCase {
  std::string name;
  int attempt;
  bool reopen;
  int next;
};

class ResyncAttempt : public ::testing::TestWithParam<AttemptCase> {};

TEST_P(ResyncAttempt, ReopensTenTimesThenGivesUp) {
  const ResyncStep step = resyncStep(GetParam().attempt);
  EXPECT_EQ(step.Reopen, GetParam().reopen);
  EXPECT_EQ(step.NextAttempt, GetParam().next);
}

// Attempts 1 to 10 reopen and count on; one past kResyncAttempts, or kResyncGivenUp, stops and
// resets the next attempt to 1.
INSTANTIATE_TEST_SUITE_P(
    Attempts, ResyncAttempt,
    ::testing::Values(AttemptCase{"First", 1, true, 2}, AttemptCase{"Ninth", 9, true, 10},
                      AttemptCase{"Tenth", 10, true, 11},
                      AttemptCase{"UsedUp", kResyncAttempts + 1, false, 1},
                      AttemptCase{"GivenUpByCloseOrStop", kResyncGivenUp, false, 1}),
    platform::testing::caseName);

// The line's count is out of 10 at both ends of the range.
TEST(ResyncAttempt, TheLineCountsOutOfTen) {
  EXPECT_EQ(resyncAttemptLine(1),
            "<< COMMUNICATION TIME-OUT (1 of 10): Attempting to Resynchronize... >>");
  EXPECT_EQ(resyncAttemptLine(10),
            "<< COMMUNICATION TIME-OUT (10 of 10): Attempting to Resynchronize... >>");
}

}  // namespace
}  // namespace adapters
