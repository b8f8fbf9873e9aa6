// Frames and symbols on the line, byte for byte: what the data link writes and what it makes of
// what the adapter writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/case_name.h"
#include "vtlink/tests/link_test_peer.h"

namespace vtlink::test {
namespace {

// Each case is sent on a connected link and must come out on the wire as `wire`, byte for byte.
// Every expected frame is 0x5B, the stuffed payload, a stuffed checksum and 0x5D. The checksum
// makes the payload plus checksum sum to 0 modulo 256: for "Plain", 21+A0+00+04+01 = 0xC6, and
// 0xC6+0x3A = 0x100.
struct SendCase {
  const char* name;
  Bytes payload;
  Bytes wire;
};

class SendFrameTest : public DataLinkTest, public testing::WithParamInterface<SendCase> {};

// The whole frame has to be written during the sendFrame call, because the adapter is read before
// any tick runs. The status stays kBusy because no acknowledgement has come back yet.
TEST_P(SendFrameTest, WritesTheStuffedChecksummedFrame) {
  connect();
  const Bytes payload = GetParam().payload;
  ASSERT_EQ(link_->sendFrame(payload.size(), payload.data()), 0);
  EXPECT_EQ(adapter_->read(), GetParam().wire);
  EXPECT_EQ(link_->linkStatus(), dl::kBusy);
}

// A byte that needs stuffing goes out as 0x24 followed by its bitwise complement: 0x11 becomes 24
// EE and 0x5B becomes 24 A4. "ChecksumIsSof" shows the checksum is stuffed too: 0xA5 needs 0x5B to
// reach 0x100, so the checksum goes out as 24 A4.
INSTANTIATE_TEST_SUITE_P(
    Wire, SendFrameTest,
    testing::Values(SendCase{"Plain",
                             {0x21, 0xA0, 0x00, 0x04, 0x01},
                             {0x5B, 0x21, 0xA0, 0x00, 0x04, 0x01, 0x3A, 0x5D}},
                    SendCase{"XonAndSof", {0x11, 0x5B}, {0x5B, 0x24, 0xEE, 0x24, 0xA4, 0x94, 0x5D}},
                    SendCase{"OneByte", {0x51}, {0x5B, 0x51, 0xAF, 0x5D}},
                    SendCase{"ChecksumIsSof", {0xA5}, {0x5B, 0xA5, 0x24, 0xA4, 0x5D}},
                    SendCase{"EverySymbolStuffed",
                             {0x13, 0x1B, 0x24, 0x2B, 0x2D, 0x30, 0x31, 0x49, 0x4E, 0x52, 0x5D},
                             {0x5B, 0x24, 0xEC, 0x24, 0xE4, 0x24, 0xDB, 0x24, 0xD4,
                              0x24, 0xD2, 0x24, 0xCF, 0x24, 0xCE, 0x24, 0xB6, 0x24,
                              0xB1, 0x24, 0xAD, 0x24, 0xA2, 0xAF, 0x5D}}),
    platform::testing::caseName);

struct ReceiveCase {
  const char* name;
  Bytes line;                      // what the adapter writes
  std::optional<Bytes> delivered;  // the payload raised with 264, or none
  Bytes answer;                    // what the host writes back
};

class ReceiveFrameTest : public DataLinkTest, public testing::WithParamInterface<ReceiveCase> {};

// One 50 ms advance must be enough for the link to parse the whole line and write its answer. When
// nothing is delivered, fetchFrame must return 0 and the receive status must stay kBusy, so a bad
// frame leaves no partial payload behind.
TEST_P(ReceiveFrameTest, TakesGoodFramesAndAnswersBadOnes) {
  connect();
  adapter_->write(GetParam().line);
  advance(50);
  EXPECT_EQ(adapter_->read(), GetParam().answer);
  // Sized to dl::kMaxPayload so that "LongestFrame" fits in full and no case is cut short by the
  // buffer.
  std::uint8_t got[dl::kMaxPayload] = {};
  const std::size_t n = link_->fetchFrame(sizeof got, got);
  if (GetParam().delivered) {
    EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kFrameReceived});
    EXPECT_EQ(Bytes(got, got + n), *GetParam().delivered);
    EXPECT_EQ(link_->receiveStatus(), dl::kFrameReceived);
  } else {
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(link_->receiveStatus(), dl::kBusy);
  }
}

