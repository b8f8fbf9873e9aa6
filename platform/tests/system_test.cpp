/*
 * Tests two things the platform layer takes from the process: the data folder chosen from
 * XDG_DATA_HOME and HOME, and a thread's priority after it is lowered. Each folder case sets or
 * unsets both variables under guards for the length of the test and compares dataFolder() with the
 * expected path. The priority test reads nice values by kernel thread id, before and after a
 * worker lowers its own.
 */
#include "platform/system.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include "platform/testing/case_name.h"
#include "platform/testing/env_guard.h"

namespace platform {
namespace {

struct FolderCase {
  const char* name;
  std::optional<std::string> xdg;
  std::optional<std::string> home;
  std::string folder;
};

class DataFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderTest, ComesFromTheEnvironment) {
  testing::EnvGuard xdg("XDG_DATA_HOME", GetParam().xdg);
  testing::EnvGuard home("HOME", GetParam().home);
  EXPECT_EQ(dataFolder(), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderTest,
    ::testing::Values(
        FolderCase{"XdgWins", "/data/me", "/home/me", "/data/me/"},
        FolderCase{"XdgKeepsItsSlash", "/data/me/", "/home/me", "/data/me/"},
        FolderCase{"HomeWithoutXdg", std::nullopt, "/home/me", "/home/me/.local/share/"},
        FolderCase{"EmptyXdgIsIgnored", "", "/home/me", "/home/me/.local/share/"},
        FolderCase{"RelativeXdgIsIgnored", "data", "/home/me", "/home/me/.local/share/"},
        FolderCase{"RootHome", std::nullopt, "/", "/.local/share/"},
        FolderCase{"Neither", std::nullopt, std::nullopt, ""},
        FolderCase{"EmptyHome", std::nullopt, "", ""}),
    platform::testing::caseName);

// getpriority with PRIO_PROCESS and a thread id from SYS_gettid reads the nice value of that one
// thread rather than of the whole process.
int niceOfThisThread() {
  return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
}

TEST(ThreadPriorityTest, BelowNormalLowersOnlyTheCallingThread) {
  const int before = niceOfThisThread();
  // Nice 19 is the lowest priority, so a thread already there cannot go lower and the EXPECT_GT
  // below would fail for a reason unrelated to the code.
  if (before >= 19) {
    GTEST_SKIP() << "already at the lowest priority";
  }
  int inWorker = before;
  std::thread([&] {
    setCurrentThreadPriority(ThreadPriority::BelowNormal);
    inWorker = niceOfThisThread();
  }).join();
  EXPECT_GT(inWorker, before);
  // The main thread is checked afterwards, so a change applied to the whole process also fails.
  EXPECT_EQ(niceOfThisThread(), before);
}

}  // namespace
}  // namespace platform
