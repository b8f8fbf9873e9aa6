/*
 * Builds the ordered step lists that open, set up and close a link to an ASCII adapter, plus the
 * list that closes the port of either model group. Each helper fills one LinkStep. A step's
 * OnFailure says what a failed step leads to, and Ignored is the default for writes and rate
 * changes.
 */
#include "msgcenter/link_steps.h"

#include "msgcenter/link_watchdog.h"
#include "shared/ascii_protocol.h"

namespace msgcenter {

namespace {

// The adapter switches its rate when the command has gone; the host follows after this.
constexpr platform::Millis kRateSwitchPauseMs = 50;
constexpr platform::Millis kResetPauseMs = 50;
constexpr platform::Millis kResetBeforeClosePauseMs = 100;
constexpr platform::Millis kPauseAfterCloseMs = 100;
// The bus time-out the Message Center always asks for, in milliseconds.
constexpr std::string_view kBusTimeOutMs = "1000";
// Sent by ownAddressCommand as the last setting before the open command.
constexpr std::uint8_t kOwnSlaveAddress = 0xFE;

LinkStep write(std::string bytes, StepFailure onFailure = StepFailure::Ignored) {
  return {.Kind = LinkStepKind::Write, .Bytes = std::move(bytes), .OnFailure = onFailure};
}

LinkStep setBaudRate(int baud, StepFailure onFailure = StepFailure::Ignored) {
  return {.Kind = LinkStepKind::SetBaudRate, .BaudRate = baud, .OnFailure = onFailure};
}

LinkStep pause(platform::Millis ms) {
  return {.Kind = LinkStepKind::Pause, .Milliseconds = ms};
}

LinkStep step(LinkStepKind kind) {
  return {.Kind = kind};
}

LinkStep setWatchdogInterval(platform::Millis ms) {
  return {.Kind = LinkStepKind::SetWatchdogInterval, .Milliseconds = ms};
}

LinkStep showStatus(std::string_view text) {
  return {.Kind = LinkStepKind::ShowStatus, .Text = std::string(text)};
}

}  // namespace

// Reset characters go out at the handshake start rate and again at 57,600 before the port settles
// at kLinkBaud. A failed port open is left to the watchdog. Only the final rate change and the
// write after the prompt abort the open.
std::vector<LinkStep> asciiOpenSteps() {
  return {
      {.Kind = LinkStepKind::OpenPort,
       .BaudRate = shared::kHandshakeStartBaud,
       .OnFailure = StepFailure::LeftToWatchdog},
      step(LinkStepKind::StartReader),
      write(shared::resetCharacters()),
      pause(kResetPauseMs),
      setBaudRate(57600),
      write(shared::resetCharacters()),
      pause(kResetPauseMs),
      setBaudRate(shared::kLinkBaud, StepFailure::AbortsOpen),
      step(LinkStepKind::AwaitPrompt),
      write(shared::resetCharacters(), StepFailure::AbortsOpen),
      setWatchdogInterval(kWatchdogPromptMs),
      step(LinkStepKind::StartWatchdog),
      showStatus(kAttemptingToOpenLink),
  };
}

// Example: with BaudRate 115200, the loop skips 57600, then adds the baud command, a 50 ms pause
// and the host's switch to 115200. Any other rate, such as 19200, adds no rate steps.
std::vector<LinkStep> asciiInitSteps(shared::AdapterModel model, const LinkOptions& options) {
  std::vector<LinkStep> steps = {setWatchdogInterval(kWatchdogInitialisationMs),
                                 step(LinkStepKind::StopAwaitingPrompt)};
  // 57,600 is looked at first; 19,200 is where every link starts and needs no command.
  for (const int baud : {57600, 115200}) {
    if (options.BaudRate == baud) {
      steps.push_back(write(*shared::baudCommand(baud)));
      steps.push_back(pause(kRateSwitchPauseMs));
      steps.push_back(setBaudRate(baud));
      break;
    }
  }
  steps.push_back(write(shared::fixedInitF0Command()));
  steps.push_back(write(shared::fixedInitE0Command()));
  // The A1, clock, bus time-out and /INT monitor commands go only to models in the QX group.
  if (shared::isQxGroup(model)) {
    steps.push_back(write(shared::fixedInitA1Command()));
    steps.push_back(write(shared::clockCommand(options.AsciiClock)));
    steps.push_back(write(shared::busTimeOutCommand(kBusTimeOutMs)));
    steps.push_back(write(shared::intMonitorCommand(options.IntMonitor)));
  }
  steps.push_back(write(shared::ownAddressCommand(kOwnSlaveAddress)));
  // Of the setup steps, only this one aborts the open when it fails.
  steps.push_back(write(shared::openCommand(), StepFailure::AbortsOpen));
  steps.push_back(step(LinkStepKind::StartWatchdog));
  return steps;
}

// The reader is halted before the port closes. The ClosePort step carries its 100 ms pause in
// Milliseconds. The watchdog is then stopped and given its idle interval.
std::vector<LinkStep> closePortSteps(shared::AdapterModel model) {
  std::vector<LinkStep> steps;
  if (shared::isQxGroup(model)) {
    steps.push_back(write(shared::resetCharacters()));
    steps.push_back(pause(kResetBeforeClosePauseMs));
  }
  steps.push_back(step(LinkStepKind::HaltReader));
  steps.push_back({.Kind = LinkStepKind::ClosePort, .Milliseconds = kPauseAfterCloseMs});
  steps.push_back(step(LinkStepKind::StopWatchdog));
  steps.push_back(setWatchdogInterval(kWatchdogIdleMs));
  return steps;
}

// If the close command cannot be written, the port is closed at once; otherwise the watchdog
// starts and waits for the adapter's answer.
std::vector<LinkStep> asciiCloseSteps() {
  return {
      write(shared::closeCommand(), StepFailure::ClosesPort),
      showStatus(kAttemptingToCloseLink),
      step(LinkStepKind::StartWatchdog),
  };
}

WarningReport openNotAcceptedWarning() {
  return framedWarning("Link Open Not Accepted. Check Comm Port");
}

}  // namespace msgcenter
