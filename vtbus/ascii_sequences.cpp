#include "vtbus/ascii_sequences.h"

#include <algorithm>
#include <iterator>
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

std::vector<LinkStep> asciiOpenSteps() {
  std::vector<LinkStep> steps = {adapters::openPortStep(adapters::kHandshakeStartBaud),
                                 plainStep(LinkStepKind::StartReader)};
  std::ranges::move(adapters::resetAtTwoRatesSteps(), std::back_inserter(steps));
  steps.insert(steps.end(), {
                                plainStep(LinkStepKind::AwaitPrompt),
                                writeStep(adapters::resetCharacters(), StepFailure::AbortsOpen),
                                setWatchdogIntervalStep(kPromptWaitMs),
                                plainStep(LinkStepKind::StartWatchdog),
                            });
  return steps;
}

std::vector<LinkStep> asciiInitSteps(const OpenSettings& settings) {
  std::vector<LinkStep> steps = {setWatchdogIntervalStep(replyWait(settings, 0)),
                                 plainStep(LinkStepKind::StopAwaitingPrompt)};
  adapters::appendRateChangeSteps(steps, settings.BaudRate, StepFailure::AbortsOpen);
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
