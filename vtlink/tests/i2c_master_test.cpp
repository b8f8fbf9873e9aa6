// Master requests: the command frames byte for byte, transmit blocks on the adapter's
// requests, continuation, receive completion and trimming, and every refusal with its code.

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "api_fixture.h"
#include "platform/testing/case_name.h"

namespace vtlink_test {
namespace {

// Returns n bytes rising by one from first, wrapping past 0xFF because the element is uint8_t;
// counting(4, 0x10) gives 10 11 12 13, so each byte's place in a command frame can be read from
// its value.
Bytes counting(std::size_t n, std::uint8_t first = 0) {
  Bytes bytes(n);
  std::iota(bytes.begin(), bytes.end(), first);
  return bytes;
}

// head is taken by value so a braced header such as {0x11, 0xA0} can be passed straight in and
// extended; the result is the header bytes followed by tail, the shape of every expected command
// frame here.
Bytes concat(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Tests that never call answerTransmitBlocks get no answer to a transmit block and must send the
// adapter's frames themselves with sendFrame.
class MasterTest : public LinkTest {
 protected:
  // Answers transmit blocks as the adapter does: 0x13 for more, 0x14 with the count at the end.
  void answerTransmitBlocks() {
    // Runs for each command the link sends the adapter: the first byte is the command type, the
    // second is the address byte of a first block or the last-block flag of a continuation block.
    adapter_->onCommand = [this](const Bytes& c) {
      // 0x11 and 0x15 open a transmit with its address byte, as the FirstBlock cases show; 0x12 is
      // a further block; commands of any other type get no answer.
      const bool first = c[0] == 0x11 || c[0] == 0x15;
      if (!first && c[0] != 0x12) {
        return;
      }
      // On a first block, bit 0 of the address byte marks it as the last one, so a 40-byte
      // transmit opens with 0xA0, not 0xA1; on a 0x12 block the second byte is 1 only on the last.
      const bool last = first ? (c[1] & 1) != 0 : c[1] == 1;
      // A block holds at most 16 data bytes after its two header bytes. For 40 bytes: 16 and not
      // last gives 0x13, 16 gives 0x13 again, and the last 8 give {0x14, 8}.
      const bool more = c.size() - 2 == 16 && !last;
      if (more) {
        adapter_->sendFrame({0x13});
      } else {
        adapter_->sendFrame({0x14, static_cast<std::uint8_t>(c.size() - 2)});
      }
    };
  }
};

// The link must send the second and third blocks only after each 0x13, never all three blocks at
// once.
TEST_F(MasterTest, FortyByteTransmitGoesInThreeBlocksEachOnRequest) {
  openLink();
  answerTransmitBlocks();
  const Bytes data = counting(40, 0x10);
  ASSERT_EQ(I2CMasterTx(0xA0, data.data(), 40, 1), I2C_OK);
  // Accepted but not yet finished: MasterStatus stays busy until the completion event replaces it.
  EXPECT_EQ(status().MasterStatus, I2C_MASTER_BUSY);
  ASSERT_TRUE(tickUntilEvent(I2C_EV_MASTER_TX_COMPLETE));
  EXPECT_EQ(adapter_->takeCommands(),
            (std::vector<Bytes>{concat({0x11, 0xA0}, Bytes(data.begin(), data.begin() + 16)),
                                concat({0x12, 0x00}, Bytes(data.begin() + 16, data.begin() + 32)),
                                concat({0x12, 0x01}, Bytes(data.begin() + 32, data.end()))}));
  const I2CLinkRecord seen = status();
  EXPECT_EQ(seen.MasterStatus, I2C_EV_MASTER_TX_COMPLETE);
  EXPECT_EQ(seen.MasterTxByteCount, 40u);  // 16 + 16 by the requests, 8 by the count byte
  EXPECT_TRUE(logged(1, "I2C Link: I2CMasterTx(0XA0, " + hexAddress(data.data()) + ", 40, 1)."));
  EXPECT_TRUE(logged(1, "I2C Link: I2CMasterTxx(a0)."));
  EXPECT_TRUE(logged(1, "I2C Link: I2CMasterTxx(Continued)."));
  // One line for each of the two 0x13 answers, none for the final 0x14.
  EXPECT_TRUE(logged(2, "I2C Link: Master Tx Request Received."));
  EXPECT_TRUE(logged(1, "I2C Link: Master Tx Complete."));
  EXPECT_TRUE(logged(1, "I2C Link: I2CMasterTx() Accepted."));
}

// No scripted answers: the only reply the link gets is the frame sent below.
TEST_F(MasterTest, RequestForMoreWithNothingLeftCompletesTheTransmit) {
  openLink();
  const Bytes data = counting(4);
  ASSERT_EQ(I2CMasterTx(0xA0, data.data(), 4, 1), I2C_OK);
  // 0x13 asks for another block after the single 4-byte block, though none is left, and its
  // trailing byte carries a count of 4.
  adapter_->sendFrame({0x13, 0x04});
  ASSERT_TRUE(tickUntilEvent(I2C_EV_MASTER_TX_COMPLETE));
  EXPECT_TRUE(logged(2, "I2C Link: Master Tx Buffer Empty, Converting to Master Tx Complete."));
  EXPECT_EQ(status().MasterTxByteCount, 8u);  // the block and the frame's count byte
}

// firmware is the version the scripted adapter reports; length and stop are passed to I2CMasterTx;
// head is the expected command type and address byte ahead of the data.
struct FirstBlockCase {
  const char* name;
  unsigned firmware;
  uint32_t length;
  uint32_t stop;
  Bytes head;
};

class FirstBlock : public MasterTest, public ::testing::WithParamInterface<FirstBlockCase> {};

TEST_P(FirstBlock, TypeAndAddressByte) {
  const FirstBlockCase& c = GetParam();
  // Set before openLink, as every firmware-dependent test here does.
  adapter_->firmware = c.firmware;
  openLink();
  const Bytes data = counting(c.length, 1);
  // An empty vector's data() may be null, and a null pointer is refused with I2C_ERR_NULL_POINTER,
  // so the empty case points at this byte instead.
  const uint8_t none = 0;
  ASSERT_EQ(I2CMasterTx(0xA0, data.empty() ? &none : data.data(), c.length, c.stop), I2C_OK);
  // One pump hands the first command over without moving the clock; with nothing scripted to
  // answer it, only the first block is expected.
  adapter_->pump();
  EXPECT_EQ(adapter_->takeCommands(), std::vector<Bytes>{concat(c.head, data)});
}

// Firmware 200 sends a transmit without stop as 0x15 with an even address; firmware 199 and 150
// have no such form and send 0x11 with an even address; with stop it is 0x11 and bit 0 set on
// every version; an empty transmit sends the address alone.
INSTANTIATE_TEST_SUITE_P(
    Transmit, FirstBlock,
    ::testing::Values(FirstBlockCase{"StopSetsAddressBit0", 200, 10, 1, {0x11, 0xA1}},
                      FirstBlockCase{"NoStopOnFirmware200", 200, 10, 0, {0x15, 0xA0}},
                      FirstBlockCase{"NoStopOnOlderFirmware", 199, 10, 0, {0x11, 0xA0}},
                      FirstBlockCase{"StopOnOlderFirmware", 150, 10, 1, {0x11, 0xA1}},
                      FirstBlockCase{"AddressAloneWhenEmpty", 200, 0, 1, {0x11, 0xA1}},
                      FirstBlockCase{"LongWithStopKeepsBit0Clear", 200, 16, 1, {0x11, 0xA1}}),
    platform::testing::caseName);

// Address 0xFF asks to continue the previous transmit instead of naming a slave.
TEST_F(MasterTest, ContinuationSendsFurtherBlocksOnlyAfterATransmitWithoutStop) {
  openLink();
  answerTransmitBlocks();
  const Bytes first = counting(3);
  const Bytes rest = counting(20, 0x40);
  // No transmit has run yet, so there is nothing to continue and the refusal comes as an address
  // error.
  EXPECT_EQ(I2CMasterTx(0xFF, rest.data(), 20, 1), I2C_ERR_ADDRESS);
  EXPECT_TRUE(logged(1, "I2C Link: FAILURE - No Previous Master Tx to Continue."));

  ASSERT_EQ(I2CMasterTx(0xA0, first.data(), 3, 0), I2C_OK);
  // Not while the first part is still running: it would overwrite the buffer under it.
  EXPECT_EQ(I2CMasterTx(0xFF, rest.data(), 20, 1), I2C_ERR_BUSY);
  EXPECT_TRUE(logged(1, "I2C Link: WARNING - I2C Operation in Progress."));
  ASSERT_TRUE(tickUntilEvent(I2C_EV_MASTER_TX_COMPLETE));
  // Drops the first part's command so the comparison below sees only the continuation's blocks.
  adapter_->takeCommands();

  // A continuation sends only 0x12 blocks with no address block, the last flagged with 1;
  // MasterTxByteCount then counts this part alone, 20 rather than 23.
  ASSERT_EQ(I2CMasterTx(0xFF, rest.data(), 20, 1), I2C_OK);
  ASSERT_TRUE(tickUntilEvent(I2C_EV_MASTER_TX_COMPLETE));
  EXPECT_EQ(adapter_->takeCommands(),
            (std::vector<Bytes>{concat({0x12, 0x00}, Bytes(rest.begin(), rest.begin() + 16)),
                                concat({0x12, 0x01}, Bytes(rest.begin() + 16, rest.end()))}));
  EXPECT_EQ(status().MasterTxByteCount, 20u);

  // The continuation ended with a stop, so there is again nothing to continue.
  EXPECT_EQ(I2CMasterTx(0xFF, rest.data(), 20, 1), I2C_ERR_ADDRESS);
}

// change edits the record before the link opens; request makes the refused call; masterStatus is
// what MasterStatus must read right after the refusal.
struct RefusalCase {
  const char* name;
  unsigned firmware;
  std::function<void(I2CLinkRecord&)> change;
  std::function<uint32_t()> request;
  uint32_t result;
  std::vector<std::string> lines;  // level 1
  uint32_t masterStatus;
};

class Refusal : public MasterTest, public ::testing::WithParamInterface<RefusalCase> {};

// Besides the code and the log, a refusal must queue nothing: two ticks later no command reached
// the adapter and no event was posted.
TEST_P(Refusal, CodeLogAndNothingQueued) {
  const RefusalCase& c = GetParam();
  adapter_->firmware = c.firmware;
  // Cases needing more than the default record, such as a 70000-byte MasterRxBufSize, change it
  // here.
  I2CLinkRecord record = defaultRecord();
  if (c.change) {
    c.change(record);
  }
  openLink(record);
  EXPECT_EQ(c.request(), c.result);
  for (const std::string& line : c.lines) {
    EXPECT_TRUE(logged(1, line)) << line;
  }
  // Some refusals set MasterStatus to idle while others leave the value from opening, and each
  // case states which.
  EXPECT_EQ(status().MasterStatus, c.masterStatus);
  // Two ticks give anything queued by the call time to reach the adapter.
  tick(2);
  EXPECT_TRUE(adapter_->takeCommands().empty());
  EXPECT_TRUE(takeEvents().empty());
}

// Thirteen bytes, one more than the 12 a transmit-then-receive accepts, used for
// TxRxThirteenBytes.
const uint8_t kData[13] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
// Expected when the refused call has set MasterStatus to idle, as against kOpen.
constexpr uint32_t kIdle = I2C_MASTER_IDLE;
constexpr uint32_t kOpen = I2C_EV_OPEN_COMPLETE;  // left as it was

// Cases: address checks (general call 0x00 cannot be read, odd addresses, 0xFF with nothing to
// continue), length checks (zero, above the 512-byte default buffers, above 65535 even when the
// buffer is larger), nack/stop combinations, firmware below 200, and null data pointers.
INSTANTIATE_TEST_SUITE_P(
    Master, Refusal,
    ::testing::Values(
        RefusalCase{
            "RxFromGeneralCall",
            200,
            {},
            [] { return I2CMasterRx(0x00, 4, 1); },
            I2C_ERR_ADDRESS,
            {"I2C Link: FAILURE - Master Read to General Call I2C Slave Address NOT Allowed."},
            kIdle},
        RefusalCase{"RxFromOddAddress",
                    200,
                    {},
                    [] { return I2CMasterRx(0xA1, 4, 1); },
                    I2C_ERR_ADDRESS,
                    {"I2C Link: FAILURE - Destination I2C Slave Address NOT Even (161)."},
                    kIdle},
        RefusalCase{"RxOfZeroBytes",
                    200,
                    {},
                    [] { return I2CMasterRx(0xA0, 0, 1); },
                    I2C_ERR_LENGTH,
                    {"I2C Link: WARNING - Zero Length Argument Detected."},
                    kIdle},
        RefusalCase{"RxLargerThanBuffer",
                    200,
                    {},
                    [] { return I2CMasterRx(0xA0, 600, 1); },
                    I2C_ERR_LENGTH,
                    {"I2C Link: FAILURE - Msg Length Argument (600) > MasterRxBufSize (512)."},
                    kIdle},
        RefusalCase{"RxLongerThanTheWireCarries",
                    200,
                    [](I2CLinkRecord& r) { r.MasterRxBufSize = 70000; },
                    [] { return I2CMasterRx(0xA0, 66000, 1); },
                    I2C_ERR_LENGTH,
                    {"I2C Link: FAILURE - Rx Msg Length Argument (66000) > Maximum (65535)."},
                    kIdle},
        RefusalCase{"RxContinueWithoutPreviousReceive",
                    200,
                    {},
                    [] { return I2CMasterRx(0xFF, 4, 1); },
                    I2C_ERR_ADDRESS,
                    {"I2C Link: FAILURE - No Previous I2C Message to Continue."},
                    kIdle},
        RefusalCase{"RxExtStopWithoutNack",
                    200,
                    {},
                    [] { return I2CMasterRxExt(0xA0, 4, 0, 1); },
                    I2C_ERR_NACK_STOP,
                    {"I2C Link: WARNING - Invalid Nack/Stop Combination."},
                    kIdle},
        RefusalCase{"RxExtNackWithoutStopOnOlderFirmware",
                    199,
                    {},
                    [] { return I2CMasterRxExt(0xA0, 4, 1, 0); },
                    I2C_ERR_FIRMWARE,
                    {"I2C Link: WARNING - Unsupported Nack/Stop Combination.",
                     "I2C Link: WARNING - Requires Vantor Firmware V2.00+."},
                    kIdle},
        RefusalCase{"RxExtLargerThanBuffer",
                    200,
                    {},
                    [] { return I2CMasterRxExt(0xA0, 513, 1, 1); },
                    I2C_ERR_LENGTH,
                    {"I2C Link: FAILURE - Msg Length Argument (513) > MasterRxBufSize (512)."},
                    kIdle},
        RefusalCase{"TxRxOnOlderFirmware",
                    199,
                    {},
                    [] { return I2CMasterTxRx(0xA0, kData, 2, 4, 1); },
                    I2C_ERR_FIRMWARE,
                    {"I2C Link: WARNING - Unsupported Feature.",
                     "I2C Link: WARNING - Requires Vantor Firmware V2.00+."},
                    kOpen},
        RefusalCase{"TxRxContinue",
                    200,
                    {},
                    [] { return I2CMasterTxRx(0xFF, kData, 2, 4, 1); },
                    I2C_ERR_ADDRESS,
                    {"I2C Link: FAILURE - Continue Address Not Supported."},
                    kIdle},
        RefusalCase{
            "TxRxFromGeneralCall",
            200,
            {},
            [] { return I2CMasterTxRx(0x00, kData, 2, 4, 1); },
            I2C_ERR_ADDRESS,
            {"I2C Link: FAILURE - Master Read to General Call I2C Slave Address NOT Allowed."},
            kIdle},
        RefusalCase{"TxRxOddAddress",
                    200,
                    {},
                    [] { return I2CMasterTxRx(0xA3, kData, 2, 4, 1); },
                    I2C_ERR_ADDRESS,
                    {"I2C Link: FAILURE - Destination I2C Slave Address NOT Even (163)."},
                    kIdle},
        RefusalCase{"TxRxNothingToTransmit",
                    200,
                    {},
                    [] { return I2CMasterTxRx(0xA0, kData, 0, 4, 1); },
                    I2C_ERR_LENGTH,
                    {"I2C Link: WARNING - Zero Length Argument Detected."},
                    kIdle},
        RefusalCase{"TxRxThirteenBytes",
                    200,
                    {},
                    [] { return I2CMasterTxRx(0xA0, kData, 13, 4, 1); },
                    I2C_ERR_LENGTH,
                    {"I2C Link: FAILURE - Tx Msg Length Argument (13) > Maximun (12)."},
                    kIdle},
        RefusalCase{"TxRxReceiveLargerThanBuffer",
                    200,
                    {},
                    [] { return I2CMasterTxRx(0xA0, kData, 2, 600, 1); },
                    I2C_ERR_LENGTH,
                    {"I2C Link: FAILURE - Rx Msg Length Argument (600) > MasterRxBufSize (512)."},
                    kIdle},
        RefusalCase{"TxRxNullData",
                    200,
                    {},
                    [] { return I2CMasterTxRx(0xA0, nullptr, 2, 4, 1); },
                    I2C_ERR_NULL_POINTER,
                    {"I2C Link: FAILURE - Null Data Buffer Pointer Argument Detected."},
                    kIdle},
        RefusalCase{"TxNullData",
                    200,
                    {},
                    [] { return I2CMasterTx(0xA0, nullptr, 2, 1); },
                    I2C_ERR_NULL_POINTER,
                    {"I2C Link: FAILURE - Null Data Buffer Pointer Argument Detected."},
                    kOpen},
        RefusalCase{"TxLargerThanBuffer",
                    200,
                    {},
                    [] {
                      // Static so the 513 bytes are built once and outlive each call of the
                      // lambda; their contents never matter because the length check refuses the
                      // call.
                      static const Bytes big(513);
                      return I2CMasterTx(0xA0, big.data(), 513, 1);
                    },
                    I2C_ERR_LENGTH,
                    {"I2C Link: FAILURE - Msg Length Argument (513) > MasterTxBufSize (512)."},
                    kOpen},
        RefusalCase{"TxToOddAddress",
                    200,
                    {},
                    [] { return I2CMasterTx(0xA1, kData, 2, 1); },
                    I2C_ERR_ADDRESS,
                    {"I2C Link: FAILURE - Destination I2C Slave Address NOT Even (161)."},
                    kIdle}),
    platform::testing::caseName);

// frame is the single command the request must produce, compared byte for byte.
struct ReceiveFrameCase {
  const char* name;
  unsigned firmware;
  std::function<uint32_t()> request;
  Bytes frame;
};

class ReceiveFrame : public MasterTest, public ::testing::WithParamInterface<ReceiveFrameCase> {};

TEST_P(ReceiveFrame, IsSentByteForByte) {
  const ReceiveFrameCase& c = GetParam();
  adapter_->firmware = c.firmware;
  openLink();
  ASSERT_EQ(c.request(), I2C_OK);
  EXPECT_EQ(status().MasterStatus, I2C_MASTER_BUSY);
  // A receive request is one command, so one pump is enough to see it.
  adapter_->pump();
  EXPECT_EQ(adapter_->takeCommands(), std::vector<Bytes>{c.frame});
}

// The two bytes written before a read; they end the transmit-then-receive frame.
const uint8_t kPointer[2] = {0x00, 0x10};

// Rx is 0x21, address, length high byte then low byte, stop: 4 gives 00 04 and 0x1FF gives 01 FF.
// RxExt on firmware 200 is 0x23 with nack then stop; on 150 it falls back to 0x21. TxRx is 0x24
// with bit 0 set for stop or 0x25 with an even address, then the read length, then the written
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Master, ReceiveFrame,
    ::testing::Values(ReceiveFrameCase{"Rx",
                                       200,
                                       [] { return I2CMasterRx(0xA0, 4, 1); },
                                       {0x21, 0xA0, 0x00, 0x04, 0x01}},
                      ReceiveFrameCase{"RxLengthHighByteFirst",
                                       200,
                                       [] { return I2CMasterRx(0xA0, 0x1FF, 0); },
                                       {0x21, 0xA0, 0x01, 0xFF, 0x00}},
                      ReceiveFrameCase{"RxExtOnFirmware200",
                                       200,
                                       [] { return I2CMasterRxExt(0xA0, 4, 1, 0); },
                                       {0x23, 0xA0, 0x00, 0x04, 0x01, 0x00}},
                      ReceiveFrameCase{"RxExtOnOlderFirmware",
                                       150,
                                       [] { return I2CMasterRxExt(0xA0, 4, 1, 1); },
                                       {0x21, 0xA0, 0x00, 0x04, 0x01}},
                      ReceiveFrameCase{"TxRxWithStop",
                                       200,
                                       [] { return I2CMasterTxRx(0xA0, kPointer, 2, 4, 1); },
                                       {0x24, 0xA1, 0x00, 0x04, 0x00, 0x10}},
                      ReceiveFrameCase{"TxRxWithoutStop",
                                       200,
                                       [] { return I2CMasterTxRx(0xA0, kPointer, 2, 4, 0); },
                                       {0x25, 0xA0, 0x00, 0x04, 0x00, 0x10}}),
    platform::testing::caseName);

// A transmit-then-receive reports its transmit part (280, with the adapter's count) before the
// data, and is still running until its receive part ends it.
TEST_F(MasterTest, TransmitThenReceiveIsStillRunningBetweenItsTwoEvents) {
  // Nothing scripted: the adapter's two answers below are the only frames the link gets.
  openLink();
  const Bytes pointer{0x10, 0x20, 0x30};
  ASSERT_EQ(I2CMasterTxRx(0xA0, pointer.data(), 3, 4, 1), I2C_OK);
  // 0x14 with count 3 reports the transmit part done; the link takes MasterTxByteCount from this
  // byte.
  adapter_->sendFrame({0x14, 0x03});
  EXPECT_EQ(collectUntil(I2C_EV_MASTER_TX_COMPLETE),
            std::vector<uint32_t>{I2C_EV_MASTER_TX_COMPLETE});
  EXPECT_TRUE(logged(1, "I2C Link: Master Tx Complete."));
  I2CLinkRecord seen = status();
  EXPECT_EQ(seen.MasterTxByteCount, 3u);
  EXPECT_EQ(seen.MasterStatus, I2C_MASTER_BUSY);
  // No data has come yet, so no receive message is present between the two events.
  EXPECT_EQ(seen.MasterRxMsgPresent, 0u);
  // Taken now, a request would end with the data of this one.
  EXPECT_EQ(I2CMasterRx(0xA0, 4, 1), I2C_ERR_BUSY);
  // A transmit is refused for the same reason as the receive above it.
  EXPECT_EQ(I2CMasterTx(0xA0, pointer.data(), 1, 1), I2C_ERR_BUSY);

  // A 0x22 frame carries received data after its type byte; these four complete the 4-byte read.
  adapter_->sendFrame({0x22, 0xA1, 0xB2, 0xC3, 0xD4});
  EXPECT_EQ(collectUntil(I2C_EV_MASTER_RX_COMPLETE),
            std::vector<uint32_t>{I2C_EV_MASTER_RX_COMPLETE});
  seen = status();
  EXPECT_EQ(seen.MasterStatus, I2C_EV_MASTER_RX_COMPLETE);
  EXPECT_EQ(seen.MasterTxByteCount, 3u);
  Bytes out(8, 0);
  // The buffer holds 8, but the call returns the 4 bytes the message holds.
  ASSERT_EQ(I2CGetMasterRxMsg(8, out.data()), 4u);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), (Bytes{0xA1, 0xB2, 0xC3, 0xD4}));
  // With the receive part done, the master is free again.
  EXPECT_EQ(I2CMasterRx(0xA0, 4, 1), I2C_OK);
}