// Counts up from 0x60 until the payload holds dl::kMaxPayload bytes, giving the largest frame the
// link should still accept.
Bytes eighteen() {
  Bytes payload;
  for (std::uint8_t b = 0x60; payload.size() < dl::kMaxPayload; ++b) {
    payload.push_back(b);
  }
  return payload;
}

// Twenty bytes between SOF and EOF that sum to 0, so only the length can reject them.
Bytes twentyBytes() {
  Bytes line = {0x5B};
  for (int i = 0; i < 10; ++i) {
    // 0x01 + 0xFF = 0x100, which wraps to 0, so ten such pairs keep the sum at zero.
    line.push_back(0x01);
    line.push_back(0xFF);
  }
  line.push_back(0x5D);
  return line;
}

// Bad frames in this list are traced as follows. "ChecksumErrorNacked" ends in 0x3B instead of
// 0x3A, so the sum is 1 and the host answers "N". "SecondSofRestarts" discards the 0x77 when the
// second 0x5B arrives. "RackInsideFrameAnsweredFrameKept" answers the 0x52 with the last symbol,
// "+" from the handshake, and leaves it out of the payload. "OnlyChecksumIsNull" sums to zero yet
// carries no payload, so nothing is raised and nothing is answered.
INSTANTIATE_TEST_SUITE_P(
    Wire, ReceiveFrameTest,
    testing::Values(
        ReceiveCase{"Plain",
                    {0x5B, 0x21, 0xA0, 0x00, 0x04, 0x01, 0x3A, 0x5D},
                    Bytes{0x21, 0xA0, 0x00, 0x04, 0x01},
                    {}},
        ReceiveCase{
            "StuffedPayload", {0x5B, 0x24, 0xEE, 0x24, 0xA4, 0x94, 0x5D}, Bytes{0x11, 0x5B}, {}},
        ReceiveCase{"StuffedChecksum", {0x5B, 0xA5, 0x24, 0xA4, 0x5D}, Bytes{0xA5}, {}},
        ReceiveCase{"RawXonXoffEscAreData",
                    {0x5B, 0x11, 0x13, 0x1B, 0xC1, 0x5D},
                    Bytes{0x11, 0x13, 0x1B},
                    {}},
        ReceiveCase{"LongestFrame", wireFrame(eighteen()), eighteen(), {}},
        ReceiveCase{
            "StrayBytesBeforeSofIgnored", {0x00, 0x41, 0x5B, 0x51, 0xAF, 0x5D}, Bytes{0x51}, {}},
        ReceiveCase{"SecondSofRestarts", {0x5B, 0x77, 0x5B, 0x51, 0xAF, 0x5D}, Bytes{0x51}, {}},
        ReceiveCase{"RackInsideFrameAnsweredFrameKept",
                    {0x5B, 0x21, 0xA0, 0x52, 0x00, 0x04, 0x01, 0x3A, 0x5D},
                    Bytes{0x21, 0xA0, 0x00, 0x04, 0x01},
                    bytes("+")},
        ReceiveCase{"ChecksumErrorNacked",
                    {0x5B, 0x21, 0xA0, 0x00, 0x04, 0x01, 0x3B, 0x5D},
                    std::nullopt,
                    bytes("N")},
        ReceiveCase{"OnlyChecksumIsNull", {0x5B, 0x00, 0x5D}, std::nullopt, {}},
        ReceiveCase{"EmptyIsNull", {0x5B, 0x5D}, std::nullopt, {}},
        ReceiveCase{"TwentyBytesOverflow", twentyBytes(), std::nullopt, {}},
        ReceiveCase{"EofWithoutSof", {0x51, 0xAF, 0x5D}, std::nullopt, {}}),
    platform::testing::caseName);

