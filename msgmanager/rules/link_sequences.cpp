#include "msgmanager/rules/link_sequences.h"

#include <algorithm>
#include <iterator>

namespace msgmanager {

using adapters::LinkStep;
using adapters::LinkStepKind;
using adapters::pauseStep;
using adapters::plainStep;
using adapters::setBaudRateStep;
using adapters::setWatchdogIntervalStep;
using adapters::StepFailure;
using adapters::WarningReport;
using adapters::writeStep;

namespace {

constexpr platform::Millis kPauseMs = 100;

// A failure that the events pane reports on a line of its own, without a box.
WarningReport lineOnly(std::string text) {
  return {.BoxText = "", .StatusText = std::move(text)};
}

}  // namespace

adapters::AsciiClock asciiClockOf(bool k23Checked, bool k86Checked, bool k100Checked) {
  if (k23Checked) {
    return adapters::AsciiClock::k23kHz;
  }
  if (k86Checked) {
    return adapters::AsciiClock::k86kHz;
  }
  return k100Checked ? adapters::AsciiClock::k100kHz : adapters::AsciiClock::k400kHz;
}

std::vector<LinkStep> asciiOpenSteps(std::string_view portName, bool userOpen) {
  const std::string port(portName);
  std::vector<LinkStep> steps = {
      // A port an earlier attempt left open is closed first.
      plainStep(LinkStepKind::HaltReader),
      {.Kind = LinkStepKind::ClosePort, .Milliseconds = kPauseMs},
      setWatchdogIntervalStep(kWatchdogOpenAttemptMs),
      adapters::openPortStep(adapters::kHandshakeStartBaud,
                             lineOnly("Error Opening " + port + " Port")),
      plainStep(LinkStepKind::StartReader),
      pauseStep(kPauseMs),
  };
  std::ranges::move(
      adapters::resetAtTwoRatesSteps(
          kPauseMs, WarningReport{std::string(kOpenNotAccepted), std::string(kOpenNotAccepted)}),
      std::back_inserter(steps));
  steps.insert(steps.end(), {
                                plainStep(LinkStepKind::AwaitPrompt),
                                setWatchdogIntervalStep(kWatchdogHandshakeMs),
                                pauseStep(kPauseMs),
                                writeStep(adapters::resetCharacters(), StepFailure::AbortsOpen,
                                          lineOnly("Error Writing to " + port + " Port")),
                                plainStep(LinkStepKind::StartWatchdog),
                            });
  if (userOpen) {
    steps.push_back(adapters::showStatusStep(kOpeningLink));
  }
  return steps;
}

std::vector<LinkStep> asciiInitSteps(adapters::AdapterModel model,
                                     const AsciiOpenChoices& choices) {
  std::vector<LinkStep> steps = {plainStep(LinkStepKind::StopAwaitingPrompt)};
  adapters::appendRateChangeSteps(steps, choices.BaudRate);
  steps.push_back(writeStep(adapters::fixedInitF0Command()));
  steps.push_back(writeStep(adapters::ownAddressCommand(choices.HostSlaveAddr)));
  steps.push_back(writeStep(adapters::generalCallCommand(choices.SlaveRxGCEnable != 0)));
  const bool dorrit = model == adapters::AdapterModel::Dorrit;
  if (model == adapters::AdapterModel::VantorQX || model == adapters::AdapterModel::VantorLX ||
      dorrit) {
    if (!dorrit) {
      steps.push_back(writeStep(adapters::intMonitorCommand(false)));
      steps.push_back(writeStep(adapters::intOutputCommand(false)));
    }
    steps.push_back(writeStep(adapters::clockCommand(choices.Clock)));
    steps.push_back(writeStep(adapters::busTimeOutCommand(choices.TimeOutText)));
    if (!dorrit) {
      steps.push_back(writeStep(adapters::intMonitorCommand(choices.IntMonitor)));
    }
  }
  steps.push_back(writeStep(adapters::openCommand(), StepFailure::AbortsOpen,
                            lineOnly(std::string(kErrorWritingToCommPort))));
  steps.push_back(plainStep(LinkStepKind::StartWatchdog));
  return steps;
}

std::vector<LinkStep> asciiCloseSteps() {
  return {
      writeStep(adapters::closeCommand(), StepFailure::ClosesPort,
                lineOnly(std::string(kErrorWritingToCommPort))),
      plainStep(LinkStepKind::StartWatchdog),
  };
}

std::vector<LinkStep> tearDownSteps(adapters::AdapterModel model, bool portOpen) {
  return adapters::closePortSteps(model, portOpen);
}

}  // namespace msgmanager
