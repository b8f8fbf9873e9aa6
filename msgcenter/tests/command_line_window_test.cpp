// The command line applied through the real main window: the chooser when no model is named,
// keywords in order against the model selected at that moment, ports against the port folder,
// the error window, and the unattended load, save and exit.

#include <gtest/gtest.h>

#include <sstream>

#include "msgcenter/adapter_chooser.h"
#include "msgcenter/error_window.h"
#include "msgcenter/rules/testing/list_file_texts.h"
#include "msgcenter/testing/main_window_fixture.h"
#include "platform/testing/case_name.h"
#include "ui/application.h"

namespace msgcenter::testing {
namespace {

using adapters::AdapterModel;
using Strings = std::vector<std::string>;

// Fixture for the command-line tests; error windows are answered through collectErrors.
class CommandLineTest : public MainWindowTest {
 protected:
  // Every error window the command line shows answers OK, and its text is kept.
  void collectErrors(int count) {
    // Each expectation is queued in order before the program starts, because the command line
    // shows its errors while start applies it; the OK click closes the window, so the handler
    // returns mrNone.
    for (int i = 0; i < count; ++i) {
      headless().expectModal<TErrForm>([this](TErrForm& window) {
        errors.push_back(window.Error.Caption());
        window.OKButton.userClick();
        return ui::mrNone;
      });
    }
  }

