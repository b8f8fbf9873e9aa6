/*
 * Checks watchdogExpiry at the edges of the ten attempts. Attempts 1 and 10 reopen with their
 * numbered resynchronize line and move on to the next attempt. Attempt 11 and the value Close
 * leaves give up with no event line and reset the count to 1.
 */
#include "msgmanager/rules/watchdog_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "adapters/resync.h"
#include "platform/testing/case_name.h"

namespace msgmanager {
namespace {

struct ExpiryCase {
  std::string name;
  int resyncAttempt;
  bool reopens;
  std::string eventLine;
  int nextAttempt;
};

class WatchdogExpiryRule : public ::testing::TestWithParam<ExpiryCase> {};

TEST_P(WatchdogExpiryRule, ReopensUpToTenTimesThenGivesUp) {
  const ExpiryCase& c = GetParam();
  // Each case calls watchdogExpiry once and checks all three fields of the result.
  const WatchdogExpiry expiry = watchdogExpiry(c.resyncAttempt);
  EXPECT_EQ(expiry.Reopens, c.reopens);
  EXPECT_EQ(expiry.EventLine, c.eventLine);
  EXPECT_EQ(expiry.NextResyncAttempt, c.nextAttempt);
}

INSTANTIATE_TEST_SUITE_P(
    Attempts, WatchdogExpiryRule,
    ::testing::Values(
        ExpiryCase{"First", 1, true,
                   "<< COMMUNICATION TIME-OUT (1 of 10): Attempting to Resynchronize... >>", 2},
        ExpiryCase{"Tenth", 10, true,
                   "<< COMMUNICATION TIME-OUT (10 of 10): Attempting to Resynchronize... >>", 11},
        ExpiryCase{"UsedUp", 11, false, "", 1},
        // Close leaves 11: no reply to it gives up at once.
        ExpiryCase{"AfterClose", adapters::kResyncGivenUp, false, "", 1}),
    platform::testing::caseName);

}  // namespace
}  // namespace msgmanager
