/*
 * Checks openWithAssociatedProgram on files in a fresh TempDir. A file the owner may execute is
 * started and not waited for, and any other file is passed to the first xdg-open on PATH. A
 * missing file, or a missing opener, is reported as ENOENT. The child processes outlive the call,
 * so the tests watch for the files those processes write.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/system.h"
#include "platform/testing/env_guard.h"
#include "platform/testing/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class OpenProgramTest : public ::testing::Test {
 protected:
  void writeScript(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    // owner_all gives the owner read, write and execute; the execute bit makes the script count as
    // an executable file.
    fs::permissions(path, fs::perms::owner_all);
  }

  // Polls every 10 ms, so a limit of 5000 allows up to 500 checks before giving up.
  bool appearsWithin(const fs::path& path, int ms) {
    for (int waited = 0; waited < ms; waited += 10) {
      if (fs::exists(path)) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  testing::TempDir folder;
  const fs::path& dir = folder.path();
};

TEST_F(OpenProgramTest, ExecutableFileIsRunDirectlyWithoutWaiting) {
  const fs::path marker = dir / "ran";
  const fs::path script = dir / "automation.sh";
  // The script sleeps 1 s before writing its marker: a return under 900 ms proves the call did not
  // wait, and the marker appearing proves the script ran.
  writeScript(script, "sleep 1; touch '" + marker.string() + "'");
  const auto started = std::chrono::steady_clock::now();
  Status s = openWithAssociatedProgram(script.string());
  EXPECT_TRUE(s.ok()) << s.text();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(900))
      << "waited for the program";
  EXPECT_TRUE(appearsWithin(marker, 5000));
}

TEST_F(OpenProgramTest, OtherFilesGoToTheDesktopOpener) {
  // A stand-in opener on PATH records what it was asked to open.
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  const fs::path asked = dir / "asked";
  writeScript(bin / "xdg-open", "echo \"$1\" > '" + asked.string() + "'");
  testing::EnvGuard path("PATH", bin.string() + ":/usr/bin:/bin");
  // The space in the name checks that the path reaches the opener as one argument.
  const fs::path log = dir / "I2C Link.log";
  std::ofstream(log) << "text";

  ASSERT_TRUE(openWithAssociatedProgram(log.string()).ok());
  ASSERT_TRUE(appearsWithin(asked, 5000));
  // The shell creates the file for its redirection before echo writes to it, so the pause keeps
  // the read from finding the file still empty.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in(asked);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, log.string());
}

TEST_F(OpenProgramTest, FailuresAreReported) {
  EXPECT_EQ(openWithAssociatedProgram((dir / "missing.bat").string()).error, ENOENT);

  // No opener anywhere on PATH: the failed exec comes back to the caller.
  testing::EnvGuard path("PATH", dir.string());
  const fs::path text = dir / "notes.txt";
  std::ofstream(text) << "x";
  Status s = openWithAssociatedProgram(text.string());
  EXPECT_EQ(s.error, ENOENT);
  EXPECT_EQ(s.operation, "exec");
}

}  // namespace
}  // namespace platform
