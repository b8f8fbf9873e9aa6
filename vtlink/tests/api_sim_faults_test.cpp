// The library against the simulator's engine in this process, on the virtual clock, with the
// simulator's own line faults: every operation ends once, with its own outcome and data, and
// an adapter that falls silent ends the wait within the limit.

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <optional>
#include <vector>

#include "api_fixture.h"
#include "platform/testing/case_name.h"
#include "sim/adapter.h"
#include "sim/devices.h"
#include "sim/memory_transport.h"

namespace vtlink_test {
namespace {

const std::vector<uint32_t> kTransmitThenReceive{I2C_EV_MASTER_TX_COMPLETE,
                                                 I2C_EV_MASTER_RX_COMPLETE};

class SimFaultTest : public LinkTest {
 protected:
  static constexpr int kSimPort = 8;

  void SetUp() override {
    LinkTest::SetUp();
    sim_.emplace(sim::AdapterOptions{});
    line_.emplace(*sim_, kSimPort);
    Bytes contents(sim::Eeprom256::kSize);
    std::iota(contents.begin(), contents.end(), 0);
    eeprom().poke(0, contents);
  }
  void TearDown() override {
    I2CClose();
    line_.reset();  // its timer serves the line
    sim_.reset();
    LinkTest::TearDown();
  }

  sim::Eeprom256& eeprom() { return *dynamic_cast<sim::Eeprom256*>(sim_->bus().device(0xA0)); }

  I2CLinkRecord simRecord() const {
    I2CLinkRecord record = defaultRecord();
    record.ComPortNo = kSimPort;
    record.MasterRxBufSize = 2048;
    return record;
  }

  // Every event of the next `ms` of virtual time.
  std::vector<uint32_t> eventsWithin(platform::Millis ms) {
    tick(static_cast<int>(ms / 50));
    return takeEvents();
  }

  // Reads eight bytes from `at` and expects exactly their own data, after one 280 for the
  // pointer and one 281.
  void expectOwnRead(std::uint8_t at) {
    const uint8_t pointer[1] = {at};
    ASSERT_EQ(I2CMasterTxRx(0xA0, pointer, 1, 8, 1), I2C_OK);
    EXPECT_EQ(eventsWithin(2000), kTransmitThenReceive);
    EXPECT_EQ(status().MasterTxByteCount, 1u);
    Bytes got(16, 0);
    ASSERT_EQ(I2CGetMasterRxMsg(16, got.data()), 8u);
    Bytes expected(8);
    std::iota(expected.begin(), expected.end(), at);
    EXPECT_EQ(Bytes(got.begin(), got.begin() + 8), expected);
  }

