#include "msgcenter/rules/link_sequences.h"

#include <algorithm>
#include <iterator>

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

// The bus time-out the Message Center always asks for, in milliseconds.
constexpr std::string_view kBusTimeOutMs = "1000";
constexpr std::uint8_t kOwnSlaveAddress = 0xFE;

}  // namespace

std::vector<LinkStep> asciiOpenSteps() {
  std::vector<LinkStep> steps = {adapters::openPortStep(adapters::kHandshakeStartBaud),
                                 plainStep(LinkStepKind::StartReader)};
  std::ranges::move(adapters::resetAtTwoRatesSteps(), std::back_inserter(steps));
  steps.insert(steps.end(), {
                                plainStep(LinkStepKind::AwaitPrompt),
                                writeStep(adapters::resetCharacters(), StepFailure::AbortsOpen),
                                setWatchdogIntervalStep(kWatchdogPromptMs),
                                plainStep(LinkStepKind::StartWatchdog),
                                showStatusStep(kAttemptingToOpenLink),
                            });
  return steps;
}

std::vector<LinkStep> asciiInitSteps(adapters::AdapterModel model, const LinkOptions& options) {
  std::vector<LinkStep> steps = {setWatchdogIntervalStep(kWatchdogInitialisationMs),
                                 plainStep(LinkStepKind::StopAwaitingPrompt)};
  adapters::appendRateChangeSteps(steps, options.BaudRate);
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
