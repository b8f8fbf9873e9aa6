// The library over a pseudo-terminal against the vantor-sim program, on the real clock: open,
// EEPROM write and read-back, the adapter as slave for the simulator's other master, close,
// and the log file that run left.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/loop.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/port_folder.h"
#include "platform/testing/temp_dir.h"
#include "sim/testing/sim_process.h"
#include "vtlink/vtlink.h"

namespace {

constexpr int kPort = 33;
constexpr uint32_t kMsgNo = 1024;

class SimulatorLink : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start({.port = kPort})) << sim_.failure();
    window_ = platform::Loop::current().createWindow([this](const platform::Message& message) {
      if (message.msg == kMsgNo) {
        events_.push_back(static_cast<uint32_t>(message.wparam));
      }
    });
  }
  void TearDown() override {
    I2CClose();
    if (sim_.running()) {
      EXPECT_EQ(sim_.command("quit"), "ok quit");
    }
    platform::Loop::current().destroyWindow(window_);
  }

  // Runs the loop until the event arrives and returns the events up to and including it (none
  // when it did not come); later ones stay.
  std::vector<uint32_t> eventsUntil(uint32_t event) {
    const bool arrived = platform::Loop::current().runUntil(
        [&] { return std::find(events_.begin(), events_.end(), event) != events_.end(); }, 15000);
    if (!arrived) {
      return {};
    }
    const auto end = std::find(events_.begin(), events_.end(), event) + 1;
    std::vector<uint32_t> taken(events_.begin(), end);
    events_.erase(events_.begin(), end);
    return taken;
  }
  // Runs the loop until the event arrives, and forgets the events before it.
  bool waitFor(uint32_t event) { return !eventsUntil(event).empty(); }

  std::string log() const { return platform::testing::readFile(logPath_); }

  platform::testing::LeakGuard guard_;
  platform::testing::PortFolder ports_;
  platform::testing::TempDir logDir_;
  const std::string logPath_ = (logDir_.path() / "link.log").string();
  sim::testing::SimProcess sim_;
  uint32_t window_ = 0;
  std::vector<uint32_t> events_;
};

