#include "vtbus/ascii_sequences.h"

#include <string>

#include "adapters/ascii_protocol.h"

namespace vtbus {

using adapters::LinkStep;
using adapters::LinkStepKind;
using adapters::pauseStep;
using adapters::plainStep;
using adapters::setBaudRateStep;
using adapters::setWatchdogIntervalStep;
using adapters::StepFailure;
using adapters::writeStep;

namespace {

// The adapter switches its rate when the command has gone; the host follows after this.
constexpr platform::Millis kRateSwitchPauseMs = 50;
constexpr platform::Millis kResetPauseMs = 50;
constexpr int kResetRate = 57600;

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
      setWatchdogIntervalStep(kPromptWaitMs),
      plainStep(LinkStepKind::StartWatchdog),
  };
}

std::vector<LinkStep> asciiInitSteps(const OpenSettings& settings) {
  std::vector<LinkStep> steps = {setWatchdogIntervalStep(replyWait(settings, 0)),
                                 plainStep(LinkStepKind::StopAwaitingPrompt)};
  if (const std::optional<std::string> command = adapters::baudCommand(settings.BaudRate)) {
    steps.push_back(writeStep(*command));
    steps.push_back(pauseStep(kRateSwitchPauseMs));
    steps.push_back(setBaudRateStep(settings.BaudRate, StepFailure::AbortsOpen));
  }
  steps.push_back(writeStep(adapters::fixedInitF0Command()));
  steps.push_back(writeStep(adapters::fixedInitE0Command()));
  if (adapters::isQxGroup(settings.Model)) {
    steps.push_back(writeStep(adapters::fixedInitA1Command()));
    if (settings.Clock) {
      steps.push_back(writeStep(adapters::clockCommand(*settings.Clock)));
    }
    if (settings.SendsBusTimeOut) {
      steps.push_back(
          writeStep(adapters::busTimeOutCommand(std::to_string(settings.BusTimeOutMs))));
    }
    steps.push_back(writeStep(adapters::intMonitorCommand(false)));
  }
  steps.push_back(writeStep(adapters::ownAddressCommand(settings.OwnAddress)));
  steps.push_back(writeStep(adapters::generalCallCommand(settings.GeneralCall)));
  steps.push_back(writeStep(adapters::openCommand(), StepFailure::AbortsOpen));
  steps.push_back(plainStep(LinkStepKind::StartWatchdog));
  return steps;
}

std::vector<LinkStep> asciiCloseSteps() {
  return {
      writeStep(adapters::closeCommand(), StepFailure::ClosesPort),
      setWatchdogIntervalStep(kCloseWaitMs),
      plainStep(LinkStepKind::StartWatchdog),
  };
}

std::vector<LinkStep> asciiClosePortSteps(adapters::AdapterModel model) {
  std::vector<LinkStep> steps = adapters::closePortSteps(model);
  steps.push_back(plainStep(LinkStepKind::StopWatchdog));
  return steps;
}

}  // namespace vtbus