// What the adapter may answer a transmit-then-receive with, and the events that make of it:
// each part reported once and in order, whatever the adapter repeats.
struct TransmitReceiveCase {
  const char* name;
  std::vector<Bytes> frames;  // one after another
  std::vector<uint32_t> events;
  uint32_t txCount;  // MasterTxByteCount after the last frame
  bool copyDropped;  // a transmit report came again and was dropped
};

class TransmitReceive : public MasterTest,
                        public ::testing::WithParamInterface<TransmitReceiveCase> {};

// Every case first runs and finishes a 5-byte transmit, then a transmit-then-receive of 2 bytes
// out and 2 bytes in.
TEST_P(TransmitReceive, ReportsEachPartOnceInOrder) {
  const TransmitReceiveCase& c = GetParam();
  openLink();
  // The count of a transfer before it must not show through.
  answerTransmitBlocks();
  // The earlier transmit leaves MasterTxByteCount at 5, so a case expecting 0, as
  // WriteNotAcknowledged does, shows the count was reset for the new operation.
  const Bytes earlier = counting(5);
  ASSERT_EQ(I2CMasterTx(0xA0, earlier.data(), 5, 1), I2C_OK);
  ASSERT_TRUE(tickUntilEvent(I2C_EV_MASTER_TX_COMPLETE));
  // Removes the scripted answers so the case's frames are the only ones the link sees.
  adapter_->onCommand = nullptr;

  const Bytes pointer{0x10, 0x20};
  ASSERT_EQ(I2CMasterTxRx(0xA0, pointer.data(), 2, 2, 1), I2C_OK);
  std::vector<uint32_t> events;
  for (const Bytes& frame : c.frames) {
    // hostAcks counts acknowledgements the link sent the adapter; each frame must add exactly one,
    // including a stale one that is dropped.
    const int acks = adapter_->hostAcks();
    adapter_->sendFrame(frame);
    tick(4);
    EXPECT_EQ(adapter_->hostAcks(), acks + 1) << "every answer is acknowledged";
    for (uint32_t event : takeEvents()) {
      events.push_back(event);
    }
  }
  // Events gathered over all frames, so a repeated report that posted a second event would show
  // here.
  EXPECT_EQ(events, c.events);
  const I2CLinkRecord seen = status();
  // MasterStatus ends as the last event, whether a completion or a nack.
  EXPECT_EQ(seen.MasterStatus, c.events.back());
  EXPECT_EQ(seen.MasterTxByteCount, c.txCount);
  // logged returns whether the line is present, so the notice must appear exactly in the cases
  // marked copyDropped.
  EXPECT_EQ(logged(2, "I2C Link: NOTICE - Stale Adapter Frame Dropped (0X14)."), c.copyDropped);
  EXPECT_EQ(I2CMasterRx(0xA0, 4, 1), I2C_OK) << "the operation has ended";
}

