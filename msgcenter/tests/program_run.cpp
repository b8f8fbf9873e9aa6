#include "msgcenter/tests/program_run.h"

#include <sstream>

#include "platform/testing/child_process.h"

namespace msgcenter::test {

std::vector<std::string> ProgramRun::consoleTexts() const {
  std::vector<std::string> texts;
  std::istringstream lines(console);
  for (std::string line; std::getline(lines, line);) {
    texts.push_back(line.size() > 13 && line[2] == ':' ? line.substr(13) : line);
  }
  return texts;
}

ProgramRun runMsgCenter(const std::vector<std::string>& arguments, std::chrono::seconds limit) {
  using platform::testing::ChildProcess;
  ProgramRun run;
  ChildProcess program;
  if (!program.spawn(VANTOR_MSGCENTER_PATH, arguments, {"VANTOR_UI=headless"})) {
    run.errors = program.failure();
    return run;
  }
  // Every console line has its time stamp: an empty one is the end of the output (the program
  // ended) or of the time allowed.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<ChildProcess::Wait>(deadline - std::chrono::steady_clock::now());
    const std::string line = left.count() > 0 ? program.line(left) : std::string();
    if (line.empty()) {
      break;
    }
    run.console += line + "\n";
  }
  run.exitStatus = program.exitCode(ChildProcess::Wait(5000));
  run.errors = program.errors();
  return run;  // a program still running is stopped with `program`
}

}  // namespace msgcenter::test
