#pragma once
// An ASCII model (Vantor/NX, /QX, /LX, /KX, Dorrit) on a port of the bus's own, through
// adapters::AsciiLink: the bus's step lists open and close it (ascii_sequences.h), each message
// is one command written at once, and the call runs the loop until the reply line that ends it.
//
// The response watchdog is the wait of each step: the adapter's "*" within a second of the
// reset, "/OCC" and every reply within the reply wait. When the handshake's "*" or "/OCC" does
// not come, the port is closed and the handshake tried again, up to kOpenAttempts times in all
// (the Message Center's ten suit a window left open; a script wants its answer within seconds).
// When a message's reply does not come, the call ends with the link closed: the adapter's state
// is unknown, and only a new open brings both sides back in step.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "adapters/ascii_link.h"
#include "adapters/ascii_protocol.h"
#include "vtbus/bus.h"

namespace vtbus {

class AsciiBus final : public Bus, private adapters::LinkStepHost {
 public:
  static constexpr int kOpenAttempts = 3;

  static Outcome open(const OpenSettings& settings, std::unique_ptr<Bus>& bus);
  ~AsciiBus() override;
  void close() override;

 private:
  enum class Phase { Closed, AwaitingPrompt, Initialising, Open, Closing };

  explicit AsciiBus(const OpenSettings& settings);
  Outcome openLink();
  // One handshake: the port opened, reset, initialised. Empty when the adapter stayed silent and
  // the handshake may be tried again.
  std::optional<Outcome> tryHandshake();
  // Runs `steps` in order; the failure that ended them, as the open reports it (stepFailure_).
  std::optional<Outcome> runOpenSteps(const std::vector<adapters::LinkStep>& steps);
  Outcome runTransfer(std::span<const Message> messages, const TransferEnd& end,
                      std::size_t& completed) override;
  Outcome runCall(const AsciiCall& call, std::span<const Message> messages, std::size_t& completed);
  void watchIdleLink() override;

  void onLine(const adapters::ResponseLine& line);
  void onPrompt();

  void closePort();
  Outcome loseAsciiLink(std::string text);
  // Runs the loop until `done` or the watchdog's deadline (or a bound no link needs).
  void waitWatched(const std::function<bool()>& done);
  bool watchdogExpired() const;
  std::string portText() const;

  // LinkStepHost: the steps' watchdog is the deadline of the bus's wait.
  int selectedPort() override;
  void setWatchdogInterval(platform::Millis ms) override;
  void startWatchdog() override;
  void stopWatchdog() override;
  void showStatus(const std::string& text) override;
  void abortOpen(const adapters::LinkStep& failed) override;
  void retryOpenByWatchdog(const adapters::LinkStep& failed) override;
  void closePortAtOnce(const adapters::LinkStep& failed) override;

  adapters::AsciiLink link_;
  Phase phase_ = Phase::Closed;
  platform::Millis watchdogInterval_ = 0;
  std::optional<platform::Millis> watchdogDeadline_;
  // The failure of the step that ended the steps being run.
  std::optional<Outcome> stepFailure_;
  // The initialisation's own failure, and an initialisation command the adapter refused.
  std::optional<Outcome> initFailure_;
  std::optional<adapters::ResponseToken> initRefusal_;
  // The reply a running message waits for, and the line that ended the wait.
  std::optional<adapters::ResponseToken> awaitedToken_;
  std::optional<adapters::ResponseLine> reply_;
  // The port's device while the link is open, if it has one to look at.
  std::string devicePath_;
};

}  // namespace vtbus
