#include "msgcenter/rules/link_sequences.h"

#include "adapters/ascii_protocol.h"
#include "msgcenter/rules/watchdog_rules.h"

namespace msgcenter {

namespace {

// The adapter switches its rate when the command has gone; the host follows after this.
constexpr platform::Millis kRateSwitchPauseMs = 50;
constexpr platform::Millis kResetPauseMs = 50;
constexpr platform::Millis kResetBeforeClosePauseMs = 100;
constexpr platform::Millis kPauseAfterCloseMs = 100;
// The bus time-out the Message Center always asks for, in milliseconds.
constexpr std::string_view kBusTimeOutMs = "1000";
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

std::vector<LinkStep> asciiOpenSteps() {
  return {
      {.Kind = LinkStepKind::OpenPort,
       .BaudRate = adapters::kHandshakeStartBaud,
       .OnFailure = StepFailure::LeftToWatchdog},
      step(LinkStepKind::StartReader),
      write(adapters::resetCharacters()),
      pause(kResetPauseMs),
      setBaudRate(57600),
      write(adapters::resetCharacters()),
      pause(kResetPauseMs),
      setBaudRate(adapters::kLinkBaud, StepFailure::AbortsOpen),
      step(LinkStepKind::AwaitPrompt),
      write(adapters::resetCharacters(), StepFailure::AbortsOpen),
      setWatchdogInterval(kWatchdogPromptMs),
      step(LinkStepKind::StartWatchdog),
      showStatus(kAttemptingToOpenLink),
  };
}

std::vector<LinkStep> asciiInitSteps(adapters::AdapterModel model, const LinkOptions& options) {
  std::vector<LinkStep> steps = {setWatchdogInterval(kWatchdogInitialisationMs),
                                 step(LinkStepKind::StopAwaitingPrompt)};
  // 57,600 is looked at first; 19,200 is where every link starts and needs no command.
  for (const int baud : {57600, 115200}) {
    if (options.BaudRate == baud) {
      steps.push_back(write(*adapters::baudCommand(baud)));
      steps.push_back(pause(kRateSwitchPauseMs));
      steps.push_back(setBaudRate(baud));
      break;
    }
  }
  steps.push_back(write(adapters::fixedInitF0Command()));
  steps.push_back(write(adapters::fixedInitE0Command()));
  if (adapters::isQxGroup(model)) {
    steps.push_back(write(adapters::fixedInitA1Command()));
    steps.push_back(write(adapters::clockCommand(options.AsciiClock)));
    steps.push_back(write(adapters::busTimeOutCommand(kBusTimeOutMs)));
    steps.push_back(write(adapters::intMonitorCommand(options.IntMonitor)));
  }
  steps.push_back(write(adapters::ownAddressCommand(kOwnSlaveAddress)));
  steps.push_back(write(adapters::openCommand(), StepFailure::AbortsOpen));
  steps.push_back(step(LinkStepKind::StartWatchdog));
  return steps;
}

std::vector<LinkStep> closePortSteps(adapters::AdapterModel model) {
  std::vector<LinkStep> steps;
  if (adapters::isQxGroup(model)) {
    steps.push_back(write(adapters::resetCharacters()));
    steps.push_back(pause(kResetBeforeClosePauseMs));
  }
  steps.push_back(step(LinkStepKind::HaltReader));
  steps.push_back({.Kind = LinkStepKind::ClosePort, .Milliseconds = kPauseAfterCloseMs});
  steps.push_back(step(LinkStepKind::StopWatchdog));
  steps.push_back(setWatchdogInterval(kWatchdogIdleMs));
  return steps;
}

std::vector<LinkStep> asciiCloseSteps() {
  return {
      write(adapters::closeCommand(), StepFailure::ClosesPort),
      showStatus(kAttemptingToCloseLink),
      step(LinkStepKind::StartWatchdog),
  };
}

WarningReport openNotAcceptedWarning() {
  return framedWarning("Link Open Not Accepted. Check Comm Port");
}

}  // namespace msgcenter
