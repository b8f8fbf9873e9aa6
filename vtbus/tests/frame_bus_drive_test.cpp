// The frame-based bus against the simulator's engine in this process, on the virtual clock: on
// the line's readiness a write ends as soon as the adapter's answer is in, on the library's
// tick (VANTOR_FRAME_DRIVER=tick) two ticks after it went out, as the programs' link takes it.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/loop.h"
#include "platform/testing/case_name.h"
#include "platform/testing/env_guard.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/port_folder.h"
#include "sim/adapter.h"
#include "sim/memory_transport.h"
#include "vtbus/bus.h"
#include "vtbus/vtbus.h"

namespace vtbus {
namespace {

constexpr int kPort = 5;

class FrameBusOnTheEngine : public testing::Test {
 protected:
  Outcome open(std::unique_ptr<Bus>& bus) {
    return openBus(adapters::AdapterModel::Vantor, kPort, OpenRequest{}, bus);
  }

  platform::testing::LeakGuard guard_;
  platform::testing::PortFolder ports_;
  platform::VirtualClock clock_;
  sim::Adapter adapter_{sim::AdapterOptions{}};
  sim::MemoryTransport line_{adapter_, kPort};
};

struct DriveCase {
  const char* name;
  std::optional<std::string> driver;  // VANTOR_FRAME_DRIVER
  platform::Millis atLeast;
  platform::Millis atMost;
};

class FrameBusDrive : public FrameBusOnTheEngine, public testing::WithParamInterface<DriveCase> {};

TEST_P(FrameBusDrive, EndsAWriteAtItsDriversPace) {
  const platform::testing::EnvGuard driver("VANTOR_FRAME_DRIVER", GetParam().driver);
  std::unique_ptr<Bus> bus;
  ASSERT_TRUE(open(bus).isOk());
  const std::uint8_t data[] = {0x5A};
  const Message write{.Address = 0x20, .Output = data};
  std::size_t completed = 0;
  const platform::Millis start = clock_.now();
  const Outcome written = bus->transfer({&write, 1}, TransferEnd{}, completed);
  const platform::Millis took = clock_.now() - start;
  EXPECT_TRUE(written.isOk()) << written.Text;
  EXPECT_EQ(completed, 1u);
  EXPECT_GE(took, GetParam().atLeast);
  EXPECT_LE(took, GetParam().atMost);
  EXPECT_EQ(adapter_.execute("io"), "ok io latch 5A");
}

// The simulator serves its line every 2 ms and answers 2 ms after what it answers; the tick
// takes the acknowledgement at its first tick and the adapter's report at its second.
INSTANTIATE_TEST_SUITE_P(Drivers, FrameBusDrive,
                         testing::Values(DriveCase{"Readiness", std::nullopt, 1, 10},
                                         DriveCase{"ReadinessByName", "readiness", 1, 10},
                                         DriveCase{"Tick", "tick", 100, 100}),
                         platform::testing::caseName);

TEST_F(FrameBusOnTheEngine, RefusesADriverItDoesNotKnow) {
  const platform::testing::EnvGuard driver("VANTOR_FRAME_DRIVER", "fast");
  std::unique_ptr<Bus> bus;
  const Outcome opened = open(bus);
  EXPECT_EQ(opened.Code, VTBUS_ERR_OPTION);
  EXPECT_EQ(opened.Text,
            "VANTOR_FRAME_DRIVER is \"fast\": it takes readiness (the default) or tick");
  EXPECT_EQ(bus, nullptr);
}

}  // namespace
}  // namespace vtbus
