#pragma once
// Loop tests run on the virtual clock and must leave the thread's loop as they found it.

#include <gtest/gtest.h>

#include <optional>

#include "platform/clock.h"
#include "platform/loop.h"
#include "platform/testing/leak_guard.h"

namespace platform::testing {

class VirtualLoopTest : public ::testing::Test {
 protected:
  void TearDown() override { loop.setHook({}); }

  LeakGuard guard;
  std::optional<VirtualClock> clock{std::in_place};
  Loop& loop = Loop::current();
};

}  // namespace platform::testing