  // The error texts in the order their windows appeared.
  Strings errors;
};

// The handler runs while the chooser is modal, so the main window's state checked here is what the
// chooser opened on.
TEST_F(CommandLineTest, WithoutAModelTheChooserOpensOnVantorAlreadySearched) {
  addPort(4);
  headless().expectModal<TForm2>([this](TForm2& chooser) {
    EXPECT_TRUE(form().VantorButton.Checked());
    // The port search has already run: port 4, then a blank entry.
    EXPECT_EQ(form().ComPortListBox.Items().Strings(), (Strings{"4", " "}));
    chooser.VantorQXBitBtn.userClick();
    return ui::mrNone;
  });
  start({});
  EXPECT_EQ(form().SelectedModel(), AdapterModel::VantorQX);
  // Exactly one modal window was shown; its result is mrOk from the button click, not from the
  // handler's mrNone.
  ASSERT_EQ(headless().ModalForms().size(), 1u);
  EXPECT_EQ(headless().ModalForms()[0].Result, ui::mrOk);
  EXPECT_TRUE(form().Visible());
}

// Exit in the chooser gives mrCancel and leaves the main window hidden.
TEST_F(CommandLineTest, ExitInTheChooserClosesTheMainWindow) {
  headless().expectModal<TForm2>([](TForm2& chooser) {
    chooser.ExitBtn.userClick();
    return ui::mrNone;
  });
  start({});
  EXPECT_FALSE(form().Visible());
  EXPECT_EQ(headless().ModalForms()[0].Result, ui::mrCancel);
}

// holds checks the window after the command line is applied; errors lists the expected error texts
// in order.
struct KeywordCase {
  const char* name;
  Strings arguments;
  AdapterModel model;
  std::function<bool(TForm1&)> holds;
  Strings errors;
};

class Keywords : public CommandLineTest, public ::testing::WithParamInterface<KeywordCase> {};

TEST_P(Keywords, ApplyInOrderAgainstTheModelChosenSoFar) {
  // One OK answer is queued per expected error, so a missing error leaves an expectation unmet and
  // an extra one finds no answer.
  collectErrors(static_cast<int>(GetParam().errors.size()));
  TForm1& w = start(GetParam().arguments);
  EXPECT_EQ(w.SelectedModel(), GetParam().model);
  EXPECT_TRUE(GetParam().holds(w));
  EXPECT_EQ(errors, GetParam().errors);
}

// Each keyword applies to the model selected when it is read: a rate named before its model is
// refused and the default stays; keywords match in any case; an out-of-range clock leaves the
// control at 0 and the error names the value used.
INSTANTIATE_TEST_SUITE_P(
    Arguments, Keywords,
    ::testing::Values(
        KeywordCase{"ModelThenItsRates",
                    {"vantor/qx", "baud57600", "clock400k"},
                    AdapterModel::VantorQX,
                    [](TForm1& w) {
                      return w.Menu_Options_RS232_57600.Checked() &&
                             !w.Menu_Options_RS232_115200.Checked() &&
                             w.VantorQX3BitRate.Checked() && !w.VantorQX2BitRate.Checked();
                    },
                    {}},
        KeywordCase{"ARateBeforeItsModelIsIgnored",
                    {"baud57600", "vantor/qx"},
                    AdapterModel::VantorQX,
                    [](TForm1& w) { return w.Menu_Options_RS232_115200.Checked(); },
                    {"Error: Command Line Argument \"baud57600\" Ignored"}},
        KeywordCase{"VariableClockInRange",
                    {"VARIABLE", "VCLOCK=1000HZ"},
                    AdapterModel::VarClk,
                    [](TForm1& w) { return w.State.VarClockControl == 141; },
                    {}},
        KeywordCase{"VariableClockBelowTheRange",
                    {"VARIABLE", "VCLOCK=100HZ"},
                    AdapterModel::VarClk,
                    [](TForm1& w) { return w.State.VarClockControl == 0; },
                    {"Error: Command Line Argument \"VCLOCK=100HZ\" OUT-OF-RANGE. Using 451Hz"}},
        KeywordCase{"IntBoxesOfVantorQX",
                    {"VANTOR/QX", "MONITOR/INT", "BEEPON/INT", "STOPONNAK", "beeponbusy"},
                    AdapterModel::VantorQX,
                    [](TForm1& w) {
                      // All four boxes are set for a model with an INT input; the next case shows
                      // plain VANTOR refusing them, with a single error expected, for MONITOR/INT.
                      return w.IntMonitor.Checked() && w.BeepOnAlert.Checked() &&
                             w.StopOnNak.Checked() && w.BeepOnBusy.Checked();
                    },
                    {}},
        KeywordCase{"IntBoxesWithoutAnIntInput",
                    {"VANTOR", "MONITOR/INT", "BEEPON/INT"},
                    AdapterModel::Vantor,
                    [](TForm1& w) { return !w.IntMonitor.Checked() && !w.BeepOnAlert.Checked(); },
                    {"Error: Command Line Argument \"MONITOR/INT\" Ignored"}},
        KeywordCase{"UnknownWordsAreReportedOneByOne",
                    {"VANTOR/NX", "FAST", "AUTOEXT"},
                    AdapterModel::VantorNX,
                    [](TForm1& w) { return !w.State.AutoExitMode; },
                    {"Error: Command Line Argument \"FAST\" Ignored",
                     "Error: Command Line Argument \"AUTOEXT\" Ignored"}}),
    platform::testing::caseName);

// selected is the list index expected after the argument; 0 is also where the list stays when the
// port is refused.
struct PortCase {
  const char* name;
  const char* argument;
  int selected;
  Strings errors;
};

class PortArgument : public CommandLineTest, public ::testing::WithParamInterface<PortCase> {};

// Ports 3 and 12 are listed at indexes 0 and 1; any word beginning with COM is taken as a port
// name, so "COMMENT" is reported as a port not found.
TEST_P(PortArgument, SelectsTheListedPortOrReportsIt) {
  addPort(3);
  addPort(12);
  collectErrors(static_cast<int>(GetParam().errors.size()));
  TForm1& w = start({"VANTOR", GetParam().argument});
  EXPECT_EQ(w.ComPortListBox.ItemIndex(), GetParam().selected);
  EXPECT_EQ(errors, GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, PortArgument,
    ::testing::Values(PortCase{"Listed", "COM12", 1, {}}, PortCase{"InLowerCase", "com3", 0, {}},
                      PortCase{
                          "NotListed", "COM9", 0, {"Error: ComPort \"COM9\" NOT Found, Ignored"}},
                      PortCase{"AWordThatBeginsWithCom",
                               "COMMENT",
                               0,
                               {"Error: ComPort \"COMMENT\" NOT Found, Ignored"}}),
    platform::testing::caseName);

// With AUTOOPEN the link opens on the port named and on no other. Adapters on ports 3 and 5,
// none on 9: a run that names COM9 opens nothing and writes to neither; without a user it ends
// with 2 at the next tick, a window without AUTOEXIT stays with the link closed.
struct AutoOpenPortCase {
  const char* name;
  Strings arguments;
  bool window;     // false: without a window, as with VANTOR_UI=headless
  int openedPort;  // 0: none
  int exitStatus;  // -1: the program goes on
};

class AutoOpenPort : public CommandLineTest,
                     public ::testing::WithParamInterface<AutoOpenPortCase> {
 protected:
  std::ostringstream console;
};

TEST_P(AutoOpenPort, OpensOnlyTheNamedPort) {
  const AutoOpenPortCase& c = GetParam();
  addPort(3);
  addPort(5);
  // openedPort 0 marks the cases that name COM9, which is not listed, so one error window is
  // expected.
  const bool missing = c.openedPort == 0;
  collectErrors(missing ? 1 : 0);
  // The window is built with the arguments; the cases without a window switch to unattended output
  // before show, so status lines go to the console.
  windows_.emplace(c.arguments);
  if (!c.window) {
    form().runUnattended(console);
  }
  form().show();
  // Advancing 100 reaches the first tick, where an unattended or AUTOEXIT run ends.
  clock().advance(100);
  if (missing) {
    EXPECT_EQ(errors, (Strings{"Error: ComPort \"COM9\" NOT Found, Link Not Opened"}));
    // The open button stays enabled, so no link open was started on another port.
    EXPECT_TRUE(form().OpenLinkBtn.Enabled()) << "no open was begun";
  }
  // A port received bytes only if the program opened it; every other listed port must be left
  // untouched.
  for (const auto& port : memoryPorts_) {
    const bool opened = port->portNumber() == c.openedPort;
    EXPECT_EQ(!port->read().empty(), opened) << "COM" << port->portNumber();
  }
  // The application ends only in cases with an exit status; -1 means the window stays up.
  EXPECT_EQ(ui::Application().Terminated(), c.exitStatus >= 0);
  if (c.exitStatus >= 0) {
    EXPECT_EQ(ui::Application().ExitCode(), c.exitStatus);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ports, AutoOpenPort,
    ::testing::Values(
        AutoOpenPortCase{"AsciiUnattended",
                         {"VANTOR/QX", "COM9", "AUTOOPEN", "AUTOSEND", "AUTOEXIT"},
                         false,
                         0,
                         2},
        AutoOpenPortCase{
            "FrameUnattended", {"VANTOR", "COM9", "AUTOOPEN", "AUTOSEND", "AUTOEXIT"}, false, 0, 2},
        AutoOpenPortCase{
            "WithoutAWindowOrAutoExit", {"VANTOR/QX", "COM9", "AUTOOPEN"}, false, 0, 2},
        AutoOpenPortCase{
            "WindowWithAutoExit", {"VANTOR", "COM9", "AUTOOPEN", "AUTOEXIT"}, true, 0, 2},
        AutoOpenPortCase{"WindowWithoutAutoExitStays",
                         {"VANTOR/QX", "COM9", "AUTOOPEN", "AUTOSEND"},
                         true,
                         0,
                         -1},
        // A model named after the port finds its own ports; the port named is still the one.
        AutoOpenPortCase{"PortBeforeTheModel", {"COM5", "VANTOR/QX", "AUTOOPEN"}, true, 5, -1},
        AutoOpenPortCase{"NoPortNamedOpensTheFirst", {"VANTOR/QX", "AUTOOPEN"}, true, 3, -1}),
    platform::testing::caseName);

// A V1 list is loaded and saved as V2: the comment line is dropped, each row gains Y in its third
// field, and the AutoRepeat and SendOnInt lines are added. The exit comes exactly at tick 100, not
// at 99, with code 0 and the timer stopped.
TEST_F(CommandLineTest, AutoLoadAutoSaveAndAutoExitEndAtTheFirstTick) {
  const std::string list = writeFile(
      "old.iml", crlfLines({"Orrin I2C Message List File V1", "; written long ago",
                            "$A0,W,$01F4,10,20,", "$A0,R,$0000,FF,FF,", "End of Sequence"}));
  TForm1& w = start({"VANTOR", "AUTOLOAD=" + list, "AUTOSAVE=" + path("Out.iml"), "AUTOEXIT"});

  EXPECT_EQ(
      platform::testing::readFile(path("Out.iml")),
      crlfLines({"Orrin I2C Message List File V2", "$A0,W,Y,$01F4,10,20,", "$A0,R,Y,$0000,FF,FF,",
                 "AutoRepeat = OFF", "SendOnInt = OFF", "End of Sequence"}));
  EXPECT_EQ(w.Caption(), "Orrin Systems Corp. - Vantor Message Center - [Out.iml]");
  EXPECT_EQ(w.OpenDialog1.FileName(), list) << "Save List goes back to the list it loaded";
  EXPECT_FALSE(ui::Application().Terminated());
  clock().advance(99);
  EXPECT_FALSE(ui::Application().Terminated());
  clock().advance(1);
  EXPECT_TRUE(ui::Application().Terminated());
  EXPECT_EQ(ui::Application().ExitCode(), 0);
  EXPECT_FALSE(w.Timer1.Enabled());
}

// A bare file name is loaded as given; the row is read back with its cells joined by "|".
TEST_F(CommandLineTest, ABareListFileNameIsLoadedAsTyped) {
  const std::string list =
      writeFile("Mixed.IML",
                crlfLines({"Orrin I2C Message List File V2", "$50,W,N,$0000,", "End of Sequence"}));
  TForm1& w = start({"VANTOR", list});
  EXPECT_EQ(listRows(), (Strings{"50|W||N|0"}));
  EXPECT_EQ(w.Caption(), "Orrin Systems Corp. - Vantor Message Center - [Mixed.IML]");
}

// The load error is reported, and the run still ends at the first tick, with 1 instead of 0; the
// window is not hidden.
TEST_F(CommandLineTest, AnUnattendedRunWhoseListCannotBeLoadedEndsWithOne) {
  TForm1& w = start({"VANTOR", "AUTOLOAD=" + path("missing.iml"), "AUTOEXIT"});
  EXPECT_EQ(messages(), (Strings{"[List File Error] Cannot Open Message List File"}));
  clock().advance(100);
  EXPECT_TRUE(ui::Application().Terminated());
  EXPECT_EQ(ui::Application().ExitCode(), 1);
  EXPECT_TRUE(w.Visible());
}

class UnattendedRun : public CommandLineTest {
 protected:
  // Unattended output is switched on before show, so the first status line is printed as well.
  TForm1& startUnattended(std::vector<std::string> arguments) {
    windows_.emplace(std::move(arguments));
    form().runUnattended(console);
    form().show();
    return form();
  }
  // The status texts of the console lines, without their time stamps.
  Strings consoleTexts() const { return consoleTextsOf(console.str()); }
  std::ostringstream console;
};

// Only a change of the status text prints a line: setting the same text again, even after another
// model is picked, adds nothing.
TEST_F(UnattendedRun, PrintsEveryStatusLineChangeWithATimeStamp) {
  addPort(3);
  startUnattended({"VANTOR", "AUTOEXIT"});
  EXPECT_EQ(consoleTexts(), (Strings{"<<Link Closed>>"}));
  // The time stamp puts a colon third on the line.
  EXPECT_EQ(console.str().substr(2, 1), ":");
  form().DataBox.setText("<<Link Closed>>");  // no change, no line
  form().VantorNXButton.userClick();
  form().DataBox.setText("<<Link Closed>>");
  EXPECT_EQ(consoleTexts(), (Strings{"<<Link Closed>>"}));
}

// Nothing could end the program later: no one is at the window, and no link runs.
TEST_F(UnattendedRun, WithoutAutoExitOrAutoOpenItEndsOnceTheCommandLineIsApplied) {
  // With neither AUTOEXIT nor AUTOOPEN, the run ends inside start, without any clock advance,
  // after saving the loaded list byte for byte, AutoRepeat = ON included.
  const std::string list =
      writeFile("a.iml", crlfLines({"Orrin I2C Message List File V2", "$50,W,N,$0000,",
                                    "AutoRepeat = ON", "SendOnInt = OFF", "End of Sequence"}));
  startUnattended({"VANTOR", "AUTOLOAD=" + list, "AUTOSAVE=" + path("b.iml")});
  EXPECT_TRUE(ui::Application().Terminated());
  EXPECT_EQ(ui::Application().ExitCode(), 0);
  EXPECT_EQ(platform::testing::readFile(path("b.iml")), platform::testing::readFile(list));
  EXPECT_EQ(consoleTexts().back(),
            "msgcenter: nothing more to do without a window (give AUTOEXIT, or AUTOOPEN to "
            "send); the run ends");
}

}  // namespace
}  // namespace msgcenter::testing