// acknowledgeFrame alternates "0", "1", "0". An "R" from the adapter is answered with the last
// symbol sent, here "0". That answer raises no event and leaves the link status at kConnected, so
// the event count stays at the three frames received.
TEST_F(DataLinkTest, AcknowledgementsAlternateAndRackRepeatsTheLast) {
  connect();
  std::vector<Bytes> acks;
  for (int i = 0; i < 3; ++i) {
    adapter_->write(wireFrame({static_cast<std::uint8_t>(0x40 + i)}));
    advance(50);
    ASSERT_EQ(link_->acknowledgeFrame(), 0);
    EXPECT_EQ(link_->receiveStatus(), dl::kBusy);
    acks.push_back(adapter_->read());
  }
  EXPECT_EQ(acks, (std::vector<Bytes>{bytes("0"), bytes("1"), bytes("0")}));

  adapter_->write(bytes("R"));
  advance(50);
  EXPECT_EQ(adapter_->read(), bytes("0"));
  EXPECT_EQ(link_->linkStatus(), dl::kConnected);
  EXPECT_EQ(events_.size(), 3u);
}

// An INIT from the adapter while connected is answered with "+" and keeps the link connected. The
// next acknowledgement starts again at "0" rather than going on to "1".
TEST_F(DataLinkTest, InitWhileConnectedRestartsTheSymbols) {
  connect();
  adapter_->write(wireFrame({0x40}));
  advance(50);
  ASSERT_EQ(link_->acknowledgeFrame(), 0);
  ASSERT_EQ(adapter_->read(), bytes("0"));

  adapter_->write(bytes("I"));
  advance(50);
  EXPECT_EQ(adapter_->read(), bytes("+"));
  EXPECT_TRUE(link_->connected());
  adapter_->write(wireFrame({0x41}));
  advance(50);
  ASSERT_EQ(link_->acknowledgeFrame(), 0);
  EXPECT_EQ(adapter_->read(), bytes("0"));
}

// fetchFrame copies at most as many bytes as it is asked for and leaves the frame in place, so a
// second fetch can read more of it. Only acknowledgeFrame releases the frame; after that, fetch
// returns 0.
TEST_F(DataLinkTest, FetchCopiesUpToTheMaximumAndKeepsTheFrame) {
  connect();
  adapter_->write(wireFrame({0x01, 0x02, 0x03}));
  advance(50);
  std::uint8_t got[3] = {};
  EXPECT_EQ(link_->fetchFrame(2, got), 2u);
  EXPECT_EQ(Bytes(got, got + 2), Bytes({0x01, 0x02}));
  EXPECT_EQ(link_->fetchFrame(3, got), 3u);
  EXPECT_EQ(got[2], 0x03);
  ASSERT_EQ(link_->acknowledgeFrame(), 0);
  EXPECT_EQ(link_->fetchFrame(3, got), 0u);
}

// The two frames arrive in a single write, but each tick delivers only one. The second frame is
// raised only after the first is acknowledged and a further tick runs.
TEST_F(DataLinkTest, OneItemPerTick) {
  connect();
  Bytes line = wireFrame({0x01});
  const Bytes second = wireFrame({0x02});
  line.insert(line.end(), second.begin(), second.end());
  adapter_->write(line);
  advance(50);
  std::uint8_t got = 0;
  EXPECT_EQ(events_.size(), 1u);
  EXPECT_EQ(link_->fetchFrame(1, &got), 1u);
  EXPECT_EQ(got, 0x01);
  ASSERT_EQ(link_->acknowledgeFrame(), 0);
  advance(50);
  EXPECT_EQ(events_.size(), 2u);
  EXPECT_EQ(link_->fetchFrame(1, &got), 1u);
  EXPECT_EQ(got, 0x02);
}

