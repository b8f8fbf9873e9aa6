/*
 * Checks how resolveDataFolders derives the message-list, automation and log folders of a
 * ProgramState from a data path, either passed in or read from the environment. Each folder is the
 * data path, then one fixed subfolder chain, then its own name with a trailing slash.
 */
#include "msgcenter/rules/data_folders.h"

#include <gtest/gtest.h>

#include "platform/testing/env_guard.h"

namespace msgcenter {
namespace {

TEST(DataFolders, LieBelowTheDataPath) {
  ProgramState state;
  resolveDataFolders(state, "/home/tester/.local/share/");
  EXPECT_EQ(state.MessageListFolder,
            "/home/tester/.local/share/Orrin/Vantor Message Center 5.5/Message Lists/");
  EXPECT_EQ(state.AutomationFolder,
            "/home/tester/.local/share/Orrin/Vantor Message Center 5.5/Automation Samples/");
  EXPECT_EQ(state.LogFilesFolder,
            "/home/tester/.local/share/Orrin/Vantor Message Center 5.5/Log Files/");
}

TEST(DataFolders, NoDataPathLeavesThemEmpty) {
  ProgramState state;
  state.MessageListFolder = "/old/";
  // An empty data path also overwrites the earlier "/old/" value instead of leaving it in place.
  resolveDataFolders(state, "");
  EXPECT_EQ(state.MessageListFolder, "");
  EXPECT_EQ(state.AutomationFolder, "");
  EXPECT_EQ(state.LogFilesFolder, "");
}

TEST(DataFolders, ComeFromTheUsersDataFolder) {
  platform::testing::EnvGuard xdg("XDG_DATA_HOME", "/srv/data");
  ProgramState state;
  resolveDataFolders(state);
  EXPECT_EQ(state.LogFilesFolder, "/srv/data/Orrin/Vantor Message Center 5.5/Log Files/");
}

// With both XDG_DATA_HOME and HOME unset there is no data path, so the folders come out empty, as
// in the explicit empty case.
TEST(DataFolders, NeitherVariableSetLeavesThemEmpty) {
  platform::testing::EnvGuard xdg("XDG_DATA_HOME", std::nullopt);
  platform::testing::EnvGuard home("HOME", std::nullopt);
  ProgramState state;
  resolveDataFolders(state);
  EXPECT_EQ(state.MessageListFolder, "");
}

}  // namespace
}  // namespace msgcenter
