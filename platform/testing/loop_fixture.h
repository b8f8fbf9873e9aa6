#pragma once
// A test on the virtual clock that must leave the thread's loop as it found it (and the rest
// the leak guard counts): the loop tests, and any test of timed rules without forms.

#include <gtest/gtest.h>

#include <optional>

#include "platform/clock.h"
#include "platform/loop.h"
#include "platform/testing/leak_guard.h"

namespace platform::testing {

class VirtualLoopTest : public ::testing::Test {
 protected:
  void TearDown() override {
    loop.setHook({});
    loop.setIdleHandler({});
  }

  LeakGuard guard;
  std::optional<VirtualClock> clock{std::in_place};
  Loop& loop = Loop::current();
};

}  // namespace platform::testing
