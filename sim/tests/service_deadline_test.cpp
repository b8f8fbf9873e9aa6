// The simulator's service sleeps until the adapter's next deadline instead of polling it. These
// tests play the same world to two adapters, one polled every millisecond and one only at its
// deadlines and when something happens, and expect the host to see the same bytes at the same
// times from both.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/case_name.h"
#include "sim/adapter.h"
#include "sim/tests/frame_host.h"

namespace sim::test {
namespace {

// Something the world does to the adapter at a time: the host writes, or a command is typed.
struct Happening {
  platform::Millis at;
  Bytes fromHost;
  std::string command;
};

struct Sent {
  platform::Millis at;
  Bytes bytes;
  bool operator==(const Sent&) const = default;
};

void PrintTo(const Sent& sent, std::ostream* os) {
  *os << sent.at << " ms: " << testing::PrintToString(sent.bytes);
}

struct ServiceCase {
  const char* name;
  const char* model;
  int hostBaud;
  std::vector<Happening> world;
  platform::Millis end;
};

void PrintTo(const ServiceCase& c, std::ostream* os) {
  *os << c.name;
}

class Served {
 public:
  explicit Served(const ServiceCase& c) : adapter_(AdapterOptions{c.model, 213, std::nullopt}) {
    adapter_.toHost = [this](const Bytes& bytes) { sent_.push_back({now_, bytes}); };
    hostBaud_ = c.hostBaud;
  }

  // One pass at `now`, as the pty service makes it: the adapter's time first, then the input.
  void pass(platform::Millis now, const std::vector<Happening>& world) {
    now_ = now;
    adapter_.poll(now);
    for (const auto& h : world) {
      if (h.at != now) {
        continue;
      }
      if (!h.command.empty()) {
        EXPECT_EQ(adapter_.execute(h.command).rfind("ok", 0), 0u) << h.command;
      }
      adapter_.fromHost(h.fromHost.data(), h.fromHost.size(), hostBaud_);
    }
  }

  Adapter& adapter() { return adapter_; }
  const std::vector<Sent>& sent() const { return sent_; }

 private:
  Adapter adapter_;
  int hostBaud_ = 19200;
  platform::Millis now_ = 0;
  std::vector<Sent> sent_;
};

std::vector<Sent> pollEveryMillisecond(const ServiceCase& c) {
  Served served(c);
  for (platform::Millis now = 0; now <= c.end; ++now) {
    served.pass(now, c.world);
  }
  return served.sent();
}

std::vector<Sent> serveAtDeadlines(const ServiceCase& c) {
  Served served(c);
  std::vector<platform::Millis> inputTimes;
  for (const auto& h : c.world) {
    inputTimes.push_back(h.at);
  }
  std::sort(inputTimes.begin(), inputTimes.end());
  platform::Millis now = 0;
  int passes = 0;
  for (;;) {
    served.pass(now, c.world);
    ++passes;
    std::optional<platform::Millis> next = served.adapter().nextDeadline();
    EXPECT_TRUE(!next || *next > now) << "a deadline that is already due after the pass";
    const auto input = std::upper_bound(inputTimes.begin(), inputTimes.end(), now);
    if (input != inputTimes.end() && (!next || *input < *next)) {
      next = *input;
    }
    if (!next || *next > c.end) {
      break;
    }
    now = *next;
  }
  // Sleeping between deadlines is the point: far fewer passes than milliseconds.
  EXPECT_LT(passes, c.end / 10);
  return served.sent();
}

const Bytes kLinkOpen = hostFrame({0x01, 0x70, 0x00, 0x64, 0x01, 0x00, 0x01, 0x02, 0x00});

class ServiceAtDeadlines : public testing::TestWithParam<ServiceCase> {};

TEST_P(ServiceAtDeadlines, SendsWhatMillisecondPollingSendsAtTheSameTimes) {
  const std::vector<Sent> reference = pollEveryMillisecond(GetParam());
  ASSERT_FALSE(reference.empty());
  EXPECT_EQ(serveAtDeadlines(GetParam()), reference);
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, ServiceAtDeadlines,
    testing::Values(
        // The host opens the link and then never acknowledges the reply: the adapter chases it
        // with RACK every second and gives the host up after ten.
        ServiceCase{"UnacknowledgedFrameIsChasedThenGivenUp",
                    "vantor",
                    19200,
                    {{0, {0x1B, 0x1B, 0x1B}, ""}, {10, {'+', 'I'}, ""}, {20, kLinkOpen, ""}},
                    12000},
        ServiceCase{"SlowAnswers",
                    "vantor",
                    19200,
                    {{0, {}, "fault slow 250"}, {5, {0x1B, 0x1B, 0x1B}, ""}, {7, {'+'}, ""}},
                    1000},
        ServiceCase{"AsciiRepliesAndAnotherMastersWrite",
                    "qx",
                    19200,
                    {{3, {'/', 'O', '\r'}, ""}, {50, {}, "write 0x7f 01 02"}, {51, {}, "int on"}},
                    500}),
    platform::testing::caseName);

struct ReplyDelayCase {
  const char* name;
  const char* model;
  Bytes fromHost;
  platform::Millis replyDelayMs;
};

void PrintTo(const ReplyDelayCase& c, std::ostream* os) {
  *os << c.name;
}

class ReplyDelay : public testing::TestWithParam<ReplyDelayCase> {};

// The answer leaves exactly the reply delay after the host's bytes, and the adapter names that
// moment as its deadline, so the service wakes for it (at once for a delay of 0).
TEST_P(ReplyDelay, AnswerLeavesThatLongAfterTheHostsBytes) {
  const ReplyDelayCase& c = GetParam();
  Adapter adapter(AdapterOptions{.model = c.model, .replyDelayMs = c.replyDelayMs});
  constexpr platform::Millis kWritten = 100;
  platform::Millis now = kWritten;
  std::vector<platform::Millis> sentAt;
  adapter.toHost = [&](const Bytes&) { sentAt.push_back(now); };
  adapter.poll(now);
  adapter.fromHost(c.fromHost.data(), c.fromHost.size(), 19200);
  EXPECT_EQ(adapter.nextDeadline(), kWritten + c.replyDelayMs);
  for (; now <= kWritten + c.replyDelayMs + 20; ++now) {
    adapter.poll(now);
  }
  EXPECT_EQ(sentAt, std::vector<platform::Millis>{kWritten + c.replyDelayMs});
}

INSTANTIATE_TEST_SUITE_P(
    Delays, ReplyDelay,
    testing::Values(ReplyDelayCase{"AsciiDefault", "qx", {0x12, 0x12, 0x12}, kDefaultReplyDelayMs},
                    ReplyDelayCase{"AsciiAtOnce", "qx", {0x12, 0x12, 0x12}, 0},
                    ReplyDelayCase{"AsciiSlowAdapter", "qx", {0x12, 0x12, 0x12}, 40},
                    ReplyDelayCase{"FrameAtOnce", "vantor", {0x1B, 0x1B, 0x1B}, 0}),
    platform::testing::caseName);

TEST(ServiceAtDeadlines, AnIdleAdapterHasNoDeadline) {
  for (const char* model : {"vantor", "qx"}) {
    Adapter adapter(AdapterOptions{model, 213, std::nullopt});
    adapter.poll(1000);
    EXPECT_EQ(adapter.nextDeadline(), std::nullopt) << model;
  }
}

}  // namespace
}  // namespace sim::test
