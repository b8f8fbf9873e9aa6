#include "adapters/com_thread.h"

#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "adapters/tests/com_thread_test.h"
#include "platform/loop.h"
#include "platform/memory_port.h"
#include "platform/testing/case_name.h"
#include "platform/testing/leak_guard.h"

namespace adapters::testing {
namespace {

constexpr platform::Millis kPatience = 5000;

// A reader's deliveries as the main thread sees them.
struct Deliveries {
  std::vector<std::uint8_t> bytes;
  bool highByteSet = false;
  TComThread::ByteHandler handler() {
    return [this](std::uint16_t value) {
      if (value > 0xFF)
        highByteSet = true;
      bytes.push_back(static_cast<std::uint8_t>(value));
    };
  }
};

// Printable adapter text with line ends: what an ASCII adapter sends. (Raw binary would meet
// the port's XON/XOFF handling, which is not the reader's business.)
std::vector<std::uint8_t> burst(std::size_t size) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; bytes.size() < size; ++i) {
    bytes.push_back(i % 40 == 39 ? '\r' : static_cast<std::uint8_t>(0x20 + i % 0x5F));
  }
  return bytes;
}

// The reader's hand-overs as the main thread sees them: bytes delivered with no pass of the
// main loop between them came in one hand-over. (The first byte of a hand-over posts a marker;
// the loop takes it only once that hand-over has returned.)
class HandOvers {
 public:
  HandOvers()
      : window_(platform::Loop::current().createWindow(
            [this](const platform::Message&) { markerQueued_ = false; })) {}
  ~HandOvers() { platform::Loop::current().destroyWindow(window_); }
  HandOvers(const HandOvers&) = delete;
  HandOvers& operator=(const HandOvers&) = delete;

  TComThread::ByteHandler handler() {
    return [this](std::uint16_t value) {
      if (!markerQueued_) {
        markerQueued_ = true;
        batches.emplace_back();
        platform::Loop::post(window_, 1, 0, 0);
      }
      batches.back().push_back(static_cast<char>(value));
      ++count;
    };
  }

  std::vector<std::string> batches;
  std::size_t count = 0;

 private:
  platform::WindowHandle window_;
  bool markerQueued_ = false;
};

std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

void pumpFor(platform::Millis ms) {
  platform::Loop::current().runUntil([] { return false; }, ms);
}