// 0x82 ends the operation with I2C_EV_SLAVE_NACK: after a transmit report it is the read that
// failed; alone it leaves MasterTxByteCount at 0. A 0x14 that comes again, before the data or
// after the end, is dropped.
INSTANTIATE_TEST_SUITE_P(
    Master, TransmitReceive,
    ::testing::Values(TransmitReceiveCase{"Data",
                                          {{0x14, 0x02}, {0x22, 0x61, 0x62}},
                                          {I2C_EV_MASTER_TX_COMPLETE, I2C_EV_MASTER_RX_COMPLETE},
                                          2,
                                          false},
                      TransmitReceiveCase{"ReadNotAcknowledged",
                                          {{0x14, 0x02}, {0x82}},
                                          {I2C_EV_MASTER_TX_COMPLETE, I2C_EV_SLAVE_NACK},
                                          2,
                                          false},
                      TransmitReceiveCase{
                          "WriteNotAcknowledged", {{0x82}}, {I2C_EV_SLAVE_NACK}, 0, false},
                      TransmitReceiveCase{"TransmitReportRepeated",
                                          {{0x14, 0x02}, {0x14, 0x02}, {0x22, 0x61, 0x62}},
                                          {I2C_EV_MASTER_TX_COMPLETE, I2C_EV_MASTER_RX_COMPLETE},
                                          2,
                                          true},
                      TransmitReceiveCase{"TransmitReportAfterTheEnd",
                                          {{0x14, 0x02}, {0x22, 0x61, 0x62}, {0x14, 0x02}},
                                          {I2C_EV_MASTER_TX_COMPLETE, I2C_EV_MASTER_RX_COMPLETE},
                                          2,
                                          true}),
    platform::testing::caseName);

