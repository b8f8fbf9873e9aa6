// The data link under the readiness drive, on the virtual clock: each item is taken as its
// last byte arrives and answered at once, the time-outs follow the tick's schedule, and the
// readiness wait ends on the answer, not on the next tick.

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/case_name.h"
#include "vtlink/readiness.h"
#include "vtlink/tests/link_test_peer.h"

namespace vtlink::test {
namespace {

const Bytes kPayload = {0x21};
const Bytes kNextPayload = {0x22, 0x01};

class ReadinessTest : public DataLinkTest {
 protected:
  ReadinessTest() { useDrive(LinkDrive::Readiness); }

  void sendFrame(const Bytes& payload = kPayload) {
    ASSERT_EQ(link_->sendFrame(payload.size(), payload.data()), 0);
    ASSERT_EQ(adapter_->read(), wireFrame(payload));
  }
};

// What the adapter answers a frame with, under either drive. The host's later writes and the
// outcome follow one schedule, counted from the moment the link took the answer: the next
// tick under the tick drive, at once under readiness.
struct ScheduleCase {
  const char* name;
  LinkDrive drive;
  const char* answer;  // "": none at all
  std::vector<Write> writes;
  std::uint32_t event;
  platform::Millis eventAt;
};

class DataLinkSchedule : public DataLinkTest, public testing::WithParamInterface<ScheduleCase> {};

TEST_P(DataLinkSchedule, RunsFromTheAnswerTheLinkTook) {
  const ScheduleCase& c = GetParam();
  useDrive(c.drive);
  connect();
  ASSERT_EQ(link_->sendFrame(kPayload.size(), kPayload.data()), 0);
  adapter_->read();
  if (*c.answer != '\0') {
    adapter_->write(bytes(c.answer));
    if (c.drive == LinkDrive::Tick) {
      advance(dl::kTickMs);
    } else {
      link_->serviceLine();
    }
  }
  const platform::Millis from = clock_.now();
  std::vector<Write> writes;
  if (Bytes answered = adapter_->read(); !answered.empty()) {
    writes.push_back({0, answered});
  }
  const std::vector<Write> later = writesUntilEvent(from, 10000);
  writes.insert(writes.end(), later.begin(), later.end());
  EXPECT_EQ(writes, c.writes);
  ASSERT_EQ(events_, std::vector<std::uint32_t>{c.event});
  EXPECT_EQ(eventTimes_[0] - from, c.eventAt);
}

const Bytes kFrame = wireFrame(kPayload);

INSTANTIATE_TEST_SUITE_P(
    Answers, DataLinkSchedule,
    testing::Values(ScheduleCase{"TickAck", LinkDrive::Tick, "0", {}, dl::kFrameAcked, 0},
                    ScheduleCase{"ReadinessAck", LinkDrive::Readiness, "0", {}, dl::kFrameAcked, 0},
                    ScheduleCase{"TickNack",
                                 LinkDrive::Tick,
                                 "N",
                                 {{0, kFrame}, {3000, bytes("R")}},
                                 dl::kNotResponding,
                                 5000},
                    ScheduleCase{"ReadinessNack",
                                 LinkDrive::Readiness,
                                 "N",
                                 {{0, kFrame}, {3000, bytes("R")}},
                                 dl::kNotResponding,
                                 5000},
                    ScheduleCase{"TickStaleAck",
                                 LinkDrive::Tick,
                                 "+",
                                 {{0, bytes("R")}, {2000, bytes("R")}, {4000, bytes("R")}},
                                 dl::kNotResponding,
                                 6000},
                    ScheduleCase{"ReadinessStaleAck",
                                 LinkDrive::Readiness,
                                 "+",
                                 {{0, bytes("R")}, {2000, bytes("R")}, {4000, bytes("R")}},
                                 dl::kNotResponding,
                                 6000},
                    ScheduleCase{"TickSilence",
                                 LinkDrive::Tick,
                                 "",
                                 {{5000, bytes("R")}, {7000, bytes("R")}},
                                 dl::kNotResponding,
                                 9000},
                    ScheduleCase{"ReadinessSilence",
                                 LinkDrive::Readiness,
                                 "",
                                 {{5000, bytes("R")}, {7000, bytes("R")}},
                                 dl::kNotResponding,
                                 9000}),
    platform::testing::caseName);

// The acknowledgement and the adapter's frame come in one write; the frame is whole only with
// its EOF. Each is handled when its last byte is there, and the host's acknowledgement of the
// frame and its next frame go out from the event, at the same moment.
TEST_F(ReadinessTest, TakesEachItemAtItsLastByteAndAnswersAtOnce) {
  connect();
  sendFrame();
  onEvent_ = [this](std::uint32_t event) {
    if (event == dl::kFrameReceived) {
      ASSERT_EQ(link_->acknowledgeFrame(), 0);
      ASSERT_EQ(link_->sendFrame(kNextPayload.size(), kNextPayload.data()), 0);
    }
  };
  const platform::Millis start = clock_.now();
  Bytes answer = bytes("0");
  const Bytes frame = wireFrame({0x14, 0x01});
  answer.insert(answer.end(), frame.begin(), frame.end() - 1);
  adapter_->write(answer);
  link_->serviceLine();
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kFrameAcked});
  EXPECT_TRUE(adapter_->read().empty());

