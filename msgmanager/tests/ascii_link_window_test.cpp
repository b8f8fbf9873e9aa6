// An ASCII model's link through the main window against the simulated adapter: the two phases
// of the open byte for byte with their rate switches (from the serial trace), the second phase a
// second after "*", the watchdog's ten resynchronisations and the time-out warning, and an
// operation issued again once the link is back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapters/resync.h"
#include "msgmanager/setup_dialog.h"
#include "msgmanager/testing/window_fixture.h"
#include "platform/testing/case_name.h"
#include "platform/testing/serial_trace_reader.h"

namespace msgmanager::testing {
namespace {

using adapters::AdapterModel;
using Strings = std::vector<std::string>;

const std::string kResets = R"({115200}\x12\x12\x12{57600}\x12\x12\x12{19200}\x12\x12\x12)";

struct OpenCase {
  std::string name;
  std::string simModel;
  AdapterModel model;
  std::string initialisation;  // from the "*" to "/O\r", with the rate switch
  std::string close;           // "/C\r" and the reset before the port closes
};

class AsciiOpen : public WindowTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(AsciiOpen, WritesBothPhasesAndTheCloseAtTheirRates) {
  const OpenCase& c = GetParam();
  attachSimulator(c.simModel);
  TMain& w = start(c.model);
  platform::testing::SerialTraceCapture trace;
  openLink();
  // "*" has come when the one-second timer runs; the second phase waits for its tick.
  ASSERT_TRUE(passUntil([&w] { return w.VantorNXOpenP2Timer.Enabled(); }, 2000));
  const platform::Millis prompted = platform::now();
  platform::Millis ticked = -1;
  w.VantorNXOpenP2Timer.OnTimer = [&w, &ticked, tick = w.VantorNXOpenP2Timer.OnTimer] {
    ticked = platform::now();
    tick();
  };
  ASSERT_TRUE(passUntil([&w] { return !w.VantorNXOpenP2Timer.Enabled(); }, 2000));
  EXPECT_FALSE(w.State.Link->AwaitingPrompt());
  EXPECT_GE(ticked - prompted, 1000);
  EXPECT_LE(ticked - prompted, 1004);
  ASSERT_TRUE(passUntil([&w] { return w.CloseButton.Enabled(); }, 3000)) << w.StatusMemo.Text();
  w.CloseButton.click();
  ASSERT_TRUE(passUntil([&w] { return w.OpenButton.Enabled(); }, 3000));
  EXPECT_EQ(platform::testing::hostWireText(trace.text(), kSimPort),
            kResets + c.initialisation + R"(/O\r)" + c.close);
  EXPECT_EQ(eventsFrom("Opening Link"),
            (Strings{"Opening Link. Please wait.", "** Open Successful **",
                     "Vantor Address is 0x6E, Target Address is 0x6E",
                     "**Attempting to Close Link. Please wait.**", "**Link Closed**"}));
}

INSTANTIATE_TEST_SUITE_P(
    Models, AsciiOpen,
    ::testing::Values(
        OpenCase{"VantorNX", "nx", AdapterModel::VantorNX, R"(/F0\r/I6E\r/G1\r)", R"(/C\r)"},
        OpenCase{"VantorQX", "qx", AdapterModel::VantorQX,
                 R"(/B2\r{115200}/F0\r/I6E\r/G1\r/N0\r/NR\r/K2\r/U1000\r/N0\r)",
                 R"(/C\r\x12\x12\x12)"},
        OpenCase{"Dorrit", "dorrit", AdapterModel::Dorrit,
                 R"(/B2\r{115200}/F0\r/I6E\r/G1\r/K2\r/U1000\r)", R"(/C\r\x12\x12\x12)"}),
    platform::testing::caseName);

// An adapter that stops answering: ten resynchronisations a few seconds apart, then the warning,
// after which the events pane holds the one time-out line.
TEST_F(WindowTest, ASilentAdapterGivesTenAttemptsAndTheTimeOutWarning) {
  attachSimulator("qx");
  TMain& w = startLinked(AdapterModel::VantorQX);
  adapter().execute("fault silence on");
  w.MasterRxButton.click();
  ASSERT_TRUE(passUntil([this] { return !messages().empty(); }, 60000));
  EXPECT_EQ(messages(), Strings{"[Warning] " + std::string(adapters::kTimeOutWarningText)});
  EXPECT_EQ(events(), Strings{std::string(adapters::kTimeOutLine)});
  EXPECT_TRUE(w.OpenButton.Enabled());
  EXPECT_EQ(w.State.ResyncAttempt, 1);
  EXPECT_EQ(w.State.PendingOperation, "");
}

TEST_F(WindowTest, TheAttemptLinesCountFromOneToTen) {
  attachSimulator("qx");
  TMain& w = startLinked(AdapterModel::VantorQX);
  adapter().execute("fault silence on");
  w.MasterRxButton.click();
  Strings attempts;
  w.StatusMemo.OnChange = [&] {
    const std::string last = w.StatusMemo.Lines().Count() > 0
                                 ? w.StatusMemo.Lines()[w.StatusMemo.Lines().Count() - 1]
                                 : "";
    if (last.starts_with("<< COMMUNICATION TIME-OUT")) {
      attempts.push_back(last);
    }
  };
  ASSERT_TRUE(passUntil([this] { return !messages().empty(); }, 60000));
  Strings expected;
  for (int i = 1; i <= 10; ++i) {
    expected.push_back(adapters::resyncAttemptLine(i));
  }
  EXPECT_EQ(attempts, expected);
}

// A port that does not exist costs eleven one-second attempts, then the warning.
TEST_F(WindowTest, APortThatDoesNotExistEndsInTheWarningAfterElevenSeconds) {
  TMain& w = start(AdapterModel::VantorQX);
  const platform::Millis opened = platform::now();
  openLink();
  ASSERT_TRUE(passUntil([this] { return !messages().empty(); }, 20000));
  EXPECT_GE(platform::now() - opened, 11000);
  EXPECT_LE(platform::now() - opened, 12000);
  EXPECT_EQ(events(), Strings{std::string(adapters::kTimeOutLine)});
  EXPECT_TRUE(w.OpenButton.Enabled());
}

// The link comes back after a resynchronisation: the operation that was out goes out again.
TEST_F(WindowTest, AResynchronisedLinkIssuesTheInterruptedOperationAgain) {
  attachSimulator("qx");
  TMain& w = startLinked(AdapterModel::VantorQX);
  w.TargetAddrBox.userClickItem(0xA0 / 2);
  adapter().execute("fault silence on");
  w.MasterRxButton.click();
  pass(3000);
  adapter().execute("fault silence off");
  ASSERT_TRUE(
      passUntil([this] { return !eventsFrom("** Master Rx Transfer Complete **").empty(); }, 20000))
      << w.StatusMemo.Text();
  const Strings lines = eventsFrom("<< COMMUNICATION TIME-OUT (1 of 10)");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Master Rx bytes to read (1)"), 1)
      << "issued once more after the open";
  EXPECT_EQ(lines.back(), "** Master Rx Transfer Complete **");
}

// "Close" on an adapter that never answers "/CCC": after the open link's ten seconds the first
// resynchronisation begins, as for any missing reply.
TEST_F(WindowTest, ACloseWithoutReplyResynchronisesAfterTenSeconds) {
  attachSimulator("qx");
  TMain& w = startLinked(AdapterModel::VantorQX);
  adapter().execute("fault silence on");
  const platform::Millis closed = platform::now();
  w.CloseButton.click();
  ASSERT_TRUE(passUntil(
      [this] { return !eventsFrom("<< COMMUNICATION TIME-OUT (1 of 10)").empty(); }, 15000));
  // The expiry closes the port first: a reset, 100 ms, the close, 100 ms, the next open's steps.
  EXPECT_GE(platform::now() - closed, 10000);
  EXPECT_LE(platform::now() - closed, 10700);
}

}  // namespace
}  // namespace msgmanager::testing
