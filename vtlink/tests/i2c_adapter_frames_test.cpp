// The adapter's frames that end or accompany an operation, frames of unknown type, and what
// happens when the data link cannot take the next frame.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "api_fixture.h"
#include "platform/testing/case_name.h"

namespace vtlink_test {
namespace {

struct EndingFrameCase {
  const char* name;
  std::uint8_t type;
  uint32_t event;
  int level;
  std::string line;
};

class EndingFrame : public LinkTest, public ::testing::WithParamInterface<EndingFrameCase> {};

TEST_P(EndingFrame, EndsTheMasterOperationAndKeepsTheLinkOpen) {
  const EndingFrameCase& c = GetParam();
  openLink();
  ASSERT_EQ(I2CMasterRx(0xA0, 4, 1), I2C_OK);
  tick(2);
  const int acks = adapter_->hostAcks();
  adapter_->sendFrame({c.type});
  ASSERT_TRUE(tickUntilEvent(c.event));
  EXPECT_EQ(adapter_->hostAcks(), acks + 1);
  EXPECT_TRUE(logged(c.level, c.line)) << c.line;
  const I2CLinkRecord seen = status();
  EXPECT_EQ(seen.MasterStatus, c.event);
  EXPECT_EQ(seen.LinkStatus, 1u);
  EXPECT_EQ(I2CMasterRx(0xA0, 4, 1), I2C_OK);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, EndingFrame,
    ::testing::Values(
        EndingFrameCase{"AdapterBusy", 0x81, I2C_EV_ADAPTER_BUSY, 1,
                        "I2C Link: Host Adapter Busy, Master Tx/Rx Msg Not Accepted."},
        EndingFrameCase{"SlaveNotAcknowledging", 0x82, I2C_EV_SLAVE_NACK, 2,
                        "I2C Link: Addressed Slave Not Aknowledging."},
        EndingFrameCase{"ArbitrationLost", 0x83, I2C_EV_ARBITRATION_LOST, 2,
                        "I2C Link: Bus Abritration Loss Detected."},
        EndingFrameCase{"BusError", 0x84, I2C_EV_BUS_ERROR, 1, "I2C Link: Bus Error Detected."},
        EndingFrameCase{"BusTimeout", 0x85, I2C_EV_BUS_TIMEOUT, 2,
                        "I2C Link: Bus Aquisition/Byte Transfer Timeout Detected."}),
    platform::testing::caseName);

// An answer that matches no pending request is a late copy (the adapter ran a resent command
// once more): it is acknowledged, so the adapter stops repeating it, and goes no further.
enum class Pending { Nothing, Transmit, Receive };

struct StaleAnswerCase {
  const char* name;
  Pending pending;
  Bytes frame;
};

class StaleAnswer : public LinkTest, public ::testing::WithParamInterface<StaleAnswerCase> {};

TEST_P(StaleAnswer, IsAcknowledgedAndDropped) {
  const StaleAnswerCase& c = GetParam();
  openLink();
  const uint8_t data[2] = {1, 2};
  if (c.pending == Pending::Transmit) {
    ASSERT_EQ(I2CMasterTx(0xA0, data, 2, 1), I2C_OK);
  } else if (c.pending == Pending::Receive) {
    ASSERT_EQ(I2CMasterRx(0xA0, 4, 1), I2C_OK);
  }
  tick(2);
  const uint32_t before = status().MasterStatus;
  const int acks = adapter_->hostAcks();
  adapter_->sendFrame(c.frame);
  tick(4);
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(adapter_->hostAcks(), acks + 1);
  char line[64];
  std::snprintf(line, sizeof line, "I2C Link: NOTICE - Stale Adapter Frame Dropped (%#X).",
                unsigned{c.frame[0]});
  EXPECT_TRUE(logged(2, line)) << line;
  EXPECT_EQ(status().MasterStatus, before);
  EXPECT_EQ(status().MasterRxMsgSize, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, StaleAnswer,
    ::testing::Values(
        StaleAnswerCase{"LinkOpenReplyWhenOpen", Pending::Nothing, {0x02, 0x02, 0xD5}},
        StaleAnswerCase{"TransmitRequestWhenIdle", Pending::Nothing, {0x13, 0x00}},
        StaleAnswerCase{"TransmitCompleteWhenIdle", Pending::Nothing, {0x14, 0x04}},
        StaleAnswerCase{"BusErrorWhenIdle", Pending::Nothing, {0x84}},
        StaleAnswerCase{"GeneralCallChangedWhenIdle", Pending::Nothing, {0x72}},
        StaleAnswerCase{"ReceiveDataDuringATransmit", Pending::Transmit, {0x22, 7, 8}},
        StaleAnswerCase{"TransmitCompleteDuringAReceive", Pending::Receive, {0x14, 2}},
        StaleAnswerCase{"AddressChangedDuringAReceive", Pending::Receive, {0x62}}),
    platform::testing::caseName);

using AdapterFrameTest = LinkTest;

TEST_F(AdapterFrameTest, UnknownTypeIsLoggedAndLeftUnacknowledged) {
  openLink();
  const int acks = adapter_->hostAcks();
  adapter_->sendFrame({0x99, 0x01});
  tick(4);
  EXPECT_TRUE(logged(1, "I2C Link: WARNING - Unknown Frame Type Received (0X99)."));
  EXPECT_EQ(adapter_->hostAcks(), acks);
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(status().MasterStatus, I2C_EV_OPEN_COMPLETE);
}

TEST_F(AdapterFrameTest, AdapterLogTextGoesIntoTheLog) {
  openLink();
  const int acks = adapter_->hostAcks();
  adapter_->sendFrame({0x86, 'R', 'e', 'a', 'd', 'y'});
  tick(4);
  EXPECT_TRUE(logged(1, "Vantor Log: Ready."));
  EXPECT_EQ(adapter_->hostAcks(), acks + 1);
  EXPECT_TRUE(takeEvents().empty());
}

TEST_F(AdapterFrameTest, RefusedRequestLeavesTheUnacknowledgedFrameIntact) {
  openLink();
  const uint8_t slaveData[3] = {1, 2, 3};
  ASSERT_EQ(I2CSlaveTx(slaveData, 3), I2C_OK);
  adapter_->acknowledgeFrames = false;
  // Slave data the adapter asked for, not yet acknowledged: nothing answers it to prove that
  // it arrived, so the data link has to wait for the acknowledgement.
  adapter_->sendFrame({0x41});
  ASSERT_TRUE(tickUntil([&] { return adapter_->commands().size() == 1; }));
  const uint8_t data[3] = {9, 8, 7};
  EXPECT_EQ(I2CMasterTx(0xB0, data, 3, 1), I2C_ERR_FRAME_TX);
  EXPECT_TRUE(logged(1, "I2C Link: FAILURE - Command Frame Tx Not Accepted."));
  EXPECT_EQ(status().MasterStatus, I2C_MASTER_IDLE);
  // The data link resends on NACK, and what it resends is the slave data.
  adapter_->takeCommands();
  adapter_->sendRaw({'N'});
  tick(2);
  EXPECT_EQ(adapter_->takeCommands(), (std::vector<Bytes>{{0x43, 1, 2, 3}}));
}

// The adapter asks for the next block only once it has the last: the request stands for the
// block's acknowledgement, lost or slow, and the next block goes out at once.
TEST_F(AdapterFrameTest, RequestForTheNextBlockStandsForTheAcknowledgement) {
  openLink();
  adapter_->acknowledgeFrames = false;
  uint8_t data[40] = {};
  ASSERT_EQ(I2CMasterTx(0xA0, data, 40, 1), I2C_OK);
  for (std::size_t block = 1; block <= 2; ++block) {
    ASSERT_TRUE(tickUntil([&] { return adapter_->commands().size() == block; }, 4));
    adapter_->sendFrame({0x13, 0});
  }
  ASSERT_TRUE(tickUntil([&] { return adapter_->commands().size() == 3; }, 4));
  adapter_->sendFrame({0x14, 8});
  EXPECT_EQ(collectUntil(I2C_EV_MASTER_TX_COMPLETE, 4),
            std::vector<uint32_t>{I2C_EV_MASTER_TX_COMPLETE});
  EXPECT_EQ(adapter_->commands().size(), 3u) << "each block once";
  EXPECT_EQ(status().MasterTxByteCount, 40u);
  const uint8_t next[1] = {0};
  EXPECT_EQ(I2CMasterTx(0xA0, next, 1, 1), I2C_OK);
}

TEST_F(AdapterFrameTest, AdapterThatFallsSilentEndsTheLinkWith274) {
  openLink();
  adapter_->silent = true;
  ASSERT_EQ(I2CMasterRx(0xA0, 4, 1), I2C_OK);
  const platform::Millis sent = clock_->now();
  ASSERT_TRUE(tickUntilEvent(I2C_EV_NOT_RESPONDING, 400));
  // Repeat requests at 5 and 7 seconds, given up at 9.
  EXPECT_GE(clock_->now() - sent, 9000);
  EXPECT_LE(clock_->now() - sent, 9100);
  EXPECT_FALSE(adapter_->hostOpen());
  EXPECT_EQ(status().LinkStatus, 0u);
  EXPECT_EQ(status().MasterStatus, I2C_EV_NOT_RESPONDING);
  EXPECT_EQ(I2CMasterRx(0xA0, 4, 1), I2C_ERR_NOT_OPEN);
  EXPECT_EQ(logLines().back(), logLine(1, "----- END OF LOG -----."));
}

// The adapter took the request (it acknowledged it) and then falls silent: the wait ends with
// 274 once it has been silent longer than a working adapter can be, its bus time-out plus
// 10 s, and the library is ready for a new open.
struct SilenceCase {
  const char* name;
  uint32_t busTimeout;
  platform::Millis limit;
};

class SilentAfterTheAcknowledgement : public LinkTest,
                                      public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(SilentAfterTheAcknowledgement, EndsTheWaitWith274AtTheLimit) {
  I2CLinkRecord record = defaultRecord();
  record.BusTimeOut = GetParam().busTimeout;
  openLink(record);
  ASSERT_EQ(I2CMasterRx(0xA0, 4, 1), I2C_OK);
  ASSERT_TRUE(tickUntil([&] { return adapter_->commands().size() == 1; }));
  const platform::Millis heard = clock_->now() + 50;  // the tick that reads its acknowledgement
  adapter_->silent = true;
  EXPECT_EQ(collectUntil(I2C_EV_NOT_RESPONDING, 2000),
            std::vector<uint32_t>{I2C_EV_NOT_RESPONDING});
  // At the first tick that reaches the limit.
  EXPECT_GE(clock_->now() - heard, GetParam().limit);
  EXPECT_LT(clock_->now() - heard, GetParam().limit + 50);
  EXPECT_TRUE(logged(
      1, "Data Link: FAILURE - Device Silent for " + std::to_string(GetParam().limit) + " Msec."));
  EXPECT_TRUE(logged(1, "I2C Link: FAILURE - Host Adapter Not Responding."));
  EXPECT_EQ(status().LinkStatus, 0u);
  EXPECT_FALSE(adapter_->hostOpen());
  adapter_->silent = false;
  openLink(record);
}

INSTANTIATE_TEST_SUITE_P(BusTimeOuts, SilentAfterTheAcknowledgement,
                         ::testing::Values(SilenceCase{"Usual", 1000, 11000},
                                           SilenceCase{"None", 0, 10000},
                                           SilenceCase{"BeyondSixteenBits", 100000, 75535}),
                         platform::testing::caseName);

}  // namespace
}  // namespace vtlink_test
