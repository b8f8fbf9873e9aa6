// Choosing an adapter model on the main window: what each model's choice handler sets, the
// port search with its Discovery button and pause, Refresh, and the /INT boxes' rule.

#include <gtest/gtest.h>

#include <functional>

#include "msgcenter/testing/main_window_fixture.h"
#include "platform/clock.h"
#include "platform/testing/case_name.h"
#include "ui/headless.h"

namespace msgcenter::testing {
namespace {

using adapters::AdapterModel;
using Strings = std::vector<std::string>;

// One row of the table below: the model selected and what the window must show afterwards.
struct ModelCase {
  const char* name;
  AdapterModel model;
  // With port 3 in the port folder and no USB adapter described.
  const char* status;
  // Every list ends with a " " item, after the found ports or after "None".
  Strings ports;
  bool baud115200;
  bool asciiClock;  // the ASCII set's 100 kHz item, else the frame-based one
  bool logsMenu;
  bool intControls;
};

// Each case runs SetsTheWindowForTheModel once, named by caseName from the `name` field.
class ModelChoice : public MainWindowTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ModelChoice, SetsTheWindowForTheModel) {
  const ModelCase& c = GetParam();
  // The port is added before start so it is in the port folder for the first search as well as for
  // the one after the switch.
  addPort(3);
  TForm1& w = start({"VANTOR/QX"});
  // What a previous model left: /INT boxes checked, other rates chosen.
  w.SendOnAlert.setChecked(true);
  w.IntMonitor.setChecked(true);
  w.Menu_Options_RS232_57600.click();
  w.VantorQX0BitRate.click();
  w.N125kHzBitRate1.click();
  w.DataBox.setText("something else");

  // Called directly rather than through a model button, so the choice handler runs without a
  // click.
  w.selectModel(c.model);

  EXPECT_EQ(w.SelectedModel(), c.model);
  EXPECT_EQ(w.DataBox.Text(), c.status);
  EXPECT_EQ(w.ComPortListBox.Items().Strings(), c.ports);
  EXPECT_EQ(w.ComPortListBox.ItemIndex(), 0);
  // No USB adapter is described, so in every case the serial-number box stays hidden with its "Not
  // Available" text.
  EXPECT_FALSE(w.SNBox.Visible());
  EXPECT_EQ(w.SNBox.Text(), "Not Available");

  // Exactly one of the 115200 and 19200 items ends checked, and 57600, chosen before the switch,
  // is cleared in every case.
  EXPECT_EQ(w.Menu_Options_RS232_115200.Checked(), c.baud115200);
  EXPECT_EQ(w.Menu_Options_RS232_19200.Checked(), !c.baud115200);
  EXPECT_FALSE(w.Menu_Options_RS232_57600.Checked());
  // The 100 kHz item of the set the model uses is checked and the item chosen earlier in that set
  // is cleared.
  if (c.asciiClock) {
    EXPECT_TRUE(w.VantorQX2BitRate.Checked());
    EXPECT_FALSE(w.VantorQX0BitRate.Checked());
  } else {
    EXPECT_TRUE(w.N100kHzBitRate1.Checked());
    EXPECT_FALSE(w.N125kHzBitRate1.Checked());
  }

  EXPECT_EQ(w.MenuLogs.Visible(), c.logsMenu);
  EXPECT_EQ(w.IntSignalGrpBox.Visible(), c.intControls);
  EXPECT_EQ(w.SendOnAlert.Visible(), c.intControls);
  EXPECT_EQ(w.BeepOnAlert.Visible(), c.intControls);
  // Where the boxes stay visible, the checks set before the switch survive; where they are hidden,
  // both are cleared.
  EXPECT_EQ(w.SendOnAlert.Checked(), c.intControls) << "hidden boxes are unchecked";
  EXPECT_EQ(w.IntMonitor.Checked(), c.intControls);

