// The data link's refusals, and what the event callback may do from inside the tick.

#include <gtest/gtest.h>

#include <functional>

#include "platform/testing/case_name.h"
#include "vtlink/tests/link_test_peer.h"

namespace vtlink::test {
namespace {

// A three-byte payload, well within the 18-byte limit the rows check.
const Bytes kPayload = {0x21, 0xA0, 0x00};

// What a refusal row may do: call the link, or open it on a port.
struct Calls {
  DataLink& link;
  std::function<std::uint16_t(std::uint8_t port)> open;
};

// connectFirst says whether connect() runs before call, and result is the code call must return.
struct RefusalCase {
  const char* name;
  bool connectFirst;
  std::function<std::uint16_t(Calls&)> call;
  std::uint16_t result;
};

class DataLinkRefusalTest : public DataLinkTest, public testing::WithParamInterface<RefusalCase> {};

// Bundling the fixture's link and its open into Calls lets the rows' lambdas sit in a static table
// and still act on this test's objects.
TEST_P(DataLinkRefusalTest, RefusesWithItsCode) {
  if (GetParam().connectFirst) {
    connect();
  }
  Calls calls{*link_, [this](std::uint8_t port) { return open(port); }};
  EXPECT_EQ(GetParam().call(calls), GetParam().result);
}

// sendFrame takes the length first, then the data pointer.
std::uint16_t sendBytes(Calls& calls, const Bytes& payload) {
  return calls.link.sendFrame(payload.size(), payload.data());
}

// The payload limit is 18 bytes: 18 is accepted with 0, while 19 and an empty payload both get
// kPayloadTooLong.
INSTANTIATE_TEST_SUITE_P(
    Results, DataLinkRefusalTest,
    testing::Values(
        RefusalCase{"SendWhileAFrameIsUnacknowledged", true,
                    [](Calls& calls) {
                      // The adapter never acknowledges the first frame, so the second send is
                      // refused with kInProgress.
                      sendBytes(calls, kPayload);
                      return sendBytes(calls, kPayload);
                    },
                    dl::kInProgress},
        RefusalCase{"NineteenBytes", true,
                    [](Calls& calls) { return sendBytes(calls, Bytes(19, 0x01)); },
                    dl::kPayloadTooLong},
        RefusalCase{"EighteenBytesAccepted", true,
                    [](Calls& calls) { return sendBytes(calls, Bytes(18, 0x01)); }, 0},
        RefusalCase{"EmptyPayload", true,
                    [](Calls& calls) { return calls.link.sendFrame(0, kPayload.data()); },
                    dl::kPayloadTooLong},
        RefusalCase{"SendNotConnected", false,
                    [](Calls& calls) { return sendBytes(calls, kPayload); }, dl::kNotConnected},
        RefusalCase{"AcknowledgeWithNoFrame", true,
                    [](Calls& calls) { return calls.link.acknowledgeFrame(); }, dl::kNoFrameToAck},
        RefusalCase{"AcknowledgeNotConnected", false,
                    [](Calls& calls) { return calls.link.acknowledgeFrame(); }, dl::kNotConnected},
        RefusalCase{"OpenWhenConnected", true,
                    [](Calls& calls) { return calls.open(DataLinkTest::kPort); },
                    dl::kAlreadyConnected},
        RefusalCase{"OpenWhileOpening", false,
                    [](Calls& calls) {
                      // The first open starts a handshake that has not finished, so the second
                      // open is refused with kInProgress.
                      calls.open(DataLinkTest::kPort);
                      return calls.open(DataLinkTest::kPort);
                    },
                    dl::kInProgress},
        RefusalCase{"PortZero", false, [](Calls& calls) { return calls.open(0); },
                    dl::kInvalidPort},
        RefusalCase{"PortThatDoesNotExist", false, [](Calls& calls) { return calls.open(98); },
                    dl::kPortOpenFailed}),
    platform::testing::caseName);

// A refused open on port 98 leaves no timer, no open port and an idle status, so a following open
// on the default port returns 0.
TEST_F(DataLinkTest, RefusedOpenLeavesNoTimerAndNoPort) {
  EXPECT_EQ(open(98), dl::kPortOpenFailed);
  EXPECT_FALSE(link_->timerRunning());
  EXPECT_FALSE(comm_.isOpen());
  EXPECT_EQ(link_->linkStatus(), dl::kIdle);
  EXPECT_EQ(open(), 0);
}

// Closing must cancel the link's timer, leaving the loop with none.
TEST_F(DataLinkTest, CloseStopsEverything) {
  connect();
  link_->close();
  EXPECT_FALSE(link_->connected());
  EXPECT_FALSE(link_->timerRunning());
  EXPECT_FALSE(adapter_->hostOpen());
  EXPECT_EQ(link_->linkStatus(), dl::kIdle);
  EXPECT_EQ(platform::Loop::current().timerCount(), 0u);
}

// Two frames are waiting, but closing from the first event means the second is never reported,
// even 500 ms later.
TEST_F(DataLinkTest, CloseFromInsideTheEvent) {
  connect();
  onEvent_ = [this](std::uint32_t) { link_->close(); };
  adapter_->write(wireFrame({0x01}));
  Bytes line = wireFrame({0x02});
  adapter_->write(line);
  advance(50);
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kFrameReceived});
  EXPECT_FALSE(adapter_->hostOpen());
  EXPECT_EQ(platform::Loop::current().timerCount(), 0u);
  advance(500);
  EXPECT_EQ(events_.size(), 1u);
}

