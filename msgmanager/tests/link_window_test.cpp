// The main window's link and master operations against the simulated adapter, in both
// transports: what goes out, what the panes show, in order.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "msgmanager/setup_dialog.h"
#include "msgmanager/testing/window_fixture.h"
#include "platform/testing/case_name.h"
#include "platform/testing/serial_trace_reader.h"

namespace msgmanager::testing {
namespace {

using adapters::AdapterModel;
using Strings = std::vector<std::string>;

struct TransportCase {
  std::string name;
  std::string simModel;
  AdapterModel model;
};

class MasterOperations : public WindowTest, public ::testing::WithParamInterface<TransportCase> {
 protected:
  // Writes "~00Hello" to the EEPROM at A0, reads it back from 00 with a transmit-then-receive.
  void writeThenReadBack(TMain& w) {
    w.TargetAddrBox.userClickItem(0xA0 / 2);
    w.SendData.setText("~00Hello");
    w.MasterTxButton.click();
    ASSERT_TRUE(passUntil([&w] { return w.MasterTxButton.Enabled(); }, 5000))
        << w.StatusMemo.Text();
    w.SendData.setText("~00");
    w.MRCntEdit.setText("5");
    w.MTxRxButton.click();
    ASSERT_TRUE(passUntil([&w] { return w.MTxRxButton.Enabled(); }, 5000)) << w.StatusMemo.Text();
  }

  // The link open on A0, its serial trace taken from before the port opened (an open port keeps
  // the trace it opened with); wire() gives what went out after the open.
  TMain& startTracedOnEeprom() {
    attachSimulator(GetParam().simModel);
    TMain& w = start(GetParam().model);
    trace_.emplace();
    openLink();
    EXPECT_TRUE(passUntil([&w] { return w.CloseButton.Enabled(); }, 10000)) << w.StatusMemo.Text();
    trace_->newText();
    w.TargetAddrBox.userClickItem(0xA0 / 2);
    return w;
  }
  // The ASCII text without the line's rate, or the frames.
  std::string wire() {
    if (adapters::isAsciiModel(GetParam().model)) {
      const std::string text = platform::testing::hostWireText(trace_->newText(), kSimPort);
      return text.substr(text.find('}') + 1);
    }
    return platform::testing::hostFrames(trace_->newText(), kSimPort);
  }

  std::optional<platform::testing::SerialTraceCapture> trace_;
};

TEST_P(MasterOperations, WriteAndReadBackTheEeprom) {
  attachSimulator(GetParam().simModel);
  TMain& w = startLinked(GetParam().model);
  EXPECT_EQ(eventsFrom("** Open Successful"),
            (Strings{"** Open Successful **", "Vantor Address is 0x6E, Target Address is 0x6E"}));
  writeThenReadBack(w);
  EXPECT_EQ(received(), Strings{"~48~65~6C~6C~6F"});
  const bool frames = !adapters::isAsciiModel(GetParam().model);
  Strings expected = {"Target Address is 0xA0", "Master Tx bytes to write (6)"};
  if (frames) {
    expected.push_back("Master Tx bytes acknowledged (6)");
  }
  expected.insert(expected.end(), {"** Master Tx Transfer Complete **",
                                   "Master Tx bytes to write (1)", "Master Rx bytes to read (5)"});
  if (frames) {
    expected.push_back("Master Tx bytes acknowledged (1)");
  }
  expected.insert(expected.end(),
                  {"Master Rx bytes received (5)", "** Master TxRx Transfer Complete **"});
  EXPECT_EQ(eventsFrom("Target Address is 0xA0"), expected);
  EXPECT_EQ(messages(), Strings{});
  w.CloseButton.click();
  pass(1000);
  EXPECT_TRUE(w.OpenButton.Enabled());
}

// The final stop of a transmit-then-receive is the receive's "doStop", whatever the transmit's
// box says: the two boxes set against each other, both ways.
TEST_P(MasterOperations, ATransmitReceiveStopsAsTheReceiveBoxSays) {
  TMain& w = startTracedOnEeprom();
  w.SendData.setText("~00");
  w.MRCntEdit.setText("5");
  for (const bool receiveStop : {true, false}) {
    w.TxStopCheckBox.setChecked(!receiveStop);
    w.RxStopCheckBox.setChecked(receiveStop);
    w.MTxRxButton.click();
    ASSERT_TRUE(passUntil([&w] { return w.MTxRxButton.Enabled(); }, 5000)) << w.StatusMemo.Text();
  }
  EXPECT_EQ(wire(), adapters::isAsciiModel(GetParam().model)
                        ? R"(/DA0\r/*T~00\r/R5\r/DA0\r/*T~00\r/*R5\r)"
                        : "[24 A1 00 05 00][25 A0 00 05 00]");
  EXPECT_EQ(received(), (Strings{"~FF~FF~FF~FF~FF", "~FF~FF~FF~FF~FF"}));
}

// A receive held open for a repeated start Nacks its last byte as "doNak" says; the ASCII models
// have no such choice (the box is hidden) and send the same either way.
TEST_P(MasterOperations, AReceiveNacksAsItsBoxSays) {
  TMain& w = startTracedOnEeprom();
  w.MRCntEdit.setText("5");
  w.RxStopCheckBox.setChecked(false);
  for (const bool nack : {true, false}) {
    w.MRxNak.setChecked(nack);
    w.MasterRxButton.click();
    ASSERT_TRUE(passUntil([&w] { return w.MasterRxButton.Enabled(); }, 5000))
        << w.StatusMemo.Text();
  }
  EXPECT_EQ(wire(), adapters::isAsciiModel(GetParam().model)
                        ? R"(/DA0\r/*R5\r/DA0\r/*R5\r)"
                        : "[23 A0 00 05 01 00][23 A0 00 05 00 00]");
}

INSTANTIATE_TEST_SUITE_P(Transports, MasterOperations,
                         ::testing::Values(TransportCase{"Vantor", "vantor", AdapterModel::Vantor},
                                           TransportCase{"VantorNX", "nx", AdapterModel::VantorNX},
                                           TransportCase{"VantorQX", "qx", AdapterModel::VantorQX}),
                         platform::testing::caseName);

}  // namespace
}  // namespace msgmanager::testing
