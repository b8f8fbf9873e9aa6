// The setup dialog on the headless backend: what each model shows, the tabs, the port list, the
// checked edits, the variable clock rate, "OK" writing the link record with its early ends,
// "Cancel", the log folder, and the ASCII open carrying out what the dialog shows.

#include "msgmanager/setup_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "msgmanager/testing/window_fixture.h"
#include "platform/testing/case_name.h"
#include "platform/testing/serial_trace_reader.h"
#include "shared/var_clk_select_form.h"

namespace msgmanager::testing {
namespace {

using adapters::AdapterModel;
using adapters::AsciiClock;
using Strings = std::vector<std::string>;

// Each test starts the main window on a model, then reads both the setup dialog and the main
// window's link record. The dialog writes that record as some controls change and again on "OK",
// so a test can check the record during the dialog or after it.
class SetupDialogTest : public WindowTest {
 protected:
  TForm4& setup() { return windows().Setup(); }
  I2CLinkRecord& record() { return main().State.LinkRecord; }

  // Shows the dialog as "Open" does, with `user` at it; a user who does not end it leaves with
  // the close box.
  ui::TModalResult showSetup(const std::function<void(TForm4&)>& user) {
    // Registered before showModal, so the headless backend runs the handler once the dialog is
    // modal. Returning mrNone leaves the result to whichever button the user clicked.
    headless().expectModal<TForm4>([&user](TForm4& dialog) {
      user(dialog);
      return ui::mrNone;
    });
    return setup().showModal();
  }
};

// Gives the caption of the first checked button, in the order given, or "none". A group with
// nothing checked still gives one word in the look line.
std::string checkedCaption(std::initializer_list<const ui::TRadioButton*> buttons) {
  for (const ui::TRadioButton* button : buttons) {
    if (button->Checked()) {
      return button->Caption();
    }
  }
  return "none";
}

// What the dialog shows of the model-dependent controls, in one line.
std::string look(const TForm4& d) {
  // The checked baud rate is reported even when the group is hidden, so the default a model sets
  // out of sight shows too: 19,200 for the frame models, 115,200 for the ASCII ones.
  std::string text = "baud " + std::string(d.BaudRateGroupBox.Visible() ? "shown " : "hidden ") +
                     checkedCaption({&d.BaudRate19_2, &d.BaudRate57_6, &d.BaudRate115_2});
  const std::initializer_list<const ui::TRadioButton*> rates = {
      &d.MasterRate12_5, &d.MasterRate23, &d.MasterRate86, &d.MasterRate100, &d.MasterRate400};
  text += " | rates ";
  // Shows "hidden" only when none of the five rates is visible. Otherwise it lists the visible,
  // enabled captions, then the checked one in brackets, which need not be among them.
  if (std::none_of(rates.begin(), rates.end(), [](auto* b) { return b->Visible(); })) {
    text += "hidden";
  } else {
    std::string enabled;
    for (const ui::TRadioButton* rate : rates) {
      if (rate->Visible() && rate->Enabled()) {
        enabled += (enabled.empty() ? "" : ",") + rate->Caption();
      }
    }
    text += enabled + " [" + checkedCaption(rates) + "]";
  }
  // The clock counts as shown only when the edit, label and button are all visible. Its text is
  // then the rate: 451 by default, 57787 with the control at 254.
  const bool clock =
      d.VarClkEdit.Visible() && d.VarClkLabel.Visible() && d.VarClkEditButton.Visible();
  text += " | clock " + (clock ? d.VarClkEdit.Text() : std::string("hidden"));
  // A time-out edit that is visible but disabled still counts as hidden.
  const bool timeOut = d.TimeOutEdit.Visible() && d.Label3.Visible() && d.TimeOutEdit.Enabled();
  text += " | time-out " + std::string(timeOut ? "shown" : "hidden");
  text += " | /INT " + std::string(d.IntMonitor.Visible() ? "shown" : "hidden");
  return text;
}

// ---- Each model's look -------------------------------------------------------------------------

struct ModelCase {
  std::string name;
  AdapterModel model;
  // The dialog and the program as an earlier opening left them.
  std::function<void(TForm4&, ProgramState&)> before;
  // The expected line from look(), compared whole.
  std::string look;
};

class SetupDialogModels : public SetupDialogTest,
                          public ::testing::WithParamInterface<ModelCase> {};

// Each case only looks at the dialog. The "OK" button holds the focus as the dialog opens, and
// "Cancel" ends it so the record stays as start left it.
TEST_P(SetupDialogModels, OpenWithTheModelsControls) {
  const ModelCase& c = GetParam();
  start(c.model);
  // Runs before the dialog opens, so it stands for a choice left from an earlier opening, which
  // the dialog may keep or replace for the model.
  if (c.before) {
    c.before(setup(), main().State);
  }
  showSetup([&c](TForm4& d) {
    EXPECT_EQ(look(d), c.look);
    EXPECT_TRUE(d.OKBitBtn.Focused());
    d.CancleBitBtn.userClick();
  });
}

// The frame models offer two of the five rates and the ASCII models four; the NX case shows a
// single rate.
const std::string kFrameRates = "rates 12.5 KHz,100 KHz";
const std::string kAsciiRates = "rates 23 KHz,86 KHz,100 KHz,400 KHz";

// With this choice a frame model keeps 12.5 KHz, while the QX, which does not offer that rate,
// falls back to 100 KHz.
void check12_5(TForm4& d, ProgramState&) {
  d.MasterRate12_5.setChecked(true);
}
// A frame model left at 400 KHz, which it does not offer, falls back to 100 KHz. The QX keeps 400
// KHz, and the NX shows only 100 KHz.
void check400(TForm4& d, ProgramState&) {
  d.MasterRate400.setChecked(true);
}

// The variable-clock cases show the rate following State.VarClockControl: 451 by default, 57787 at
// 254.
INSTANTIATE_TEST_SUITE_P(
    Models, SetupDialogModels,
    ::testing::Values(
        ModelCase{"Vantor", AdapterModel::Vantor, nullptr,
                  "baud hidden 19,200 | " + kFrameRates +
                      " [100 KHz] | clock hidden | time-out shown | /INT hidden"},
        ModelCase{"VantorKeeps12_5", AdapterModel::Vantor, check12_5,
                  "baud hidden 19,200 | " + kFrameRates +
                      " [12.5 KHz] | clock hidden | time-out shown | /INT hidden"},
        ModelCase{"VantorAfter400", AdapterModel::Vantor, check400,
                  "baud hidden 19,200 | " + kFrameRates +
                      " [100 KHz] | clock hidden | time-out shown | /INT hidden"},
        ModelCase{"VantorDU", AdapterModel::VantorDU, nullptr,
                  "baud hidden 19,200 | " + kFrameRates +
                      " [100 KHz] | clock hidden | time-out shown | /INT hidden"},
        ModelCase{"Variable", AdapterModel::VarClk, nullptr,
                  "baud hidden 19,200 | rates hidden | clock 451 | time-out hidden | /INT hidden"},
        ModelCase{"VariableAtItsFastest", AdapterModel::VarClk,
                  [](TForm4&, ProgramState& state) { state.VarClockControl = 254; },
                  "baud hidden 19,200 | rates hidden | clock 57787 | time-out hidden | /INT "
                  "hidden"},
        ModelCase{"VantorNX", AdapterModel::VantorNX, check400,
                  "baud hidden 19,200 | rates 100 KHz [100 KHz] | clock hidden | time-out hidden "
                  "| /INT hidden"},
        ModelCase{"VantorQX", AdapterModel::VantorQX, nullptr,
                  "baud shown 115,200 | " + kAsciiRates +
                      " [100 KHz] | clock hidden | time-out shown | /INT shown"},
        ModelCase{"VantorQXLeaves12_5", AdapterModel::VantorQX, check12_5,
                  "baud shown 115,200 | " + kAsciiRates +
                      " [100 KHz] | clock hidden | time-out shown | /INT shown"},
        ModelCase{"VantorQXKeeps400", AdapterModel::VantorQX, check400,
                  "baud shown 115,200 | " + kAsciiRates +
                      " [400 KHz] | clock hidden | time-out shown | /INT shown"},
        ModelCase{"VantorLX", AdapterModel::VantorLX, nullptr,
                  "baud hidden 115,200 | " + kAsciiRates +
                      " [100 KHz] | clock hidden | time-out shown | /INT shown"},
        ModelCase{"Dorrit", AdapterModel::Dorrit, nullptr,
                  "baud hidden 115,200 | " + kAsciiRates +
                      " [100 KHz] | clock hidden | time-out shown | /INT hidden"}),
    platform::testing::caseName);

// The controls one model hides come back when the next model needs them.
TEST_F(SetupDialogTest, TheTimeOutComesBackWithAFrameModel) {
  // Each of two models that hide the time-out hands over to VantorDU. The VantorDU must show the
  // time-out, its label and the 100 KHz rate again, and hide the clock edit.
  start(AdapterModel::Vantor);
  for (const AdapterModel first : {AdapterModel::VantorNX, AdapterModel::VarClk}) {
    main().selectModel(first);
    showSetup([](TForm4& d) {
      EXPECT_FALSE(d.TimeOutEdit.Visible());
      d.CancleBitBtn.userClick();
    });
    main().selectModel(AdapterModel::VantorDU);
    showSetup([](TForm4& d) {
      EXPECT_TRUE(d.TimeOutEdit.Visible());
      EXPECT_TRUE(d.Label3.Visible());
      EXPECT_TRUE(d.MasterRate100.Visible());
      EXPECT_FALSE(d.VarClkEdit.Visible());
      d.CancleBitBtn.userClick();
    });
  }
}

// ---- The tabs ----------------------------------------------------------------------------------

std::string shownGroups(const TForm4& d) {
  // Names the visible groups in a fixed order, separated by spaces, for example "PortGrpBox
  // AdvGrpBox".
  std::string shown;
  for (const ui::TGroupBox* group :
       {&d.PortGrpBox, &d.AdvGrpBox, &d.DiagVantorGrpBox, &d.DiagNXGrpBox}) {
    if (group->Visible()) {
      shown += (shown.empty() ? "" : " ") + group->Name();
    }
  }
  return shown;
}

struct TabCase {
  std::string name;
  AdapterModel model;
  std::vector<int> tabs;  // chosen in this order
  // The groups visible after the last tab chosen.
  std::string shown;
};

class SetupDialogTabs : public SetupDialogTest, public ::testing::WithParamInterface<TabCase> {};

// The dialog opens on the first tab with only the port group. Each later tab adds groups rather
// than swapping them: tab 2 shows three groups, and going back to tab 0 leaves the port group
// alone.
TEST_P(SetupDialogTabs, ShowTheirGroupsBesideThePortSettings) {
  const TabCase& c = GetParam();
  start(c.model);
  showSetup([&c](TForm4& d) {
    EXPECT_EQ(d.TabSet1.TabIndex(), 0);
    EXPECT_EQ(shownGroups(d), "PortGrpBox");
    for (const int tab : c.tabs) {
      // Each tab choice must succeed, so a tab that cannot be chosen fails here rather than in the
      // group check.
      EXPECT_TRUE(d.TabSet1.userSelectTab(tab));
    }
    EXPECT_EQ(shownGroups(d), c.shown);
    d.CancleBitBtn.userClick();
  });
}

// The diagnostic tab shows DiagVantorGrpBox for the variable-clock model and DiagNXGrpBox for an
// ASCII model.
INSTANTIATE_TEST_SUITE_P(
    Tabs, SetupDialogTabs,
    ::testing::Values(TabCase{"AdvancedSetup", AdapterModel::Vantor, {1}, "PortGrpBox AdvGrpBox"},
                      TabCase{"DiagnosticsOfTheLibrary",
                              AdapterModel::VarClk,
                              {2},
                              "PortGrpBox AdvGrpBox DiagVantorGrpBox"},
                      TabCase{"NoDiagnosticsForAsciiModels",
                              AdapterModel::Dorrit,
                              {2},
                              "PortGrpBox AdvGrpBox DiagNXGrpBox"},
                      TabCase{"BackToTheFirst", AdapterModel::Vantor, {2, 1, 0}, "PortGrpBox"}),
    platform::testing::caseName);

// The dialog keeps its tab between openings; the diagnostic group follows the model.
TEST_F(SetupDialogTest, TheDiagnosticTabFollowsAChangeOfModel) {
  // A cancelled opening leaves tab 2 chosen. After the switch to the QX, the next opening still
  // shows that tab's groups, with the NX diagnostic group in place of the other.
  start(AdapterModel::Vantor);
  showSetup([](TForm4& d) {
    d.TabSet1.userSelectTab(2);
    d.CancleBitBtn.userClick();
  });
  main().selectModel(AdapterModel::VantorQX);
  showSetup([](TForm4& d) {
    EXPECT_EQ(shownGroups(d), "PortGrpBox AdvGrpBox DiagNXGrpBox");
    d.CancleBitBtn.userClick();
  });
}

// ---- The port list -----------------------------------------------------------------------------

TEST_F(SetupDialogTest, ChoosingAPortTakesItAndNamesTheLogAfterIt) {
  start(AdapterModel::Vantor);  // nothing found: "None" and " "
  showSetup([this](TForm4& d) {
    d.TabSet1.userSelectTab(2);
    // Typed first, so the port choice below is seen to replace it.
    ASSERT_TRUE(d.LogFileNameEdit.userSetText("mine.txt"));
    // Item 0 stores port 0 and renames the log LOG_COM0.TXT.
    ASSERT_TRUE(d.ComportListBox.userClickItem(0));
    EXPECT_EQ(record().ComPortNo, 0);
    EXPECT_EQ(d.LogFileNameEdit.Text(), "LOG_COM0.TXT");

    d.ComportListBox.Items().assign({"3", "12", " "});  // as a port scan lists them
    // Item 1 is "12", so the record takes 12 and the log name follows at once, before any "OK".
    ASSERT_TRUE(d.ComportListBox.userClickItem(1));
    EXPECT_EQ(record().ComPortNo, 12);
    EXPECT_EQ(d.LogFileNameEdit.Text(), "LOG_COM12.TXT");
    ASSERT_TRUE(d.ComportListBox.userClickItem(0));
    EXPECT_EQ(d.LogFileNameEdit.Text(), "LOG_COM3.TXT");
    d.CancleBitBtn.userClick();
  });
  // Taken when chosen, "Cancel" or not.
  EXPECT_EQ(record().ComPortNo, 3);
}

// Two USB ports are described before start, so the dialog's first scan lists both.
TEST_F(SetupDialogTest, ThePortListShowsTheSerialNumberOfEachUsbAdapter) {
  ports_.addPty(5);
  ports_.describeUsb(5, {.product = "0204", .serial = "LX0012"});
  ports_.addPty(7);
  ports_.describeUsb(7, {.product = "0204", .serial = "LX0034"});
  start(AdapterModel::VantorLX);
  showSetup([](TForm4& d) {
    // The found ports are followed by a blank last entry. As the dialog opens, the serial box
    // shows the first port's serial.
    EXPECT_EQ(d.ComportListBox.Items().Strings(), (Strings{" 5", " 7", " "}));
    EXPECT_EQ(d.SNBox.Text(), "SN# LX0012");
    ASSERT_TRUE(d.ComportListBox.userClickItem(1));
    EXPECT_EQ(d.SNBox.Text(), "SN# LX0034");
    EXPECT_TRUE(d.SNBox.Visible());
    // The blank entry has no serial, so the box reads "Not Available" and hides.
    ASSERT_TRUE(d.ComportListBox.userClickItem(2));
    EXPECT_EQ(d.SNBox.Text(), "Not Available");
    EXPECT_FALSE(d.SNBox.Visible());
    d.CancleBitBtn.userClick();
  });
}

// A refresh with no ports reports once. After the simulator appears, a second refresh lists its
// port, already chosen, and adds no second report.
TEST_F(SetupDialogTest, RefreshFindsAnAdapterPluggedInMeanwhile) {
  start(AdapterModel::Vantor);
  const std::string nothing = "No Available ComPorts Detected, See Windows Device Manager";
  showSetup([&](TForm4& d) {
    // Counted inside the dialog, so events from before the refresh are left out.
    const std::size_t reported = events().size();
    ASSERT_TRUE(d.RefreshBtn.userClick());
    EXPECT_EQ(d.ComportListBox.Items().Strings(), (Strings{"None", " "}));
    EXPECT_EQ(events().size(), reported + 1);
    EXPECT_EQ(events().back(), nothing);

    attachSimulator("vantor");
    ASSERT_TRUE(d.RefreshBtn.userClick());
    EXPECT_EQ(d.ComportListBox.Items().Strings(), (Strings{std::to_string(kSimPort), " "}));
    EXPECT_EQ(d.ComportListBox.ItemIndex(), 0);
    EXPECT_EQ(events().size(), reported + 1);
    d.CancleBitBtn.userClick();
  });
}

// ---- The checked edits -------------------------------------------------------------------------

struct CheckedEditCase {
  std::string name;
  // A pointer to the edit member, so one test body serves three edits through setup().*edit.
  ui::TEdit TForm4::*edit;
  // Reads the record field that the edit writes.
  std::function<std::uint32_t(const I2CLinkRecord&)> field;
  // What the field holds after text that is no integer.
  std::uint32_t fallback;
  // The text shown then, after "[Information] ".
  std::string message;
};

class SetupDialogCheckedEdits : public SetupDialogTest,
                                public ::testing::WithParamInterface<CheckedEditCase> {};

TEST_P(SetupDialogCheckedEdits, StoreAsTheyChangeAndSayWhenTheTextIsNoInteger) {
  const CheckedEditCase& c = GetParam();
  start(AdapterModel::Vantor);
  ui::TEdit& edit = setup().*c.edit;
  // setText alone, with the dialog not shown, already stores: the edit writes the record on each
  // change.
  edit.setText("25");
  EXPECT_EQ(c.field(record()), 25u);
  // Emptied while typing over it: nothing is stored, nothing said.
  edit.setText("");
  EXPECT_EQ(c.field(record()), 25u);
  EXPECT_EQ(messages(), Strings{});

  // A trailing letter makes the text no integer. The fallback replaces 25, one Information message
  // shows, and the text stays as typed.
  edit.setText("25a");
  EXPECT_EQ(c.field(record()), c.fallback);
  EXPECT_EQ(messages(), Strings{"[Information] " + c.message});
  EXPECT_EQ(edit.Text(), "25a");
}

INSTANTIATE_TEST_SUITE_P(
    Edits, SetupDialogCheckedEdits,
    ::testing::Values(CheckedEditCase{"TimeOut", &TForm4::TimeOutEdit,
                                      [](const I2CLinkRecord& r) { return r.BusTimeOut; }, 1000,
                                      "I2C Bus TimeOut is not an Integer"},
                      CheckedEditCase{"ArbitrationRetries", &TForm4::MTxArbRetryEdit,
                                      [](const I2CLinkRecord& r) {
                                        // Cast so all three readers return the std::uint32_t the
                                        // std::function expects.
                                        return static_cast<std::uint32_t>(r.MasterArbRetry);
                                      },
                                      1, "Master Arbitration Retries is not an Integer"},
                      CheckedEditCase{"LogFileSize", &TForm4::LogFileSizeEdit,
                                      [](const I2CLinkRecord& r) { return r.LogFileSize; }, 512,
                                      "Log File Size is not an Integer"}),
    platform::testing::caseName);

// Checking the monitor does not stick on a model without one. On the QX and LX it sticks, and it
// is cleared after each so the next model starts unchecked.
TEST_F(SetupDialogTest, TheInterruptMonitorStaysOffWhereTheModelHasNone) {
  start(AdapterModel::Vantor);
  for (const AdapterModel model :
       {AdapterModel::Vantor, AdapterModel::VantorNX, AdapterModel::Dorrit}) {
    main().selectModel(model);
    setup().IntMonitor.setChecked(true);
    EXPECT_FALSE(setup().IntMonitor.Checked()) << adapters::modelInfo(model).Caption;
  }
  for (const AdapterModel model : {AdapterModel::VantorQX, AdapterModel::VantorLX}) {
    main().selectModel(model);
    setup().IntMonitor.setChecked(true);
    EXPECT_TRUE(setup().IntMonitor.Checked()) << adapters::modelInfo(model).Caption;
    setup().IntMonitor.setChecked(false);
  }
}

// ---- The variable clock ------------------------------------------------------------------------

TEST_F(SetupDialogTest, TheVariableClockRateIsChosenInTheClockDialog) {
  // The variable-clock model sets its rate in a dialog of its own, reached from a button or a
  // click on the rate.
  start(AdapterModel::VarClk);
  const ui::TModalResult result = showSetup([this](TForm4& d) {
    // 451 is the rate the dialog shows before any choice.
    EXPECT_EQ(d.VarClkEdit.Text(), "451");
    d.TabSet1.userSelectTab(1);
    // Registered before the click that opens the clock dialog. The user's OK there, not the
    // handler's mrNone, ends that dialog.
    headless().expectModal<shared::TVarClkSelectForm>([](shared::TVarClkSelectForm& clock) {
      clock.TrackBar1.userSetPosition(254);
      clock.VisibleOKBtn.userClick();
      return ui::mrNone;
    });
    ASSERT_TRUE(d.VarClkEditButton.userClick());
    // Position 254 shows as 57787.
    EXPECT_EQ(d.VarClkEdit.Text(), "57787");
    // A click on the rate opens it too; Cancel keeps the rate.
    headless().expectModal<shared::TVarClkSelectForm>([](shared::TVarClkSelectForm& clock) {
      clock.TrackBar1.userSetPosition(0);
      clock.CancelBtn.userClick();
      return ui::mrNone;
    });
    ASSERT_TRUE(d.VarClkEdit.userClick());
    EXPECT_EQ(d.VarClkEdit.Text(), "57787");
    // The time-out is not read for this model, even empty.
    d.TimeOutEdit.setText("");
    d.OKBitBtn.userClick();
  });
  // On "OK" the control value 254 goes both into State.VarClockControl and into the record's
  // BusTimeOut, and the emptied time-out edit raises no message.
  EXPECT_EQ(result, ui::mrOk);
  EXPECT_EQ(main().State.VarClockControl, 254);
  EXPECT_EQ(record().BusTimeOut, 254u);
  EXPECT_EQ(messages(), Strings{});
}

// ---- "OK" and "Cancel" -------------------------------------------------------------------------

TEST_F(SetupDialogTest, OkWritesTheRecordFromWhatTheUserChose) {
  // The choices made: item "12" for port 12, address item 9, general call off, 12.5 KHz, log level
  // 2 and a log size of 2000.
  start(AdapterModel::Vantor);
  const ui::TModalResult result = showSetup([](TForm4& d) {
    d.ComportListBox.Items().assign({"3", "12", " "});
    ASSERT_TRUE(d.ComportListBox.userClickItem(1));
    ASSERT_TRUE(d.TabSet1.userSelectTab(2));
    ASSERT_TRUE(d.MyAddrListBox.userClickItem(9));  // "14 SMB Selc"
    ASSERT_TRUE(d.GCDisButton.userClick());
    ASSERT_TRUE(d.MasterRate12_5.userClick());
    ASSERT_TRUE(d.TimeOutEdit.userSetText("250"));
    ASSERT_TRUE(d.LogFileLevel2.userClick());
    ASSERT_TRUE(d.LogFileSizeEdit.userSetText("2000"));
    d.OKBitBtn.userClick();
  });
  EXPECT_EQ(result, ui::mrOk);
  const I2CLinkRecord& r = record();
  EXPECT_EQ(r.ComPortNo, 12);
  // The 12.5 KHz rate is stored as MasterBitRate 1.
  EXPECT_EQ(r.MasterBitRate, 1);
  EXPECT_EQ(r.LogFileLevel, 2);
  EXPECT_EQ(r.SlaveRxGCEnable, 0);
  EXPECT_EQ(r.WmMsgNo, 0u);  // "Callbacks"
  // The record's name is State.LogFileName's own buffer, not a copy, so changing that string
  // changes what the record names.
  EXPECT_EQ(r.LogFileName, main().State.LogFileName.data());
  // The folder from State.LogFolder plus the name the port choice made, LOG_COM12.TXT.
  EXPECT_EQ(std::string(r.LogFileName), main().State.LogFolder + "LOG_COM12.TXT");
  EXPECT_EQ(r.LogFileSize, 2000u);
  EXPECT_EQ(r.BusTimeOut, 250u);
  // The buffer sizes are 512 each, since none was touched.
  EXPECT_EQ(r.MasterRxBufSize, 512u);
  EXPECT_EQ(r.MasterTxBufSize, 512u);
  EXPECT_EQ(r.SlaveRxBufSize, 512u);
  EXPECT_EQ(r.SlaveTxBufSize, 512u);
  // Address item 9 stores 0x14.
  EXPECT_EQ(r.HostSlaveAddr, 0x14);
  EXPECT_EQ(messages(), Strings{});
}

// Controls set while the dialog is closed still reach the record on "OK": the message choice
// stores 2222 in WmMsgNo, and the receive buffer edit stores its 1024.
TEST_F(SetupDialogTest, TheHiddenControlsStillFeedTheRecord) {
  start(AdapterModel::Vantor);
  setup().MessagesRadioButton.setChecked(true);
  setup().MRxBufSizeEdit.setText("1024");
  showSetup([](TForm4& d) { d.OKBitBtn.userClick(); });
  EXPECT_EQ(record().WmMsgNo, 2222u);
  EXPECT_EQ(record().MasterRxBufSize, 1024u);
}

// An emptied edit stores nothing as it changes; "OK" then reports it, stores its fallback and
// stops, and the dialog still ends with OK.
TEST_F(SetupDialogTest, OkStopsAtAnEmptiedEditAndStillReturnsOk) {
  start(AdapterModel::Vantor);
  // Preset values show which fields "OK" reaches before it stops.
  record().LogFileSize = 777;
  record().BusTimeOut = 4321;
  const ui::TModalResult result = showSetup([this](TForm4& d) {
    d.TabSet1.userSelectTab(2);
    ASSERT_TRUE(d.MyAddrListBox.userClickItem(9));
    ASSERT_TRUE(d.LogFileSizeEdit.userSetText(""));
    // Emptying the edit stores nothing and says nothing, so 777 stays until "OK".
    EXPECT_EQ(record().LogFileSize, 777u);
    EXPECT_EQ(messages(), Strings{});
    d.OKBitBtn.userClick();
  });
  EXPECT_EQ(result, ui::mrOk);
  // "OK" reports the empty log size, stores its fallback 512 and stops. The time-out keeps 4321
  // and the address keeps 0x6E despite item 9, since both come after the log size.
  EXPECT_EQ(messages(), Strings{"[Information] Log File Size is not an Integer"});
  EXPECT_EQ(record().LogFileSize, 512u);
  EXPECT_EQ(record().LogFileLevel, 0);  // written before it
  EXPECT_EQ(record().BusTimeOut, 4321u);
  EXPECT_EQ(record().HostSlaveAddr, 0x6E);
}

// Only the time-out edit, which stores as it changes, reaches the record. The address, rate and
// log level clicked here leave it as it was, and no log name is set.
TEST_F(SetupDialogTest, CancelKeepsTheRecordExceptWhatTheControlsStoredAsTheyChanged) {
  start(AdapterModel::Vantor);
  const ui::TModalResult result = showSetup([](TForm4& d) {
    d.TabSet1.userSelectTab(2);
    d.MyAddrListBox.userClickItem(9);
    d.GCDisButton.userClick();
    d.MasterRate12_5.userClick();
    d.LogFileLevel3.userClick();
    d.TimeOutEdit.userSetText("250");
    d.CancleBitBtn.userClick();
  });
  EXPECT_EQ(result, ui::mrCancel);
  EXPECT_EQ(record().HostSlaveAddr, 0x6E);
  EXPECT_EQ(record().SlaveRxGCEnable, 0);
  EXPECT_EQ(record().MasterBitRate, 0);
  EXPECT_EQ(record().LogFileLevel, 0);
  EXPECT_EQ(record().LogFileName, nullptr);
  EXPECT_EQ(record().BusTimeOut, 250u);
  // The dialog keeps the choices for the next opening.
  showSetup([](TForm4& d) {
    EXPECT_EQ(d.MyAddrListBox.ItemIndex(), 9);
    EXPECT_TRUE(d.LogFileLevel3.Checked());
    d.CancleBitBtn.userClick();
  });
}

// The dialog is cancelled as "Open" shows it. After a second nothing has been reported and the
// buttons stay as they were.
TEST_F(SetupDialogTest, OpenAndCancelOpensNothing) {
  attachSimulator("vantor");
  start(AdapterModel::Vantor);
  headless().expectModal<TForm4>([](TForm4& d) {
    d.CancleBitBtn.userClick();
    return ui::mrNone;
  });
  main().OpenButton.click();
  pass(1000);
  EXPECT_TRUE(main().OpenButton.Enabled());
  EXPECT_FALSE(main().CloseButton.Enabled());
  EXPECT_EQ(events(), Strings{});
}

// ---- The log file ------------------------------------------------------------------------------

TEST_F(SetupDialogTest, ALogPathOver257CharactersGoesWithoutItsFolder) {
  start(AdapterModel::Vantor);
  // "/" plus 250 characters plus "/" makes 252, and adding "LOG_COM1.TXT" gives 264, over the
  // limit, so the record gets the bare name.
  main().State.LogFolder = "/" + std::string(250, 'f') + "/";
  showSetup([](TForm4& d) { d.OKBitBtn.userClick(); });
  EXPECT_EQ(record().LogFileName, main().State.LogFileName.data());
  EXPECT_STREQ(record().LogFileName, "LOG_COM1.TXT");
}

struct LogFolderCase {
  std::string name;
  AdapterModel model;
  bool logged;      // a log level above "Off"
  bool blocked;     // a file stands where a folder of the path must go
  bool made;        // the folder exists afterwards
  bool withFolder;  // the record's name carries the folder
};

class SetupDialogLogFolder : public SetupDialogTest,
                             public ::testing::WithParamInterface<LogFolderCase> {};

// The data folder's log folder is made when the library is to write a log there; one that
// cannot be made is reported, and the log goes to the working folder.
TEST_P(SetupDialogLogFolder, IsMadeWhenALogIsAskedFor) {
  const LogFolderCase& c = GetParam();
  start(c.model);
  std::string folder = path("data/Log Files/");
  // In the blocked case a file named blocker stands where the first folder of the path must be, so
  // making "blocker/Log Files/" fails.
  if (c.blocked) {
    std::ofstream(path("blocker")) << "a file";
    folder = path("blocker/Log Files/");
  }
  main().State.LogFolder = folder;
  // Set before the dialog shows, so "OK" reads the level without a click.
  setup().LogFileLevel1.setChecked(c.logged);
  showSetup([](TForm4& d) { d.OKBitBtn.userClick(); });
  // Across the cases, a logged Vantor makes the folder. The unlogged variable-clock model and the
  // QX make none, yet their names still carry it. The blocked folder is neither made nor named.
  EXPECT_EQ(std::filesystem::is_directory(folder), c.made);
  EXPECT_EQ(std::string(record().LogFileName), (c.withFolder ? folder : "") + "LOG_COM1.TXT");
  const Strings shown = messages();
  if (c.blocked) {
    ASSERT_EQ(shown.size(), 1u);
    // Only the two ends of the message are checked; the reason between the parentheses is not
    // fixed by the test.
    EXPECT_TRUE(shown[0].starts_with("[Warning] Cannot Create Folder " + folder + " ("))
        << shown[0];
    EXPECT_TRUE(
        shown[0].ends_with(")\r\rThe log file is written to the working folder as LOG_COM1.TXT."))
        << shown[0];
  } else {
    EXPECT_EQ(shown, Strings{});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetupDialogLogFolder,
    ::testing::Values(
        LogFolderCase{"ALogMakesIt", AdapterModel::Vantor, true, false, true, true},
        LogFolderCase{"NoLogNoFolder", AdapterModel::VarClk, false, false, false, true},
        LogFolderCase{"AsciiModelsWriteNoLog", AdapterModel::VantorQX, true, false, false, true},
        LogFolderCase{"AFolderThatCannotBeMade", AdapterModel::Vantor, true, true, false, false}),
    platform::testing::caseName);

TEST_F(SetupDialogTest, AFrameLinkWritesItsLogIntoTheMadeFolder) {
  attachSimulator("vantor");
  // The log level chosen in the dialog makes the library write its log, named for port 1, into the
  // folder "OK" made.
  TMain& w = startLinked(AdapterModel::Vantor, [](TForm4& d) {
    ASSERT_TRUE(d.TabSet1.userSelectTab(2));
    ASSERT_TRUE(d.LogFileLevel1.userClick());
  });
  const std::string log = w.State.LogFolder + "LOG_COM1.TXT";
  EXPECT_TRUE(std::filesystem::is_regular_file(log)) << log;
  w.CloseButton.click();
  EXPECT_TRUE(w.OpenButton.Enabled());
}

// ---- The ASCII open reads the dialog ------------------------------------------------------------

struct AsciiChoicesCase {
  std::string name;
  AdapterModel model;
  std::function<void(TForm4&)> user;  // before "OK"
  // Each field from here on is compared with the field of the same name in asciiOpenChoices().
  int baudRate;
  AsciiClock clock;
  std::string timeOut;
  bool intMonitor;
  std::uint8_t ownAddress;
  std::uint8_t generalCall;
};

class SetupDialogAsciiChoices : public SetupDialogTest,
                                public ::testing::WithParamInterface<AsciiChoicesCase> {};

TEST_P(SetupDialogAsciiChoices, AreWhatTheDialogShows) {
  const AsciiChoicesCase& c = GetParam();
  start(c.model);
  showSetup([&c](TForm4& d) {
    d.TabSet1.userSelectTab(1);
    if (c.user) {
      c.user(d);
    }
    d.OKBitBtn.userClick();
  });
  // Read from the dialog after it has closed with "OK".
  const AsciiOpenChoices choices = setup().asciiOpenChoices();
  EXPECT_EQ(choices.BaudRate, c.baudRate);
  EXPECT_EQ(choices.Clock, c.clock);
  EXPECT_EQ(choices.TimeOutText, c.timeOut);
  EXPECT_EQ(choices.IntMonitor, c.intMonitor);
  EXPECT_EQ(choices.HostSlaveAddr, c.ownAddress);
  EXPECT_EQ(choices.SlaveRxGCEnable, c.generalCall);
}

// In the QX case, item 9 gives address 0x14, general call off gives 0, and 57600 and 400 KHz come
// out as clicked.
INSTANTIATE_TEST_SUITE_P(Models, SetupDialogAsciiChoices,
                         ::testing::Values(
                             // Its only speed, over the 115,200 the dialog is made with.
                             AsciiChoicesCase{"VantorNX", AdapterModel::VantorNX, nullptr, 19200,
                                              AsciiClock::k100kHz, "1000", false, 0x6E, 1},
                             AsciiChoicesCase{"VantorQX", AdapterModel::VantorQX,
                                              [](TForm4& d) {
                                                d.BaudRate57_6.userClick();
                                                d.MasterRate400.userClick();
                                                d.TimeOutEdit.userSetText("250");
                                                d.IntMonitor.userClick();
                                                d.MyAddrListBox.userClickItem(9);
                                                d.GCDisButton.userClick();
                                              },
                                              57600, AsciiClock::k400kHz, "250", true, 0x14, 0},
                             // The time-out goes out as typed, letter and all, after its box; "OK"
                             // stops at it, so the own address keeps its earlier value.
                             AsciiChoicesCase{"VantorQXTimeOutAsTyped", AdapterModel::VantorQX,
                                              [](TForm4& d) {
                                                d.TimeOutEdit.userSetText("25a");
                                                d.MyAddrListBox.userClickItem(9);
                                              },
                                              115200, AsciiClock::k100kHz, "25a", false, 0x6E, 1},
                             AsciiChoicesCase{"VantorLX", AdapterModel::VantorLX,
                                              [](TForm4& d) {
                                                d.MasterRate23.userClick();
                                                d.IntMonitor.userClick();
                                              },
                                              115200, AsciiClock::k23kHz, "1000", true, 0x6E, 1},
                             AsciiChoicesCase{"Dorrit", AdapterModel::Dorrit,
                                              [](TForm4& d) {
                                                d.MasterRate86.userClick();
                                                // The Dorrit has no interrupt monitor, so this check
                                                // does not stick and the choice reads false.
                                                d.IntMonitor.setChecked(true);
                                              },
                                              115200, AsciiClock::k86kHz, "1000", false, 0x6E, 1}),
                         platform::testing::caseName);

struct AsciiWireCase {
  std::string name;
  std::string simModel;
  AdapterModel model;
  std::function<void(TForm4&)> user;
  // What the host writes from the first command to "/O": rates in braces.
  std::string initialisation;
};

class SetupDialogAsciiOpen : public SetupDialogTest,
                             public ::testing::WithParamInterface<AsciiWireCase> {};

TEST_P(SetupDialogAsciiOpen, SendsTheDialogsChoices) {
  const AsciiWireCase& c = GetParam();
  platform::testing::SerialTraceCapture trace;
  attachSimulator(c.simModel);
  TMain& w = startLinked(c.model, [&c](TForm4& d) {
    d.TabSet1.userSelectTab(1);
    if (c.user) {
      c.user(d);
    }
  });
  // The host's writes as text, with escaped bytes such as \r written as two characters.
  const std::string wire = platform::testing::hostWireText(trace.text(), kSimPort);
  const std::size_t first = wire.find('/');
  const std::size_t open = wire.find("/O\\r");
  ASSERT_NE(open, std::string::npos) << wire;
  // Takes the text from the first command to the end of "/O\r". That marker is four characters in
  // the text, hence open + 4, and rate marks in braces before the first "/" are left out.
  EXPECT_EQ(wire.substr(first, open + 4 - first), c.initialisation) << wire;
  w.CloseButton.click();
  EXPECT_TRUE(passUntil([&w] { return w.OpenButton.Enabled(); }, 2000));
}

// Each baud choice goes out as a command, followed in the trace by the line's new rate in braces.
// The NX sends no such command, since it has only one speed.
INSTANTIATE_TEST_SUITE_P(
    Models, SetupDialogAsciiOpen,
    ::testing::Values(
        AsciiWireCase{"VantorNX", "nx", AdapterModel::VantorNX, nullptr, R"(/F0\r/I6E\r/G1\r/O\r)"},
        AsciiWireCase{"VantorQX", "qx", AdapterModel::VantorQX,
                      [](TForm4& d) {
                        d.BaudRate57_6.userClick();
                        d.MasterRate400.userClick();
                        d.TimeOutEdit.userSetText("250");
                        d.IntMonitor.userClick();
                        d.MyAddrListBox.userClickItem(9);
                        d.GCDisButton.userClick();
                      },
                      R"(/B1\r{57600}/F0\r/I14\r/G0\r/N0\r/NR\r/K3\r/U250\r/N1\r/O\r)"},
        AsciiWireCase{"Dorrit", "dorrit", AdapterModel::Dorrit,
                      [](TForm4& d) { d.MasterRate23.userClick(); },
                      R"(/B2\r{115200}/F0\r/I6E\r/G1\r/K0\r/U1000\r/O\r)"}),
    platform::testing::caseName);

}  // namespace
}  // namespace msgmanager::testing
