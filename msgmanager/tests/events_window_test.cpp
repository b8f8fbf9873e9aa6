// The adapter's reports through the main window: the window message 2222 and what it carries,
// the bus faults of a master operation in both transports, the panes' 10,000-line rule, received
// data as hexadecimal or text, auto repeat with its lime frames, the invalid argument reply, and
// the slave side: another master's writes, general calls, and its reads answered with the slave
// text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgmanager/setup_dialog.h"
#include "msgmanager/testing/window_fixture.h"
#include "platform/loop.h"
#include "platform/testing/case_name.h"
#include "ui/application.h"

namespace msgmanager::testing {
namespace {

using adapters::AdapterModel;
using Strings = std::vector<std::string>;

// A window message 2222 carries an event code in its first parameter; one that does not fit an
// event code (above 0xFFFF) reaches no event handling, and other messages pass untouched.
struct MessageCase {
  std::string name;
  std::uint32_t message;
  std::uint64_t parameter;
  Strings events;
};

class Message2222 : public WindowTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(Message2222, CarriesAnEventCodeAndAWiderParameterIsDropped) {
  TMain& w = start(AdapterModel::Vantor);
  w.StatusMemo.clear();
  ASSERT_TRUE(platform::Loop::post(ui::Application().Handle(), GetParam().message,
                                   GetParam().parameter, 0));
  platform::Loop::current().processPending();
  EXPECT_EQ(events(), GetParam().events);
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, Message2222,
    ::testing::Values(
        MessageCase{"EventCode", 2222, 0x0300, {"!!!!! Unknown Message Event Number 0x0300"}},
        MessageCase{
            "LargestEventCode", 2222, 0xFFFF, {"!!!!! Unknown Message Event Number 0xFFFF"}},
        MessageCase{"OneAboveTheLargest", 2222, 0x10000, {}},
        MessageCase{"WiderParameter", 2222, 0x10300, {}},
        MessageCase{"AnotherMessage", 2223, 0x0300, {}}),
    platform::testing::caseName);

// Every bus fault of a master operation gives its line, once, in both transports; all but the
// bus time-out give the master buttons back, and none of them repeats the operation. An ASCII
// transmit-then-receive is answered once for each part: when the transmit fails, the reply to
// the receive brings its data and nothing more.
struct BusFaultCase {
  std::string name;
  std::string simModel;
  AdapterModel model;
  bool transmitReceive;
  std::string fault;
  std::string line;
  bool buttonsBack;
};

class BusFault : public WindowTest, public ::testing::WithParamInterface<BusFaultCase> {};

TEST_P(BusFault, EndsTheOperationWithItsLine) {
  const BusFaultCase& c = GetParam();
  attachSimulator(c.simModel);
  TMain& w = startLinked(c.model);
  w.TargetAddrBox.userClickItem(0xA0 / 2);
  w.SendData.setText("~00");
  w.MRCntEdit.setText("2");
  ASSERT_EQ(adapter().execute("fault " + c.fault + " once").substr(0, 2), "ok");
  (c.transmitReceive ? w.MTxRxButton : w.MasterTxButton).click();
  ASSERT_TRUE(passUntil([this, &c] { return !eventsFrom(c.line).empty(); }, 5000))
      << w.StatusMemo.Text();
  pass(1000);
  Strings expected = {"Master Tx bytes to write (1)"};
  if (c.transmitReceive) {
    expected.push_back("Master Rx bytes to read (2)");
  }
  expected.push_back(c.line);
  const bool trailingReceive = c.transmitReceive && adapters::isAsciiModel(c.model);
  if (trailingReceive) {
    expected.push_back("Master Rx bytes received (2)");
  }
  EXPECT_EQ(eventsFrom("Master Tx bytes to write"), expected);
  EXPECT_EQ(received(), trailingReceive ? Strings{"~FF~FF"} : Strings{});
  EXPECT_EQ(w.MasterTxButton.Enabled(), c.buttonsBack);
  EXPECT_EQ(w.MTxRxButton.Enabled(), c.buttonsBack);
  EXPECT_TRUE(w.CloseButton.Enabled());
  EXPECT_EQ(messages(), Strings{});
}

std::vector<BusFaultCase> busFaultCases() {
  const struct {
    const char* name;
    const char* fault;
    const char* line;
    bool buttonsBack;
  } faults[] = {
      {"Busy", "busy", "** Host Adapter Busy **", true},
      {"ArbitrationLoss", "arbitration", "** I2C Master Bus Arbitration Loss Detected **", true},
      {"NotAcknowledged", "nack", "** Addressed Slave Not Acknowledging **", true},
      {"BusError", "bus-error", "** I2C Bus Error Detected **", true},
      // Only Close and a new open bring the buttons back.
      {"BusTimeOut", "timeout", "** I2C Bus TimeOut Detected **", false},
  };
  const struct {
    const char* name;
    const char* simModel;
    AdapterModel model;
  } transports[] = {{"Vantor", "vantor", AdapterModel::Vantor},
                    {"VantorQX", "qx", AdapterModel::VantorQX}};
  std::vector<BusFaultCase> cases;
  for (const auto& transport : transports) {
    for (const bool transmitReceive : {false, true}) {
      for (const auto& fault : faults) {
        cases.push_back(
            {std::string(transport.name) + (transmitReceive ? "TxRx" : "Tx") + fault.name,
             transport.simModel, transport.model, transmitReceive, fault.fault, fault.line,
             fault.buttonsBack});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Faults, BusFault, ::testing::ValuesIn(busFaultCases()),
                         platform::testing::caseName);

// After 10,000 lines in either pane, the next line clears both and starts them afresh.
TEST_F(WindowTest, TheTenThousandAndFirstLineClearsBothPanes) {
  TMain& w = start(AdapterModel::Vantor);
  w.StatusMemo.clear();
  w.AddReceivedLine("received");
  for (int i = 0; i < 10000; ++i) {
    w.AddEventLine("line " + std::to_string(i));
  }
  EXPECT_EQ(w.StatusMemo.Lines().Count(), 10000);
  EXPECT_EQ(received(), Strings{"received"});
  w.AddEventLine("the next");
  EXPECT_EQ(events(), Strings{"the next"});
  EXPECT_EQ(received(), Strings{});
}

struct HexCase {
  std::string name;
  bool hex;
  std::string shown;
};

class ReceivedData : public WindowTest, public ::testing::WithParamInterface<HexCase> {};

TEST_P(ReceivedData, IsShownInHexadecimalOrAsText) {
  attachSimulator("qx");
  adapter().execute("eeprom 00 48 69 1F 7F");
  TMain& w = startLinked(AdapterModel::VantorQX);
  w.HexDisplay.setChecked(GetParam().hex);
  w.TargetAddrBox.userClickItem(0xA0 / 2);
  w.SendData.setText("~00");
  w.MRCntEdit.setText("4");
  w.MTxRxButton.click();
  ASSERT_TRUE(passUntil([&w] { return w.MTxRxButton.Enabled(); }, 5000));
  EXPECT_EQ(received(), Strings{GetParam().shown});
}

INSTANTIATE_TEST_SUITE_P(Display, ReceivedData,
                         ::testing::Values(HexCase{"Hex", true, "~48~69~1F~7F"},
                                           HexCase{"Text", false, "Hi~1F~7F"}),
                         platform::testing::caseName);

// Auto repeat issues the operation again 50 ms after each outcome, with the lime frame of the
// operation shown, until the box is unchecked.
TEST_F(WindowTest, AutoRepeatIssuesTheOperationAgainAfterEachOutcome) {
  attachSimulator("qx");
  TMain& w = startLinked(AdapterModel::VantorQX);
  w.TargetAddrBox.userClickItem(0xA0 / 2);
  w.AutoRepeat.setChecked(true);
  w.MasterRxButton.click();
  pass(200);
  EXPECT_TRUE(w.MRxAutoRepeat.Visible());
  EXPECT_FALSE(w.MTxAutoRepeat.Visible());
  EXPECT_EQ(w.AutoRepeat.Color(), ui::clLime);
  EXPECT_FALSE(w.MasterRxButton.Enabled());
  const auto completions = [this] {
    const Strings lines = events();
    return std::count(lines.begin(), lines.end(), "** Master Rx Transfer Complete **");
  };
  EXPECT_GE(completions(), 2);
  w.AutoRepeat.setChecked(false);
  ASSERT_TRUE(passUntil([&w] { return w.MasterRxButton.Enabled(); }, 2000));
  const auto last = completions();
  pass(500);
  EXPECT_EQ(completions(), last) << "no repeat once the box is unchecked";
  EXPECT_FALSE(w.MRxAutoRepeat.Visible());
  EXPECT_EQ(w.AutoRepeat.Color(), ui::clDefault);
}

// A library refusal of "busy" is tried again every 50 ms while auto repeat is on.
TEST_F(WindowTest, AutoRepeatTriesARefusedOperationAgain) {
  attachSimulator("vantor");
  TMain& w = startLinked(AdapterModel::Vantor);
  w.TargetAddrBox.userClickItem(0xA0 / 2);
  w.AutoRepeat.setChecked(true);
  w.MasterRxButton.click();
  w.MasterTxButton.click();  // refused: the receive is still running
  EXPECT_EQ(events().back(), "I2C Link Operation in Progress");
  pass(2000);
  const Strings lines = events();
  EXPECT_GE(std::count(lines.begin(), lines.end(), "** Master Tx Transfer Complete **"), 1)
      << "the refused transmit went out once the receive had ended";
  w.AutoRepeat.setChecked(false);
  pass(1000);
}

// A request the library's data link cannot take yet (803, "Operation Not Accepted": the slave
// answer's frame still waits for the adapter's slow acknowledgement) is tried again too.
TEST_F(WindowTest, AutoRepeatTriesAnOperationTheDataLinkDidNotTakeAgain) {
  attachSimulator("vantor");
  TMain& w = startLinked(AdapterModel::Vantor);
  w.TargetAddrBox.userClickItem(0xA0 / 2);
  ASSERT_EQ(adapter().execute("fault slow 500").substr(0, 2), "ok");
  ASSERT_EQ(adapter().execute("read 0x37 3").substr(0, 2), "ok");
  ASSERT_TRUE(passUntil([this] { return !eventsFrom("Slave Tx Data Bytes (3)").empty(); }, 5000))
      << w.StatusMemo.Text();
  w.AutoRepeat.setChecked(true);
  w.MasterTxButton.click();
  EXPECT_EQ(events().back(), "Operation Not Accepted");
  ASSERT_TRUE(
      passUntil([this] { return !eventsFrom("** Master Tx Transfer Complete **").empty(); }, 5000))
      << w.StatusMemo.Text();
  w.AutoRepeat.setChecked(false);
  adapter().execute("fault slow off");
  pass(2000);
}

// "/I89" gives the buttons back but keeps the watchdog, so a link that says nothing more is
// resynchronised.
TEST_F(WindowTest, AnInvalidArgumentGivesTheButtonsBackAndKeepsTheWatchdog) {
  attachSimulator("qx");
  TMain& w = startLinked(AdapterModel::VantorQX);
  adapter().execute("fault silence on");
  w.MasterRxButton.click();
  ASSERT_FALSE(w.MasterRxButton.Enabled());
  pass(1000);
  // As if the silent adapter said it, past its fault: the reader hands the reply over.
  const std::string reply = "/I89\r";
  adapter().toHost(std::vector<std::uint8_t>(reply.begin(), reply.end()));
  pass(1);
  EXPECT_EQ(events().back(), "**Invalid Command Argument**");
  EXPECT_TRUE(w.MasterRxButton.Enabled());
  EXPECT_TRUE(w.WatchdogTimer.Enabled());
  ASSERT_TRUE(passUntil(
      [this] { return !eventsFrom("<< COMMUNICATION TIME-OUT (1 of 10)").empty(); }, 10000));
}

}  // namespace
}  // namespace msgmanager::testing
