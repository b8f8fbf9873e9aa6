// The pace of a paced line: when each byte arrives at the far end, at the rates the models use.

#include "sim/line_pace.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/case_name.h"

namespace sim {
namespace {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::microseconds;
using std::chrono::nanoseconds;
using Time = LinePace::Clock::time_point;

const Time kStart{std::chrono::seconds(100)};

struct PaceCase {
  const char* name;
  int baud;
  nanoseconds character;  // one character of 10 bits
};

class LinePaceAtRate : public testing::TestWithParam<PaceCase> {};

TEST_P(LinePaceAtRate, DeliversEachByteOneCharacterAfterTheOneBefore) {
  const PaceCase& c = GetParam();
  EXPECT_EQ(LinePace::characterTime(c.baud), c.character);

  LinePace line;
  const Bytes sent = {1, 2, 3, 4};
  line.put(sent.data(), sent.size(), c.baud, kStart);
  EXPECT_EQ(line.nextArrival(), kStart + c.character);
  EXPECT_TRUE(line.take(kStart + c.character - nanoseconds(1)).empty());

  Bytes arrived;
  for (int i = 1; i <= 4; ++i) {
    const auto runs = line.take(kStart + i * c.character);
    ASSERT_EQ(runs.size(), 1u) << "byte " << i;
    EXPECT_EQ(runs[0].baud, c.baud);
    arrived.insert(arrived.end(), runs[0].bytes.begin(), runs[0].bytes.end());
  }
  EXPECT_EQ(arrived, sent);
  EXPECT_EQ(line.nextArrival(), std::nullopt);
}

// A write that comes while the line is still busy waits behind it; one that comes after it has
// gone quiet starts when it comes, not when the line went quiet.
TEST_P(LinePaceAtRate, QueuesBehindABusyLineAndStartsAfreshOnAQuietOne) {
  const PaceCase& c = GetParam();
  LinePace line;
  const Bytes two = {1, 2};
  line.put(two.data(), two.size(), c.baud, kStart);
  line.put(two.data(), 1, c.baud, kStart + c.character);  // the second byte is still on the way
  EXPECT_EQ(line.take(kStart + 3 * c.character).at(0).bytes, (Bytes{1, 2, 1}));

  const Time later = kStart + 10 * c.character;
  line.put(two.data(), 1, c.baud, later);
  EXPECT_EQ(line.nextArrival(), later + c.character);
}

INSTANTIATE_TEST_SUITE_P(Rates, LinePaceAtRate,
                         testing::Values(PaceCase{"Frame19200", 19200, nanoseconds(520833)},
                                         PaceCase{"Ascii57600", 57600, nanoseconds(173611)},
                                         PaceCase{"Ascii115200", 115200, nanoseconds(86806)}),
                         platform::testing::caseName);

// Bytes written at one rate and then another (the ASCII open's resets, the rate switch) keep
// the rate they were sent at; a rate the line does not know passes them at once.
TEST(LinePace, KeepsEachBytesRateAndPassesAnUnknownRateAtOnce) {
  LinePace line;
  const Bytes reset = {0x1B};
  line.put(reset.data(), 1, 115200, kStart);
  line.put(reset.data(), 1, 19200, kStart);
  line.put(reset.data(), 1, 0, kStart);
  const auto runs = line.take(kStart + microseconds(87 + 521));
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].baud, 115200);
  EXPECT_EQ(runs[1].baud, 19200);
  EXPECT_EQ(runs[2].baud, 0);
  EXPECT_EQ(line.nextArrival(), std::nullopt);
}

}  // namespace
}  // namespace sim