// A 10-byte receive fed in two frames, 6 bytes then 4.
TEST_F(MasterTest, ReceiveCompletesWhenTheExpectedLengthArrived) {
  openLink();
  ASSERT_EQ(I2CMasterRx(0xA0, 10, 1), I2C_OK);
  const Bytes data = counting(10, 0x30);
  adapter_->sendFrame(concat({0x22}, Bytes(data.begin(), data.begin() + 6)));
  tick(4);
  // After 6 of 10 bytes there is no event yet, though MasterRxMsgSize already shows the partial
  // count.
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(status().MasterRxMsgSize, 6u);
  adapter_->sendFrame(concat({0x22}, Bytes(data.begin() + 6, data.end())));
  ASSERT_TRUE(tickUntilEvent(I2C_EV_MASTER_RX_COMPLETE));
  const I2CLinkRecord seen = status();
  EXPECT_EQ(seen.MasterRxMsgPresent, 1u);
  EXPECT_EQ(seen.MasterRxMsgSize, 10u);
  EXPECT_TRUE(logged(2, "I2C Link: Master Rx Data Received."));
  // Level 3 logs each data frame's bytes as bracketed hex; this is the first frame.
  EXPECT_TRUE(logged(3, "I2C Link: Rx Data = \"[30][31][32][33][34][35]\"."));

  Bytes out(10, 0);
  // Reading 4 of the 10 bytes returns 4 and takes the whole message with it.
  EXPECT_EQ(I2CGetMasterRxMsg(4, out.data()), 4u);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), Bytes(data.begin(), data.begin() + 4));
  // The rest went with the message.
  EXPECT_EQ(I2CGetMasterRxMsg(10, out.data()), 0u);
  EXPECT_TRUE(logged(1, "I2C Link: WARNING - No Master Rx Message Present."));
  EXPECT_EQ(status().MasterRxMsgSize, 0u);
}

