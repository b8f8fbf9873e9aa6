/*
 * Drives an adapter that speaks text command lines over a serial port, through link_, whose
 * callbacks onLine and onPrompt move the shared state (phase_, initFailure_, initRefusal_, reply_)
 * that the waiting methods poll. Opening repeats a reset handshake: the prompt starts the init
 * steps, and OpenComplete makes the link Open. A transfer is planned into calls, and each call
 * writes one command and waits, under a watchdog deadline, for its completion token or a token
 * that ends the call. Slave-side lines are queued as events at any time. Closing sends the close
 * steps while Open and then always closes the port.
 */
#include "vtbus/ascii_bus.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/port_names.h"
#include "vtbus/ascii_sequences.h"
#include "vtbus/codes.h"
#include "vtbus/vtbus.h"

namespace vtbus {

namespace {

using adapters::LinkStep;
using adapters::LinkStepKind;
using adapters::ResponseToken;

// The wait for a link that the watchdog supervises never needs this; it only bounds a wait whose
// watchdog a fault left unstarted.
constexpr platform::Millis kLinkWaitBoundMs = 120000;

// Tokens that answer a pending master call in place of the awaited completion. onLine hands these
// to runCall; other lines, such as slave events or open/close completions, leave the call waiting.
bool endsMasterCall(ResponseToken token) {
  switch (token) {
    case ResponseToken::SlaveNotAcknowledging:
    case ResponseToken::AdapterBusy:
    case ResponseToken::ArbitrationLost:
    case ResponseToken::BusError:
    case ResponseToken::BusTimeOut:
    case ResponseToken::LinkNotOpen:
    case ResponseToken::InvalidArgument:
    case ResponseToken::InvalidCommand:
    case ResponseToken::RxBufferOverflow:
      return true;
    default:
      return false;
  }
}

// The error_code overload makes a missing or unreadable path give false instead of throwing.
bool pathExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

AsciiBus::AsciiBus(const OpenSettings& settings)
    : Bus(settings),
      link_(
          adapters::Program::MsgCenter,
          [this](const adapters::ResponseLine& line) { onLine(line); }, [this] { onPrompt(); }) {}

AsciiBus::~AsciiBus() {
  close();
}

// bus is assigned only on success. On failure it is left untouched, and the partly opened object
// is destroyed, which closes it.
Outcome AsciiBus::open(const OpenSettings& settings, std::unique_ptr<Bus>& bus) {
  std::unique_ptr<AsciiBus> ascii(new AsciiBus(settings));
  if (Outcome opened = ascii->openLink(); !opened.isOk()) {
    return opened;
  }
  bus = std::move(ascii);
  return Outcome::success();
}

std::string AsciiBus::portText() const {
  return platform::portName(Settings().Port);
}

// A nullopt from tryHandshake is a silent miss and leads to another try; any Outcome, good or bad,
// ends the loop. On success the device path is kept only if it exists, so watchIdleLink checks
// only a path it has seen.
Outcome AsciiBus::openLink() {
  for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
    if (std::optional<Outcome> outcome = tryHandshake()) {
      if (outcome->isOk()) {
        const std::string device = platform::portDevicePath(Settings().Port);
        devicePath_ = pathExists(device) ? device : std::string();
      }
      return *outcome;
    }
  }
  return Outcome::failure(VTBUS_ERR_NOT_RESPONDING,
                          "no answer from the adapter on " + portText() + " (" +
                              std::to_string(kOpenAttempts) +
                              " tries of the reset handshake): is it there, powered, and a " +
                              std::string(adapters::modelInfo(Settings().Model).Caption) + "?");
}

// Each try starts clean. The open steps run first; then the wait ends when onPrompt's init steps
// fail, or when OnLine's OpenComplete moves Initialising to Open, or when the watchdog or the wait
// bound is reached.
std::optional<Outcome> AsciiBus::tryHandshake() {
  initFailure_.reset();
  initRefusal_.reset();
  phase_ = Phase::AwaitingPrompt;
  if (std::optional<Outcome> failed = runOpenSteps(asciiOpenSteps())) {
    closePort();
    return failed;
  }
  waitWatched([this] { return phase_ == Phase::Open || initFailure_.has_value(); });
  if (initFailure_) {
    closePort();
    return initFailure_;
  }
  if (phase_ != Phase::Open) {
    closePort();  // silent: the caller tries again
    return std::nullopt;
  }
  // The open completed, but the adapter refused a command or argument on the way. close() rather
  // than closePort() is used because the phase is Open, so the close steps are sent too.
  if (initRefusal_) {
    close();
    const bool unknown = *initRefusal_ == ResponseToken::InvalidCommand;
    return Outcome::failure(unknown ? VTBUS_ERR_INVALID_COMMAND : VTBUS_ERR_INVALID_ARGUMENT,
                            "the adapter on " + portText() + " refused " +
                                (unknown ? "a command" : "an argument") + " of the open (" +
                                std::string(adapters::tokenText(*initRefusal_)) + "): is it a " +
                                std::string(adapters::modelInfo(Settings().Model).Caption) + "?");
  }
  return Outcome::success();
}

// stepFailure_ is set only by the failure callbacks that runSteps may call on *this; the exchange
// returns it and clears it for the next run.
std::optional<Outcome> AsciiBus::runOpenSteps(const std::vector<LinkStep>& steps) {
  stepFailure_.reset();
  link_.runSteps(steps, *this);
  return std::exchange(stepFailure_, std::nullopt);
}

void AsciiBus::abortOpen(const LinkStep& failed) {
  switch (failed.Kind) {
    case LinkStepKind::OpenPort:
      stepFailure_ = Outcome::failure(VTBUS_ERR_PORT_OPEN,
                                      portText() + " refused the adapter's line settings");
      return;
    case LinkStepKind::SetBaudRate:
      stepFailure_ =
          Outcome::failure(VTBUS_ERR_PORT_OPEN, portText() + " refused the rate " +
                                                    std::to_string(failed.BaudRate) + " baud");
      return;
    default:
      stepFailure_ = Outcome::failure(
          VTBUS_ERR_NOT_RESPONDING,
          "writing to " + portText() + " failed: " + link_.LastWriteStatus().text());
      return;
  }
}

// A port that cannot be opened is not waited for: a script hears of it at once.
void AsciiBus::retryOpenByWatchdog(const LinkStep&) {
  stepFailure_ = Outcome::failure(VTBUS_ERR_PORT_OPEN, portOpenProblem(Settings().Port));
}

void AsciiBus::closePortAtOnce(const LinkStep&) {
  phase_ = Phase::Closed;
}

// Only the first prompt after the open steps counts. The init steps run inside this callback, and
// their failure is stored where tryHandshake's wait can see it.
void AsciiBus::onPrompt() {
  if (phase_ != Phase::AwaitingPrompt) {
    return;
  }
  phase_ = Phase::Initialising;
  initFailure_ = runOpenSteps(asciiInitSteps(Settings()));
}

void AsciiBus::onLine(const adapters::ResponseLine& line) {
  switch (line.Token) {
    // Open and close completions act only in the matching phase. Stopping the watchdog keeps a
    // later expiry from being taken as a timeout.
    case ResponseToken::OpenComplete:
      if (phase_ == Phase::Initialising) {
        phase_ = Phase::Open;
        stopWatchdog();
      }
      return;
    case ResponseToken::CloseComplete:
      if (phase_ == Phase::Closing) {
        phase_ = Phase::Closed;
        stopWatchdog();
      }
      return;
    case ResponseToken::SlaveRxComplete:
    case ResponseToken::GeneralCallReceived:
      // Slave events return here, so they never answer a pending master call.
      queueSlaveEvent({line.Token == ResponseToken::GeneralCallReceived ? VTBUS_SLAVE_GENERAL_CALL
                                                                        : VTBUS_SLAVE_WRITE,
                       adapters::receivedBytes(line.Text)});
      return;
    case ResponseToken::SlaveTxRequest:
      // The other master waits, its clock stretched, until the data comes: answered at once.
      if (phase_ == Phase::Open &&
          link_.write(adapters::slaveDataCommand(adapters::encodeDataText(SlaveResponse())))) {
        queueSlaveEvent({VTBUS_SLAVE_READ, SlaveResponse()});
      }
      return;
    case ResponseToken::InvalidArgument:
    case ResponseToken::InvalidCommand:
      // Only the first refusal during init is kept. The break lets the same token also answer a
      // pending call.
      if (phase_ == Phase::Initialising && !initRefusal_) {
        initRefusal_ = line.Token;
      }
      break;
    default:
      break;
  }
  // The awaited token is cleared at once, so a later line cannot overwrite reply_ before runCall
  // reads it.
  if (awaitedToken_ && (line.Token == *awaitedToken_ || endsMasterCall(line.Token))) {
    reply_ = line;
    awaitedToken_.reset();
    stopWatchdog();
  }
}

// A plan that fails is returned before anything is written. completed counts finished messages and
// keeps its value on failure.
Outcome AsciiBus::runTransfer(std::span<const Message> messages, const TransferEnd& end,
                              std::size_t& completed) {
  AsciiPlan plan;
  if (Outcome planned = planAsciiTransfer(messages, end, plan); !planned.isOk()) {
    return planned;
  }
  for (const AsciiCall& call : plan.Calls) {
    Outcome outcome = runCall(call, messages, completed);
    if (!outcome.isOk()) {
      setHeld({});  // the adapter ends the message on any fault
      return outcome;
    }
  }
  setHeld(plan.HeldAfter);
  return Outcome::success();
}

// The loop repeats only on AdapterBusy. With kBusyRetries = N there are at most N + 1 writes, with
// kBusyRetryPauseMs between them; every other token returns.
Outcome AsciiBus::runCall(const AsciiCall& call, std::span<const Message> messages,
                          std::size_t& completed) {
  const Message& message = messages[call.Message];
  const std::string label = messageLabel(message);
  const platform::Millis wait = replyWait(Settings(), message.length());
  for (int resends = 0;; ++resends) {
    reply_.reset();
    // The awaited token and the interval are set before the write so that onLine can match the
    // reply. The watchdog starts only after a successful write.
    awaitedToken_ =
        message.Read ? ResponseToken::MasterRxComplete : ResponseToken::MasterTxComplete;
    setWatchdogInterval(wait);
    if (!link_.write(call.Command)) {
      awaitedToken_.reset();
      return loseAsciiLink(label + ": writing to " + portText() +
                           " failed: " + link_.LastWriteStatus().text() + "; the link was closed");
    }
    startWatchdog();
    waitWatched([this] { return reply_.has_value(); });
    awaitedToken_.reset();
    // No reply means the watchdog expired or the wait bound was reached, and the link is closed.
    if (!reply_) {
      return loseAsciiLink(label + ": no answer from the adapter on " + portText() + " within " +
                           std::to_string(wait) + " ms; the link was closed");
    }
    switch (reply_->Token) {
      case ResponseToken::MasterTxComplete:
        ++completed;
        return Outcome::success();
      case ResponseToken::MasterRxComplete: {
        const std::vector<std::uint8_t> bytes = adapters::receivedBytes(reply_->Text);
        // A read of the wrong length leaves Input and completed unchanged.
        if (bytes.size() != message.Input.size()) {
          return Outcome::failure(
              VTBUS_ERR_SHORT_REPLY,
              label + ": the adapter returned " + std::to_string(bytes.size()) + " bytes");
        }
        std::copy(bytes.begin(), bytes.end(), message.Input.begin());
        ++completed;
        return Outcome::success();
      }
      case ResponseToken::AdapterBusy:
        if (resends < kBusyRetries) {
          pause(kBusyRetryPauseMs);
          continue;
        }
        return Outcome::failure(VTBUS_ERR_ADAPTER_BUSY,
                                label + ": the adapter was still busy after " +
                                    std::to_string(kBusyRetries) + " resends");
      case ResponseToken::SlaveNotAcknowledging:
        return Outcome::failure(VTBUS_ERR_NOT_ACKNOWLEDGED,
                                label + ": " + std::string(codeText(VTBUS_ERR_NOT_ACKNOWLEDGED)));
      case ResponseToken::ArbitrationLost:
        return Outcome::failure(VTBUS_ERR_ARBITRATION_LOST,
                                label + ": " + std::string(codeText(VTBUS_ERR_ARBITRATION_LOST)));
      case ResponseToken::BusError:
        return Outcome::failure(VTBUS_ERR_BUS_ERROR,
                                label + ": " + std::string(codeText(VTBUS_ERR_BUS_ERROR)));
      case ResponseToken::BusTimeOut:
        return Outcome::failure(VTBUS_ERR_BUS_TIMEOUT,
                                label + ": " + std::string(codeText(VTBUS_ERR_BUS_TIMEOUT)));
      // loseAsciiLink closes the port and marks the link lost; then its code and text are
      // replaced.
      case ResponseToken::LinkNotOpen: {
        Outcome lost = loseAsciiLink({});
        lost.Code = VTBUS_ERR_NOT_OPEN;
        lost.Text = label +
                    ": the adapter's I2C link is not open (was it reset?); the link was "
                    "closed";
        return lost;
      }
      case ResponseToken::InvalidArgument:
        return Outcome::failure(VTBUS_ERR_INVALID_ARGUMENT,
                                label + ": the adapter refused the command's argument");
      case ResponseToken::InvalidCommand:
        return Outcome::failure(VTBUS_ERR_INVALID_COMMAND,
                                label + ": the adapter does not know the command: is it a " +
                                    std::string(adapters::modelInfo(Settings().Model).Caption) +
                                    "?");
      // Of the tokens onLine lets through, only RxBufferOverflow is left unhandled above, so it
      // alone reaches here.
      default: {
        Outcome lost = loseAsciiLink({});
        lost.Code = VTBUS_ERR_OVERFLOW;
        lost.Text = label + ": the adapter's input overflowed; the link was closed";
        return lost;
      }
    }
  }
}

// Runs between transfers: if the port's device file vanishes, the link is closed. An empty
// devicePath_ turns this check off.
void AsciiBus::watchIdleLink() {
  if (!LinkLost() && !devicePath_.empty() && !pathExists(devicePath_)) {
    loseAsciiLink(portText() + " (" + devicePath_ + ") went away; the link was closed");
  }
}

// The close steps are sent only from Open, and the wait ends at CloseComplete, at the watchdog or
// at the wait bound. The port is closed in every case.
void AsciiBus::close() {
  if (phase_ == Phase::Open) {
    phase_ = Phase::Closing;
    link_.runSteps(asciiCloseSteps(), *this);
    waitWatched([this] { return phase_ == Phase::Closed; });
  }
  closePort();
}

void AsciiBus::closePort() {
  link_.runSteps(asciiClosePortSteps(Settings().Model), *this);
  phase_ = Phase::Closed;
  // Clearing the awaited token keeps a late line from being taken as a reply after the port is
  // closed.
  awaitedToken_.reset();
}

Outcome AsciiBus::loseAsciiLink(std::string text) {
  closePort();
  return loseLink(std::move(text));
}

// The loop wakes for messages and timers only, so the wait is cut at the watchdog's deadline
// to look at it; a step run meanwhile may have moved the deadline, so it is looked at again.
void AsciiBus::waitWatched(const std::function<bool()>& done) {
  // The bound is fixed once: a wait starting at 1000 ms ends by 121000 ms even if no watchdog
  // runs. With a deadline at 5000 ms, waitUntil returns by 5000 ms, and ended() then sees the
  // expiry.
  const platform::Millis bound = platform::now() + kLinkWaitBoundMs;
  const auto ended = [&] { return done() || watchdogExpired(); };
  while (!ended() && platform::now() < bound) {
    waitUntil(ended, watchdogDeadline_ ? std::min(bound, *watchdogDeadline_) : bound);
  }
}

bool AsciiBus::watchdogExpired() const {
  // With no deadline set, the watchdog never expires.
  return watchdogDeadline_ && platform::now() >= *watchdogDeadline_;
}

int AsciiBus::selectedPort() {
  return Settings().Port;
}

// A running watchdog restarts from now with the new interval; a stopped one only stores the
// interval for the next startWatchdog.
void AsciiBus::setWatchdogInterval(platform::Millis ms) {
  watchdogInterval_ = ms;
  if (watchdogDeadline_) {
    watchdogDeadline_ = platform::now() + ms;
  }
}

void AsciiBus::startWatchdog() {
  watchdogDeadline_ = platform::now() + watchdogInterval_;
}

void AsciiBus::stopWatchdog() {
  watchdogDeadline_.reset();
}

// Status text is dropped.
void AsciiBus::showStatus(const std::string&) {}

}  // namespace vtbus
