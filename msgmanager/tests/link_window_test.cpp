// The main window's link and master operations against the simulated adapter, in both
// transports: what goes out, what the panes show, in order.

#include <gtest/gtest.h>

#include "msgmanager/setup_dialog.h"
#include "msgmanager/testing/window_fixture.h"
#include "platform/testing/case_name.h"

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

INSTANTIATE_TEST_SUITE_P(Transports, MasterOperations,
                         ::testing::Values(TransportCase{"Vantor", "vantor", AdapterModel::Vantor},
                                           TransportCase{"VantorNX", "nx", AdapterModel::VantorNX},
                                           TransportCase{"VantorQX", "qx", AdapterModel::VantorQX}),
                         platform::testing::caseName);

}  // namespace
}  // namespace msgmanager::testing
