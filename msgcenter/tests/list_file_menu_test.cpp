// The File menu's list commands on the main window: the dialogs and their folders, what a
// loaded file does to the list, the options and the caption, the bytes a save writes, and every
// failure's box.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "msgcenter/rules/testing/list_file_texts.h"
#include "msgcenter/testing/main_window_fixture.h"
#include "platform/testing/case_name.h"
#include "ui/headless.h"

namespace msgcenter::testing {
namespace {

using Strings = std::vector<std::string>;

// Delays in the file are four hex digits after $. $0064 is 100, the delay the grid shows for the
// first row, and $0000 is 0. crlfLines ends every line in CR LF.
const std::string kTwoMessages =
    crlfLines({"Orrin I2C Message List File V2", "$A0,W,Y,$0064,01,02,", "$A0,R,N,$0000,FF,FF,FF,",
               "AutoRepeat = ON", "SendOnInt = OFF", "End of Sequence"});

// Every test starts on VANTOR/QX, a model that keeps SendOnInt from a file (compare the Dorrit
// case below). open answers the next file dialog before clicking Open, and nullopt answers it with
// Cancel.
class ListFileMenuTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    start({"VANTOR/QX"});
  }
  void open(std::optional<std::string> file) {
    headless().answerFileDialog(std::move(file));
    form().MenuFileOpenList.userClick();
  }
  std::string messageListFolder() { return form().State.MessageListFolder; }
};

TEST_F(ListFileMenuTest, OpenLoadsTheListItsOptionsAndNamesTheFileInTheCaption) {
  // Checked first, so that the file's SendOnInt = OFF can be seen to clear it; AutoRepeat = ON
  // sets the other option.
  form().SendOnAlert.setChecked(true);
  open(writeFile("two.iml", kTwoMessages));

  EXPECT_EQ(listRows(), (Strings{"A0|W|01,02,|Y|100", "A0|R|FF,FF,FF,|N|0"}));
  EXPECT_TRUE(form().AutoRepeat.Checked());
  EXPECT_FALSE(form().SendOnAlert.Checked());
  EXPECT_EQ(form().Caption(), "Orrin Systems Corp. - Vantor Message Center - [two.iml]");
  // After loading, the selection goes to the first row's data column.
  EXPECT_EQ(form().MsgStrGrid.Row(), 0);
  EXPECT_EQ(form().MsgStrGrid.Col(), kDataColumn);
  // The loaded file becomes the save dialog's file name, so a later Save writes back to it without
  // asking.
  EXPECT_EQ(form().SaveDialog1.FileName(), path("two.iml"));
  EXPECT_TRUE(messages().empty());

  ASSERT_EQ(headless().FileDialogs().size(), 1u);
  const ui::FileDialogRecord& dialog = headless().FileDialogs()[0];
  EXPECT_FALSE(dialog.Save);
  EXPECT_EQ(dialog.Filter, "I2C Message List Files (*.iml)|*.iml");
  EXPECT_EQ(dialog.InitialDir, messageListFolder());
  // The list folder lies under the test's own data folder and is stored with its trailing slash.
  EXPECT_EQ(messageListFolder(),
            (folder_.path() / "data" / "Orrin/Vantor Message Center 5.5/Message Lists/").string());
}

// The option is applied again on each open. After switching to Dorrit, the same file leaves it
// unchecked.
TEST_F(ListFileMenuTest, SendOnIntFromAFileStaysOnlyForAModelWithAnIntInput) {
  const std::string file =
      writeFile("int.iml",
                crlfLines({"Orrin I2C Message List File V2", "SendOnInt = ON", "End of Sequence"}));
  open(file);
  EXPECT_TRUE(form().SendOnAlert.Checked());
  form().selectModel(adapters::AdapterModel::Dorrit);
  open(file);
  EXPECT_FALSE(form().SendOnAlert.Checked());
}

TEST_F(ListFileMenuTest, CancellingTheOpenDialogChangesNothing) {
  fillList({"A0|W|01,|Y|0"});
  // Cancel changes neither the list nor the boxes shown.
  open(std::nullopt);
  EXPECT_EQ(listRows(), (Strings{"A0|W|01,|Y|0"}));
  EXPECT_TRUE(messages().empty());
}

