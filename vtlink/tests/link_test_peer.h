#pragma once
// A data link on the virtual clock with the test playing the adapter on an in-memory line.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/loop.h"
#include "platform/memory_port.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/port_folder.h"
#include "vtlink/comm_link.h"
#include "vtlink/data_link.h"
#include "vtlink/log_recorder.h"
#include "vtlink/tests/log_test_file.h"

namespace vtlink::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

inline Bytes wireFrame(const Bytes& payload) {
  std::uint8_t out[2 + 2 * (dl::kMaxPayload + 1)];
  return Bytes(out, out + encodeFrame(payload.data(), payload.size(), out));
}

// What the host wrote, and when.
struct Write {
  platform::Millis at;
  Bytes bytes;
  bool operator==(const Write&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Write& w) {
  os << w.at << " ms:";
  for (auto b : w.bytes) {
    os << ' ' << std::hex << int{b} << std::dec;
  }
  return os;
}

class DataLinkTest : public testing::Test {
 public:
  static constexpr std::uint8_t kPort = 7;

 protected:
  void SetUp() override {
    ASSERT_TRUE(adapter_) << "port " << int{kPort} << " is already published";
    ASSERT_TRUE(log_.open(logPath().c_str(), 4, 10000, "Data Link Test"));
  }

  void TearDown() override {
    link_.reset();
    if (adapter_) {  // a test may have taken the adapter away
      EXPECT_FALSE(adapter_->hostOpen()) << "the port was left open";
    }
  }

  std::string logPath() const { return (dir_.path() / "link.log").string(); }

  std::uint16_t open(std::uint8_t port = kPort) {
    return link_->open(0, port, "19200", [this](std::uint32_t event) {
      events_.push_back(event);
      eventTimes_.push_back(clock_.now());
      if (onEvent_) {
        onEvent_(event);
      }
    });
  }

  // Opens and runs the handshake as an adapter does: its own INIT after the reset, then "+" for
  // the host's INIT. Leaves the clock on a tick and the line empty.
  void connect() {
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(adapter_->read(), Bytes({0x1B, 0x1B, 0x1B}));
    adapter_->write(bytes("I"));
    advance(50);
    ASSERT_EQ(adapter_->read(), bytes("+"));
    advance(950);
    ASSERT_EQ(adapter_->read(), bytes("I"));
    adapter_->write(bytes("+"));
    advance(50);
    ASSERT_TRUE(link_->connected());
    ASSERT_EQ(events_, std::vector<std::uint32_t>{dl::kConnected});
    events_.clear();
    eventTimes_.clear();
  }

  void advance(platform::Millis ms) { clock_.advance(ms); }

  // A link of the other drive in place of the tick's, before it is opened.
  void useDrive(LinkDrive drive) { link_ = std::make_unique<DataLink>(log_, comm_, drive); }

  // Advances tick by tick until the host writes something or `limitMs` passes; returns the
  // time of the write (or -1) and leaves what was written in `written`.
  platform::Millis nextWrite(platform::Millis limitMs, Bytes& written) {
    for (platform::Millis waited = 0; waited < limitMs; waited += dl::kTickMs) {
      advance(dl::kTickMs);
      written = adapter_->read();
      if (!written.empty()) {
        return clock_.now();
      }
    }
    return -1;
  }

  // Every host write until the first event (or `limitMs`), with times relative to `from`.
  std::vector<Write> writesUntilEvent(platform::Millis from, platform::Millis limitMs) {
    std::vector<Write> writes;
    while (events_.empty() && clock_.now() - from < limitMs) {
      Bytes written;
      if (nextWrite(dl::kTickMs, written) >= 0) {
        writes.push_back({clock_.now() - from, written});
      }
    }
    return writes;
  }

  platform::testing::LeakGuard guard_;
  platform::VirtualClock clock_;
  // Only the published line exists: no test reaches a real serial device.
  platform::testing::PortFolder ports_;
  TempDir dir_;
  std::shared_ptr<platform::MemoryPort> adapter_ = platform::MemoryPort::publish(kPort);
  LogRecorder log_;
  CommLink comm_{log_};
  std::unique_ptr<DataLink> link_ = std::make_unique<DataLink>(log_, comm_);
  std::vector<std::uint32_t> events_;
  std::vector<platform::Millis> eventTimes_;
  std::function<void(std::uint32_t)> onEvent_;
};

}  // namespace vtlink::test
