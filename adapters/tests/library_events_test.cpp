// The library's events reach the program's one handler by either route: the callback, which
// carries the code alone, and the window message, whose parameter is cut to the code or, when it
// is wider than a code, masked or dropped as the program chose.

#include "adapters/library_events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/case_name.h"

namespace adapters {
namespace {

// The number the route is built for; the AnotherMessage case sends one above it and expects no
// call.
constexpr std::uint32_t kMessageNumber = 2222;

struct RouteCase {
  std::string name;
  WideEventCode wide;
  std::uint32_t message;
  std::uint64_t parameter;
  // The one code the handler should get, or none when it must not be called.
  std::optional<std::uint16_t> handled;
};

class MessageRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(MessageRoute, HandsOverTheEventCodeOfItsMessage) {
  std::vector<std::uint16_t> codes;
  // The handler records each code, so the check sees both whether it ran and with what.
  const LibraryEventRoute route(kMessageNumber, GetParam().wide,
                                [&codes](std::uint16_t code) { codes.push_back(code); });
  route.takeMessage({.hwnd = 1, .msg = GetParam().message, .wparam = GetParam().parameter});
  // An empty vector means the parameter was dropped or the message was not the route's.
  EXPECT_EQ(codes, GetParam().handled ? std::vector<std::uint16_t>{*GetParam().handled}
                                      : std::vector<std::uint16_t>{});
}

// Masked keeps the low 16 bits, so 0x10323 gives 0x0323 and 0x10000 gives 0; Dropped calls nothing
// for anything above 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    Parameters, MessageRoute,
    ::testing::Values(
        RouteCase{"EventCode", WideEventCode::Dropped, kMessageNumber, 0x0119, 0x0119},
        RouteCase{"LargestCodeKept", WideEventCode::Dropped, kMessageNumber, 0xFFFF, 0xFFFF},
        RouteCase{"OneAboveDropped", WideEventCode::Dropped, kMessageNumber, 0x10000, std::nullopt},
        RouteCase{"LargestCodeMasked", WideEventCode::Masked, kMessageNumber, 0xFFFF, 0xFFFF},
        RouteCase{"OneAboveMasked", WideEventCode::Masked, kMessageNumber, 0x10000, 0x0000},
        RouteCase{"WiderMasked", WideEventCode::Masked, kMessageNumber, 0x10323, 0x0323},
        RouteCase{"AnotherMessage", WideEventCode::Masked, kMessageNumber + 1, 0x0119,
                  std::nullopt}),
    platform::testing::caseName);

TEST(CallbackRoute, PassesEveryEventCodeWhole) {
  std::vector<std::uint16_t> codes;
  const LibraryEventRoute route(kMessageNumber, WideEventCode::Dropped,
                                [&codes](std::uint16_t code) { codes.push_back(code); });
  // callBack takes no route object, so the codes given to it reach the route alive at the time.
  const I2CCallBack callback = LibraryEventRoute::callBack();
  for (const std::uint32_t code : {0x0111u, 0x0119u, 0x0214u, 0x0323u, 0xFFFFu}) {
    // Codes go in as 32 bits and arrive as 16, unchanged up to 0xFFFF.
    callback(code);
  }
  EXPECT_EQ(codes, (std::vector<std::uint16_t>{0x0111, 0x0119, 0x0214, 0x0323, 0xFFFF}));
}

TEST(CallbackRoute, ReachesNoHandlerOnceItsRouteHasGone) {
  int calls = 0;
  const I2CCallBack callback = LibraryEventRoute::callBack();
  {
    const LibraryEventRoute route(kMessageNumber, WideEventCode::Dropped,
                                  [&calls](std::uint16_t) { ++calls; });
    callback(0x0111);
  }
  // After the route is destroyed the same callback may still be called but reaches no handler, so
  // the count stays 1.
  callback(0x0111);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace adapters
