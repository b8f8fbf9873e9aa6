// The data link's time-outs and retries, on the virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vtlink/tests/link_test_peer.h"

namespace vtlink::test {
namespace {

using DataLinkTimingTest = DataLinkTest;

TEST_F(DataLinkTimingTest, SilentAdapterAtOpenGetsNineInitsThenFails) {
  ASSERT_EQ(open(), 0);
  EXPECT_EQ(adapter_->read(), Bytes({0x1B, 0x1B, 0x1B}));
  EXPECT_TRUE(adapter_->hostOpen());
  std::vector<Write> expected;
  for (platform::Millis s = 1; s <= 9; ++s) {
    expected.push_back({s * 1000, bytes("I")});
  }
  EXPECT_EQ(writesUntilEvent(0, 11000), expected);
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kOpenFailed});
  EXPECT_EQ(eventTimes_, std::vector<platform::Millis>{10000});
  EXPECT_EQ(link_->linkStatus(), dl::kOpenFailed);
  EXPECT_FALSE(adapter_->hostOpen());
  EXPECT_FALSE(link_->timerRunning());
  EXPECT_EQ(platform::Loop::current().timerCount(), 0u);
}

// The handshake needs both halves: an adapter that acknowledges the host's INITs but never
// sends one of its own has not reset, and the open fails all the same.
TEST_F(DataLinkTimingTest, AckedInitsWithoutTheAdaptersOwnInitFail) {
  ASSERT_EQ(open(), 0);
  adapter_->read();
  for (int i = 0; i < 12 && events_.empty(); ++i) {
    Bytes written;
    if (nextWrite(1000, written) >= 0 && written == bytes("I")) {
      adapter_->write(bytes("+"));
    }
  }
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kOpenFailed});
  EXPECT_FALSE(link_->connected());
}

TEST_F(DataLinkTimingTest, SilentAdapterAfterAFrameGetsTwoRacksThenNotResponding) {
  connect();
  const platform::Millis sent = clock_.now();
  const Bytes payload = {0x21};
  ASSERT_EQ(link_->sendFrame(payload.size(), payload.data()), 0);
  adapter_->read();
  EXPECT_EQ(writesUntilEvent(sent, 10000),
            (std::vector<Write>{{5000, bytes("R")}, {7000, bytes("R")}}));
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kNotResponding});
  EXPECT_EQ(eventTimes_, std::vector<platform::Millis>{sent + 9000});
  EXPECT_EQ(link_->linkStatus(), dl::kNotResponding);
  EXPECT_TRUE(link_->connected());
  EXPECT_TRUE(link_->timerRunning());
}

TEST_F(DataLinkTimingTest, ResendWaitsThreeSecondsBeforeAskingAgain) {
  connect();
  const Bytes payload = {0x21};
  ASSERT_EQ(link_->sendFrame(payload.size(), payload.data()), 0);
  const Bytes frame = adapter_->read();
  adapter_->write(bytes("N"));
  advance(50);
  ASSERT_EQ(adapter_->read(), frame);
  const platform::Millis resent = clock_.now();
  EXPECT_EQ(writesUntilEvent(resent, 10000), (std::vector<Write>{{3000, bytes("R")}}));
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kNotResponding});
  EXPECT_EQ(eventTimes_, std::vector<platform::Millis>{resent + 5000});
}

// The RACK that checks a stale symbol costs no attempt: an adapter silent after it is asked
// twice more, two seconds apart, and given up two seconds after that.
TEST_F(DataLinkTimingTest, StaleAckThenSilenceGetsTheCheckAndTwoRacks) {
  connect();
  const Bytes payload = {0x21};
  ASSERT_EQ(link_->sendFrame(payload.size(), payload.data()), 0);
  adapter_->read();
  adapter_->write(bytes("+"));  // the symbol before the frame: stale
  advance(50);
  const platform::Millis stale = clock_.now();
  ASSERT_EQ(adapter_->read(), bytes("R"));
  EXPECT_EQ(writesUntilEvent(stale, 10000),
            (std::vector<Write>{{2000, bytes("R")}, {4000, bytes("R")}}));
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kNotResponding});
  EXPECT_EQ(eventTimes_, std::vector<platform::Millis>{stale + 6000});
}

TEST_F(DataLinkTimingTest, AckAfterARackCompletes) {
  connect();
  const Bytes payload = {0x21};
  ASSERT_EQ(link_->sendFrame(payload.size(), payload.data()), 0);
  adapter_->read();
  Bytes written;
  ASSERT_GE(nextWrite(6000, written), 0);
  ASSERT_EQ(written, bytes("R"));
  adapter_->write(bytes("0"));
  advance(50);
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kFrameAcked});
}

// The watch counts from the adapter's last byte, whatever it was, and ends the wait with 261
// at the limit; the link stays connected for its user to close.
TEST_F(DataLinkTimingTest, SilenceWatchEndsTheWaitAtItsLimitAfterTheLastByte) {
  connect();
  const platform::Millis armed = clock_.now();
  link_->superviseSilence(2000);
  advance(1000);
  adapter_->write(bytes("0"));  // a stray acknowledgement is a sign of life all the same
  advance(50);                  // the tick that hears it
  advance(1950);
  EXPECT_TRUE(events_.empty());
  advance(50);
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kNotResponding});
  EXPECT_EQ(eventTimes_, std::vector<platform::Millis>{armed + 1050 + 2000});
  EXPECT_EQ(link_->linkStatus(), dl::kNotResponding);
  EXPECT_TRUE(link_->connected());
  const std::vector<std::string> lines = logBodies(readLogLines(logPath()));
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "Data Link: FAILURE - Device Silent for 2000 Msec."),
      lines.end());
}

TEST_F(DataLinkTimingTest, StoppedSilenceWatchRaisesNothing) {
  connect();
  link_->superviseSilence(2000);
  advance(1000);
  link_->superviseSilence(0);
  advance(20000);
  EXPECT_TRUE(events_.empty());
}

}  // namespace
}  // namespace vtlink::test
