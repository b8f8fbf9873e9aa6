#include "msgcenter/rules/link_sequences.h"

#include "adapters/ascii_protocol.h"
#include "msgcenter/rules/watchdog_rules.h"

namespace msgcenter {

using adapters::LinkStep;
using adapters::LinkStepKind;
using adapters::pauseStep;
using adapters::plainStep;
using adapters::setBaudRateStep;
using adapters::setWatchdogIntervalStep;
using adapters::showStatusStep;
using adapters::StepFailure;
using adapters::writeStep;

namespace {

// The adapter switches its rate when the command has gone; the host follows after this.
constexpr platform::Millis kRateSwitchPauseMs = 50;
constexpr platform::Millis kResetPauseMs = 50;
constexpr int kResetRate = 57600;
// The bus time-out the Message Center always asks for, in milliseconds.
constexpr std::string_view kBusTimeOutMs = "1000";
constexpr std::uint8_t kOwnSlaveAddress = 0xFE;

}  // namespace

std::vector<LinkStep> asciiOpenSteps() {
  return {
      adapters::openPortStep(adapters::kHandshakeStartBaud),
      plainStep(LinkStepKind::StartReader),
      writeStep(adapters::resetCharacters()),
      pauseStep(kResetPauseMs),
      setBaudRateStep(kResetRate),
      writeStep(adapters::resetCharacters()),
      pauseStep(kResetPauseMs),
      setBaudRateStep(adapters::kLinkBaud, StepFailure::AbortsOpen),
      plainStep(LinkStepKind::AwaitPrompt),
      writeStep(adapters::resetCharacters(), StepFailure::AbortsOpen),
      setWatchdogIntervalStep(kWatchdogPromptMs),
      plainStep(LinkStepKind::StartWatchdog),
      showStatusStep(kAttemptingToOpenLink),
  };
}

std::vector<LinkStep> asciiInitSteps(adapters::AdapterModel model, const LinkOptions& options) {
  std::vector<LinkStep> steps = {setWatchdogIntervalStep(kWatchdogInitialisationMs),
                                 plainStep(LinkStepKind::StopAwaitingPrompt)};
  // 57,600 is looked at first; 19,200 is where every link starts and needs no command.
  for (const int baud : {57600, 115200}) {
    if (options.BaudRate == baud) {
      steps.push_back(writeStep(*adapters::baudCommand(baud)));
      steps.push_back(pauseStep(kRateSwitchPauseMs));
      steps.push_back(setBaudRateStep(baud));
      break;
    }
  }
  steps.push_back(writeStep(adapters::fixedInitF0Command()));
  steps.push_back(writeStep(adapters::fixedInitE0Command()));
  if (adapters::isQxGroup(model)) {
    steps.push_back(writeStep(adapters::fixedInitA1Command()));
    steps.push_back(writeStep(adapters::clockCommand(options.AsciiClock)));
    steps.push_back(writeStep(adapters::busTimeOutCommand(kBusTimeOutMs)));
    steps.push_back(writeStep(adapters::intMonitorCommand(options.IntMonitor)));
  }
  steps.push_back(writeStep(adapters::ownAddressCommand(kOwnSlaveAddress)));
  steps.push_back(writeStep(adapters::openCommand(), StepFailure::AbortsOpen));
  steps.push_back(plainStep(LinkStepKind::StartWatchdog));
  return steps;
}

std::vector<LinkStep> closePortAndResetSteps(adapters::AdapterModel model) {
  std::vector<LinkStep> steps = adapters::closePortSteps(model);
  steps.push_back(plainStep(LinkStepKind::StopWatchdog));
  steps.push_back(setWatchdogIntervalStep(kWatchdogIdleMs));
  return steps;
}

std::vector<LinkStep> asciiCloseSteps() {
  return {
      writeStep(adapters::closeCommand(), StepFailure::ClosesPort),
      showStatusStep(kAttemptingToCloseLink),
      plainStep(LinkStepKind::StartWatchdog),
  };
}

adapters::WarningReport openNotAcceptedWarning() {
  return adapters::framedWarning("Link Open Not Accepted. Check Comm Port");
}

}  // namespace msgcenter