  // Auto Repeat sits left of the window's middle beside Send On /INT, or centred alone.
  const int half = w.Width() / 2;
  // For example, a width of 800 and an Auto Repeat width of 100 give half 400: Left 300 beside
  // Send On /INT, which starts at 400, or Left 350 when centred alone.
  if (c.intControls) {
    EXPECT_EQ(w.AutoRepeat.Left(), half - w.AutoRepeat.Width());
    EXPECT_EQ(w.SendOnAlert.Left(), half);
  } else {
    EXPECT_EQ(w.AutoRepeat.Left(), half - w.AutoRepeat.Width() / 2);
  }
}

// The port-based models list port 3 and report the link closed; the others find no described USB
// device, list "None" and show a hint to insert the device and refresh.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelChoice,
    ::testing::Values(
        ModelCase{.name = "Vantor",
                  .model = AdapterModel::Vantor,
                  .status = "<<Link Closed>>",
                  .ports = {"3", " "},
                  .baud115200 = false,
                  .asciiClock = false,
                  .logsMenu = true,
                  .intControls = false},
        ModelCase{.name = "VantorDU",
                  .model = AdapterModel::VantorDU,
                  .status = "No Available Vantor DLL/USB Detected, Insert Device and Refresh",
                  .ports = {"None", " "},
                  .baud115200 = false,
                  .asciiClock = false,
                  .logsMenu = true,
                  .intControls = false},
        ModelCase{.name = "Variable",
                  .model = AdapterModel::VarClk,
                  .status = "<<Link Closed>>",
                  .ports = {"3", " "},
                  .baud115200 = false,
                  .asciiClock = false,
                  .logsMenu = true,
                  .intControls = false},
        ModelCase{.name = "VantorNX",
                  .model = AdapterModel::VantorNX,
                  .status = "<<Link Closed>>",
                  .ports = {"3", " "},
                  .baud115200 = false,
                  .asciiClock = false,
                  .logsMenu = false,
                  .intControls = false},
        ModelCase{.name = "VantorLX",
                  .model = AdapterModel::VantorLX,
                  .status = "No Available Vantor/LX Detected, Insert Device and Refresh",
                  .ports = {"None", " "},
                  .baud115200 = true,
                  .asciiClock = true,
                  .logsMenu = false,
                  .intControls = true},
        ModelCase{.name = "Dorrit",
                  .model = AdapterModel::Dorrit,
                  .status = "No Available Dorrit Detected, Insert Device and Refresh",
                  .ports = {"None", " "},
                  .baud115200 = true,
                  .asciiClock = true,
                  .logsMenu = false,
                  .intControls = false},
        ModelCase{.name = "VantorKX",
                  .model = AdapterModel::VantorKX,
                  .status = "No Available Vantor/KX Detected, Insert Device and Refresh",
                  .ports = {"None", " "},
                  .baud115200 = true,
                  .asciiClock = true,
                  .logsMenu = false,
                  .intControls = true}),
    platform::testing::caseName);

// Vantor/QX is the starting model of the table's rows; from another model it sets its own.
TEST_F(MainWindowTest, VantorQXTakesTheFastestRateAndShowsItsIntControls) {
  addPort(3);
  // Started on a model with no /INT controls, then switched through the button's click handler
  // rather than selectModel.
  TForm1& w = start({"DORRIT"});
  w.VantorQXButton.userClick();
  EXPECT_EQ(w.DataBox.Text(), "<<Link Closed>>");
  EXPECT_EQ(w.ComPortListBox.Items().Strings(), (Strings{"3", " "}));
  EXPECT_TRUE(w.Menu_Options_RS232_115200.Checked());
  EXPECT_TRUE(w.VantorQX2BitRate.Checked());
  EXPECT_TRUE(w.IntSignalGrpBox.Visible());
  EXPECT_FALSE(w.MenuLogs.Visible());
}

// No port is added, so the port folder is empty: the status text joins the hint's two parts with
// ", " where the list box hint uses "\r".
TEST_F(MainWindowTest, NoPortAtAllShowsNoneAndTheModelsHint) {
  TForm1& w = start({"VANTOR"});
  EXPECT_EQ(w.ComPortListBox.Items().Strings(), (Strings{"None", " "}));
  EXPECT_EQ(w.DataBox.Text(), "No Available ComPorts Detected, See Windows Device Manager");
  EXPECT_EQ(w.ComPortListBox.Hint(), "No Available ComPorts Detected\rSee Windows Device Manager");
  EXPECT_EQ(w.SNBox.Text(), "Not Available");
}

// A backend that notes, each time the main window is drawn during a long job, whether the
// Discovery button shows and what time it is.
class RepaintRecorder : public ui::HeadlessBackend {
 public:
  // One drawing of the main window: the virtual time and whether the Discovery button was visible
  // at that moment.
  struct Repaint {
    platform::Millis time;
    bool discoveryShown;
  };
  // Set by the test; called from inside each repaint, so the lambda reads the window lazily at
  // drawing time.
  std::function<bool()> discoveryShown;
  std::vector<Repaint> repaints;

  // Only the main form, named Form1, gets a recording peer; for any other form this returns
  // nullptr.
  std::unique_ptr<ui::FormPeer> createForm(ui::TForm& form) override {
    if (form.Name() != "Form1") {
      return nullptr;
    }
    return std::make_unique<Peer>(*this);
  }

