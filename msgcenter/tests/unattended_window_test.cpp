// Unattended runs through the main window against the simulated adapter: AUTOLOAD, AUTOOPEN,
// AUTOSEND, AUTOSAVE and AUTOEXIT, every run ending by itself with the exit status that says
// how, and the console showing each status line.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "msgcenter/rules/testing/list_file_texts.h"
#include "msgcenter/testing/link_window_fixture.h"
#include "platform/testing/case_name.h"
#include "platform/testing/temp_dir.h"
#include "ui/application.h"

namespace msgcenter::testing {
namespace {

using Strings = std::vector<std::string>;

// The read's row holds what an untouched EEPROM never returns, so a list that went on after
// it should have stopped shows in the saved file (FF,FF,FF read from cells never written).
const std::string kWriteThenRead = crlfLines(
    {"Orrin I2C Message List File V2", "$A0,W,Y,$0000,00,11,22,33,", "$A0,W,N,$0000,00,",
     "$A0,R,Y,$0000,00,00,00,", "AutoRepeat = OFF", "SendOnInt = OFF", "End of Sequence"});
const std::string kReadBack = crlfLines(
    {"Orrin I2C Message List File V2", "$A0,W,Y,$0000,00,11,22,33,", "$A0,W,N,$0000,00,",
     "$A0,R,Y,$0000,11,22,33,", "AutoRepeat = OFF", "SendOnInt = OFF", "End of Sequence"});

struct RunCase {
  std::string name;
  std::string simModel;  // empty: no adapter on port 9
  std::string fault;     // a simulator command given before the run
  Strings arguments;     // before AUTOLOAD, AUTOSAVE, AUTOOPEN, AUTOSEND and AUTOEXIT
  std::string list;      // empty: no AUTOLOAD
  int exitStatus;
  std::string lastStatus;
  std::string saved;  // the saved list; empty: not compared
};

class BatchRun : public LinkWindowTest, public ::testing::WithParamInterface<RunCase> {
 protected:
  Strings consoleTexts() const { return consoleTextsOf(console_.str()); }
  std::ostringstream console_;
};

TEST_P(BatchRun, EndsByItselfAndSaysHowByItsExitStatus) {
  const RunCase& c = GetParam();
  if (!c.simModel.empty()) {
    attachSimulator(c.simModel);
    if (!c.fault.empty()) {
      ASSERT_EQ(adapter().execute(c.fault).substr(0, 2), "ok");
    }
  }
  Strings arguments = c.arguments;
  if (!c.list.empty()) {
    arguments.push_back("AUTOLOAD=" + writeFile("list.iml", c.list));
  }
  for (const std::string& keyword : {"AUTOSAVE=" + path("saved.iml"), std::string("AUTOOPEN"),
                                     std::string("AUTOSEND"), std::string("AUTOEXIT")}) {
    arguments.push_back(keyword);
  }
  windows_.emplace(arguments);
  form().runUnattended(console_);
  form().show();
  ASSERT_TRUE(passUntil([] { return ui::Application().Terminated(); }, 60000))
      << "the run did not end: " << form().DataBox.Text();
  EXPECT_EQ(ui::Application().ExitCode(), c.exitStatus);
  ASSERT_FALSE(consoleTexts().empty());
  EXPECT_EQ(consoleTexts().back(), c.lastStatus);
  if (!c.saved.empty()) {
    EXPECT_EQ(platform::testing::readFile(path("saved.iml")), c.saved);
  }
}

const Strings kFrame = {"VANTOR", "COM9"};
const Strings kAscii = {"VANTOR/QX", "COM9"};
const std::string kNotResponding =
    "<< Vantor Not Responding. Check Comm Port, Power, Cables, Slave Device, Vantor Type... >>";
const std::string kTimeOut =
    "<< TIME-OUT: Check I2C Pull-Ups, Slave Device, Comm Port, Power, Cables, Adapter Type... >>";
const std::string kNoPortsFound = "No Available ComPorts Detected, See Windows Device Manager";

INSTANTIATE_TEST_SUITE_P(
    Runs, BatchRun,
    ::testing::Values(
        RunCase{"FrameListCompletes", "vantor", "", kFrame, kWriteThenRead, 0, "<<Link Closed>>",
                kReadBack},
        RunCase{"AsciiListCompletes", "qx", "", kAscii, kWriteThenRead, 0, "<<Link Closed>>",
                kReadBack},
        RunCase{"ANackIsAnErrorReport", "vantor", "fault nack once", kFrame, kWriteThenRead, 1,
                "<<Link Closed>>", ""},
        RunCase{"StopOnNakStopsTheListAndTheRunGoesOn",
                "qx",
                "fault nack once",
                {"VANTOR/QX", "COM9", "STOPONNAK"},
                kWriteThenRead,
                1,
                "<<Link Closed>>",
                kWriteThenRead},
        // The list would stay halted for a user who is not there.
        RunCase{"ABusTimeOutHaltsTheListAndTheRunGoesOn", "vantor", "fault timeout once", kFrame,
                kWriteThenRead, 1, "<<Link Closed>>", kWriteThenRead},
        RunCase{
            "ARowThatCannotBeSentEndsTheList", "vantor", "", kFrame,
            crlfLines({"Orrin I2C Message List File V2", "$A0,X,Y,$0000,00,", "End of Sequence"}),
            1, "<<Link Closed>>", ""},
        // Resent 100 ms after each report, 100 times, then given up: nobody is there to press
        // Stop.
        RunCase{"AnAdapterThatStaysBusyIsGivenUp", "vantor", "fault busy on", kFrame,
                kWriteThenRead, 1, "<<Link Closed>>", kWriteThenRead},
        RunCase{"NothingToSendIsNotSuccess", "vantor", "", kFrame, "", 1, "<<Link Closed>>", ""},
        RunCase{"ASilentFrameAdapterIsALostLink", "vantor", "fault silence on", kFrame,
                kWriteThenRead, 2, kNotResponding, kWriteThenRead},
        RunCase{"ASilentAsciiAdapterIsALostLink", "qx", "fault silence on", kAscii, kWriteThenRead,
                2, kTimeOut, kWriteThenRead},
        // The port named is not there: no port is opened, and the list is saved as loaded.
        RunCase{"NoFramePortNamedSo", "", "", kFrame, kWriteThenRead, 2, kNoPortsFound,
                kWriteThenRead},
        RunCase{"NoAsciiPortNamedSo",
                "",
                "",
                {"VANTOR/NX", "COM9"},
                kWriteThenRead,
                2,
                kNoPortsFound,
                kWriteThenRead}),
    platform::testing::caseName);

// AUTOOPEN and AUTOEXIT without AUTOSEND. Without a window no one is there to send: once the
// link is open the run saves its list, closes the link and ends. Every way the link can close
// (the library's close, "/CCC", a "/C" that cannot be written) ends the run the same way, at
// Timer1's next tick after "<<Link Closed>>".
struct OpenOnlyCase {
  std::string name;
  std::string simModel;
  Strings arguments;
  bool closeCannotBeWritten;
};

class OpenOnlyRun : public LinkWindowTest, public ::testing::WithParamInterface<OpenOnlyCase> {
 protected:
  Strings arguments() {
    Strings arguments = GetParam().arguments;
    for (const std::string& keyword :
         {"AUTOLOAD=" + writeFile("list.iml", kWriteThenRead), "AUTOSAVE=" + path("saved.iml"),
          std::string("AUTOOPEN"), std::string("AUTOEXIT")}) {
      arguments.push_back(keyword);
    }
    return arguments;
  }
  std::ostringstream console_;
};

TEST_P(OpenOnlyRun, WithoutAWindowSavesClosesAndEndsWithZero) {
  attachSimulator(GetParam().simModel);
  windows_.emplace(arguments());
  form().runUnattended(console_);
  form().show();
  startRecordingStatus(form());
  ASSERT_TRUE(passUntil([this] { return form().CloseLinkBtn.Enabled(); }, 5000))
      << form().DataBox.Text();
  if (GetParam().closeCannotBeWritten) {
    line().setWritesFail(true);
  }
  ASSERT_TRUE(passUntil([] { return ui::Application().Terminated(); }, 30000))
      << "the run did not end: " << form().DataBox.Text();
  const platform::Millis ended = platform::now();
  EXPECT_EQ(ui::Application().ExitCode(), 0);
  EXPECT_EQ(consoleTextsOf(console_.str()).back(), "<<Link Closed>>");
  const platform::Millis closed = timeOf("<<Link Closed>>");
  ASSERT_GE(closed, 0);
  EXPECT_GE(ended - closed, 100) << "ends at Timer1's next tick, not inside the close";
  EXPECT_LE(ended - closed, 110);
  EXPECT_EQ(platform::testing::readFile(path("saved.iml")), kWriteThenRead);
  EXPECT_EQ(messages(), Strings{});
}

// With a window the user is there: the link stays open for them, as the command line asked.
using OpenOnlyWindowRun = OpenOnlyRun;
TEST_P(OpenOnlyWindowRun, LeavesTheLinkOpen) {
  attachSimulator(GetParam().simModel);
  windows_.emplace(arguments());
  form().show();
  ASSERT_TRUE(passUntil([this] { return form().CloseLinkBtn.Enabled(); }, 5000))
      << form().DataBox.Text();
  pass(10000);
  EXPECT_FALSE(ui::Application().Terminated());
  EXPECT_EQ(form().DataBox.Text(), "<<Link Open>>");
  form().CloseLinkBtn.click();
  pass(1000);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, OpenOnlyRun,
    ::testing::Values(OpenOnlyCase{"FrameLibraryClose", "vantor", kFrame, false},
                      OpenOnlyCase{"AsciiCloseComplete", "qx", kAscii, false},
                      OpenOnlyCase{"AsciiCloseCannotBeWritten", "qx", kAscii, true}),
    platform::testing::caseName);
INSTANTIATE_TEST_SUITE_P(Runs, OpenOnlyWindowRun,
                         ::testing::Values(OpenOnlyCase{"Frame", "vantor", kFrame, false},
                                           OpenOnlyCase{"Ascii", "qx", kAscii, false}),
                         platform::testing::caseName);

}  // namespace
}  // namespace msgcenter::testing
