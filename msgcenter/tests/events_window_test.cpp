// The adapter's reports through the main window: received data stored in the row of the
// message that read it, answers to another master reading the adapter, the /INT assert that
// starts the list, and an event code the program does not know, by the message hook.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgcenter/testing/link_window_fixture.h"
#include "platform/loop.h"
#include "platform/testing/case_name.h"
#include "ui/application.h"

namespace msgcenter::testing {
namespace {

using Strings = std::vector<std::string>;

std::string repeated(const std::string& entry, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += entry;
  }
  return text;
}

// 999 bytes read from 00 of the simulator's EEPROM after a write of 5A to every address: its
// page of 16 bytes wraps, so only the first page holds them, and the read wraps at 256.
std::string longestReadBack() {
  std::string text;
  for (std::size_t i = 0; i < 999; ++i) {
    text += i % 256 < 16 ? "5A," : "FF,";
  }
  return text;
}

struct ReceiveCase {
  std::string name;
  std::string simModel;
  Strings arguments;
  std::string written;  // after the address byte 00
  std::size_t count;    // bytes read back from 00
  std::string expected;
};

class ReceivedData : public LinkWindowTest, public ::testing::WithParamInterface<ReceiveCase> {};

// What the EEPROM holds comes back into the read's row, with as many entries as were read.
TEST_P(ReceivedData, IsStoredInTheRowOfTheRead) {
  const ReceiveCase& c = GetParam();
  attachSimulator(c.simModel);
  startLinked(c.arguments, {"A0|W|00," + c.written + "|Y|0", "A0|W|00,|N|0",
                            "A0|R|" + repeated("FF,", c.count) + "|Y|0", "50|W|01,|Y|0"});
  sendList(60000);
  EXPECT_EQ(countOf("<<I2C Master Rx Complete>>"), 1);
  EXPECT_EQ(messages(), Strings{});
  EXPECT_EQ(dataCell(2), c.expected);
  EXPECT_EQ(dataCell(3), "01,") << "the next row is untouched";
}

INSTANTIATE_TEST_SUITE_P(
    Transports, ReceivedData,
    ::testing::Values(
        ReceiveCase{
            "VantorFourBytes", "vantor", {"VANTOR", "COM9"}, "01,02,03,04,", 4, "01,02,03,04,"},
        // Past the library's minimum buffers: the record asks for the longest message.
        ReceiveCase{"Vantor999Bytes",
                    "vantor",
                    {"VANTOR", "COM9"},
                    repeated("5A,", 998),
                    999,
                    longestReadBack()},
        ReceiveCase{
            "VantorQXFourBytes", "qx", {"VANTOR/QX", "COM9"}, "12,AB,00,FF,", 4, "12,AB,00,FF,"},
        ReceiveCase{"VantorNXOneByte", "nx", {"VANTOR/NX", "COM9"}, "77,", 1, "77,"}),
    platform::testing::caseName);

struct SlaveCase {
  std::string name;
  std::string simModel;
  Strings arguments;
};

class SlaveTraffic : public LinkWindowTest, public ::testing::WithParamInterface<SlaveCase> {};

TEST_P(SlaveTraffic, IsAnsweredWithOneByteFF) {
  Strings notices;
  attachSimulator(GetParam().simModel).onNotice = [&notices](const std::string& line) {
    notices.push_back(line);
  };
  TForm1& w = startLinked(GetParam().arguments, {});
  EXPECT_EQ(adapter().execute("read 0x7f 1").substr(0, 2), "ok");
  pass(1000);
  EXPECT_EQ(notices, Strings{"event read 0x7f FF"});
  EXPECT_EQ(countOf("<<I2C Slave Message Requested, Supplied>>"), 1);
  EXPECT_TRUE(w.CloseLinkBtn.Enabled());
}

TEST_P(SlaveTraffic, AMessageWrittenToTheAdapterIsDiscarded) {
  attachSimulator(GetParam().simModel);
  TForm1& w = startLinked(GetParam().arguments, {"A0|W|00,01,|Y|0"});
  EXPECT_EQ(adapter().execute("write 0x7f 01 02").substr(0, 2), "ok");
  pass(1000);
  EXPECT_EQ(w.DataBox.Text(), "<<I2C Slave Message Received, Discarded>>");
  EXPECT_EQ(listRows(), Strings{"A0|W|00,01,|Y|0"}) << "nothing of it reaches the list";
  w.MasterTxBtn.click();
  ASSERT_TRUE(passUntil([&] { return !w.isSending(); }, 2000));
  EXPECT_EQ(w.DataBox.Text(), "<<I2C Master Tx Complete>>") << "the link goes on as before";
}

INSTANTIATE_TEST_SUITE_P(Transports, SlaveTraffic,
                         ::testing::Values(SlaveCase{"Vantor", "vantor", {"VANTOR", "COM9"}},
                                           SlaveCase{"VantorQX", "qx", {"VANTOR/QX", "COM9"}}),
                         platform::testing::caseName);

class IntAssert : public LinkWindowTest {
 protected:
  TForm1& startMonitored(const std::string& delay) {
    attachSimulator("qx");
    TForm1& w = startLinked({"VANTOR/QX", "COM9", "MONITOR/INT"}, {"A0|W|00,01,|Y|" + delay});
    w.SendOnAlert.setChecked(true);
    return w;
  }
};

TEST_F(IntAssert, WhileIdleStartsTheList) {
  TForm1& w = startMonitored("0");
  adapter().execute("int on");
  ASSERT_TRUE(passUntil([&] { return countOf("<<I2C Master Tx Complete>>") == 1; }, 1000));
  EXPECT_EQ(countOf("Interrupt Signal Assert Detected"), 1);
  EXPECT_EQ(w.AlertLED.BrushColor(), ui::clRed);
  EXPECT_FALSE(w.isSending());
  adapter().execute("int off");
  pass(100);
  EXPECT_EQ(w.DataBox.Text(), "Interrupt Signal Release Detected");
  EXPECT_EQ(w.AlertLED.BrushColor(), ui::clWhite);
}

// Only marked while sending: the list starts once more when it ends.
TEST_F(IntAssert, WhileSendingStartsTheListOnceMoreAtItsEnd) {
  TForm1& w = startMonitored("500");
  w.MasterTxBtn.click();
  ASSERT_TRUE(passUntil([&] { return countOf("<<I2C Master Tx Complete>>") == 1; }, 1000));
  adapter().execute("int on");
  pass(100);
  EXPECT_TRUE(w.State.SendOnIntPending);
  ASSERT_TRUE(passUntil([&] { return !w.isSending(); }, 3000));
  EXPECT_EQ(countOf("<<Sending"), 2);
  EXPECT_FALSE(w.State.SendOnIntPending);
}

// The hook takes event codes on message 1024 as the callback does.
TEST_F(LinkWindowTest, AnUnknownEventCodeIsShownAsUnsupported) {
  attachSimulator("vantor");
  TForm1& w = startLinked({"VANTOR", "COM9"}, {"A0|W|00,|Y|0"});
  w.MsgStrGrid.setDragMode(ui::dmAutomatic);
  ASSERT_TRUE(platform::Loop::post(ui::Application().Handle(), 1024, 0x10323, 0));
  platform::Loop::current().processPending();
  EXPECT_EQ(w.DataBox.Text(), "<<Unsupported Vantor Event Received (0x0323)>>");
  EXPECT_EQ(w.MsgStrGrid.DragMode(), ui::dmManual);
  EXPECT_EQ(w.State.ResyncAttempt, 1);
}

}  // namespace
}  // namespace msgcenter::testing