// With length 0, the first data byte gives the length: 0x05 is followed by five bytes, so the
// message ends at 1 + 5 = 6 bytes, counting the length byte itself.
TEST_F(MasterTest, VariableLengthReceiveTakesItsLengthFromTheFirstByte) {
  openLink();
  ASSERT_EQ(I2CMasterRxExt(0xA0, 0, 1, 1), I2C_OK);
  adapter_->sendFrame({0x22, 0x05, 0xAA, 0xBB, 0xCC});
  tick(4);
  // The first frame gives 4 of the 6 bytes, too few to complete.
  EXPECT_TRUE(takeEvents().empty());
  adapter_->sendFrame({0x22, 0xDD, 0xEE});
  ASSERT_TRUE(tickUntilEvent(I2C_EV_MASTER_RX_COMPLETE));
  EXPECT_EQ(status().MasterRxMsgSize, 6u);
  Bytes out(8, 0);
  ASSERT_EQ(I2CGetMasterRxMsg(8, out.data()), 6u);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 6), (Bytes{0x05, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE}));
}

TEST_F(MasterTest, DataBeyondTheBufferIsTrimmedNeverWrittenPastIt) {
  openLink();
  ASSERT_EQ(I2CMasterRx(0xA0, 512, 1), I2C_OK);
  // 31 frames of 17 bytes: 527 in all, 15 more than the buffer holds. Sent one frame at a time
  // so the line's queue never holds more than the port's.
  const Bytes data = counting(527);
  // at runs 0, 17, ..., 510; the last frame carries bytes 510 to 526.
  for (std::size_t at = 0; at < data.size(); at += 17) {
    adapter_->sendFrame(concat({0x22}, Bytes(data.begin() + at, data.begin() + at + 17)));
    tick(2);
  }
  ASSERT_TRUE(tickUntilEvent(I2C_EV_MASTER_RX_COMPLETE));
  EXPECT_TRUE(logged(1, "I2C Link: WARNING - Trimming Excess Master Rx Data."));
  EXPECT_EQ(status().MasterRxMsgSize, 512u);
  Bytes out(600, 0);
  // The 600-byte buffer is larger than the message, and the result is still the 512 that were
  // kept.
  ASSERT_EQ(I2CGetMasterRxMsg(600, out.data()), 512u);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 512), Bytes(data.begin(), data.begin() + 512));
}

