// The slave side: receive messages held back until fetched, transmit data loaded before or
// after the adapter asks, requests deferred behind a master operation, address and
// general-call changes.

#include <gtest/gtest.h>

#include <numeric>

#include "api_fixture.h"

namespace vtlink_test {
namespace {

using SlaveTest = LinkTest;

// The first frame (0x31) carries 0x01 0x02 and the last (0x32) carries 0x03, so the assembled
// message is three bytes long; the byte right after 0x32 is what SlaveRxGCDetect reports later:
// 0x01 gives 1 here, and 0x00 gives 0 for the repeated frame below.
TEST_F(SlaveTest, BackToBackMessagesWaitAtTheAdapterUntilFetched) {
  openLink();
  // Acknowledgements are counted from this baseline, so any made while opening do not affect the
  // +2 check.
  int acks = adapter_->hostAcks();
  adapter_->sendFrame({0x31, 0x00, 0x01, 0x02});
  adapter_->sendFrame({0x32, 0x01, 0x03});
  ASSERT_TRUE(tickUntilEvent(I2C_EV_SLAVE_RX_COMPLETE));
  EXPECT_EQ(adapter_->hostAcks(), acks + 2);
  EXPECT_TRUE(logged(2, "I2C Link: Slave Rx Data Received."));
  EXPECT_TRUE(logged(2, "I2C Link: Slave Rx Last Received."));
  // The level-3 data line shows the last frame's bytes after its command byte ([01][03]), not the
  // assembled message 01 02 03.
  EXPECT_TRUE(logged(3, "I2C Link: Rx Data = \"[01][03]\"."));

  // The next message's frame is neither taken nor acknowledged while the first waits.
  acks = adapter_->hostAcks();
  adapter_->sendFrame({0x32, 0x00, 0xAA});
  tick(4);
  EXPECT_EQ(adapter_->hostAcks(), acks);
  EXPECT_TRUE(takeEvents().empty());
  I2CLinkRecord seen = status();
  EXPECT_EQ(seen.SlaveStatus, I2C_EV_SLAVE_RX_COMPLETE);
  EXPECT_EQ(seen.SlaveRxMsgPresent, 1u);
  EXPECT_EQ(seen.SlaveRxMsgSize, 3u);
  EXPECT_EQ(seen.SlaveRxGCDetect, 1u);

  uint8_t out[8] = {};
  // The 8-byte buffer holds the 3-byte message and the return is the message size; the fetch puts
  // the slave side back to I2C_SLAVE_IDLE, and only then can the held frame be taken.
  ASSERT_EQ(I2CGetSlaveRxMsg(sizeof out, out), 3u);
  EXPECT_EQ(Bytes(out, out + 3), (Bytes{0x01, 0x02, 0x03}));
  EXPECT_EQ(status().SlaveStatus, I2C_SLAVE_IDLE);

  // The adapter repeats the frame it got no acknowledgement for.
  adapter_->sendFrame({0x32, 0x00, 0xAA});
  // The repeated frame is acknowledged only now (acks + 1) and arrives as a one-byte message 0xAA
  // with general call cleared.
  ASSERT_TRUE(tickUntilEvent(I2C_EV_SLAVE_RX_COMPLETE));
  EXPECT_EQ(adapter_->hostAcks(), acks + 1);
  ASSERT_EQ(I2CGetSlaveRxMsg(sizeof out, out), 1u);
  EXPECT_EQ(out[0], 0xAA);
  EXPECT_EQ(status().SlaveRxGCDetect, 0u);
}

// With SlaveRxBufSize 4 and six bytes sent, 1, 2, 3 from the first frame and 4 from the second are
// kept, while 5 and 6 are dropped with a level-1 warning.
TEST_F(SlaveTest, ReceiveBeyondTheBufferIsTrimmed) {
  I2CLinkRecord record = defaultRecord();
  record.SlaveRxBufSize = 4;
  openLink(record);
  adapter_->sendFrame({0x31, 0x00, 1, 2, 3});
  adapter_->sendFrame({0x32, 0x00, 4, 5, 6});
  ASSERT_TRUE(tickUntilEvent(I2C_EV_SLAVE_RX_COMPLETE));
  EXPECT_TRUE(logged(1, "I2C Link: WARNING - Trimming Excess Slave Rx Data."));
  uint8_t out[8] = {};
  ASSERT_EQ(I2CGetSlaveRxMsg(sizeof out, out), 4u);
  EXPECT_EQ(Bytes(out, out + 4), (Bytes{1, 2, 3, 4}));
}

// A 0x41 start request with nothing loaded raises I2C_EV_SLAVE_TX_REQUEST and sets SlaveTxMsgReq
// to 1.
TEST_F(SlaveTest, RequestWithoutDataRaises530AndSlaveTxServesIt) {
  openLink();
  adapter_->sendFrame({0x41});
  ASSERT_TRUE(tickUntilEvent(I2C_EV_SLAVE_TX_REQUEST));
  EXPECT_TRUE(logged(2, "I2C Link: Slave Tx Start Request Received."));
  EXPECT_TRUE(logged(2, "I2C Link: NOTICE - Slave Tx Notification."));
  I2CLinkRecord seen = status();
  EXPECT_EQ(seen.SlaveStatus, I2C_EV_SLAVE_TX_REQUEST);
  EXPECT_EQ(seen.SlaveTxMsgReq, 1);
  // The adapter waits for slave data: master requests must wait too.
  EXPECT_EQ(I2CMasterRx(0xA0, 2, 1), I2C_ERR_BUSY);
  EXPECT_TRUE(logged(2, "Data Link: WARNING - Slave Operation in Progress."));

  const uint8_t data[3] = {0xC0, 0xC1, 0xC2};
  // Loading data answers the pending request: one pump sends command 0x43 followed by the three
  // bytes, and both SlaveStatus and SlaveTxMsgReq go back to idle.
  ASSERT_EQ(I2CSlaveTx(data, 3), I2C_OK);
  adapter_->pump();
  EXPECT_EQ(adapter_->takeCommands(), (std::vector<Bytes>{{0x43, 0xC0, 0xC1, 0xC2}}));
  seen = status();
  EXPECT_EQ(seen.SlaveStatus, I2C_SLAVE_IDLE);
  EXPECT_EQ(seen.SlaveTxMsgReq, 0);
  EXPECT_TRUE(logged(1, "I2C Link: I2CSlaveTx() Complete."));
}

// Twenty bytes loaded ahead go out in 16-byte blocks: 16 on the 0x41 start request, the last 4 on
// the first 0x42 more request, and a bare 0x43 on the second 0x42; no event is raised because data
// was already waiting.
TEST_F(SlaveTest, DataLoadedBeforeTheRequestGoesOutInBlocksWithoutAnEvent) {
  openLink();
  Bytes data(20);
  std::iota(data.begin(), data.end(), 0x50);
  ASSERT_EQ(I2CSlaveTx(data.data(), 20), I2C_OK);
  // A second load while the first is still queued is refused with I2C_ERR_BUSY.
  EXPECT_EQ(I2CSlaveTx(data.data(), 20), I2C_ERR_BUSY);
  EXPECT_TRUE(logged(1, "I2C Link: WARNING - Slave Tx Buffer Busy."));
  // Loaded data is held until the adapter asks, so two ticks send nothing.
  tick(2);
  EXPECT_TRUE(adapter_->takeCommands().empty());

  adapter_->sendFrame({0x41});
  ASSERT_TRUE(tickUntil([&] { return adapter_->commands().size() == 1; }));
  adapter_->sendFrame({0x42});
  ASSERT_TRUE(tickUntil([&] { return adapter_->commands().size() == 2; }));
  adapter_->sendFrame({0x42});
  ASSERT_TRUE(tickUntil([&] { return adapter_->commands().size() == 3; }));
  Bytes first{0x43};
  first.insert(first.end(), data.begin(), data.begin() + 16);
  Bytes second{0x43};
  second.insert(second.end(), data.begin() + 16, data.end());
  EXPECT_EQ(adapter_->takeCommands(), (std::vector<Bytes>{first, second, {0x43}}));
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_TRUE(logged(2, "I2C Link: Slave Tx More Request Received."));
  // After the empty 0x43 the buffer is free again, so a new load is accepted.
  EXPECT_EQ(I2CSlaveTx(data.data(), 1), I2C_OK);
}

// While the master read is outstanding, the 0x41 request is logged as deferred with no event, and
// a reopen is refused with I2C_ERR_IN_PROGRESS; the adapter's 0x81 raises I2C_EV_ADAPTER_BUSY,
// then the deferred request is served, after which master reads and address changes are refused as
// busy.
TEST_F(SlaveTest, RequestDuringAMasterOperationIsServedWhenTheAdapterRefusesIt) {
  openLink();
  ASSERT_EQ(I2CMasterRx(0xA0, 4, 1), I2C_OK);
  adapter_->sendFrame({0x41});
  tick(4);
  EXPECT_TRUE(logged(2, "I2C Link: WARNING - Master Operation in Progress."));
  EXPECT_TRUE(logged(2, "I2C Link: NOTICE - Slave Tx Notification Deferred."));
  EXPECT_TRUE(takeEvents().empty());
  const I2CLinkRecord record = defaultRecord();
  EXPECT_EQ(I2COpen(window_, 0, &record), I2C_ERR_IN_PROGRESS);

  adapter_->sendFrame({0x81});
  EXPECT_EQ(collectUntil(I2C_EV_SLAVE_TX_REQUEST),
            (std::vector<uint32_t>{I2C_EV_ADAPTER_BUSY, I2C_EV_SLAVE_TX_REQUEST}));
  EXPECT_EQ(I2CMasterRx(0xA0, 4, 1), I2C_ERR_BUSY);
  EXPECT_EQ(I2CChangeSlaveAddress(0x70), I2C_ERR_BUSY);
}

// The 0x22 frame completes the 2-byte master read, and the deferred request's event comes only
// after I2C_EV_MASTER_RX_COMPLETE.
TEST_F(SlaveTest, RequestDuringAMasterOperationIsServedWhenItCompletes) {
  openLink();
  ASSERT_EQ(I2CMasterRx(0xA0, 2, 1), I2C_OK);
  adapter_->sendFrame({0x41});
  adapter_->sendFrame({0x22, 0x01, 0x02});
  EXPECT_EQ(collectUntil(I2C_EV_SLAVE_TX_REQUEST),
            (std::vector<uint32_t>{I2C_EV_MASTER_RX_COMPLETE, I2C_EV_SLAVE_TX_REQUEST}));
}

// The adapter asks for more, or starts the next read, only once it has the block before:
// either request stands for that block's acknowledgement, and the next block goes out at once.
TEST_F(SlaveTest, NextRequestStandsForTheAcknowledgementOfTheLastBlock) {
  openLink();
  const uint8_t data[20] = {};
  ASSERT_EQ(I2CSlaveTx(data, 20), I2C_OK);
  // With frame acknowledgements withheld, only the adapter's next 0x42 or 0x41 can stand for the
  // previous block's acknowledgement.
  adapter_->acknowledgeFrames = false;
  adapter_->sendFrame({0x41});
  ASSERT_TRUE(tickUntil([&] { return adapter_->commands().size() == 1; }));
  adapter_->sendFrame({0x42});
  ASSERT_TRUE(tickUntil([&] { return adapter_->commands().size() == 2; }));
  // The second 4-byte block has gone out unacknowledged, yet a new load is already accepted.
  ASSERT_EQ(I2CSlaveTx(data, 4), I2C_OK);
  adapter_->sendFrame({0x41});
  ASSERT_TRUE(tickUntil([&] { return adapter_->commands().size() == 3; }));
  EXPECT_EQ(adapter_->commands().back(), (Bytes{0x43, 0, 0, 0, 0}));
  // The 4 zero bytes loaded before the 0x41 go out at once as 0x43 plus four zeros, so no request
  // event is raised.
  EXPECT_TRUE(takeEvents().empty()) << "no 803";
}

// Each refusal queues nothing, so two ticks send no command; 513 is one over the 512-byte
// SlaveTxBufSize reported in the log.
TEST_F(SlaveTest, SlaveTxRefusals) {
  openLink();
  const uint8_t data[513] = {};
  EXPECT_EQ(I2CSlaveTx(nullptr, 4), I2C_ERR_NULL_POINTER);
  EXPECT_TRUE(logged(1, "I2C Link: FAILURE - Null Data Buffer Pointer Argument Detected."));
  EXPECT_EQ(I2CSlaveTx(data, 0), I2C_ERR_LENGTH);
  EXPECT_TRUE(logged(1, "I2C Link: FAILURE - Zero Msg Length Argument."));
  EXPECT_EQ(I2CSlaveTx(data, 513), I2C_ERR_LENGTH);
  EXPECT_TRUE(logged(1, "I2C Link: FAILURE - Msg Length Argument (513) > SlaveTxBufSize (512)."));
  tick(2);
  EXPECT_TRUE(adapter_->takeCommands().empty());
}

TEST_F(SlaveTest, AddressChangeIsConfirmedWith531) {
  openLink();
  // 0x71 is refused with I2C_ERR_ADDRESS, logged in decimal (113), and the refusal leaves the
  // master side idle.
  EXPECT_EQ(I2CChangeSlaveAddress(0x71), I2C_ERR_ADDRESS);
  EXPECT_TRUE(logged(1, "I2C Link: FAILURE - Invalid Host Adapter I2C Slave Address (113)."));
  EXPECT_EQ(status().MasterStatus, I2C_MASTER_IDLE);

  // The adapter confirms the address command 0x61 by sending a 0x62 frame, which completes the
  // change.
  adapter_->onCommand = [this](const Bytes& c) {
    if (c[0] == 0x61) {
      adapter_->sendFrame({0x62});
    }
  };
  // HostSlaveAddr takes the new address at once, before confirmation, and a second change while
  // 0x62 is still awaited is refused as busy.
  ASSERT_EQ(I2CChangeSlaveAddress(0x70), I2C_OK);
  EXPECT_EQ(status().HostSlaveAddr, 0x70);
  EXPECT_EQ(I2CChangeSlaveAddress(0x72), I2C_ERR_BUSY);
  EXPECT_TRUE(logged(2, "I2C Link: WARNING - Link Operation in Progress."));
  ASSERT_TRUE(tickUntilEvent(I2C_EV_SLAVE_ADDRESS_CHANGED));
  EXPECT_EQ(adapter_->takeCommands(), (std::vector<Bytes>{{0x61, 0x70}}));
  const I2CLinkRecord seen = status();
  EXPECT_EQ(seen.MasterStatus, I2C_MASTER_IDLE);
  EXPECT_EQ(seen.SlaveStatus, I2C_EV_SLAVE_ADDRESS_CHANGED);
  EXPECT_TRUE(logged(1, "I2C Link: I2CChangeSlaveAddress(0X70)."));
  EXPECT_TRUE(logged(1, "I2C Link: Slave Change Address Complete."));
}

TEST_F(SlaveTest, GeneralCallChangeIsConfirmedWith532) {
  openLink();
  // The adapter confirms the general-call command 0x71 with a 0x72 frame.
  adapter_->onCommand = [this](const Bytes& c) {
    if (c[0] == 0x71) {
      adapter_->sendFrame({0x72});
    }
  };
  ASSERT_EQ(I2CChangeSlaveGCEnable(1), I2C_OK);
  ASSERT_TRUE(tickUntilEvent(I2C_EV_SLAVE_GC_CHANGED));
  // The command carries the enable flag 0x01, and the log spells that argument as ENABLE.
  EXPECT_EQ(adapter_->takeCommands(), (std::vector<Bytes>{{0x71, 0x01}}));
  const I2CLinkRecord seen = status();
  EXPECT_EQ(seen.SlaveRxGCEnable, 1);
  EXPECT_EQ(seen.SlaveStatus, I2C_EV_SLAVE_GC_CHANGED);
  EXPECT_TRUE(logged(1, "I2C Link: I2CChangeSlaveGCEnable(ENABLE)."));
  EXPECT_TRUE(logged(1, "I2C Link: Change Slave Gen. Call Enable Complete."));
}

}  // namespace
}  // namespace vtlink_test
