// The program's folders below the data folder on a machine where nothing made them: the log
// folder when a frame-based link opens with "Create Log File", the message list folder when a
// list dialog opens, and a folder that cannot be made.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "msgcenter/testing/link_window_fixture.h"
#include "platform/testing/env_guard.h"

namespace msgcenter::testing {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

const std::string kProgramFolder = "Orrin/Vantor Message Center 5.5/";

class DataFolders : public LinkWindowTest {
 protected:
  fs::path dataFolder() const { return fs::path(path("data")) / kProgramFolder; }
};

TEST_F(DataFolders, CreateLogFileMakesTheLogFolderAndTheLinkOpens) {
  ASSERT_FALSE(fs::exists(path("data")));
  attachSimulator("vantor");
  TForm1& w = startWithList({"VANTOR", "COM9"}, {});
  w.MenuLogsCreateLogFile.click();
  w.OpenLinkBtn.click();
  ASSERT_TRUE(passUntil([&w] { return w.CloseLinkBtn.Enabled(); }, 5000)) << w.DataBox.Text();
  EXPECT_EQ(w.DataBox.Text(), "<<Link Open>>");
  EXPECT_EQ(messages(), Strings{});
  w.CloseLinkBtn.click();
  const fs::path log = dataFolder() / "Log Files/log.txt";
  ASSERT_TRUE(fs::exists(log));
  EXPECT_GT(fs::file_size(log), 0u);
}

TEST_F(DataFolders, ListDialogStartsInTheMessageListFolderItMade) {
  TForm1& w = start({"VANTOR"});
  headless().answerFileDialog(std::nullopt);
  w.MenuFileOpenList.click();
  EXPECT_TRUE(fs::is_directory(dataFolder() / "Message Lists"));
  EXPECT_EQ(w.OpenDialog1.InitialDir(), (dataFolder() / "Message Lists/").string());
  EXPECT_EQ(messages(), Strings{});
}

// A file where the data folder should be: the folders cannot be made, and the user is told
// which one and why instead of an open that fails for no reason given.
TEST_F(DataFolders, FolderThatCannotBeMadeIsReportedWithItsPathAndCause) {
  writeFile("blocker", "not a folder");
  platform::testing::EnvGuard dataHome{"XDG_DATA_HOME", path("blocker")};
  attachSimulator("vantor");
  TForm1& w = startWithList({"VANTOR", "COM9"}, {});
  w.MenuLogsCreateLogFile.click();
  w.OpenLinkBtn.click();
  pass(1000);
  const std::string expected = "Cannot Create Folder " + path("blocker") + "/" + kProgramFolder +
                               "Log Files/ (mkdir " + path("blocker") +
                               "/Orrin: Not a directory (20))";
  EXPECT_EQ(messages(), Strings{"[Warning] " + expected});
  EXPECT_EQ(w.DataBox.Text(), "<< " + expected + " >>");
  EXPECT_TRUE(w.OpenLinkBtn.Enabled()) << "the link stays closed";
}

}  // namespace
}  // namespace msgcenter::testing