// More than was asked for can only be a copy of the same data: it never joins the message,
// neither in the frame that completes it nor in one after.
TEST_F(MasterTest, ReceiveTakesNoMoreThanTheLengthAskedFor) {
  openLink();
  ASSERT_EQ(I2CMasterRx(0xA0, 4, 1), I2C_OK);
  // Eight bytes for a 4-byte read: the first four complete it, the rest are trimmed; the second
  // frame comes after completion and adds nothing.
  adapter_->sendFrame({0x22, 1, 2, 3, 4, 1, 2, 3, 4});
  adapter_->sendFrame({0x22, 1, 2, 3, 4});
  EXPECT_EQ(collectUntil(I2C_EV_MASTER_RX_COMPLETE),
            std::vector<uint32_t>{I2C_EV_MASTER_RX_COMPLETE});
  // The late frame must not post a second completion.
  tick(4);
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_TRUE(logged(1, "I2C Link: WARNING - Trimming Excess Master Rx Data."));
  EXPECT_EQ(status().MasterRxMsgSize, 4u);
  Bytes out(16, 0);
  ASSERT_EQ(I2CGetMasterRxMsg(16, out.data()), 4u);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), (Bytes{1, 2, 3, 4}));
}

// Data with no receive pending is still acknowledged once, but posts no event and stores nothing.
TEST_F(MasterTest, ReceiveDataBeforeAnyReceiveIsDropped) {
  openLink();
  const int acks = adapter_->hostAcks();
  adapter_->sendFrame({0x22, 0x01, 0x02});
  tick(4);
  EXPECT_TRUE(takeEvents().empty());
  EXPECT_EQ(status().MasterRxMsgSize, 0u);
  EXPECT_EQ(adapter_->hostAcks(), acks + 1);
}

