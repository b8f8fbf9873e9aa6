// The bash completion the package installs, run in bash as the shell runs it: it must offer
// what the program takes, command by command, so that the two cannot drift apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/case_name.h"
#include "platform/testing/child_process.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/port_folder.h"
#include "tools/command_table.h"
#include "vtbus/vtbus.h"

namespace tools {
namespace {

using Words = std::vector<std::string>;
constexpr std::chrono::milliseconds kBashWait{10000};

// What the completion offers for the last of `words` (the word being typed), sorted.
Words complete(const Words& words) {
  platform::testing::ChildProcess bash;
  Words arguments = {"-c",
                     "source \"$0\"; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _vantor; "
                     "printf '%s\\n' \"${COMPREPLY[@]}\"",
                     VANTOR_COMPLETION};
  arguments.insert(arguments.end(), words.begin(), words.end());
  // The completion asks the program for the ports, as the installed one finds it on the path.
  const std::string path = "PATH=" + std::filesystem::path(VANTOR_PROGRAM).parent_path().string() +
                           ":" + std::getenv("PATH");
  if (!bash.spawn("/bin/bash", arguments, {path})) {
    ADD_FAILURE() << bash.failure();
    return {};
  }
  Words offered;
  for (std::string line = bash.line(kBashWait); !line.empty(); line = bash.line(kBashWait)) {
    offered.push_back(line);
  }
  EXPECT_EQ(bash.exitCode(kBashWait), 0) << bash.errors();
  EXPECT_EQ(bash.errors(), "");
  std::sort(offered.begin(), offered.end());
  return offered;
}

class CompletionOfCommandTest : public ::testing::TestWithParam<CommandRow> {};

TEST_P(CompletionOfCommandTest, OffersExactlyTheCommandsOptions) {
  Words options;
  for (const OptionId id : GetParam().Options) {
    options.push_back("--" + std::string(optionRow(id).Long));
  }
  std::sort(options.begin(), options.end());
  EXPECT_EQ(complete({"vantor", std::string(GetParam().Name), "--"}), options);
}

INSTANTIATE_TEST_SUITE_P(Commands, CompletionOfCommandTest, ::testing::ValuesIn(commandRows()),
                         [](const ::testing::TestParamInfo<CommandRow>& row) {
                           return std::string(row.param.Name);
                         });

class CompletionTest : public ::testing::Test {
 protected:
  platform::testing::LeakGuard guard_;
  platform::testing::PortFolder ports_;
};

TEST_F(CompletionTest, OffersTheCommandsAndTheModelsTheProgramKnows) {
  Words commands = {"--help", "--version"};
  for (const CommandRow& command : commandRows()) {
    commands.emplace_back(command.Name);
  }
  std::sort(commands.begin(), commands.end());
  EXPECT_EQ(complete({"vantor", ""}), commands);

  Words models;
  VTBusModelInfo info{};
  for (std::size_t i = 0; VTBusGetModel(i, &info) == VTBUS_OK; ++i) {
    models.emplace_back(info.Name);
  }
  std::sort(models.begin(), models.end());
  EXPECT_EQ(complete({"vantor", "detect", "-m", ""}), models);
  // "--model=" reaches the completion as three words.
  EXPECT_EQ(complete({"vantor", "detect", "--model", "=", ""}), models);
}

TEST_F(CompletionTest, OffersTheModesWhereTheyGo) {
  EXPECT_EQ(complete({"vantor", "get", "-m", "qx", "-p", "3", "0x50", ""}), Words{});
  EXPECT_EQ(complete({"vantor", "get", "-mqx", "--port", "=", "3", "0x50", "0x10", ""}),
            (Words{"b", "w"}));
  EXPECT_EQ(complete({"vantor", "dump", "-r", "0-15", "0x50", ""}), (Words{"b", "i", "w"}));
  EXPECT_EQ(complete({"vantor", "set", "0x50", "0x10", "0x48", "i"}), Words{"i"});
}

// Only the ports that open are offered: a port folder's link to an unplugged adapter is not.
TEST_F(CompletionTest, OffersThePortsThatOpen) {
  ports_.addPty(3);
  ports_.addDanglingLink(4);
  EXPECT_EQ(complete({"vantor", "transfer", "--port", ""}), Words{"3"});
}

}  // namespace
}  // namespace tools
