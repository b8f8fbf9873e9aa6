// The adapter's side of the frame data link, byte for byte: symbols, stuffing, checksums and
// the acknowledgement rules.

#include "sim/frame_link.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/case_name.h"
#include "sim/tests/frame_host.h"

namespace sim::test {
namespace {

// Fixture that routes the link's `send` into `line_` and its `onFrame` into `taken_`, so a test
// sees both what the adapter put on the line and which payloads it delivered.
class AdapterDataLink : public testing::Test {
 protected:
  void SetUp() override {
    // Appends rather than replaces, so several transmissions between two `said()` calls come back
    // joined, in the order they were sent.
    link_.send = [this](const Bytes& bytes) {
      line_.insert(line_.end(), bytes.begin(), bytes.end());
    };
    link_.onFrame = [this](const Bytes& payload) { taken_.push_back(payload); };
  }

  void hear(const Bytes& bytes) { link_.receive(bytes.data(), bytes.size()); }
  // Swaps `line_` with an empty vector, so each call returns only what was sent since the last
  // call; tests also call it just to drop output they do not check.
  Bytes said() {
    Bytes out;
    out.swap(line_);
    return out;
  }
  // Keeps only the single-byte symbols, as `splitAdapterOutput` separates them, and drops any
  // frames.
  std::string saidSymbols() { return splitAdapterOutput(said()).symbols; }
  // Reset and INIT exchanged both ways.
  void linkUp() {
    // Three escapes reset the link and the adapter answers with its own 'I'; the host's '+'
    // acknowledges that INIT, and the host's 'I' is answered with '+'.
    hear({0x1B, 0x1B, 0x1B, '+', 'I'});
    ASSERT_EQ(said(), (Bytes{'I', '+'}));
  }