 private:
  class Peer : public ui::FormPeer {
   public:
    explicit Peer(RepaintRecorder& recorder) : recorder_(recorder) {}
    // platform::now() is the clock the fixture controls, so the time shows whether the search
    // itself advanced it.
    void repaint() override {
      recorder_.repaints.push_back({platform::now(), recorder_.discoveryShown()});
    }

   private:
    RepaintRecorder& recorder_;
  };
};

TEST_F(MainWindowTest, DiscoveryShowsItsButtonDuringTheSearchAndForOneSecondAfter) {
  addPort(3);
  addPort(7);
  // useBackend returns the backend as its base type; the cast back is valid because the object is
  // the RepaintRecorder made on this line.
  auto& recorder = static_cast<RepaintRecorder&>(useBackend(std::make_unique<RepaintRecorder>()));
  recorder.discoveryShown = [this] { return form().Discovery.Visible(); };
  TForm1& w = start({"VANTOR"});
  // Drawings made while the window started are dropped, so only the Refresh is counted.
  recorder.repaints.clear();
  const platform::Millis before = platform::now();

  w.RefreshBtn.userClick();

  // Drawn as the search starts and after each port found, with the button showing.
  ASSERT_EQ(recorder.repaints.size(), 3u);
  for (const RepaintRecorder::Repaint& r : recorder.repaints) {
    EXPECT_TRUE(r.discoveryShown);
    // Every drawing has the time from before the click: the search itself takes no clock time.
    EXPECT_EQ(r.time, before);
  }
  // The only advance is the 1000 ms pause once the search ends, and the button is hidden after it.
  EXPECT_EQ(platform::now(), before + 1000) << "the pause after the search";
  EXPECT_FALSE(w.Discovery.Visible());
  EXPECT_EQ(w.ComPortListBox.Items().Strings(), (Strings{"3", "7", " "}));
}

// Port 12 appears only after start, so the first search finds none; Refresh searches again, lists
// it and replaces the "no port" texts.
TEST_F(MainWindowTest, RefreshFindsAPortThatCameAfterTheChoice) {
  TForm1& w = start({"VANTOR/NX"});
  EXPECT_EQ(w.ComPortListBox.Items().Strings(), (Strings{"None", " "}));
  addPort(12);
  w.RefreshBtn.userClick();
  EXPECT_EQ(w.ComPortListBox.Items().Strings(), (Strings{"12", " "}));
  EXPECT_EQ(w.DataBox.Text(), "<<Link Closed>>");
  EXPECT_EQ(w.ComPortListBox.Hint(), "Select PC Communications Port");
}

TEST_F(MainWindowTest, ChoosingTheChosenModelAgainSearchesNothing) {
  TForm1& w = start({"VANTOR/NX"});
  w.DataBox.setText("kept");
  const platform::Millis before = platform::now();
  // Clicking the model already chosen neither advances the clock by the search pause nor rewrites
  // the status text.
  w.VantorNXButton.userClick();
  EXPECT_EQ(platform::now(), before);
  EXPECT_EQ(w.DataBox.Text(), "kept");
}

// `keeps` is true for the models that watch an /INT input.
struct IntBoxCase {
  const char* name;
  const char* modelArgument;
  bool keeps;
};

class IntBoxes : public MainWindowTest, public ::testing::WithParamInterface<IntBoxCase> {};

// Send On /INT, Beep On /INT Assert and the monitor stay checked only where an /INT input is
// watched; elsewhere a click (or a list file, or the command line) is taken back at once.
TEST_P(IntBoxes, StayCheckedOnlyForModelsWithAnIntInput) {
  TForm1& w = start({GetParam().modelArgument});
  // Where the model has no /INT input, each setChecked(true) is taken back at once, so Checked()
  // reads false straight after.
  for (ui::TCheckBox* box : {&w.SendOnAlert, &w.BeepOnAlert, &w.IntMonitor}) {
    box->setChecked(true);
    EXPECT_EQ(box->Checked(), GetParam().keeps) << box->Name();
  }
}

// Three models keep the checks and three take them back.
INSTANTIATE_TEST_SUITE_P(Models, IntBoxes,
                         ::testing::Values(IntBoxCase{"VantorQX", "VANTOR/QX", true},
                                           IntBoxCase{"VantorLX", "VANTOR/LX", true},
                                           IntBoxCase{"VantorKX", "VANTOR/KX", true},
                                           IntBoxCase{"Dorrit", "DORRIT", false},
                                           IntBoxCase{"VantorNX", "VANTOR/NX", false},
                                           IntBoxCase{"Vantor", "VANTOR", false}),
                         platform::testing::caseName);

}  // namespace
}  // namespace msgcenter::testing
