// The test support's child program: what it has printed is there to take even when the wait
// asked for is too short to wait at all.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/testing/child_process.h"

namespace platform::testing {
namespace {

using std::chrono::milliseconds;

TEST(ChildProcessTest, ALineAlreadyPrintedIsTakenWithoutWaiting) {
  ChildProcess child;
  ASSERT_TRUE(child.spawn("/bin/sh", {"-c", "echo first; sleep 0.1; echo second; exec sleep 30"}))
      << child.failure();
  EXPECT_EQ(child.line(milliseconds(5000)), "first");
  // "second" comes in a read of its own, long before the test asks for it.
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_EQ(child.line(milliseconds(0)), "second");
  EXPECT_EQ(child.line(milliseconds(0)), "");
  child.stop();
}

}  // namespace
}  // namespace platform::testing