TEST_F(SimulatorLink, EepromRoundTripSlaveReceiveAndClose) {
  I2CLinkRecord record{};
  record.ComPortNo = kPort;
  record.WmMsgNo = kMsgNo;
  record.LogFileName = logPath_.c_str();
  record.LogFileLevel = 2;
  record.LogFileSize = 10000;
  record.HostSlaveAddr = 0x70;
  record.BusTimeOut = 1000;
  record.MasterBitRate = 1;
  record.SlaveRxBufSize = 64;
  ASSERT_EQ(I2COpen(window_, 0, &record), 0u);
  ASSERT_TRUE(waitFor(I2C_EV_OPEN_COMPLETE));

  const uint8_t write[] = {0x20, 0x11, 0x5B, 0x24, 0xC3, 0x00};
  ASSERT_EQ(I2CMasterTx(0xA0, write, sizeof write, 1), 0u);
  ASSERT_TRUE(waitFor(I2C_EV_MASTER_TX_COMPLETE));
  const uint8_t pointer[] = {0x20};
  ASSERT_EQ(I2CMasterTxRx(0xA0, pointer, 1, 5, 1), 0u);
  // The pointer's write is reported before the data.
  ASSERT_EQ(eventsUntil(I2C_EV_MASTER_RX_COMPLETE),
            (std::vector<uint32_t>{I2C_EV_MASTER_TX_COMPLETE, I2C_EV_MASTER_RX_COMPLETE}));
  I2CLinkRecord afterRead{};
  ASSERT_EQ(I2CGetStatus(&afterRead), 0u);
  EXPECT_EQ(afterRead.MasterTxByteCount, 1u);
  uint8_t readBack[8] = {};
  ASSERT_EQ(I2CGetMasterRxMsg(sizeof readBack, readBack), 5u);
  EXPECT_EQ(std::vector<uint8_t>(readBack, readBack + 5),
            std::vector<uint8_t>(write + 1, write + sizeof write));

  EXPECT_EQ(sim_.command("write 0x38 DE AD BE EF"), "ok write 0x38 4");
  ASSERT_TRUE(waitFor(I2C_EV_SLAVE_RX_COMPLETE));
  uint8_t slave[8] = {};
  ASSERT_EQ(I2CGetSlaveRxMsg(sizeof slave, slave), 4u);
  EXPECT_EQ(std::vector<uint8_t>(slave, slave + 4), (std::vector<uint8_t>{0xDE, 0xAD, 0xBE, 0xEF}));

  EXPECT_EQ(sim_.command("read 0x38 3"), "ok read 0x38 3");
  ASSERT_TRUE(waitFor(I2C_EV_SLAVE_TX_REQUEST));
  const uint8_t answer[] = {0x01, 0x02, 0x03};
  ASSERT_EQ(I2CSlaveTx(answer, sizeof answer), 0u);
  EXPECT_EQ(sim_.lineStartingWith("event read"), "event read 0x38 01 02 03");

  I2CLinkRecord seen{};
  ASSERT_EQ(I2CGetStatus(&seen), 0u);
  EXPECT_EQ(seen.FirmwareVersion, 213u);
  EXPECT_EQ(seen.LinkStatus, 1u);
  EXPECT_EQ(I2CClose(), 0u);

  const std::string text = log();
  for (const char* expected :
       {" L1: I2C Link: I2COpen() Accepted.\r\n", " L1: I2C Link: Vantor Firmware Ver  2.13.\r\n",
        " L1: I2C Link: Connection Established, Open Complete.\r\n",
        " L2: I2C Link: Slave Rx Last Received.\r\n", " L1: I2C Link: I2CClose() Successful.\r\n",
        " L1: ----- END OF LOG -----.\r\n"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
}

// The simulator dies in the middle of a long receive: its pty hangs up, and the library ends
// the receive with 274 at its next tick instead of waiting for an answer that cannot come.
TEST_F(SimulatorLink, ReceiveInterruptedByTheSimulatorsDeathEndsAtOnce) {
  I2CLinkRecord record{};
  record.ComPortNo = kPort;
  record.WmMsgNo = kMsgNo;
  record.LogFileName = logPath_.c_str();
  record.LogFileLevel = 1;
  record.LogFileSize = 10000;
  record.HostSlaveAddr = 0x70;
  record.BusTimeOut = 1000;
  record.MasterBitRate = 1;
  record.MasterRxBufSize = 2048;
  ASSERT_EQ(I2COpen(window_, 0, &record), 0u);
  ASSERT_TRUE(waitFor(I2C_EV_OPEN_COMPLETE));
  ASSERT_EQ(I2CMasterRx(0xA0, 2000, 1), 0u);
  ASSERT_TRUE(platform::Loop::current().runUntil(
      [] {
        I2CLinkRecord seen{};
        I2CGetStatus(&seen);
        return seen.MasterRxMsgSize >= 64;
      },
      15000));

  sim_.stop(SIGKILL);
  const platform::Millis killed = platform::now();
  ASSERT_TRUE(waitFor(I2C_EV_NOT_RESPONDING));
  EXPECT_LT(platform::now() - killed, 500) << "the silence limit would be 11 s";
  I2CLinkRecord seen{};
  ASSERT_EQ(I2CGetStatus(&seen), 0u);
  EXPECT_EQ(seen.LinkStatus, 0u);
  EXPECT_EQ(seen.MasterStatus, I2C_EV_NOT_RESPONDING);
  const std::string text = log();
  for (const char* expected : {" L1: Comm Link: FAILURE - ReadFile Error = 5.\r\n",
                               " L1: Data Link: FAILURE - Comm Port Lost.\r\n",
                               " L1: I2C Link: FAILURE - Host Adapter Not Responding.\r\n"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
}

}  // namespace
