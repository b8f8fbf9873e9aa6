/*
 * Builds the ordered step lists that the ASCII bus hands to adapters::AsciiLink for the handshake,
 * the initialisation, the close command and the port's own close. Each function returns a new
 * vector and keeps no state, so the bus can build a list afresh for every attempt.
 */
#include "vtbus/ascii_sequences.h"

#include <optional>
#include <string>

#include "adapters/ascii_protocol.h"

namespace vtbus {

using adapters::LinkStep;
using adapters::LinkStepKind;
using adapters::plainStep;
using adapters::setWatchdogIntervalStep;
using adapters::StepFailure;
using adapters::writeStep;

std::vector<LinkStep> asciiOpenSteps() {
  return adapters::handshakeSteps({.PromptWaitMs = kPromptWaitMs});
}

// BusTimeOut is sent as the decimal text of BusTimeOutMs (for example 25 becomes "25") only when
// SendsBusTimeOut is set, and is empty otherwise; a refused baud rate ends the open instead of
// letting it go on.
std::vector<LinkStep> asciiInitSteps(const OpenSettings& settings) {
  // The /INT monitor stays off: nothing here would hear its reports.
  return adapters::initialisationSteps(
      {.Model = settings.Model,
       .WatchdogMs = replyWait(settings, 0),
       .BaudRate = settings.BaudRate,
       .RateRefused = StepFailure::AbortsOpen,
       .Clock = settings.Clock,
       .BusTimeOut = settings.SendsBusTimeOut
                         ? std::optional<std::string>(std::to_string(settings.BusTimeOutMs))
                         : std::nullopt,
       .IntMonitor = false,
       .OwnAddress = settings.OwnAddress,
       .GeneralCall = settings.GeneralCall});
}

std::vector<LinkStep> asciiCloseSteps() {
  // The interval is set before the watchdog starts, so the wait for the close's reply is
  // kCloseWaitMs and not whatever interval the open left behind.
  return {
      writeStep(adapters::closeCommand(), StepFailure::ClosesPort),
      setWatchdogIntervalStep(kCloseWaitMs),
      plainStep(LinkStepKind::StartWatchdog),
  };
}

std::vector<LinkStep> asciiClosePortSteps(adapters::AdapterModel model) {
  std::vector<LinkStep> steps = adapters::closePortSteps(model);
  // Added after the model's own steps, so no deadline started by the close is still running once
  // the port has gone.
  steps.push_back(plainStep(LinkStepKind::StopWatchdog));
  return steps;
}

}  // namespace vtbus
