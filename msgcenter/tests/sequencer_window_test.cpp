// Sending the list through the main window against the simulated frame-based adapter on the
// virtual clock: the delays in 100 ms ticks, Stop, the two end-of-list decisions, the resend
// after a busy report, and what each Stop On box does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgcenter/testing/link_window_fixture.h"
#include "platform/testing/case_name.h"
#include "ui/application.h"

namespace msgcenter::testing {
namespace {

using Strings = std::vector<std::string>;

// Command-line arguments for the link: the frame-based model and port COM9.
const Strings kFrameLink = {"VANTOR", "COM9"};
// Every send status begins with this prefix; the busy test compares the first 9 characters,
// exactly its length.
constexpr const char* kSending = "<<Sending";
constexpr const char* kTxComplete = "<<I2C Master Tx Complete>>";

// The simulator is attached in SetUp, before any test starts the link.
class SequencerTest : public LinkWindowTest {
 protected:
  void SetUp() override {
    LinkWindowTest::SetUp();
    attachSimulator("vantor");
  }
};

// `wait` is the expected time in ms from row 0's completion report to row 1's send status.
struct DelayCase {
  std::string name;
  std::string delay;  // the first row's delay cell
  platform::Millis wait;
};

class DelayTicks : public SequencerTest, public ::testing::WithParamInterface<DelayCase> {};

// The delay runs from the completion report to the next message, in whole ticks of 100 ms.
TEST_P(DelayTicks, TheNextMessageWaitsTheWholeTicksOfTheDelay) {
  startLinked(kFrameLink, {"A0|W|00,01,|Y|" + GetParam().delay, "A0|W|00,02,|Y|0"});
  sendList();
  const platform::Millis completed = timeOf(kTxComplete);
  ASSERT_GE(completed, 0);
  EXPECT_EQ(timeOf("<<Sending [Start][xA0+W][00][02]"), completed + GetParam().wait);
  EXPECT_EQ(countOf(kSending), 2);
}

// The delay is cut to whole 100 ms ticks: 1000 gives 10 ticks or 1000 ms, 150 gives one tick or
// 100 ms, 99 and 50 give none, and an empty cell is read as no delay.
INSTANTIATE_TEST_SUITE_P(Delays, DelayTicks,
                         ::testing::Values(DelayCase{"Delay1000WaitsTenTicks", "1000", 1000},
                                           DelayCase{"Delay150WaitsOneTick", "150", 100},
                                           DelayCase{"Delay99WaitsNone", "99", 0},
                                           DelayCase{"Delay50WaitsNone", "50", 0},
                                           DelayCase{"NotANumberWaitsNone", "", 0}),
                         platform::testing::caseName);

// Row 0 has a 1000 ms delay. 300 ms after its completion the timer is still running the delay;
// Stop flips the caption at once and sets ResyncAttempt to 11, and the next 100 ms tick turns the
// timer off and selects row 0.
TEST_F(SequencerTest, StopDuringADelayEndsTheListAtOnceAndTheNextTickSelectsRowZero) {
  TForm1& w = startLinked(kFrameLink, {"A0|W|00,01,|Y|1000", "A0|W|00,02,|Y|0"});
  w.MasterTxBtn.click();
  ASSERT_TRUE(passUntil([&] { return countOf(kTxComplete) == 1; }, 2000));
  pass(300);
  EXPECT_TRUE(w.Timer1.Enabled());
  w.MasterTxBtn.click();  // Stop
  EXPECT_EQ(w.MasterTxBtn.Caption(), "Send");
  EXPECT_EQ(w.State.ResyncAttempt, 11);
  pass(100);
  EXPECT_FALSE(w.Timer1.Enabled());
  EXPECT_EQ(w.MsgStrGrid.Row(), 0);
  pass(2000);
  EXPECT_EQ(countOf(kSending), 1) << "nothing more is sent";
}

TEST_F(SequencerTest, AutoRepeatSendsTheListAgainUntilStop) {
  TForm1& w = startLinked(kFrameLink, {"A0|W|00,01,|Y|0", "A0|W|00,02,|Y|0", "A0|W|00,03,|Y|0"});
  w.AutoRepeat.setChecked(true);
  w.MasterTxBtn.click();
  // Seven sends of a three-row list mean row 0 has gone out a second time.
  ASSERT_TRUE(passUntil([&] { return countOf(kSending) >= 7; }, 10000));
  const std::vector<StatusChange>& changes = statusChanges();
  std::size_t again = 0;
  // `seen` counts status changes that send row 0; the loop leaves `again` at the second one, or at
  // changes.size() when there is none, which the ASSERT_LT catches.
  for (int seen = 0; again < changes.size(); ++again) {
    if (changes[again].text.starts_with("<<Sending [Start][xA0+W][00][01]") && ++seen == 2) {
      break;
    }
  }
  ASSERT_LT(again, changes.size());
  EXPECT_EQ(changes[again - 1].text, kTxComplete);
  EXPECT_EQ(changes[again].at, changes[again - 1].at)
      << "row 0 goes out again as soon as the last row completes";
  w.MasterTxBtn.click();  // Stop: the message out still completes, then only row 0 is selected
  // Once Stop's message has completed, the count must not grow over the following second.
  const int sent = countOf(kSending);
  pass(1000);
  EXPECT_EQ(countOf(kSending), sent);
  EXPECT_EQ(w.MsgStrGrid.Row(), 0);
}

struct EndOfListCase {
  std::string name;
  std::string lastDelay;
  bool endsTheRun;
};

class EndOfListUnderAutoExit : public SequencerTest,
                               public ::testing::WithParamInterface<EndOfListCase> {};

// Without a delay the end of the list ends an AUTOEXIT run even under Auto Repeat; after a
// delay the tick starts the list again.
TEST_P(EndOfListUnderAutoExit, AutoRepeatWinsOnlyAfterADelay) {
  // AutoExitMode is set in the window state directly rather than through a command-line argument.
  TForm1& w = startLinked(kFrameLink, {"A0|W|00,01,|Y|0", "A0|W|00,02,|Y|" + GetParam().lastDelay});
  w.AutoRepeat.setChecked(true);
  w.State.AutoExitMode = true;
  w.MasterTxBtn.click();
  pass(3000);
  // With no delay on the last row the run ends after its two sends with exit code 0 and a closed
  // link; with a 100 ms delay the list keeps repeating, so the test stops it and closes the link
  // itself.
  if (GetParam().endsTheRun) {
    EXPECT_EQ(countOf(kSending), 2);
    EXPECT_TRUE(ui::Application().Terminated());
    EXPECT_EQ(ui::Application().ExitCode(), 0);
    EXPECT_EQ(statusLines().back(), "<<Link Closed>>");
  } else {
    EXPECT_GT(countOf(kSending), 4);
    EXPECT_FALSE(ui::Application().Terminated());
    w.MasterTxBtn.click();
    w.CloseLinkBtn.click();
  }
}

INSTANTIATE_TEST_SUITE_P(LastMessage, EndOfListUnderAutoExit,
                         ::testing::Values(EndOfListCase{"WithoutDelayEndsTheRun", "0", true},
                                           EndOfListCase{"WithADelayRepeats", "100", false}),
                         platform::testing::caseName);

// The busy fault stays on until it is turned off, so every attempt is answered busy.
TEST_F(SequencerTest, ABusyAdapterIsAskedAgainEvery100Ms) {
  TForm1& w = startLinked(kFrameLink, {"A0|W|00,01,|Y|0"});
  adapter().execute("fault busy on");
  w.MasterTxBtn.click();
  ASSERT_TRUE(passUntil([&] { return countOf("<<Vantor Busy>>") >= 3; }, 5000));
  // The bound i + 1 < size keeps the look at the following change inside the vector.
  for (std::size_t i = 0; i + 1 < statusChanges().size(); ++i) {
    if (statusChanges()[i].text == "<<Vantor Busy>>") {
      EXPECT_EQ(statusChanges()[i + 1].text.substr(0, 9), kSending);
      EXPECT_EQ(statusChanges()[i + 1].at, statusChanges()[i].at + 100);
    }
  }
  // 25 seconds allow room for more than 110 reports at one every 100 ms, and the list is still
  // sending.
  pass(25000);
  EXPECT_GT(countOf("<<Vantor Busy>>"), 110) << "without AUTOEXIT there is no limit";
  EXPECT_TRUE(w.isSending());
  adapter().execute("fault busy off");
  ASSERT_TRUE(passUntil([&] { return !w.isSending(); }, 5000));
  EXPECT_EQ(statusLines().back(), kTxComplete);
}

// `stopOn` points at one of the window's Stop On boxes, so one test body covers each box checked
// and cleared.
struct StopOnCase {
  std::string name;
  std::string fault;
  std::string report;
  ui::TCheckBox TForm1::*stopOn;
  bool checked;
  // The rows that went out, by their second data byte.
  Strings sent;
};

class StopOn : public SequencerTest, public ::testing::WithParamInterface<StopOnCase> {};

TEST_P(StopOn, StopsTheListOrRetriesOrSkipsTheMessage) {
  const StopOnCase& c = GetParam();
  TForm1& w = startLinked(kFrameLink, {"A0|W|00,01,|Y|0", "A0|W|00,02,|Y|0"});
  (w.*c.stopOn).setChecked(c.checked);
  // The fault is injected "once": only the first attempt at row 0 fails.
  adapter().execute("fault " + c.fault + " once");
  w.MasterTxBtn.click();
  pass(2000);
  Strings sent;
  for (const std::string& line : statusLines()) {
    if (line.starts_with(kSending)) {
      // In "<<Sending [Start][xA0+W][00][01]" the second data byte starts at index 29, so this
      // keeps "01" or "02".
      sent.push_back(line.substr(29, 2));
    }
  }
  EXPECT_EQ(sent, c.sent);
  EXPECT_EQ(countOf(c.report), 1);
  EXPECT_EQ(w.MasterTxBtn.Caption(), "Send");
}

// A checked box stops the list after row 0's failed attempt. Cleared, busy and arbitration loss
// make row 0 go out again before row 1, while NAK and bus error skip row 0 and go on to row 1.
// Each fault is reported once and the run ends with the Send caption.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StopOn,
    ::testing::Values(
        StopOnCase{"BusyChecked", "busy", "<<Vantor Busy>>", &TForm1::StopOnBusy, true, {"01"}},
        StopOnCase{"BusyClearRetries",
                   "busy",
                   "<<Vantor Busy>>",
                   &TForm1::StopOnBusy,
                   false,
                   {"01", "01", "02"}},
        StopOnCase{"ArbLossChecked",
                   "arbitration",
                   "<<I2C Bus Arbitration Loss Detected>>",
                   &TForm1::StopOnArbLoss,
                   true,
                   {"01"}},
        StopOnCase{"ArbLossClearRetries",
                   "arbitration",
                   "<<I2C Bus Arbitration Loss Detected>>",
                   &TForm1::StopOnArbLoss,
                   false,
                   {"01", "01", "02"}},
        StopOnCase{"NakChecked",
                   "nack",
                   "<<Addressed Slave Not Acknowledging>>",
                   &TForm1::StopOnNak,
                   true,
                   {"01"}},
        StopOnCase{"NakClearSkips",
                   "nack",
                   "<<Addressed Slave Not Acknowledging>>",
                   &TForm1::StopOnNak,
                   false,
                   {"01", "02"}},
        StopOnCase{"BusErrorChecked",
                   "bus-error",
                   "<<I2C Bus Error Detected>>",
                   &TForm1::StopOnBusError,
                   true,
                   {"01"}},
        StopOnCase{"BusErrorClearSkips",
                   "bus-error",
                   "<<I2C Bus Error Detected>>",
                   &TForm1::StopOnBusError,
                   false,
                   {"01", "02"}}),
    platform::testing::caseName);

// An empty list is refused before sending starts: the caption stays Send and the grid stays in
// manual drag mode.
TEST_F(SequencerTest, AnEmptyListIsRefusedWithAWarning) {
  TForm1& w = startLinked(kFrameLink, {});
  w.MasterTxBtn.click();
  EXPECT_EQ(messages(), Strings{"[Warning] No I2C Messages To Transmit"});
  EXPECT_EQ(w.MasterTxBtn.Caption(), "Send");
  EXPECT_EQ(w.MsgStrGrid.DragMode(), ui::dmManual);
}

}  // namespace
}  // namespace msgcenter::testing