bool eventually(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool pumpUntil(const std::function<bool()>& done) {
  return platform::Loop::current().runUntil(done, kPatience);
}

class ComThreadTest : public ::testing::TestWithParam<LineKind> {
 protected:
  void SetUp() override {
    threadsAtStart_ = platform::testing::threadCount();
    line_ = makeFarLine(GetParam());
    ASSERT_TRUE(line_->openHost(port_).ok());
  }
  void TearDown() override {
    port_.close();
    line_.reset();
  }

  platform::testing::LeakGuard guard_;
  std::unique_ptr<FarLine> line_;
  platform::SerialPort port_;
  std::size_t threadsAtStart_ = 0;
};

TEST_P(ComThreadTest, BurstArrivesInOrderOneCallPerByte) {
  Deliveries got;
  TComThread reader(port_, got.handler());
  reader.resume();
  const std::vector<std::uint8_t> sent = burst(4000);
  std::thread sender([&] { line_->send(sent); });
  EXPECT_TRUE(pumpUntil([&] { return got.bytes.size() >= sent.size(); }));
  sender.join();
  pumpFor(150);  // a doubled byte would show up here
  EXPECT_EQ(got.bytes, sent);
  EXPECT_FALSE(got.highByteSet);
  reader.halt();
}

// A reply that is there at once reaches the handler in one hand-over: the main loop runs
// nothing else between its bytes. (One hand-over per byte costs the two threads many times
// what the bytes do.)
TEST_P(ComThreadTest, BytesThatArriveTogetherAreHandedOverInOneCall) {
  HandOvers got;
  TComThread reader(port_, got.handler());
  reader.resume();
  const std::vector<std::uint8_t> reply = burst(40);
  line_->send(reply);
  EXPECT_TRUE(pumpUntil([&] { return got.count >= reply.size(); }));
  EXPECT_EQ(got.batches, std::vector<std::string>{std::string(reply.begin(), reply.end())});
  reader.halt();
}

// The program is waiting for the reply, so a read that holds a line's end goes at once, and
// with it whatever came behind that end. The reader here would hold any other read for an
// hour: every reply arriving within the test's patience shows that none waited.
TEST_P(ComThreadTest, ReplyWhoseLineEndHasComeIsHandedOverWithoutTheGatherPause) {
  constexpr platform::Millis kHour = 3'600'000;
  HandOvers got;
  TComThread reader(port_, got.handler(), kHour);
  reader.resume();
  std::string expected;
  for (const std::string_view reply : {"/MTC\r", "/MRC 41 0A\r\n", "/OCC\r/MR", "C 42\r"}) {
    line_->send(bytesOf(reply));
    expected += reply;
    EXPECT_TRUE(pumpUntil([&] { return got.count >= expected.size(); })) << "held: " << reply;
  }
  std::string delivered;
  for (const std::string& batch : got.batches)
    delivered += batch;
  EXPECT_EQ(delivered, expected);
  reader.halt();
}

// Bytes without a line's end are held for the gather pause, and the rest of the line that comes
// meanwhile goes with them in one hand-over. The pause is long here, so that only a stall of the
// test's own thread between its two writes could split the line; such a run judges nothing and
// is skipped rather than failed.
TEST_P(ComThreadTest, LineWithoutItsEndYetGathersTheRestIntoOneHandOver) {
  constexpr platform::Millis kGatherMs = 1000;
  HandOvers got;
  TComThread reader(port_, got.handler(), kGatherMs);
  reader.resume();
  const auto firstSent = std::chrono::steady_clock::now();
  line_->send(bytesOf("/MT"));
  pumpFor(50);
  const std::size_t deliveredBeforeTheRest = got.count;
  line_->send(bytesOf("C\r"));
  const bool stalled =
      std::chrono::steady_clock::now() - firstSent > std::chrono::milliseconds(kGatherMs / 2);
  EXPECT_TRUE(pumpUntil([&] { return got.count >= 5; }));
  reader.halt();
  if (stalled)
    GTEST_SKIP() << "the test's thread stalled for most of the pause between its two writes";
  EXPECT_EQ(deliveredBeforeTheRest, 0u) << "a line without its end went before the pause was over";
  EXPECT_EQ(got.batches, std::vector<std::string>{"/MTC\r"});
}

// More bytes come while the main thread is still inside a hand-over, whose handler runs the
// loop (a message box): they follow the rest of that hand-over, once each.
TEST_P(ComThreadTest, BytesArrivingDuringAHandOverFollowIt) {
  const std::vector<std::uint8_t> first{'/', 'O', 'C', 'C', '\r'};
  const std::vector<std::uint8_t> second = burst(120);
  std::vector<std::uint8_t> got;
  TComThread reader(port_, [&](std::uint16_t value) {
    got.push_back(static_cast<std::uint8_t>(value));
    if (got.size() == 1) {
      line_->send(second);
      pumpFor(50);
    }
  });
  reader.resume();
  line_->send(first);
  std::vector<std::uint8_t> expected = first;
  expected.insert(expected.end(), second.begin(), second.end());
  EXPECT_TRUE(pumpUntil([&] { return got.size() >= expected.size(); }));
  pumpFor(150);  // a doubled byte would show up here
  EXPECT_EQ(got, expected);
  reader.halt();
}

TEST_P(ComThreadTest, RunsBelowNormalPriorityAndEndsOnHalt) {
  const int niceAtStart = niceThreadCount();
  Deliveries got;
  TComThread reader(port_, got.handler());
  EXPECT_EQ(platform::testing::threadCount(), threadsAtStart_)
      << "created suspended: no thread yet";
  reader.resume();
  EXPECT_TRUE(reader.Running());
  // The priority is set on the reader thread without a message to the loop, so it is looked
  // for on a period of its own.
  EXPECT_TRUE(eventually([&] { return niceThreadCount() == niceAtStart + 1; }));
  pumpFor(350);  // a few empty reads
  EXPECT_TRUE(got.bytes.empty());
  reader.halt();
  EXPECT_FALSE(reader.Running());
  EXPECT_EQ(platform::testing::threadCount(), threadsAtStart_);
}

TEST_P(ComThreadTest, NothingIsDeliveredOnceTheHaltHasBegun) {
  Deliveries got;
  TComThread reader(port_, got.handler());
  reader.resume();
  std::atomic<bool> sending{true};
  std::thread sender([&] {
    while (sending) {
      line_->send(burst(40));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  ASSERT_TRUE(pumpUntil([&] { return got.bytes.size() > 200; }));
  reader.halt();
  const std::size_t atHalt = got.bytes.size();
  pumpFor(300);
  sending = false;
  sender.join();
  EXPECT_EQ(got.bytes.size(), atHalt);
}

// The reader has read a byte and waits for the main thread, which is busy elsewhere and then
// halts it: the queued hand-over is withdrawn, and the halt does not wait for a loop pass.
TEST_P(ComThreadTest, HaltWithdrawsAQueuedHandOver) {
  Deliveries got;
  TComThread reader(port_, got.handler());
  reader.resume();
  line_->send({'*'});
  std::this_thread::sleep_for(std::chrono::milliseconds(250));  // no loop pass meanwhile
  const auto before = std::chrono::steady_clock::now();
  reader.halt();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000));
  pumpFor(150);
  EXPECT_TRUE(got.bytes.empty());
}

// The Message Center closes the port from inside the hand-over of the "/CCC" line's last byte;
// the line after it came in the same hand-over and must not reach the closed link.
TEST_P(ComThreadTest, HaltAndCloseFromInsideTheHandOver) {
  std::vector<std::uint8_t> got;
  std::unique_ptr<TComThread> reader;
  reader = std::make_unique<TComThread>(port_, [&](std::uint16_t value) {
    got.push_back(static_cast<std::uint8_t>(value));
    if (value == '\r') {
      reader->halt();
      port_.close();
    }
  });
  reader->resume();
  line_->send({'/', 'C', 'C', 'C', '\r', '/', 'O', 'C', 'C', '\r'});
  EXPECT_TRUE(pumpUntil([&] { return !port_.isOpen(); }));
  pumpFor(200);
  EXPECT_EQ(got, (std::vector<std::uint8_t>{'/', 'C', 'C', 'C', '\r'}));
  reader.reset();
}

// The reader object may even go away inside its own hand-over (the program replaces it).
TEST_P(ComThreadTest, ReaderDestroyedInsideItsOwnHandOver) {
  int calls = 0;
  std::unique_ptr<TComThread> reader;
  reader = std::make_unique<TComThread>(port_, [&](std::uint16_t) {
    ++calls;
    reader.reset();
  });
  reader->resume();
  line_->send({'a', 'b', 'c'});
  EXPECT_TRUE(pumpUntil([&] { return calls > 0; }));
  pumpFor(200);
  EXPECT_EQ(calls, 1);
  // The thread ends on its own right after the hand-over returns.
  EXPECT_TRUE(pumpUntil([&] { return platform::testing::threadCount() == threadsAtStart_; }));
}

TEST_P(ComThreadTest, OpenCloseOpenLeavesExactlyOneDeliveringReader) {
  Deliveries first;
  Deliveries second;
  // The first link's reader is halted and, as in the programs, kept until the next open.
  TComThread firstReader(port_, first.handler());
  firstReader.resume();
  line_->send({'1'});
  ASSERT_TRUE(pumpUntil([&] { return first.bytes.size() == 1; }));
  firstReader.halt();
  port_.close();

  ASSERT_TRUE(line_->openHost(port_).ok());
  TComThread secondReader(port_, second.handler());
  secondReader.resume();
  const std::vector<std::uint8_t> sent = burst(500);
  line_->send(sent);
  EXPECT_TRUE(pumpUntil([&] { return second.bytes.size() >= sent.size(); }));
  pumpFor(150);
  EXPECT_EQ(second.bytes, sent);
  EXPECT_EQ(first.bytes, (std::vector<std::uint8_t>{'1'}));
  secondReader.halt();
}

#ifndef ADAPTERS_READER_OVER_PTY
struct FailingLineCase {
  const char* name;
  const char* received;
};

class ComThreadOnAFailingLine : public ::testing::TestWithParam<FailingLineCase> {};

// The line fails right after some bytes (the adapter is pulled out): what was read before the
// failure still reaches the program, a whole reply as well as a line cut short, whose gathering
// read is the one that fails.
TEST_P(ComThreadOnAFailingLine, DeliversWhatWasReadBeforeTheFailure) {
  constexpr int kPort = 8;
  platform::testing::LeakGuard guard;
  auto adapter = platform::MemoryPort::publish(kPort);
  platform::SerialPort port;
  ASSERT_TRUE(port.open(kPort, {}).ok());
  Deliveries got;
  TComThread reader(port, got.handler());
  const std::vector<std::uint8_t> received = bytesOf(GetParam().received);
  adapter->write(received);
  adapter.reset();
  reader.resume();
  EXPECT_TRUE(pumpUntil([&] { return got.bytes.size() >= received.size(); }));
  pumpFor(100);
  EXPECT_EQ(got.bytes, received);
  reader.halt();
  port.close();
}

INSTANTIATE_TEST_SUITE_P(Lines, ComThreadOnAFailingLine,
                         ::testing::Values(FailingLineCase{"WholeReply", "/SNA\r"},
                                           FailingLineCase{"LineCutShort", "/MRC 4"}),
                         platform::testing::caseName);
#endif

double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// A port that keeps failing (an unplugged adapter) until the watchdog closes it must not spin.
TEST_P(ComThreadTest, FailingPortDoesNotSpin) {
  platform::SerialPort closed;
  Deliveries got;
  TComThread reader(closed, got.handler());
  const double before = processCpuSeconds();
  reader.resume();
  pumpFor(400);
  reader.halt();
  EXPECT_LT(processCpuSeconds() - before, 0.2);
  EXPECT_TRUE(got.bytes.empty());
}

// One program over two kinds of line: the in-process line in the fast suite, a pseudo-terminal
// (a real tty driver) in the integration suite.
#ifdef ADAPTERS_READER_OVER_PTY
INSTANTIATE_TEST_SUITE_P(Pty, ComThreadTest, ::testing::Values(LineKind::Pty));
#else
INSTANTIATE_TEST_SUITE_P(Memory, ComThreadTest, ::testing::Values(LineKind::Memory));
#endif

}  // namespace
}  // namespace adapters::testing
