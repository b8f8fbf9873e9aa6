/*
 * Moves a test through virtual time in 2 ms steps and settles after each step. Settling runs the
 * loop's pending work, then polls in real time until the program's link reports as many received
 * bytes as the simulated adapter sent while the host had the port open. attach wraps the adapter's
 * toHost callback to keep that count, so only bytes sent after attach are counted.
 */
#include "adapters/testing/simulated_adapter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/loop.h"

namespace adapters::testing {

namespace {

constexpr platform::Millis kStepMs = 2;
// Real time a reader may take to hand over what arrived; far beyond what it needs.
constexpr auto kHandOverPatience = std::chrono::seconds(10);

}  // namespace

SimulatedAdapter::SimulatedAdapter(platform::VirtualClock& clock, LinkOfProgram link)
    : clock_(clock), link_(std::move(link)) {}

sim::Adapter& SimulatedAdapter::attach(const std::string& simModel, int portNumber) {
  adapter_.emplace(sim::AdapterOptions{.model = simModel});
  line_.emplace(*adapter_, portNumber);
  auto toHost = adapter_->toHost;
  // The count is taken before forwarding, and only while the host port is open: bytes sent to a
  // closed port are expected from no reader.
  adapter_->toHost = [this, toHost](const std::vector<std::uint8_t>& bytes) {
    if (line_->port().hostOpen()) {
      sentBytes_ += bytes.size();
    }
    toHost(bytes);
  };
  return *adapter_;
}

void SimulatedAdapter::settle() {
  const auto until = std::chrono::steady_clock::now() + kHandOverPatience;
  for (;;) {
    platform::Loop::current().processPending();
    const AsciiLink* link = link_();
    const std::uint64_t received = link != nullptr ? link->ReceivedByteCount() : 0;
    if (link == nullptr || !link->ReaderRunning()) {
      // What a halted reader had not handed over never will be.
      sentBytes_ = received;
      return;
    }
    if (received >= sentBytes_) {
      return;
    }
    if (std::chrono::steady_clock::now() > until) {
      // The test is marked failed, but the count is set to what did arrive, so later steps do not
      // fail again over the same bytes.
      ADD_FAILURE() << "the reader handed over " << received << " of " << sentBytes_ << " bytes";
      sentBytes_ = received;
      return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

void SimulatedAdapter::pass(platform::Millis ms) {
  // Rounds up to whole steps: pass(5) advances 6 ms, in three steps of 2.
  for (platform::Millis passed = 0; passed < ms; passed += kStepMs) {
    clock_.advance(kStepMs);
    settle();
  }
}

bool SimulatedAdapter::passUntil(const std::function<bool()>& done, platform::Millis limitMs) {
  // done is checked before each step, so a condition that already holds advances no time; with
  // limitMs 0 this only reports done().
  for (platform::Millis passed = 0; passed < limitMs && !done(); passed += kStepMs) {
    clock_.advance(kStepMs);
    settle();
  }
  return done();
}

}  // namespace adapters::testing
