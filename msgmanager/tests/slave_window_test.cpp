// The adapter as a slave through the main window, against the simulated adapter: another
// master reads the adapter's own address and gets the slave text's bytes, writes to it and the
// Received Messages pane shows the message, a general call shown only while enabled; and the
// /INT output driven on the models that have one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgmanager/setup_dialog.h"
#include "msgmanager/testing/window_fixture.h"
#include "platform/testing/case_name.h"

namespace msgmanager::testing {
namespace {

using adapters::AdapterModel;
using Strings = std::vector<std::string>;

struct SlaveCase {
  std::string name;
  std::string simModel;
  AdapterModel model;
  bool frames;
};

class SlaveSide : public WindowTest, public ::testing::WithParamInterface<SlaveCase> {
 protected:
  TMain& startWithNotices() {
    attachSimulator(GetParam().simModel);
    adapter().onNotice = [this](const std::string& line) { notices_.push_back(line); };
    return startLinked(GetParam().model);
  }
  Strings notices_;
};

// The default slave text "~00~01~02" answers a read of three bytes with 00 01 02.
TEST_P(SlaveSide, AReadOfTheAdapterGetsTheSlaveText) {
  TMain& w = startWithNotices();
  EXPECT_EQ(adapter().execute("read 0x37 3"), "ok read 0x37 3");
  Strings expected = {"** I2C Slave Message Requested **"};
  // The library's answer is counted; the ASCII adapter confirms its with "/STC".
  expected.push_back(GetParam().frames ? "Slave Tx Data Bytes (3)" : "** Slave Tx Complete **");
  ASSERT_TRUE(
      passUntil([&] { return !notices_.empty() && !eventsFrom(expected.back()).empty(); }, 3000))
      << w.StatusMemo.Text();
  EXPECT_EQ(notices_, Strings{"event read 0x37 00 01 02"});
  EXPECT_EQ(eventsFrom("** I2C Slave Message Requested **"), expected);
}

TEST_P(SlaveSide, AWriteToTheAdapterIsShownInTheReceivedPane) {
  TMain& w = startWithNotices();
  EXPECT_EQ(adapter().execute("write 0x37 41 42"), "ok write 0x37 2");
  ASSERT_TRUE(passUntil([this] { return !received().empty(); }, 3000)) << w.StatusMemo.Text();
  EXPECT_EQ(received(), Strings{"~41~42"});
  EXPECT_EQ(eventsFrom("** I2C Slave Message Received **"),
            (Strings{"** I2C Slave Message Received **", "Slave Rx Bytes Received (2)"}));
}

INSTANTIATE_TEST_SUITE_P(
    Transports, SlaveSide,
    ::testing::Values(SlaveCase{"Vantor", "vantor", AdapterModel::Vantor, true},
                      SlaveCase{"VantorQX", "qx", AdapterModel::VantorQX, false}),
    platform::testing::caseName);

struct GeneralCallCase {
  std::string name;
  bool enabled;
  Strings events;
};

class GeneralCall : public WindowTest, public ::testing::WithParamInterface<GeneralCallCase> {};

TEST_P(GeneralCall, IsShownOnlyWhileEnabled) {
  attachSimulator("qx");
  TMain& w = startLinked(AdapterModel::VantorQX, [](TForm4& setup) {
    (GetParam().enabled ? setup.GCEnButton : setup.GCDisButton).setChecked(true);
  });
  adapter().execute("gc 05");
  pass(500);
  EXPECT_EQ(eventsFrom("** I2C General Call"), GetParam().events);
  w.CloseButton.click();
  pass(500);
}

INSTANTIATE_TEST_SUITE_P(Settings, GeneralCall,
                         ::testing::Values(GeneralCallCase{"Enabled",
                                                           true,
                                                           {"** I2C General Call Recieved **",
                                                            "Slave Rx Bytes Received (1)"}},
                                           GeneralCallCase{"Disabled", false, {}}),
                         platform::testing::caseName);

// Assert /INT and Release /INT on the models with an /INT output; no reply is awaited, so the
// watchdog stops.
TEST_F(WindowTest, TheIntButtonsDriveTheOutputOfVantorQX) {
  attachSimulator("qx");
  Strings notices;
  adapter().onNotice = [&notices](const std::string& line) { notices.push_back(line); };
  TMain& w = startLinked(AdapterModel::VantorQX);
  ASSERT_TRUE(w.AssertIntBtn.Enabled());
  w.AssertIntBtn.click();
  pass(100);
  w.ReleaseIntBtn.click();
  pass(100);
  EXPECT_EQ(notices, (Strings{"event int asserted", "event int released"}));
  EXPECT_FALSE(w.WatchdogTimer.Enabled());
}

struct IntButtonsCase {
  std::string name;
  std::string simModel;
  AdapterModel model;
  bool enabled;
};

class IntButtons : public WindowTest, public ::testing::WithParamInterface<IntButtonsCase> {};

TEST_P(IntButtons, AreEnabledOnAnOpenLinkOfTheModelsWithAnIntOutputOnly) {
  attachSimulator(GetParam().simModel);
  TMain& w = startLinked(GetParam().model);
  EXPECT_EQ(w.AssertIntBtn.Enabled(), GetParam().enabled);
  EXPECT_EQ(w.ReleaseIntBtn.Enabled(), GetParam().enabled);
  w.CloseButton.click();
  pass(500);
  EXPECT_FALSE(w.AssertIntBtn.Enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Models, IntButtons,
    ::testing::Values(IntButtonsCase{"VantorQX", "qx", AdapterModel::VantorQX, true},
                      IntButtonsCase{"VantorLX", "lx", AdapterModel::VantorLX, true},
                      IntButtonsCase{"Dorrit", "dorrit", AdapterModel::Dorrit, false},
                      IntButtonsCase{"VantorNX", "nx", AdapterModel::VantorNX, false},
                      IntButtonsCase{"Vantor", "vantor", AdapterModel::Vantor, false}),
    platform::testing::caseName);

TEST_F(WindowTest, LeavingAnEmptySlaveTextAsksForOneByte) {
  TMain& w = start(AdapterModel::VantorQX);
  w.SlaveDataEdit.setText("");
  w.SlaveDataEditExit();
  EXPECT_EQ(messages(), Strings{"[Information] Slave Tx Message minimum of 1 Byte Required"});
}

}  // namespace
}  // namespace msgmanager::testing