  std::optional<sim::Adapter> sim_;
  std::optional<sim::MemoryTransport> line_;
};

// One corrupted acknowledgement: the command runs once, ends once, and leaves no copy behind
// for the next request.
struct CorruptedAckCase {
  const char* name;
  std::function<uint32_t()> request;
  std::vector<uint32_t> events;
  // Where a read starts: the pointer the request writes first, else where the EEPROM's is.
  std::optional<std::uint8_t> pointer = std::nullopt;
};

class OneCorruptedAcknowledgement : public SimFaultTest,
                                    public ::testing::WithParamInterface<CorruptedAckCase> {};

TEST_P(OneCorruptedAcknowledgement, RunsTheCommandOnceAndEndsItOnce) {
  openLink(simRecord());
  const std::uint8_t pointerBefore = eeprom().pointer();
  ASSERT_EQ(sim_->execute("fault corrupt once"), "ok fault corrupt once");
  ASSERT_EQ(GetParam().request(), I2C_OK);
  EXPECT_EQ(eventsWithin(2000), GetParam().events);
  EXPECT_EQ(sim_->execute("faults"), "ok faults none") << "the fault was not used";
  EXPECT_TRUE(logged(2, "Data Link: Invalid ACK Received, Requesting ACK Repeat."));
  if (GetParam().events.back() == I2C_EV_MASTER_RX_COMPLETE) {
    EXPECT_EQ(status().MasterRxMsgSize, 8u);
    EXPECT_EQ(eeprom().pointer(),
              static_cast<std::uint8_t>(GetParam().pointer.value_or(pointerBefore) + 8))
        << "read once";
  }
  expectOwnRead(0x80);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, OneCorruptedAcknowledgement,
    ::testing::Values(CorruptedAckCase{"Receive",
                                       [] { return I2CMasterRx(0xA0, 8, 1); },
                                       {I2C_EV_MASTER_RX_COMPLETE}},
                      CorruptedAckCase{"TransmitThenReceive",
                                       [] {
                                         static const uint8_t pointer[1] = {0x40};
                                         return I2CMasterTxRx(0xA0, pointer, 1, 8, 1);
                                       },
                                       kTransmitThenReceive, 0x40},
                      CorruptedAckCase{"Transmit",
                                       [] {
                                         static const uint8_t data[17] = {
                                             0x40, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47,
                                             0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F};
                                         return I2CMasterTx(0xA0, data, sizeof data, 1);
                                       },
                                       {I2C_EV_MASTER_TX_COMPLETE}},
                      CorruptedAckCase{"GeneralCallChange",
                                       [] { return I2CChangeSlaveGCEnable(1); },
                                       {I2C_EV_SLAVE_GC_CHANGED}}),
    platform::testing::caseName);

// A lost acknowledgement: the adapter's answer stands for it, and the next request is taken
// at once instead of being refused until the data link gives the acknowledgement up.
TEST_F(SimFaultTest, LostAcknowledgementHoldsUpNothing) {
  openLink(simRecord());
  ASSERT_EQ(sim_->execute("fault lose once"), "ok fault lose once");
  const uint8_t data[3] = {0x10, 0xAB, 0xCD};
  ASSERT_EQ(I2CMasterTx(0xA0, data, sizeof data, 1), I2C_OK);
  EXPECT_EQ(collectUntil(I2C_EV_MASTER_TX_COMPLETE, 2),
            std::vector<uint32_t>{I2C_EV_MASTER_TX_COMPLETE});
  EXPECT_EQ(sim_->execute("faults"), "ok faults none");
  expectOwnRead(0x80);
  EXPECT_EQ(eeprom().contents()[0x11], 0xCD);
}

// The adapter falls silent in the middle of a long receive: the receive ends with 274 once the
// adapter has said nothing for its bus time-out plus 10 s, and a new open works.
TEST_F(SimFaultTest, ReceiveInterruptedBySilenceEndsAtTheLimit) {
  openLink(simRecord());
  ASSERT_EQ(I2CMasterRx(0xA0, 2000, 1), I2C_OK);
  ASSERT_TRUE(tickUntil([&] { return status().MasterRxMsgSize >= 64; }));
  ASSERT_EQ(sim_->execute("fault silence on"), "ok fault silence on");
  const platform::Millis silent = clock_->now();
  EXPECT_EQ(collectUntil(I2C_EV_NOT_RESPONDING, 300), std::vector<uint32_t>{I2C_EV_NOT_RESPONDING});
  const platform::Millis limit = 1000 + 10000;
  EXPECT_GE(clock_->now() - silent, limit - 50);
  EXPECT_LE(clock_->now() - silent, limit + 50);
  EXPECT_TRUE(logged(1, "Data Link: FAILURE - Device Silent for 11000 Msec."));
  EXPECT_EQ(status().LinkStatus, 0u);
  EXPECT_EQ(I2CMasterRx(0xA0, 8, 1), I2C_ERR_NOT_OPEN);

  ASSERT_EQ(sim_->execute("fault silence off"), "ok fault silence off");
  openLink(simRecord());
  expectOwnRead(0x20);
}

}  // namespace
}  // namespace vtlink_test