struct OpenFailureCase {
  const char* name;
  const char* file;  // in the test's folder; "" for a file that does not exist
  std::string bytes;
  const char* message;
};

class OpenFailure : public ListFileMenuTest,
                    public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(OpenFailure, ShowsItsBoxAndLeavesTheListAsItWas) {
  const OpenFailureCase& c = GetParam();
  fillList({"A0|W|01,|Y|0"});
  // A caption from an earlier load, which the failed open must leave as it is.
  form().setCaption("Orrin Systems Corp. - Vantor Message Center - [kept.iml]");
  // An empty file name picks a path that is never written, which gives the cannot-open case. The
  // other cases write their bytes first.
  open(*c.file == '\0' ? path("missing.iml") : writeFile(c.file, c.bytes));
  EXPECT_EQ(messages(), (Strings{c.message}));
  EXPECT_EQ(listRows(), (Strings{"A0|W|01,|Y|0"}));
  EXPECT_EQ(form().Caption(), "Orrin Systems Corp. - Vantor Message Center - [kept.iml]");
  // The cursor must be back to the default after each failure.
  EXPECT_EQ(headless().Cursor(), ui::crDefault);
}

// A header with another version, a header with anything after it (even a space and a comment) and
// a file of no bytes all count as invalid.
INSTANTIATE_TEST_SUITE_P(
    Files, OpenFailure,
    ::testing::Values(
        OpenFailureCase{"Missing", "", "", "[List File Error] Cannot Open Message List File"},
        OpenFailureCase{"WrongHeader", "wrong.iml",
                        crlfLines({"Orrin I2C Message List File V3", "End of Sequence"}),
                        "[Warning] Invalid I2C Message List File"},
        OpenFailureCase{"HeaderWithACommentAfterASpace", "comment.iml",
                        crlfLines({"Orrin I2C Message List File V2 ;ok", "End of Sequence"}),
                        "[Warning] Invalid I2C Message List File"},
        OpenFailureCase{"Empty", "empty.iml", "", "[Warning] Invalid I2C Message List File"}),
    platform::testing::caseName);

// With no End of Sequence line, the messages read so far are kept. A warning is shown, and the
// caption still names the file.
TEST_F(ListFileMenuTest, AFileCutShortLoadsWhatItHoldsAndSaysSo) {
  open(writeFile("cut.iml", crlfLines({"Orrin I2C Message List File V2", "$A0,W,Y,$0000,01,"})));
  EXPECT_EQ(listRows(), (Strings{"A0|W|01,|Y|0"}));
  EXPECT_EQ(messages(), (Strings{"[Warning] The file ends before \"End of Sequence\": the "
                                 "messages before its end are loaded."}));
  EXPECT_EQ(form().Caption(), "Orrin Systems Corp. - Vantor Message Center - [cut.iml]");
}

// A list with no messages clears the rows, and the caption loses its bracketed file name.
TEST_F(ListFileMenuTest, AnEmptyListLoadsAsAnEmptyListWithThePlainCaption) {
  fillList({"A0|W|01,|Y|0"});
  open(writeFile("none.iml", crlfLines({"Orrin I2C Message List File V2", "AutoRepeat = OFF",
                                        "SendOnInt = OFF", "End of Sequence"})));
  EXPECT_TRUE(listRows().empty());
  EXPECT_EQ(form().Caption(), "Orrin Systems Corp. - Vantor Message Center");
}

