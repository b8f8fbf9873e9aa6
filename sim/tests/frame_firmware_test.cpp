// Scripted frame sessions with the simulated frame adapter on the in-process line.

#include <gtest/gtest.h>
#include <algorithm>

#include "platform/testing/case_name.h"
#include "sim/devices.h"
#include "sim/tests/frame_session.h"

namespace sim::test {
namespace {

using FrameAdapter = FrameSession;

TEST_F(FrameAdapter, OpensWithResetInitAndTheLinkOpenReplyCarryingItsVersion) {
  // The link-open reply is 0x02 and the firmware version as high and low bytes: 0x00D5 is 213,
  // shown as 2.13.
  EXPECT_EQ(openLink(), (Bytes{0x02, 0x00, 0xD5}));  // 2.13
}

TEST_F(FrameAdapter, AnswersAnInitBeforeItsOwnWasAcknowledgedWithAckAndInitAgain) {
  // Three 0x1B bytes reset the adapter, which announces itself with I.
  send({0x1B, 0x1B, 0x1B});
  EXPECT_EQ(waitSplit().symbols, "I");
  send({'I'});  // the host missed the adapter's INIT
  EXPECT_EQ(waitSplit().symbols, "+I");
  send({'+'});
  send({'I'});
  EXPECT_EQ(waitSplit().symbols, "+");
}

TEST_F(FrameAdapter, TransmitsFortyBytesInBlocksAskedForWith13AndEndedBy14) {
  openLink();
  // Pointer 0 plus fifteen bytes make this first block sixteen data bytes.
  Bytes first{0x11, 0xA0, 0x00};  // pointer 0, then 15 bytes
  for (int i = 1; i <= 15; ++i) {
    first.push_back(static_cast<std::uint8_t>(i));
  }
  // A 0x13 reply asks for the next block.
  EXPECT_EQ(command(first), (Bytes{0x13, 0x00}));
  Bytes second{0x12, 0x00};
  for (int i = 16; i < 32; ++i) {
    second.push_back(static_cast<std::uint8_t>(i));
  }
  EXPECT_EQ(command(second), (Bytes{0x13, 0x00}));
  // The second byte of a further block is 0x00 while more follow and 0x01 on the last; the 0x14
  // reply then carries 8, the bytes of that block.
  Bytes last{0x12, 0x01};
  for (int i = 32; i < 40; ++i) {
    last.push_back(static_cast<std::uint8_t>(i));
  }
  EXPECT_EQ(command(last), (Bytes{0x14, 0x08}));

  // One message to the EEPROM: after the pointer the bytes wrap within its 16-byte page, so the
  // page ends up holding the last sixteen of the 39 data bytes.
  auto* eeprom = dynamic_cast<Eeprom256*>(adapter_.bus().device(0xA0));
  // The device is looked up under 0xA0, the 8-bit form of 0x50. Data byte k lands at offset (k −
  // 1) mod 16, so 33 is at 0, 39 at 6 and 24 at 7.
  ASSERT_NE(eeprom, nullptr);
  EXPECT_EQ(eeprom->contents()[0], 33);
  EXPECT_EQ(eeprom->contents()[6], 39);
  EXPECT_EQ(eeprom->contents()[7], 24);
}

TEST_F(FrameAdapter, HoldsAWriteWithoutStopSoAContinuationAddsToTheSameMessage) {
  openLink();
  // 0x15 leaves the message open, so 0x41 goes to 0x20 and the continuation's 0x42 0x43 to 0x21
  // and 0x22; reading three bytes back shows they form one message.
  EXPECT_EQ(command({0x15, 0xA0, 0x20, 0x41}), (Bytes{0x13, 0x00}));
  EXPECT_EQ(command({0x12, 0x01, 0x42, 0x43}), (Bytes{0x14, 0x02}));
  EXPECT_EQ(command({0x11, 0xA1, 0x20}), (Bytes{0x14, 0x01}));  // pointer back to 0x20
  EXPECT_EQ(command({0x21, 0xA0, 0x00, 0x03, 0x01}), (Bytes{0x22, 0x41, 0x42, 0x43}));
}

TEST_F(FrameAdapter, ReceivesInFramesOfSixteenAndGoesOnWithAContinuedReceive) {
  // Offsets 00 to 14 each hold their own offset, 21 bytes.
  adapter_.execute("eeprom 00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14");
  openLink();
  command({0x11, 0xA1, 0x00});
  // A read of 0x12 = 18 bytes comes as one frame of 16 data bytes, then a second of 2.
  EXPECT_EQ(command({0x21, 0xA0, 0x00, 0x12, 0x00}),
            (Bytes{0x22, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(nextFrame(), (Bytes{0x22, 16, 17}));
  // 0xFF in the address position continues the receive where it stopped, returning 18 and 19
  // rather than starting over.
  EXPECT_EQ(command({0x21, 0xFF, 0x00, 0x02, 0x01}), (Bytes{0x22, 18, 19}));
}

TEST_F(FrameAdapter, ReceiveWithLengthZeroTakesTheCountFromTheFirstByte) {
  adapter_.execute("eeprom 40 05 AA BB CC DD EE FF");
  openLink();
  // With length 0 the first byte read, 05, is the count of bytes after it, so five follow and the
  // FF at 0x46 is left unread.
  EXPECT_EQ(command({0x24, 0xA1, 0x00, 0x00, 0x40}), (Bytes{0x14, 0x01}));
  EXPECT_EQ(nextFrame(), (Bytes{0x22, 0x05, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE}));
}

// The transmit part is reported first, with the count of bytes written, then the data; a
// transfer that fails on the bus is reported by its error frame alone.
struct TransmitReceiveCase {
  const char* name;
  const char* fault;  // the bus fault for the transfer, or nullptr
  Bytes command;
  std::vector<Bytes> frames;
};

class FrameAdapterTransmitReceive : public FrameSession,
                                    public testing::WithParamInterface<TransmitReceiveCase> {};

TEST_P(FrameAdapterTransmitReceive, ReportsEachPartInOrder) {
  const TransmitReceiveCase& c = GetParam();
  // Offsets 0x20 to 0x23 hold 61 to 64; unwritten offsets read FF.
  adapter_.execute("eeprom 20 61 62 63 64");
  openLink();
  // Installed after openLink so the link opens normally, and for one transfer only.
  if (c.fault != nullptr) {
    adapter_.execute(std::string("fault ") + c.fault + " once");
  }
  std::vector<Bytes> frames{command(c.command)};
  // Later frames get 1500 ms each; the loop ends at the first empty wait, so frames holds
  // everything the transfer produced.
  for (Bytes next = nextFrame(); !next.empty(); next = nextFrame(1500)) {
    frames.push_back(next);
  }
  EXPECT_EQ(frames, c.frames);
}

// In CountOfEveryByteWritten all three written bytes 21 41 42 are counted and store 41 42 at 0x21
// and 0x22, so the read starts at 0x23 and returns 64. The long read gives 61 to 64, then FF for
// unwritten offsets, split 16 and 2.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameAdapterTransmitReceive,
    testing::Values(TransmitReceiveCase{"PointerThenRead",
                                        nullptr,
                                        {0x24, 0xA1, 0x00, 0x03, 0x21},
                                        {{0x14, 0x01}, {0x22, 0x62, 0x63, 0x64}}},
                    TransmitReceiveCase{"CountOfEveryByteWritten",
                                        nullptr,
                                        {0x24, 0xA1, 0x00, 0x01, 0x21, 0x41, 0x42},
                                        {{0x14, 0x03}, {0x22, 0x64}}},
                    TransmitReceiveCase{"ReadLongerThanOneFrame",
                                        nullptr,
                                        {0x24, 0xA1, 0x00, 0x12, 0x20},
                                        {{0x14, 0x01},
                                         {0x22, 0x61, 0x62, 0x63, 0x64, 0xFF, 0xFF, 0xFF, 0xFF,
                                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                                         {0x22, 0xFF, 0xFF}}},
                    TransmitReceiveCase{
                        "AddressNobodyAnswers", nullptr, {0x24, 0x51, 0x00, 0x01, 0x00}, {{0x82}}},
                    TransmitReceiveCase{"BusFaultOnTheWrite",
                                        "arbitration",
                                        {0x25, 0xA0, 0x00, 0x01, 0x20},
                                        {{0x83}}}),
    platform::testing::caseName);

TEST_F(FrameAdapter, TransmitThenReceiveWithoutStopLeavesTheReceiveToContinue) {
  adapter_.execute("eeprom 10 61 62 63");
  openLink();
  // 0x25 reads one byte and keeps the receive open; 0x23 with 0xFF in the address position then
  // takes the next two.
  EXPECT_EQ(command({0x25, 0xA0, 0x00, 0x01, 0x10}), (Bytes{0x14, 0x01}));
  EXPECT_EQ(nextFrame(), (Bytes{0x22, 0x61}));
  EXPECT_EQ(command({0x23, 0xFF, 0x00, 0x02, 0x01, 0x01}), (Bytes{0x22, 0x62, 0x63}));
}

TEST_F(FrameAdapter, ReportsAnAddressThatNeverAcknowledges) {
  openLink();
  // Nothing sits at 0x51 or 0x50, so both the write and the read end with the 0x82 frame alone.
  EXPECT_EQ(command({0x11, 0x51, 0x01}), (Bytes{0x82}));
  EXPECT_EQ(command({0x21, 0x50, 0x00, 0x01, 0x01}), (Bytes{0x82}));
}

TEST_F(FrameAdapter, AFurtherBlockWithNoMessageHeldIsABusError) {
  openLink();
  // The 0x01 in the block byte ends the message, so the 0x12 that follows has nothing to add to.
  EXPECT_EQ(command({0x11, 0xA1, 0x00}), (Bytes{0x14, 0x01}));
  EXPECT_EQ(command({0x12, 0x01, 0x55}), (Bytes{0x84}));
}

struct BusFaultCase {
  const char* name;
  const char* fault;
  std::uint8_t frame;
};

class FrameAdapterBusFault : public FrameSession,
                             public testing::WithParamInterface<BusFaultCase> {};

TEST_P(FrameAdapterBusFault, EndsTheMasterMessageWithItsErrorFrameOnce) {
  openLink();
  // The reply echoes the fault and state once they are accepted.
  EXPECT_EQ(adapter_.execute(std::string("fault ") + GetParam().fault + " once"),
            std::string("ok fault ") + GetParam().fault + " once");
  // A fault set once spoils only the next transfer: the same command then succeeds, its 0x14 reply
  // counting the two bytes 00 01.
  EXPECT_EQ(command({0x11, 0xA1, 0x00, 0x01}), (Bytes{GetParam().frame}));
  EXPECT_EQ(command({0x11, 0xA1, 0x00, 0x01}), (Bytes{0x14, 0x02}));
}

// Each fault name maps to its own error frame, 0x81 to 0x85.
INSTANTIATE_TEST_SUITE_P(Faults, FrameAdapterBusFault,
                         testing::Values(BusFaultCase{"Busy", "busy", 0x81},
                                         BusFaultCase{"NotAcknowledged", "nack", 0x82},
                                         BusFaultCase{"ArbitrationLoss", "arbitration", 0x83},
                                         BusFaultCase{"BusError", "bus-error", 0x84},
                                         BusFaultCase{"Timeout", "timeout", 0x85}),
                         platform::testing::caseName);

TEST_F(FrameAdapter, AHeldBusFaultLastsUntilTurnedOff) {
  openLink();
  // A fault set on holds across transfers until turned off, and faults lists what is held.
  adapter_.execute("fault timeout on");
  EXPECT_EQ(command({0x21, 0xA0, 0x00, 0x01, 0x01}), (Bytes{0x85}));
  EXPECT_EQ(command({0x21, 0xA0, 0x00, 0x01, 0x01}), (Bytes{0x85}));
  EXPECT_EQ(adapter_.execute("faults"), "ok faults timeout");
  adapter_.execute("fault timeout off");
  EXPECT_EQ(command({0x21, 0xA0, 0x00, 0x01, 0x01}).at(0), 0x22);
}

TEST_F(FrameAdapter, PassesAnotherMastersWriteOnIn31And32FramesWithTheGeneralCallFlag) {
  // Own address 0x70, the 8-bit form of 0x38, with general calls enabled by the second argument.
  openLink(0x70, 1);
  EXPECT_EQ(adapter_.execute("write 0x38 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11"),
            "ok write 0x38 17");
  // Seventeen bytes from another master go as 0x31 with the first 16 and 0x32 with the rest; the
  // second byte is the general-call flag, 0x01 for gc.
  EXPECT_EQ(nextFrame(),
            (Bytes{0x31, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(nextFrame(), (Bytes{0x32, 0x00, 17}));
  EXPECT_EQ(adapter_.execute("gc 7E"), "ok gc 1");
  EXPECT_EQ(nextFrame(), (Bytes{0x32, 0x01, 0x7E}));
  // Only the adapter's own address is acknowledged.
  EXPECT_EQ(adapter_.execute("write 0x39 01"), "error: 0x39 not acknowledged");
}

TEST_F(FrameAdapter, IgnoresGeneralCallsWhileTheyAreDisabledAndItsSlaveSideWhileClosed) {
  // Before the link is open the slave side does not answer at all.
  EXPECT_EQ(adapter_.execute("write 0x38 01"), "error: 0x38 not acknowledged");
  openLink(0x70, 0);
  EXPECT_EQ(adapter_.execute("gc 01"), "error: general call not acknowledged");
  // 0x71 0x01 turns general calls on, answered by 0x72, after which gc is acknowledged.
  EXPECT_EQ(command({0x71, 0x01}), (Bytes{0x72}));
  EXPECT_EQ(adapter_.execute("gc 01"), "ok gc 1");
}

TEST_F(FrameAdapter, MovesItsSlaveSideToTheAddressTheHostChangesTo) {
  openLink();
  // 0x52 is the 8-bit form of 0x29, so the slave side moves from 0x38 to 0x29.
  EXPECT_EQ(command({0x61, 0x52}), (Bytes{0x62}));
  EXPECT_EQ(adapter_.execute("write 0x38 01"), "error: 0x38 not acknowledged");
  EXPECT_EQ(adapter_.execute("write 0x29 01"), "ok write 0x29 1");
  EXPECT_EQ(nextFrame(), (Bytes{0x32, 0x00, 0x01}));
}

// The host leaves a slave frame unacknowledged while it has no room for it; the adapter keeps
// it, asks with RACK after a second, and sends it again on the stale answer.
TEST_F(FrameAdapter, HoldsSlaveDataBackUntilTheHostAcknowledgesIt) {
  // Two writes are queued, but only the first frame goes out while it waits for acknowledgement.
  openLink();
  adapter_.execute("write 0x38 0A");
  adapter_.execute("write 0x38 0B");
  auto out = waitSplit();
  ASSERT_EQ(out.frames.size(), 1u);
  EXPECT_EQ(out.frames[0], (Bytes{0x32, 0x00, 0x0A}));

  // No RACK within 970 ms and one within the next 20, so it comes at about one second.
  EXPECT_EQ(waitSplit(970).sequence, "");
  EXPECT_EQ(waitSplit(20).symbols, "R");
  // own_ is the host's last acknowledgement symbol; sending it again tells the adapter the frame
  // was not taken.
  send({static_cast<std::uint8_t>(own_)});  // the host repeats its last acknowledgement
  out = waitSplit();
  ASSERT_EQ(out.frames.size(), 1u);
  EXPECT_EQ(out.frames[0], (Bytes{0x32, 0x00, 0x0A})) << "the same frame again, not the next";

  // Only a fresh acknowledgement lets the queue move on to 0B.
  acceptFrame();
  EXPECT_EQ(nextFrame(), (Bytes{0x32, 0x00, 0x0B}));
  EXPECT_EQ(waitSplit(3000).sequence, "") << "nothing left to chase";
}

TEST_F(FrameAdapter, TakesARepeatedAcknowledgementAfterRackAsTheFrameDelivered) {
  openLink();
  adapter_.execute("write 0x38 0A");
  ASSERT_EQ(waitSplit().frames.size(), 1u);
  // Acknowledgements alternate between 0 and 1; flipping own_ makes the host's answer to RACK the
  // one that would have acknowledged the frame.
  own_ = own_ == '0' ? '1' : '0';  // the host took it, but its ACK is lost on the line
  EXPECT_EQ(waitSplit(1000).symbols, "R");
  send({static_cast<std::uint8_t>(own_)});
  EXPECT_EQ(waitSplit(2000).sequence, "") << "no duplicate of a delivered frame";
}

TEST_F(FrameAdapter, GivesUpOnAHostThatStaysSilent) {
  openLink();
  adapter_.execute("write 0x38 0A");
  waitSplit();
  // Nine RACKs in just under ten seconds, then no more, and the frame is never resent.
  EXPECT_EQ(waitSplit(9990).symbols, "RRRRRRRRR");
  EXPECT_EQ(waitSplit(5000).sequence, "");
}

TEST_F(FrameAdapter, ServesAnotherMastersReadWithTheHostsSlaveData) {
  std::vector<std::string> notices;
  adapter_.onNotice = [&notices](const std::string& line) { notices.push_back(line); };
  openLink();
  // The adapter asks the host for slave data with 0x41 and serves one such read at a time.
  EXPECT_EQ(adapter_.execute("read 0x38 3"), "ok read 0x38 3");
  EXPECT_EQ(nextFrame(), (Bytes{0x41}));
  EXPECT_EQ(adapter_.execute("read 0x38 1"), "error: the read of 0x38 is not served yet");
  // While the slave read is served, the master side answers 0x81, the busy frame.
  EXPECT_EQ(command({0x21, 0xA0, 0x00, 0x01, 0x01}), (Bytes{0x81})) << "busy as a slave";
  // 0x42 asks for more; the second 0x43 brings the total past the 3 bytes asked for, so no reply
  // comes, DD is dropped and the read is reported as AA BB CC.
  EXPECT_EQ(command({0x43, 0xAA, 0xBB}), (Bytes{0x42}));
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(command({0x43, 0xCC, 0xDD}), Bytes{});
  EXPECT_EQ(notices, std::vector<std::string>{"event read 0x38 AA BB CC"});
  EXPECT_EQ(command({0x21, 0xA0, 0x00, 0x01, 0x01}).at(0), 0x22) << "master side free again";
}

TEST_F(FrameAdapter, ReleasesTheClockWhenTheHostHasNoMoreSlaveData) {
  std::vector<std::string> notices;
  adapter_.onNotice = [&notices](const std::string& line) { notices.push_back(line); };
  openLink();
  adapter_.execute("read 0x38 2");
  EXPECT_EQ(nextFrame(), (Bytes{0x41}));
  EXPECT_EQ(command({0x43, 0x01}), (Bytes{0x42}));
  // An empty 0x43 ends the host's data; the byte still owed is filled with FF, giving 01 FF.
  EXPECT_EQ(command({0x43}), Bytes{});
  EXPECT_EQ(notices, std::vector<std::string>{"event read 0x38 01 FF"});
}

TEST_F(FrameAdapter, SendsItsLogTextIn86Frames) {
  openLink();
  EXPECT_EQ(adapter_.execute("log Bus idle"), "ok log Bus idle");
  // A 0x86 frame carries the text bytes with no length or terminator.
  EXPECT_EQ(nextFrame(), (Bytes{0x86, 'B', 'u', 's', ' ', 'i', 'd', 'l', 'e'}));
}

TEST_F(FrameAdapter, StopsItsSlaveSideAndForgetsItsQueueOnLinkClose) {
  openLink();
  adapter_.execute("write 0x38 01");
  ASSERT_EQ(waitSplit().frames.size(), 1u);  // left unacknowledged
  // 0x51 closes the link; the adapter answers 1 and then neither resends the unacknowledged frame
  // nor chases it with RACK.
  sendFrame({0x51});
  const auto out = waitSplit(3000);
  EXPECT_EQ(out.symbols.substr(0, 1), "1");
  EXPECT_TRUE(out.frames.empty());
  EXPECT_EQ(out.symbols.find('R'), std::string::npos);
  EXPECT_EQ(adapter_.execute("write 0x38 01"), "error: 0x38 not acknowledged");
}

TEST_F(FrameAdapter, HearsNothingAtAnotherLineSpeed) {
  // The adapter listens at 19200 only; at 9600 the reset is noise and gets no I.
  ASSERT_TRUE(host_.setBaud(9600).ok());
  send({0x1B, 0x1B, 0x1B});
  EXPECT_EQ(wait(), Bytes{});
  ASSERT_TRUE(host_.setBaud(19200).ok());
  send({0x1B, 0x1B, 0x1B});
  EXPECT_EQ(wait(), Bytes{'I'});
}

// Frames the older firmware does not have: it reports them in its log and does nothing.
struct VersionCase {
  const char* name;
  int version;
  Bytes command;
  Bytes reply;
};

class FrameAdapterVersion : public FrameSession, public testing::WithParamInterface<VersionCase> {
 protected:
  // The version for each row is fixed when the fixture's session is built, so openLink reports it.
  FrameAdapterVersion()
      : FrameSession(AdapterOptions{"vantor", GetParam().version, std::nullopt}) {}
};

TEST_P(FrameAdapterVersion, DecidesWhichCommandsItKnows) {
  const auto reply = openLink();
  // Version split as in the link-open reply: 199 is 0x00 0xC7.
  EXPECT_EQ(reply, (Bytes{0x02, static_cast<std::uint8_t>(GetParam().version >> 8),
                          static_cast<std::uint8_t>(GetParam().version & 0xFF)}));
  EXPECT_EQ(command(GetParam().command), GetParam().reply);
}

// The log frame an older firmware sends for a command byte it does not know.
Bytes logFrame(const std::string& text) {
  Bytes frame(text.size() + 1);
  frame[0] = 0x86;
  std::copy(text.begin(), text.end(), frame.begin() + 1);
  return frame;
}

// Each pair straddles the first version that knows a command: 0x15 from 200, 0x23 somewhere above
// 150 (213 shown), the transmit-receive commands unknown at 199 and known at 200. An unknown
// command gives "Unknown Cmd" and its byte in hex as log text.
INSTANTIATE_TEST_SUITE_P(
    Firmware, FrameAdapterVersion,
    testing::Values(
        VersionCase{"NoStopTransmitOn199", 199, {0x15, 0xA0, 0x00}, logFrame("Unknown Cmd 15")},
        VersionCase{"NoStopTransmitOn200", 200, {0x15, 0xA0, 0x00}, {0x13, 0x00}},
        VersionCase{"NackControlOn150",
                    150,
                    {0x23, 0xA0, 0x00, 0x01, 0x01, 0x01},
                    logFrame("Unknown Cmd 23")},
        VersionCase{"NackControlOn213", 213, {0x23, 0xA0, 0x00, 0x01, 0x01, 0x01}, {0x22, 0xFF}},
        VersionCase{"TransmitReceiveOn199",
                    199,
                    {0x24, 0xA1, 0x00, 0x01, 0x00},
                    logFrame("Unknown Cmd 24")},
        VersionCase{"TransmitReceiveOn200", 200, {0x25, 0xA0, 0x00, 0x01, 0x00}, {0x14, 0x01}}),
    platform::testing::caseName);

}  // namespace
}  // namespace sim::test
