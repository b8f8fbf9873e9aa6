#pragma once
// One open bus, either transport: transfers that run until their outcome, the slave side's
// messages, and the close. Everything runs on the thread that opened the bus, whose message loop
// the waits run; the adapter's reports (the link library's events, the ASCII reader's bytes)
// arrive only while a call waits.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "adapters/adapter_models.h"
#include "platform/clock.h"
#include "vtbus/open_settings.h"
#include "vtbus/outcome.h"
#include "vtbus/transfer_plan.h"

namespace vtbus {

struct SlaveEvent {
  int Kind = 0;  // VTBUS_SLAVE_*
  std::vector<std::uint8_t> Bytes;
};

class Bus {
 public:
  // Slave events kept while nobody waits for them; beyond this the oldest go.
  static constexpr std::size_t kSlaveEventLimit = 1024;
  static constexpr std::size_t kMaxSlaveResponse = 1024;
  // A busy adapter is asked again this often, this many times, before the call gives up.
  static constexpr platform::Millis kBusyRetryPauseMs = 100;
  static constexpr int kBusyRetries = 20;

  virtual ~Bus();
  Bus(const Bus&) = delete;
  Bus& operator=(const Bus&) = delete;

  // `completed` receives the number of messages that completed.
  Outcome transfer(std::span<const Message> messages, const TransferEnd& end,
                   std::size_t& completed);
  Outcome setSlaveResponse(std::span<const std::uint8_t> bytes);
  // Kind 0 with a success: nothing came within `timeoutMs`.
  Outcome waitSlave(platform::Millis timeoutMs, SlaveEvent& event);
  // Closes the link; the object may go afterwards.
  virtual void close() = 0;

  bool isOwnThread() const { return std::this_thread::get_id() == owner_; }
  const OpenSettings& Settings() const { return settings_; }
  const HeldBus& Held() const { return held_; }

 protected:
  explicit Bus(const OpenSettings& settings);

  virtual Outcome runTransfer(std::span<const Message> messages, const TransferEnd& end,
                              std::size_t& completed) = 0;
  // Called while waitSlave waits, about ten times a second: a transport that hears of a lost
  // port only when it next writes looks for it here.
  virtual void watchIdleLink() {}

  // The link is gone: the transport has closed its side already. Calls from now on are refused.
  Outcome loseLink(std::string text);
  bool LinkLost() const { return lost_; }
  void queueSlaveEvent(SlaveEvent event);
  const std::vector<std::uint8_t>& SlaveResponse() const { return response_; }
  void setHeld(const HeldBus& held) { held_ = held; }

  // Runs the thread's loop until `done` or `deadline` (on platform::now()); done() at the end.
  // A transport that reads its line itself waits on the line instead.
  virtual bool waitUntil(const std::function<bool()>& done, platform::Millis deadline);
  // Waits `ms` as waitUntil does, so the adapter's reports keep coming while the bus pauses.
  void pause(platform::Millis ms);

 private:
  OpenSettings settings_;
  std::thread::id owner_ = std::this_thread::get_id();
  bool lost_ = false;
  std::string lossText_;
  HeldBus held_;
  std::deque<SlaveEvent> slaveEvents_;
  std::vector<std::uint8_t> response_ = {0xFF};
};

// Opens `model` on `port` and waits for the link; `bus` holds it on success.
Outcome openBus(adapters::AdapterModel model, int port, const OpenRequest& request,
                std::unique_ptr<Bus>& bus);

// Why port n cannot be opened, in the system's words ("COM9 cannot be opened: open
// /tmp/ports/COM9: No such file or directory (2)"), for an open the link library refused.
std::string portOpenProblem(int port);

}  // namespace vtbus