// The adapter's ACK may cut into a frame it is sending, even between an escape and the byte it
// stuffs: the ACK is acted on at once and the frame goes on where it was.
TEST_F(DataLinkTest, AckInsideAFrameCompletesTheSendAndTheFrameContinues) {
  // The '0' sits between the escape 0x24 and 0xEE. The first tick acts on the ACK, and the next
  // tick still applies the escape to 0xEE, which yields 0x11. The received payload is then 11 5B.
  connect();
  const Bytes payload = {0x21};
  ASSERT_EQ(link_->sendFrame(payload.size(), payload.data()), 0);
  adapter_->read();
  adapter_->write(Bytes{0x5B, 0x24, '0', 0xEE, 0x24, 0xA4, 0x94, 0x5D});
  advance(50);
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kFrameAcked});
  advance(50);
  EXPECT_EQ(events_, (std::vector<std::uint32_t>{dl::kFrameAcked, dl::kFrameReceived}));
  std::uint8_t got[2] = {};
  EXPECT_EQ(link_->fetchFrame(sizeof got, got), 2u);
  EXPECT_EQ(Bytes(got, got + 2), Bytes({0x11, 0x5B}));
}

// After open the link has only written the reset, and no INIT has been exchanged yet. A good frame
// at this point gets no answer, raises no event and leaves nothing to fetch.
TEST_F(DataLinkTest, FrameBeforeTheHandshakeIsDroppedUnanswered) {
  ASSERT_EQ(open(), 0);
  adapter_->read();
  adapter_->write(wireFrame({0x21}));
  advance(50);
  EXPECT_TRUE(adapter_->read().empty());
  EXPECT_TRUE(events_.empty());
  std::uint8_t got = 0;
  EXPECT_EQ(link_->fetchFrame(1, &got), 0u);
}

// A stale symbol is asked for again before the frame goes out again: it may be the new one,
// damaged on the line into the old one, and the adapter would then run the command twice.
struct StaleAckCase {
  const char* name;
  Bytes repeat;  // the adapter's answer to RACK
  // Whether the frame must be written again after the adapter answers the RACK.
  bool resent;
};

class StaleAckTest : public DataLinkTest, public testing::WithParamInterface<StaleAckCase> {};

// The adapter answers the frame with "+", the same symbol it gave last, so the host asks with "R".
// If "+" comes back again, the frame is resent and needs a fresh "0" before it counts as
// acknowledged. If "0" comes back, the send completes with no resend.
TEST_P(StaleAckTest, IsAskedForAgainBeforeTheFrameIsResent) {
  connect();  // the adapter's last symbol is "+"
  const Bytes payload = {0x21, 0xA0};
  ASSERT_EQ(link_->sendFrame(payload.size(), payload.data()), 0);
  const Bytes frame = adapter_->read();
  adapter_->write(bytes("+"));
  advance(50);
  ASSERT_EQ(adapter_->read(), bytes("R"));
  adapter_->write(GetParam().repeat);
  advance(50);
  EXPECT_EQ(adapter_->read(), GetParam().resent ? frame : Bytes{});
  if (GetParam().resent) {
    EXPECT_TRUE(events_.empty());
    adapter_->write(bytes("0"));
    advance(50);
  }
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kFrameAcked});
  EXPECT_EQ(link_->linkStatus(), dl::kFrameAcked);
}

INSTANTIATE_TEST_SUITE_P(Acks, StaleAckTest,
                         testing::Values(StaleAckCase{"RepeatedSoResent", bytes("+"), true},
                                         StaleAckCase{"DamagedNewOne", bytes("0"), false}),
                         platform::testing::caseName);

