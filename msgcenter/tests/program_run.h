#pragma once
// The Message Center program run as a child process (`platform::testing::ChildProcess`), as a
// script runs it: without a display, with its standard output and standard error kept, and
// stopped if it outlives a limit. The environment is the test's own (a port folder of a
// PortFolder reaches it).

#include <chrono>
#include <string>
#include <vector>

namespace msgcenter::test {

struct ProgramRun {
  int exitStatus = -1;  // -1: it did not end by itself within the limit and was killed
  std::string console;  // standard output
  std::string errors;   // standard error
  // The console's lines without their time stamps ("hh:mm:ss.mmm ").
  std::vector<std::string> consoleTexts() const;
};

// Runs the program built beside the tests with VANTOR_UI=headless.
ProgramRun runMsgCenter(const std::vector<std::string>& arguments,
                        std::chrono::seconds limit = std::chrono::seconds(50));

}  // namespace msgcenter::test