  FrameLink link_;
  Bytes line_;
  std::vector<Bytes> taken_;
};

// One payload and its exact bytes on the line; each case is checked in both directions, once
// queued by the adapter and once heard from the host.
struct WireCase {
  const char* name;
  Bytes payload;
  Bytes wire;
};

class AdapterFrameOnTheWire : public AdapterDataLink,
                              public testing::WithParamInterface<WireCase> {};

TEST_P(AdapterFrameOnTheWire, IsStuffedAndChecksummed) {
  linkUp();
  link_.queue(GetParam().payload);
  EXPECT_EQ(said(), GetParam().wire);
}

// The adapter answers the frame with '0', the first symbol it uses after the '+' of the INIT
// exchange.
TEST_P(AdapterFrameOnTheWire, IsTakenFromTheHostTheSameWay) {
  linkUp();
  hear(GetParam().wire);
  EXPECT_EQ(said(), Bytes{'0'});
  ASSERT_EQ(taken_.size(), 1u);
  EXPECT_EQ(taken_[0], GetParam().payload);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, AdapterFrameOnTheWire,
    testing::Values(WireCase{"Plain",
                             {0x21, 0xA0, 0x00, 0x04, 0x01},
                             {0x5B, 0x21, 0xA0, 0x00, 0x04, 0x01, 0x3A, 0x5D}},
                    WireCase{"XonAndSof", {0x11, 0x5B}, {0x5B, 0x24, 0xEE, 0x24, 0xA4, 0x94, 0x5D}},
                    WireCase{"OneByte", {0x51}, {0x5B, 0x51, 0xAF, 0x5D}},
                    WireCase{"StuffedChecksum", {0xA5}, {0x5B, 0xA5, 0x24, 0xA4, 0x5D}},
                    WireCase{"EveryStuffedByte",
                             {0x11, 0x13, 0x1B, 0x24, 0x2B, 0x2D, 0x30, 0x31, 0x49, 0x4E, 0x52,
                              0x5B, 0x5D},
                             {0x5B, 0x24, 0xEE, 0x24, 0xEC, 0x24, 0xE4, 0x24, 0xDB, 0x24,
                              0xD4, 0x24, 0xD2, 0x24, 0xCF, 0x24, 0xCE, 0x24, 0xB6, 0x24,
                              0xB1, 0x24, 0xAD, 0x24, 0xA4, 0x24, 0xA2, 0x43, 0x5D}}),
    platform::testing::caseName);

TEST_F(AdapterDataLink, ResetsOnlyOnThreeEscapesInARow) {
  // The 0x41 breaks the run of escapes, so nothing is said yet; the trailing escape plus the next
  // two make three in a row, and only then comes 'I'.
  hear({0x1B, 0x1B, 0x41, 0x1B});
  EXPECT_EQ(said(), Bytes{});
  hear({0x1B, 0x1B});
  EXPECT_EQ(said(), Bytes{'I'});
}

// Acknowledgements alternate 0, 1; an 'R' repeats the last one without taking a frame, and the
// next frame gets '0' again, giving "0110" with three payloads taken.
TEST_F(AdapterDataLink, AlternatesItsAcknowledgementAndRepeatsItOnRack) {
  linkUp();
  hear(hostFrame({0x01}));
  hear(hostFrame({0x02}));
  hear({'R'});
  hear(hostFrame({0x03}));
  EXPECT_EQ(saidSymbols(), "0110");
  EXPECT_EQ(taken_.size(), 3u);
}

// A new INIT from the host is answered with '+', and the next frame is acknowledged with '0' again
// instead of continuing the alternation.
TEST_F(AdapterDataLink, StartsAgainFromPlusOnANewInit) {
  linkUp();
  hear(hostFrame({0x01}));
  hear({'I'});
  hear(hostFrame({0x02}));
  EXPECT_EQ(saidSymbols(), "0+0");
}

TEST_F(AdapterDataLink, NacksABadChecksumAndDropsEmptyAndOverlongFramesSilently) {
  linkUp();
  hear({0x5B, 0x21, 0x00, 0x5D});  // checksum wrong
  EXPECT_EQ(said(), Bytes{'N'});
  hear({0x5B, 0x00, 0x5D});  // a checksum and nothing else
  hear({0x5B, 0x5D});
  Bytes overlong{0x5B};
  for (int i = 0; i < 19; ++i) {
    overlong.push_back(0x01);
  }
  overlong.push_back(0xED);  // 19 payload bytes: one too many
  overlong.push_back(0x5D);
  hear(overlong);
  EXPECT_EQ(said(), Bytes{});
  EXPECT_TRUE(taken_.empty());

  // Eighteen payload bytes is the most that is accepted, and the frame is answered with '0'
  // because no earlier frame was acknowledged.
  Bytes longest(18, 0x01);
  hear(hostFrame(longest));
  EXPECT_EQ(said(), Bytes{'0'});
  EXPECT_EQ(taken_.size(), 1u);
}

TEST_F(AdapterDataLink, TakesNoFrameBeforeTheHostsInit) {
  // The reset's 'I' is dropped by `said()`; without the host's own INIT, the frame is neither
  // acknowledged nor delivered.
  hear({0x1B, 0x1B, 0x1B});
  said();
  hear(hostFrame({0x01}));
  EXPECT_EQ(said(), Bytes{});
  EXPECT_TRUE(taken_.empty());
}

TEST_F(AdapterDataLink, ActsOnSymbolsThatArriveInsideAFrame) {
  linkUp();
  Bytes wire = hostFrame({0x21, 0xA0});
  // The 'R' is placed after the first two wire bytes, inside the frame; it is answered with '+',
  // the last symbol from `linkUp`, and the payload arrives intact.
  wire.insert(wire.begin() + 2, 'R');
  hear(wire);
  EXPECT_EQ(saidSymbols(), "+0");
  ASSERT_EQ(taken_.size(), 1u);
  EXPECT_EQ(taken_[0], (Bytes{0x21, 0xA0}));
}

// Only one frame is in flight at a time: a stale symbol or an 'N' resends it, a fresh '0' releases
// the next frame, and '1' empties the queue.
TEST_F(AdapterDataLink, SendsItsNextFrameOnlyOnAFreshAcknowledgement) {
  linkUp();
  link_.queue({0x13, 0x00});
  link_.queue({0x14, 0x01});
  EXPECT_EQ(splitAdapterOutput(said()).frames.size(), 1u);
  hear({'+'});  // the symbol the host gave before: stale
  EXPECT_EQ(splitAdapterOutput(said()).frames, std::vector<Bytes>{(Bytes{0x13, 0x00})});
  hear({'N'});
  EXPECT_EQ(splitAdapterOutput(said()).frames, std::vector<Bytes>{(Bytes{0x13, 0x00})});
  hear({'0'});
  EXPECT_EQ(splitAdapterOutput(said()).frames, std::vector<Bytes>{(Bytes{0x14, 0x01})});
  hear({'1'});
  EXPECT_EQ(said(), Bytes{});
  EXPECT_EQ(link_.queued(), 0u);
}

TEST_F(AdapterDataLink, AnswersWithTheOldSymbolAndIgnoresTheFrameUnderTheRepeatFault) {
  linkUp();
  // The next frame is answered with the previous symbol and not delivered, so the host's resend is
  // what gets '0'.
  link_.staleAckNext();
  hear(hostFrame({0x01}));
  EXPECT_EQ(said(), Bytes{'+'});
  EXPECT_TRUE(taken_.empty());
  hear(hostFrame({0x01}));  // the host's resend
  EXPECT_EQ(said(), Bytes{'0'});
  EXPECT_EQ(taken_.size(), 1u);
}

}  // namespace
}  // namespace sim::test