TEST_F(MasterTest, ReceiveContinuesOnlyAfterAReceiveWithoutStop) {
  openLink();
  // Each 0x21 command is answered at once with two data bytes, enough to complete a 2-byte read.
  adapter_->onCommand = [this](const Bytes& c) {
    if (c[0] == 0x21) {
      adapter_->sendFrame({0x22, 0x11, 0x22});
    }
  };
  // Stop 0 leaves the receive open, which is what lets the next call continue it with 0xFF.
  ASSERT_EQ(I2CMasterRx(0xA0, 2, 0), I2C_OK);
  ASSERT_TRUE(tickUntilEvent(I2C_EV_MASTER_RX_COMPLETE));
  ASSERT_EQ(I2CMasterRx(0xFF, 2, 1), I2C_OK);
  ASSERT_TRUE(tickUntilEvent(I2C_EV_MASTER_RX_COMPLETE));
  // The continuation is sent as an ordinary 0x21 frame carrying 0xFF as its address byte, and its
  // stop ends the chain.
  EXPECT_EQ(adapter_->takeCommands(),
            (std::vector<Bytes>{{0x21, 0xA0, 0x00, 0x02, 0x00}, {0x21, 0xFF, 0x00, 0x02, 0x01}}));
  // The chain ended with a stop, so there is nothing left to continue.
  EXPECT_EQ(I2CMasterRx(0xFF, 2, 1), I2C_ERR_ADDRESS);
  EXPECT_TRUE(logged(1, "I2C Link: FAILURE - No Previous Master Rx to Continue."));
}

