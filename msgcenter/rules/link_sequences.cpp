/*
 * Builds the Message Center's ASCII open, initialisation and close step lists by filling the
 * adapters' step builders with this program's fixed values: the watchdog intervals, a 1000 ms bus
 * time-out and own slave address 0xFE. The window runs each list in order, and only the
 * close-and-reset list is shared by all models.
 */
#include "msgcenter/rules/link_sequences.h"

#include <string>

#include "adapters/ascii_protocol.h"
#include "msgcenter/rules/watchdog_rules.h"

namespace msgcenter {

using adapters::LinkStep;
using adapters::LinkStepKind;
using adapters::plainStep;
using adapters::setWatchdogIntervalStep;
using adapters::showStatusStep;
using adapters::StepFailure;
using adapters::writeStep;

namespace {

// The bus time-out the Message Center always asks for, in milliseconds.
constexpr std::string_view kBusTimeOutMs = "1000";
// The same address the frame-based link record gives as HostSlaveAddr.
constexpr std::uint8_t kOwnSlaveAddress = 0xFE;

}  // namespace

std::vector<LinkStep> asciiOpenSteps() {
  return adapters::handshakeSteps(
      {.PromptWaitMs = kWatchdogPromptMs, .Status = std::string(kAttemptingToOpenLink)});
}

std::vector<LinkStep> asciiInitSteps(adapters::AdapterModel model, const LinkOptions& options) {
  return adapters::initialisationSteps({.Model = model,
                                        .WatchdogMs = kWatchdogInitialisationMs,
                                        .BaudRate = options.BaudRate,
                                        .Clock = options.AsciiClock,
                                        .BusTimeOut = std::string(kBusTimeOutMs),
                                        .IntMonitor = options.IntMonitor,
                                        .OwnAddress = kOwnSlaveAddress});
}

std::vector<LinkStep> closePortAndResetSteps(adapters::AdapterModel model) {
  std::vector<LinkStep> steps = adapters::closePortSteps(model);
  // Appended after the port's close steps, so the watchdog is stopped only once the port is
  // closed, and its interval goes back to kWatchdogIdleMs for the next open.
  steps.push_back(plainStep(LinkStepKind::StopWatchdog));
  steps.push_back(setWatchdogIntervalStep(kWatchdogIdleMs));
  return steps;
}

std::vector<LinkStep> asciiCloseSteps() {
  // The close command comes first, and a failed write closes the port. The watchdog starts last,
  // only after the command is written and the status shown.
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