// The adapter's answer stands for an acknowledgement that was lost: no resend, no RACK, the
// next frame goes at once and is told acknowledged by the symbol after the lost one.
TEST_F(DataLinkTest, AnsweredFrameCountsAsAcknowledged) {
  // confirmFrame completes the frame in flight as if it had been acknowledged, and returns false
  // once nothing is in flight. The lost acknowledgement would have been "1", so the third frame is
  // acknowledged by "0". No further write is expected within 6000 ms after that, which means no
  // RACK follows.
  connect();
  const Bytes first = {0x21, 0xA0};
  ASSERT_EQ(link_->sendFrame(first.size(), first.data()), 0);
  adapter_->read();
  adapter_->write(bytes("0"));
  advance(50);
  const Bytes second = {0x12, 0x01};
  ASSERT_EQ(link_->sendFrame(second.size(), second.data()), 0);
  adapter_->read();  // its acknowledgement "1" is lost
  EXPECT_TRUE(link_->confirmFrame());
  EXPECT_EQ(link_->linkStatus(), dl::kFrameAcked);
  const std::vector<std::string> lines = logBodies(readLogLines(logPath()));
  EXPECT_EQ(lines.back(), "Data Link: Data Frame Answered, Tx Complete.");
  EXPECT_FALSE(link_->confirmFrame()) << "nothing is in flight any more";

  const Bytes third = {0x51};
  ASSERT_EQ(link_->sendFrame(third.size(), third.data()), 0);
  adapter_->read();
  events_.clear();
  adapter_->write(bytes("0"));
  advance(50);
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kFrameAcked});
  Bytes written;
  EXPECT_EQ(nextWrite(6000, written), -1) << "then wrote " << written.size() << " bytes";
}

// The far end of the line goes away (an adapter unplugged, a simulator ended): the link fails
// at the next tick instead of waiting for an answer that cannot come.
struct PortLossCase {
  const char* name;
  bool connected;
  std::uint32_t event;
};

class PortLossTest : public DataLinkTest, public testing::WithParamInterface<PortLossCase> {};

// Dropping adapter_ removes the far end of the line. At the next 50 ms tick the link raises the
// case's event, stops its timer and closes the comm port. The read error must be logged exactly
// once.
TEST_P(PortLossTest, EndsTheLinkAtTheNextTick) {
  if (GetParam().connected) {
    connect();
  } else {
    ASSERT_EQ(open(), 0);
  }
  adapter_.reset();
  advance(50);
  EXPECT_EQ(events_, std::vector<std::uint32_t>{GetParam().event});
  EXPECT_EQ(link_->linkStatus(), GetParam().event);
  EXPECT_FALSE(link_->connected());
  EXPECT_FALSE(link_->timerRunning());
  EXPECT_FALSE(comm_.isOpen());
  const std::vector<std::string> lines = logBodies(readLogLines(logPath()));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Comm Link: FAILURE - ReadFile Error = 5."), 1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Data Link: FAILURE - Comm Port Lost."),
            lines.end());
}

INSTANTIATE_TEST_SUITE_P(Lines, PortLossTest,
                         testing::Values(PortLossCase{"WhileOpening", false, dl::kOpenFailed},
                                         PortLossCase{"Connected", true, dl::kNotResponding}),
                         platform::testing::caseName);

// Each "N" resends the frame until the frame has gone out three times in all. The third "N" then
// gets no write, raises kFrameNotAcked and leaves the link connected with its timer still running.
TEST_F(DataLinkTest, NackResendsUntilTheAttemptsRunOut) {
  connect();
  const Bytes payload = {0x51};
  ASSERT_EQ(link_->sendFrame(payload.size(), payload.data()), 0);
  const Bytes frame = adapter_->read();
  std::vector<Bytes> resent;
  for (int i = 0; i < 3; ++i) {
    adapter_->write(bytes("N"));
    advance(50);
    resent.push_back(adapter_->read());
  }
  EXPECT_EQ(resent, (std::vector<Bytes>{frame, frame, {}}));
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kFrameNotAcked});
  EXPECT_EQ(link_->linkStatus(), dl::kFrameNotAcked);
  EXPECT_TRUE(link_->connected());
  EXPECT_TRUE(link_->timerRunning());
}

// The sender may reuse its buffer once the call returned: a resend still carries the frame.
TEST_F(DataLinkTest, ResendCarriesTheFrameAsItWasSent) {
  // The expected resend is the frame read right after sendFrame. That frame must match even though
  // payload is overwritten before the "N" arrives.
  connect();
  Bytes payload = {0x10, 0x20};
  ASSERT_EQ(link_->sendFrame(payload.size(), payload.data()), 0);
  const Bytes frame = adapter_->read();
  payload.assign({0xEE, 0xEE});
  adapter_->write(bytes("N"));
  advance(50);
  EXPECT_EQ(adapter_->read(), frame);
}

}  // namespace
}  // namespace vtlink::test