  adapter_->write(Bytes{frame.back()});
  link_->serviceLine();
  EXPECT_EQ(events_, (std::vector<std::uint32_t>{dl::kFrameAcked, dl::kFrameReceived}));
  EXPECT_EQ(eventTimes_, (std::vector<platform::Millis>{start, start}));
  Bytes expected = bytes("0");
  const Bytes next = wireFrame(kNextPayload);
  expected.insert(expected.end(), next.begin(), next.end());
  EXPECT_EQ(adapter_->read(), expected);
}

// The handshake ends the moment the adapter's "+" arrives; only the host's INIT waits for its
// time-out, as under the tick.
TEST_F(ReadinessTest, ConnectsAsSoonAsTheAdaptersAcknowledgementArrives) {
  ASSERT_EQ(open(), 0);
  ASSERT_EQ(adapter_->read(), Bytes({0x1B, 0x1B, 0x1B}));
  adapter_->write(bytes("I"));
  link_->serviceLine();
  EXPECT_EQ(adapter_->read(), bytes("+"));
  advance(1000);
  ASSERT_EQ(adapter_->read(), bytes("I"));
  adapter_->write(bytes("+"));
  link_->serviceLine();
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kConnected});
  EXPECT_EQ(eventTimes_, std::vector<platform::Millis>{1000});
}

// What no wait took, the tick takes: all of it, not one item.
TEST_F(ReadinessTest, ATickTakesEveryItemWaiting) {
  connect();
  sendFrame();
  Bytes answer = bytes("0");
  const Bytes frame = wireFrame({0x14, 0x01});
  answer.insert(answer.end(), frame.begin(), frame.end());
  adapter_->write(answer);
  advance(dl::kTickMs);
  EXPECT_EQ(events_, (std::vector<std::uint32_t>{dl::kFrameAcked, dl::kFrameReceived}));
}

// The library's timing: under the tick drive the line is the tick's alone.
TEST_F(DataLinkTest, ServiceUnderTheTickDriveLeavesTheLineToTheTick) {
  connect();
  ASSERT_EQ(link_->sendFrame(kPayload.size(), kPayload.data()), 0);
  adapter_->write(bytes("0"));
  link_->serviceLine();
  EXPECT_TRUE(events_.empty());
  advance(dl::kTickMs);
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kFrameAcked});
}

TEST_F(ReadinessTest, WaitEndsWhenTheAnswerArrivesNotAtTheNextTick) {
  connect();
  sendFrame();
  const platform::Millis start = clock_.now();
  platform::Loop& loop = platform::Loop::current();
  platform::TimerId answer = 0;
  answer = loop.setTimer(7, [&] {
    adapter_->write(bytes("0"));
    loop.killTimer(answer);
  });
  EXPECT_TRUE(runUntilReady(
      *link_, [this] { return !events_.empty(); }, start + 1000));
  EXPECT_EQ(clock_.now(), start + 7);
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kFrameAcked});
}

// The tick keeps counting the time-outs while the wait sleeps on the line.
TEST_F(ReadinessTest, WaitRunsTheTimeOutsUntilItsDeadline) {
  connect();
  sendFrame();
  const platform::Millis start = clock_.now();
  EXPECT_FALSE(runUntilReady(
      *link_, [] { return false; }, start + 6000));
  EXPECT_EQ(clock_.now(), start + 6000);
  EXPECT_EQ(adapter_->read(), bytes("R"));
  EXPECT_TRUE(events_.empty());
}

// A port that went away ends the link at once; the wait then has no line to sleep on and
// sleeps to its deadline instead of spinning.
TEST_F(ReadinessTest, WaitOnALostPortEndsTheLinkAndSleepsToItsDeadline) {
  connect();
  sendFrame();
  const platform::Millis start = clock_.now();
  adapter_.reset();
  EXPECT_FALSE(runUntilReady(
      *link_, [] { return false; }, start + 200));
  EXPECT_EQ(clock_.now(), start + 200);
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kNotResponding});
  EXPECT_EQ(eventTimes_, std::vector<platform::Millis>{start});
  EXPECT_FALSE(link_->timerRunning());
}

}  // namespace
}  // namespace vtlink::test
