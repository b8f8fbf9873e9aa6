#include "msgcenter/tests/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <thread>

#include "platform/testing/env_guard.h"
#include "platform/testing/temp_dir.h"

extern char** environ;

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
  platform::testing::TempDir folder;
  const std::string out = (folder.path() / "stdout").string();
  const std::string err = (folder.path() / "stderr").string();
  platform::testing::EnvGuard headless("VANTOR_UI", "headless");

  std::vector<std::string> args = {VANTOR_MSGCENTER_PATH};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& arg : args) {
    argv.push_back(arg.data());
  }
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  ProgramRun run;
  if (spawned != 0) {
    run.errors = "cannot start " + args[0];
    return run;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  run.exitStatus = status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.console = platform::testing::readFile(out);
  run.errors = platform::testing::readFile(err);
  return run;
}

}  // namespace msgcenter::test