// With no answer, the link writes R at 5000 and 7000 ms and gives up at 9000 ms; the three escapes
// come from the reopen inside the callback, which leaves the link busy with one timer.
TEST_F(DataLinkTest, CloseAndReopenFromInsideTheEvent) {
  connect();
  const Bytes payload = {0x21};
  ASSERT_EQ(link_->sendFrame(payload.size(), payload.data()), 0);
  adapter_->read();
  onEvent_ = [this](std::uint32_t event) {
    if (event == dl::kNotResponding) {
      link_->close();
      EXPECT_EQ(open(), 0);
    }
  };
  advance(9000);
  ASSERT_EQ(events_, std::vector<std::uint32_t>{dl::kNotResponding});
  EXPECT_EQ(adapter_->read(), Bytes({'R', 'R', 0x1B, 0x1B, 0x1B}));
  EXPECT_EQ(link_->linkStatus(), dl::kBusy);
  EXPECT_EQ(platform::Loop::current().timerCount(), 1u);
  // The new open runs its own handshake on a fresh one-second time-out.
  Bytes written;
  EXPECT_EQ(nextWrite(2000, written) - eventTimes_[0], 1000);
  EXPECT_EQ(written, bytes("I"));
}

// Destroying the link from its own callback must leave no timer behind, and advancing 500 ms more
// must not reach the destroyed link.
TEST_F(DataLinkTest, DestroyedFromInsideTheEvent) {
  connect();
  onEvent_ = [this](std::uint32_t) { link_.reset(); };
  adapter_->write(wireFrame({0x01}));
  advance(50);
  EXPECT_EQ(events_, std::vector<std::uint32_t>{dl::kFrameReceived});
  EXPECT_EQ(platform::Loop::current().timerCount(), 0u);
  advance(500);
}

// The size check sends the second frame only from the first acknowledgement; without it, the
// second acknowledgement would send a third frame.
TEST_F(DataLinkTest, NextFrameSentFromInsideTheCompletion) {
  connect();
  const Bytes first = {0x01};
  const Bytes second = {0x02};
  onEvent_ = [&](std::uint32_t event) {
    if (event == dl::kFrameAcked && events_.size() == 1) {
      EXPECT_EQ(link_->sendFrame(second.size(), second.data()), 0);
    }
  };
  ASSERT_EQ(link_->sendFrame(first.size(), first.data()), 0);
  EXPECT_EQ(adapter_->read(), wireFrame(first));
  adapter_->write(bytes("0"));
  advance(50);
  EXPECT_EQ(adapter_->read(), wireFrame(second));
  // The adapter acknowledges the first frame with "0" and the second with "1".
  adapter_->write(bytes("1"));
  advance(50);
  EXPECT_EQ(events_, (std::vector<std::uint32_t>{dl::kFrameAcked, dl::kFrameAcked}));
}

// An acknowledgement made inside the callback is written at once as "0", and afterwards the
// receive status reads kBusy.
TEST_F(DataLinkTest, AcknowledgedFromInsideTheEvent) {
  connect();
  onEvent_ = [this](std::uint32_t event) {
    if (event == dl::kFrameReceived) {
      EXPECT_EQ(link_->acknowledgeFrame(), 0);
    }
  };
  adapter_->write(wireFrame({0x01}));
  advance(50);
  EXPECT_EQ(adapter_->read(), bytes("0"));
  EXPECT_EQ(link_->receiveStatus(), dl::kBusy);
}

}  // namespace
}  // namespace vtlink::test