TEST_F(ListFileMenuTest, SaveWithoutAFileAsksForOneThenWritesThereWithoutAsking) {
  // On save, 100 is written as $0064 and 60000 as $EA60. A read keeps its data as it stands in the
  // grid.
  fillList({"A0|W|01,02,|Y|100", "40|R|FF,|N|60000"});
  form().AutoRepeat.setChecked(true);
  headless().answerFileDialog(path("new.iml"));
  form().MenuFileSaveList.userClick();

  const std::string expected =
      crlfLines({"Orrin I2C Message List File V2", "$A0,W,Y,$0064,01,02,", "$40,R,N,$EA60,FF,",
                 "AutoRepeat = ON", "SendOnInt = OFF", "End of Sequence"});
  EXPECT_EQ(platform::testing::readFile(path("new.iml")), expected);
  EXPECT_EQ(form().Caption(), "Orrin Systems Corp. - Vantor Message Center - [new.iml]");
  ASSERT_EQ(headless().FileDialogs().size(), 1u);
  EXPECT_TRUE(headless().FileDialogs()[0].Save);
  EXPECT_EQ(headless().FileDialogs()[0].InitialDir, messageListFolder());

  // A third row with empty data is saved as $50,W,Y,$0000, with the line's CR LF right after the
  // delay.
  fillList({"A0|W|01,02,|Y|100", "40|R|FF,|N|60000", "50|W||Y|0"});
  form().MenuFileSaveList.userClick();
  EXPECT_EQ(headless().FileDialogs().size(), 1u) << "the current file is written at once";
  EXPECT_NE(platform::testing::readFile(path("new.iml")).find("$50,W,Y,$0000,\r\n"),
            std::string::npos);
}

// New List forgets the file name, so Save shows the dialog again. Cancelling it leaves the old
// file exactly as it was written.
TEST_F(ListFileMenuTest, SaveAfterNewListAsksForANameAgain) {
  open(writeFile("two.iml", kTwoMessages));
  form().MenuFileNewList.userClick();
  headless().answerFileDialog(std::nullopt);
  form().MenuFileSaveList.userClick();
  ASSERT_EQ(headless().FileDialogs().size(), 2u);
  EXPECT_TRUE(headless().FileDialogs()[1].Save);
  EXPECT_EQ(platform::testing::readFile(path("two.iml")), kTwoMessages)
      << "cancelled: nothing written";
}

// Version 1 lines have no stop field and load with stop Y. For example $A0,W,$01F4 becomes delay
// 500 with Y. Save then rewrites the same file as version 2 with both options OFF.
TEST_F(ListFileMenuTest, AVersionOneFileSavesAsVersionTwo) {
  open(writeFile("old.iml", crlfLines({"Orrin I2C Message List File V1", "$A0,W,$01F4,10,20,",
                                       "End of Sequence"})));
  EXPECT_EQ(listRows(), (Strings{"A0|W|10,20,|Y|500"}));
  form().MenuFileSaveList.userClick();
  EXPECT_EQ(platform::testing::readFile(path("old.iml")),
            crlfLines({"Orrin I2C Message List File V2", "$A0,W,Y,$01F4,10,20,", "AutoRepeat = OFF",
                       "SendOnInt = OFF", "End of Sequence"}));
}

struct SaveFailureCase {
  const char* name;
  const char* file;    // in the test's folder
  const char* device;  // the file is a link to it; none: a plain path
  const char* message;
};

class SaveFailure : public ListFileMenuTest,
                    public ::testing::WithParamInterface<SaveFailureCase> {};

TEST_P(SaveFailure, ShowsItsBoxAndKeepsTheCaption) {
  fillList({"A0|W|01,|Y|0"});
  // A symlink turns the chosen name into a device. /dev/full opens but fails every write for lack
  // of space, so the write error is shown instead of the open error.
  if (GetParam().device != nullptr) {
    std::filesystem::create_symlink(GetParam().device, path(GetParam().file));
  }
  headless().answerFileDialog(path(GetParam().file));
  // Save As always shows the dialog, so the answer queued above is used.
  form().MenuFileSaveListAs.userClick();
  EXPECT_EQ(messages(), (Strings{GetParam().message}));
  // A failed save leaves the plain caption, with no file name.
  EXPECT_EQ(form().Caption(), "Orrin Systems Corp. - Vantor Message Center");
}

// A path through folders that do not exist fails at open; the link to /dev/full fails at write.
INSTANTIATE_TEST_SUITE_P(Files, SaveFailure,
                         ::testing::Values(SaveFailureCase{"NoSuchFolder",
                                                           "no/such/folder/list.iml", nullptr,
                                                           "[List File Error] Cannot Open File"},
                                           SaveFailureCase{"DeviceFull", "full.iml", "/dev/full",
                                                           "[List File Error] Cannot Write File!"}),
                         platform::testing::caseName);

}  // namespace
}  // namespace msgcenter::testing