// level is the log level at which line must appear; it differs between the cases.
struct WhileOpeningCase {
  const char* name;
  std::function<uint32_t()> request;
  uint32_t result;
  int level;
  std::string line;
};

class WhileOpening : public LinkTest, public ::testing::WithParamInterface<WhileOpeningCase> {};

TEST_P(WhileOpening, RequestsAreRefused) {
  const WhileOpeningCase& c = GetParam();
  const I2CLinkRecord record = defaultRecord();
  // No tick follows the open, so each request comes while the link is still opening: transmits and
  // slave changes are refused as not open, receives as busy, and TxRx as an unsupported feature.
  ASSERT_EQ(I2COpen(window_, 0, &record), I2C_OK);
  EXPECT_EQ(c.request(), c.result);
  EXPECT_TRUE(logged(c.level, c.line)) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Opening, WhileOpening,
    ::testing::Values(
        WhileOpeningCase{"Tx", [] { return I2CMasterTx(0xA0, kData, 2, 1); }, I2C_ERR_NOT_OPEN, 2,
                         "I2C Link: WARNING - Link NOT Open."},
        WhileOpeningCase{"Rx", [] { return I2CMasterRx(0xA0, 2, 1); }, I2C_ERR_BUSY, 1,
                         "I2C Link: WARNING - Link Operation in Progress."},
        WhileOpeningCase{"RxExt", [] { return I2CMasterRxExt(0xA0, 2, 1, 1); }, I2C_ERR_BUSY, 1,
                         "I2C Link: WARNING - Link Operation in Progress."},
        WhileOpeningCase{"TxRx", [] { return I2CMasterTxRx(0xA0, kData, 2, 2, 1); },
                         I2C_ERR_FIRMWARE, 1, "I2C Link: WARNING - Unsupported Feature."},
        WhileOpeningCase{"SlaveTx", [] { return I2CSlaveTx(kData, 2); }, I2C_ERR_NOT_OPEN, 2,
                         "I2C Link: WARNING - Link NOT Open."},
        WhileOpeningCase{"ChangeSlaveAddress", [] { return I2CChangeSlaveAddress(0x70); },
                         I2C_ERR_NOT_OPEN, 2, "I2C Link: WARNING - Link NOT Open."},
        WhileOpeningCase{"ChangeSlaveGCEnable", [] { return I2CChangeSlaveGCEnable(1); },
                         I2C_ERR_NOT_OPEN, 2, "I2C Link: WARNING - Link NOT Open."}),
    platform::testing::caseName);

// After close, every master request is refused as not open, not as busy or with an address error.
TEST_F(MasterTest, RequestsAfterClose) {
  openLink();
  ASSERT_EQ(I2CClose(), I2C_OK);
  EXPECT_EQ(I2CMasterRx(0xA0, 2, 1), I2C_ERR_NOT_OPEN);
  EXPECT_EQ(I2CMasterTx(0xA0, kData, 2, 1), I2C_ERR_NOT_OPEN);
  EXPECT_EQ(I2CMasterRxExt(0xA0, 2, 1, 1), I2C_ERR_NOT_OPEN);
}

}  // namespace
}  // namespace vtlink_test
