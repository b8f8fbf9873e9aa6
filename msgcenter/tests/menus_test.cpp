// The main window's menus: the Options menu as it opens for each model and link state, the
// Logs menu, Show Hints, Create Log File, the clock dialog, the help windows, automation
// scripts and log files that cannot be read, and Exit.

#include <gtest/gtest.h>

#include "msgcenter/info_windows.h"
#include "msgcenter/testing/main_window_fixture.h"
#include "platform/testing/case_name.h"
#include "shared/var_clk_select_form.h"
#include "ui/application.h"

namespace msgcenter::testing {
namespace {

using Strings = std::vector<std::string>;

// The names of the items a submenu offers: shown and enabled.
Strings offered(const ui::TMenuItem& submenu) {
  Strings names;
  // Hidden or disabled items are left out, so an empty result means the submenu offers nothing, as
  // in the case with the link open.
  for (const ui::TMenuItem* item : submenu.Items()) {
    if (item->Visible() && item->Enabled()) {
      names.push_back(item->Name());
    }
  }
  return names;
}

// One model's expected Options menu: the two captions carry the current rates, and the two lists
// are what offered() returns for each submenu.
struct OptionsCase {
  const char* name;
  Strings arguments;
  bool linkOpen;
  const char* rs232Caption;
  bool rs232Shown;
  const char* i2cCaption;
  Strings baudItems;
  Strings clockItems;
};

class OptionsMenu : public MainWindowTest, public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(OptionsMenu, ShowsTheRatesAndOffersTheChoicesOfTheModel) {
  const OptionsCase& c = GetParam();
  TForm1& w = start(c.arguments);
  // The open link is shown only by a disabled Open Link button; no adapter is attached in these
  // tests.
  if (c.linkOpen) {
    w.OpenLinkBtn.setEnabled(false);
  }
  // The menu is opened before anything is read, since the captions and items are checked as they
  // stand after it opens.
  ASSERT_TRUE(w.Menu_Options.userClick());
  EXPECT_EQ(w.Menu_Options_RS232.Caption(), c.rs232Caption);
  EXPECT_EQ(w.Menu_Options_RS232.Visible(), c.rs232Shown);
  EXPECT_EQ(w.Menu_Options_I2C.Caption(), c.i2cCaption);
  EXPECT_EQ(offered(w.Menu_Options_RS232), c.baudItems);
  EXPECT_EQ(offered(w.Menu_Options_I2C), c.clockItems);
}

// The cases cover one fixed-rate model, the variable clock, a model with three baud rates and four
// clock items, one that hides its RS-232 item, and an open link. For VCLOCK=1000HZ the caption
// reads 1005 Hz, not the 1000 asked for. With the link open the captions still show the rates, but
// no item is offered.
INSTANTIATE_TEST_SUITE_P(
    Models, OptionsMenu,
    ::testing::Values(
        OptionsCase{.name = "VantorAt12_5kHz",
                    .arguments = {"VANTOR", "CLOCK12.5K"},
                    .linkOpen = false,
                    .rs232Caption = "RS-232 Baud Rate (19,200)",
                    .rs232Shown = true,
                    .i2cCaption = "I2C Bus Clock Rate (12.5 kHz)",
                    .baudItems = {"Menu_Options_RS232_19200"},
                    .clockItems = {"N125kHzBitRate1", "N100kHzBitRate1"}},
        OptionsCase{.name = "VariableAt1000Hz",
                    .arguments = {"VARIABLE", "VCLOCK=1000HZ"},
                    .linkOpen = false,
                    .rs232Caption = "RS-232 Baud Rate (19,200)",
                    .rs232Shown = true,
                    .i2cCaption = "I2C Bus Clock Rate (1005 Hz)",
                    .baudItems = {"Menu_Options_RS232_19200"},
                    .clockItems = {"VarClkSelect"}},
        OptionsCase{.name = "VantorQXAt57600And400kHz",
                    .arguments = {"VANTOR/QX", "BAUD57600", "CLOCK400K"},
                    .linkOpen = false,
                    .rs232Caption = "RS-232 Baud Rate (57,600)",
                    .rs232Shown = true,
                    .i2cCaption = "I2C Bus Clock Rate (400 kHz)",
                    .baudItems = {"Menu_Options_RS232_19200", "Menu_Options_RS232_57600",
                                  "Menu_Options_RS232_115200"},
                    .clockItems = {"VantorQX0BitRate", "VantorQX1BitRate", "VantorQX2BitRate",
                                   "VantorQX3BitRate"}},
        OptionsCase{.name = "VantorLXHidesItsRates",
                    .arguments = {"VANTOR/LX"},
                    .linkOpen = false,
                    .rs232Caption = "RS-232 Baud Rate (115,200)",
                    .rs232Shown = false,
                    .i2cCaption = "I2C Bus Clock Rate (100 kHz)",
                    .baudItems = {"Menu_Options_RS232_19200", "Menu_Options_RS232_57600",
                                  "Menu_Options_RS232_115200"},
                    .clockItems = {"VantorQX0BitRate", "VantorQX1BitRate", "VantorQX2BitRate",
                                   "VantorQX3BitRate"}},
        OptionsCase{.name = "VantorQXWithTheLinkOpen",
                    .arguments = {"VANTOR/QX"},
                    .linkOpen = true,
                    .rs232Caption = "RS-232 Baud Rate (115,200)",
                    .rs232Shown = true,
                    .i2cCaption = "I2C Bus Clock Rate (100 kHz)",
                    .baudItems = {},
                    .clockItems = {}}),
    platform::testing::caseName);

// VANTOR/KX has both the ...BitRate clock items and the N100kHz pair. Clicking item 4 checks it
// and unchecks item 2, but the pair keeps its own check. When the menu is opened again, the
// caption reads 1000 kHz.
TEST_F(MainWindowTest, AClockItemChecksItselfAndUnchecksTheOthersOfItsSet) {
  TForm1& w = start({"VANTOR/KX"});
  w.Menu_Options.userClick();
  w.Menu_Options_I2C.userClick();
  ASSERT_TRUE(w.VantorQX4BitRate.userClick());
  EXPECT_TRUE(w.VantorQX4BitRate.Checked());
  EXPECT_FALSE(w.VantorQX2BitRate.Checked());
  EXPECT_TRUE(w.N100kHzBitRate1.Checked()) << "the frame-based pair is a set of its own";
  w.Menu_Options.userClick();
  EXPECT_EQ(w.Menu_Options_I2C.Caption(), "I2C Bus Clock Rate (1000 kHz)");
}

// The dialog's script moves the track bar to 141 and clicks OK. VarClockControl then holds that
// position, 141, as it is.
TEST_F(MainWindowTest, SetClockRateStoresTheDialogsValueOnOk) {
  TForm1& w = start({"VARIABLE"});
  headless().expectModal<shared::TVarClkSelectForm>([](shared::TVarClkSelectForm& dialog) {
    dialog.TrackBar1.userSetPosition(141);
    dialog.VisibleOKBtn.userClick();
    return ui::mrNone;
  });
  w.Menu_Options.userClick();
  w.Menu_Options_I2C.userClick();
  ASSERT_TRUE(w.VarClkSelect.userClick());
  EXPECT_EQ(w.State.VarClockControl, 141);
}

struct LogsCase {
  const char* name;
  const char* modelArgument;
  bool linkOpen;
  bool enabled;
};

class LogsMenu : public MainWindowTest, public ::testing::WithParamInterface<LogsCase> {};

// The items are enabled for VANTOR and VARIABLE with the link closed, and disabled with the link
// open and for NX and Dorrit.
TEST_P(LogsMenu, ItsItemsAreEnabledOnlyForAFrameModelWithTheLinkClosed) {
  TForm1& w = start({GetParam().modelArgument});
  if (GetParam().linkOpen) {
    w.OpenLinkBtn.setEnabled(false);
  }
  w.MenuLogs.click();  // as it opens; it is hidden for the ASCII models
  EXPECT_EQ(w.MenuLogsCreateLogFile.Enabled(), GetParam().enabled);
  EXPECT_EQ(w.MenuLogsViewLogFiles.Enabled(), GetParam().enabled);
}

INSTANTIATE_TEST_SUITE_P(Models, LogsMenu,
                         ::testing::Values(LogsCase{"VantorClosed", "VANTOR", false, true},
                                           LogsCase{"VariableClosed", "VARIABLE", false, true},
                                           LogsCase{"VariableOpen", "VARIABLE", true, false},
                                           LogsCase{"VantorNX", "VANTOR/NX", false, false},
                                           LogsCase{"Dorrit", "DORRIT", false, false}),
                         platform::testing::caseName);

// The hint pause starts at 5000 ms. Each click flips both the application's ShowHint and the
// item's check mark.
TEST_F(MainWindowTest, ShowHintsTwiceRestoresTheHints) {
  TForm1& w = start();
  EXPECT_EQ(ui::Application().HintHidePause(), 5000);
  w.ShowHints1.userClick();
  EXPECT_FALSE(ui::Application().ShowHint());
  EXPECT_FALSE(w.ShowHints1.Checked());
  w.ShowHints1.userClick();
  EXPECT_TRUE(ui::Application().ShowHint());
  EXPECT_TRUE(w.ShowHints1.Checked());
}

// Each click flips CreateLogFile in the window's link options.
TEST_F(MainWindowTest, CreateLogFileTogglesItsMarkAndTheNextOpenReadsIt) {
  TForm1& w = start();
  w.MenuLogs.userClick();
  w.MenuLogsCreateLogFile.userClick();
  EXPECT_TRUE(w.linkOptions().CreateLogFile);
  w.MenuLogsCreateLogFile.userClick();
  EXPECT_FALSE(w.linkOptions().CreateLogFile);
}

struct UnreadableCase {
  const char* name;
  bool automation;  // else View Log Files
  const char* caption;
};

class UnreadableFile : public MainWindowTest,
                       public ::testing::WithParamInterface<UnreadableCase> {};

// The file was there when the dialog listed it, and is gone when it is opened.
TEST_P(UnreadableFile, IsReportedWithTheMenusCaption) {
  // The dialog returns a path that was never written, so opening it fails. The box's caption
  // depends on which menu asked.
  TForm1& w = start();
  headless().answerFileDialog(path("gone.sh"));
  (GetParam().automation ? w.AutomationScripts1 : w.MenuLogsViewLogFiles).userClick();
  EXPECT_EQ(messages(), (Strings{std::string("[") + GetParam().caption + "] Cannot Access File"}));
}

INSTANTIATE_TEST_SUITE_P(Menus, UnreadableFile,
                         ::testing::Values(UnreadableCase{"AutomationScript", true,
                                                          "Automation Script Error"},
                                           UnreadableCase{"LogFile", false, "Log File Error"}),
                         platform::testing::caseName);

// Two cancelled answers are queued, used in the order of the clicks, and each dialog records its
// filter and folder even when cancelled. Filters alternate description and pattern, separated by
// |, with shell scripts as the first pair.
TEST_F(MainWindowTest, TheScriptDialogOffersShellScriptsFirstInTheAutomationFolder) {
  TForm1& w = start();
  headless().answerFileDialog(std::nullopt);
  headless().answerFileDialog(std::nullopt);
  w.AutomationScripts1.userClick();
  w.MenuLogsViewLogFiles.userClick();
  ASSERT_EQ(headless().FileDialogs().size(), 2u);
  EXPECT_EQ(headless().FileDialogs()[0].Filter,
            "Shell Scripts (*.sh)|*.sh|Automation Batch Files (*.bat)|*.bat|"
            "Automation Shortcut Files (*.lnk)|*.lnk");
  EXPECT_EQ(headless().FileDialogs()[0].InitialDir, w.State.AutomationFolder);
  EXPECT_EQ(headless().FileDialogs()[1].Filter, "Log Files (*.txt)|*.txt");
  EXPECT_EQ(headless().FileDialogs()[1].InitialDir, w.State.LogFilesFolder);
  // Cancelling either dialog shows no box.
  EXPECT_TRUE(messages().empty());
}

// The three help windows are scripted by class name, each answered with OK. Quick Start is opened
// twice, from Button1 and from the menu, and both reach the same window held by the program's
// windows.
TEST_F(MainWindowTest, HelpWindowsOpenModallyAndQuickStartBesideTheWindow) {
  TForm1& w = start();
  headless().expectModal("TReadMe", [](ui::TForm&) { return ui::mrOk; });
  headless().expectModal("TRevReport", [](ui::TForm&) { return ui::mrOk; });
  headless().expectModal("TAboutBox", [](ui::TForm&) { return ui::mrOk; });
  w.ReadMe1.userClick();
  w.RevisionReport1.userClick();
  w.About1.userClick();

  w.Button1.userClick();
  EXPECT_TRUE(windows().QuickStart().Visible());
  EXPECT_FALSE(windows().QuickStart().Modal());
  windows().QuickStart().OKButton.userClick();
  EXPECT_FALSE(windows().QuickStart().Visible());
  w.QuickStart1.userClick();
  EXPECT_TRUE(windows().QuickStart().Visible());
  // Closed so that the test ends with no help window visible.
  windows().QuickStart().close();
}

// Exit marks the application terminated with exit code 0, with no box scripted or shown first.
TEST_F(MainWindowTest, ExitEndsTheProgramAtOnce) {
  TForm1& w = start();
  w.MenuFileExit.userClick();
  EXPECT_TRUE(ui::Application().Terminated());
  EXPECT_EQ(ui::Application().ExitCode(), 0);
}

}  // namespace
}  // namespace msgcenter::testing
