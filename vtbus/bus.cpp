/*
 * Holds the half of a bus that both transports share: the lost-link guard before each transfer,
 * the slave-event queue and its wait, and the waits on the thread's loop that transports build on.
 * openBus chooses the transport by model. A loss is lasting: once loseLink sets lost_, transfer
 * refuses every call, and waitSlave reports the loss once with its own text and afterwards only as
 * NOT_OPEN.
 */
#include "vtbus/bus.h"

#include <algorithm>

#include "platform/loop.h"
#include "platform/port_names.h"
#include "platform/serial_port.h"
#include "vtbus/ascii_bus.h"
#include "vtbus/frame_bus.h"
#include "vtbus/port_list.h"
#include "vtbus/vtbus.h"

namespace vtbus {

namespace {

// Length of one slice of waitSlave's wait; slices this long let watchIdleLink run between them.
constexpr platform::Millis kIdleWatchPeriodMs = 100;

}  // namespace

Bus::Bus(const OpenSettings& settings) : settings_(settings) {}

Bus::~Bus() = default;

Outcome Bus::transfer(std::span<const Message> messages, const TransferEnd& end,
                      std::size_t& completed) {
  // Zeroed before the lost check, so a refused transfer reports that no messages completed.
  completed = 0;
  if (lost_) {
    return Outcome::failure(
        VTBUS_ERR_NOT_OPEN,
        "the link to " + platform::portName(settings_.Port) + " was lost; open the bus again");
  }
  return runTransfer(messages, end, completed);
}

Outcome Bus::setSlaveResponse(std::span<const std::uint8_t> bytes) {
  // Accepts 1 to kMaxSlaveResponse bytes; an empty or oversized response is refused and the
  // previous one is kept.
  if (bytes.empty() || bytes.size() > kMaxSlaveResponse) {
    return Outcome::failure(VTBUS_ERR_LENGTH, "a slave response is 1 to " +
                                                  std::to_string(kMaxSlaveResponse) + " bytes");
  }
  response_.assign(bytes.begin(), bytes.end());
  return Outcome::success();
}

Outcome Bus::waitSlave(platform::Millis timeoutMs, SlaveEvent& event) {
  // Reset first, so a wait that times out returns Kind 0 with a success.
  event = SlaveEvent{};
  // Read before the wait: a loss that happens during this wait gives NOT_RESPONDING with its text,
  // and a loss from an earlier call gives NOT_OPEN.
  const bool lostBefore = lost_;
  if (slaveEvents_.empty() && !lost_) {
    // The loop wakes for messages and timers only: the wait is cut into periods, and the link
    // is looked at between them.
    const platform::Millis deadline = platform::now() + std::max<platform::Millis>(timeoutMs, 0);
    const auto arrived = [this] { return !slaveEvents_.empty() || lost_; };
    while (!arrived()) {
      // Runs before every slice, including the first, so the link is checked even when the timeout
      // is 0.
      watchIdleLink();
      if (arrived() || platform::now() >= deadline) {
        break;
      }
      // Each slice is cut short at the overall deadline and ends early as soon as an event or a
      // loss arrives.
      waitUntil(arrived, std::min(deadline, platform::now() + kIdleWatchPeriodMs));
    }
  }
  // What came before the link went is still handed out.
  if (!slaveEvents_.empty()) {
    event = std::move(slaveEvents_.front());
    slaveEvents_.pop_front();
    return Outcome::success();
  }
  if (lost_ && !lostBefore) {
    return Outcome::failure(VTBUS_ERR_NOT_RESPONDING, lossText_);
  }
  if (lost_) {
    return Outcome::failure(
        VTBUS_ERR_NOT_OPEN,
        "the link to " + platform::portName(settings_.Port) + " was lost; open the bus again");
  }
  return Outcome::success();
}

Outcome Bus::loseLink(std::string text) {
  lost_ = true;
  // The held bus is cleared together with the loss, so Held() no longer reports a bus that the
  // closed link held.
  held_ = {};
  lossText_ = std::move(text);
  // Returns the failure itself, so a transport can end its call with `return loseLink(...)`.
  return Outcome::failure(VTBUS_ERR_NOT_RESPONDING, lossText_);
}

void Bus::queueSlaveEvent(SlaveEvent event) {
  // Once the queue is full the oldest event is dropped first, so the queue never grows beyond
  // kSlaveEventLimit.
  if (slaveEvents_.size() == kSlaveEventLimit) {
    slaveEvents_.pop_front();
  }
  slaveEvents_.push_back(std::move(event));
}

bool Bus::waitUntil(const std::function<bool()>& done, platform::Millis deadline) {
  // Turns the absolute deadline into the milliseconds that remain; a deadline already past gives
  // 0.
  return platform::Loop::current().runUntil(
      done, std::max<platform::Millis>(deadline - platform::now(), 0));
}

void Bus::pause(platform::Millis ms) {
  // The predicate is never true, so the loop always runs for the full `ms` and the adapter's
  // reports still arrive meanwhile.
  waitUntil([] { return false; }, platform::now() + ms);
}

Outcome openBus(adapters::AdapterModel model, int port, const OpenRequest& request,
                std::unique_ptr<Bus>& bus) {
  // Emptied first, so `bus` holds nothing after a failed open.
  bus.reset();
  OpenSettings settings;
  if (Outcome resolved = resolveOpenSettings(model, port, request, settings); !resolved.isOk()) {
    return resolved;
  }
  if (adapters::isAsciiModel(model)) {
    return AsciiBus::open(settings, bus);
  }
  return FrameBus::open(settings, bus);
}

std::string portOpenProblem(int port) {
  platform::SerialPort serial;
  // Opens the port again with default line settings only to get the system's own error for it.
  const platform::Status status = serial.open(port, platform::LineSettings{});
  if (status.ok()) {
    serial.close();
    // The port opens now, so there is no system error to quote and only the plain text is
    // returned.
    return platform::portName(port) + " cannot be opened";
  }
  std::string device = platform::portDevicePath(port);
  if (device.empty()) {
    device = "no device";
  }
  std::string text =
      platform::portName(port) + " (" + device + ") cannot be opened: " + status.text();
  // The hint is added after a semicolon only when openHint gives one for this error and device.
  if (const std::string hint = openHint(status.error, device); !hint.empty()) {
    text += "; " + hint;
  }
  return text;
}

}  // namespace vtbus
