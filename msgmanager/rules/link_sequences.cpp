/*
 * Builds the ordered step lists that the main window runs for an ASCII link. The open's handshake,
 * the initialisation, the close and the teardown each come from a builder in adapters/. This code
 * fills in the pauses, watchdog times, status text and failure reports. A failure line here is
 * reported without a box, except for a refused link rate.
 */
#include "msgmanager/rules/link_sequences.h"

#include <optional>

namespace msgmanager {

using adapters::LinkStep;
using adapters::LinkStepKind;
using adapters::plainStep;
using adapters::StepFailure;
using adapters::WarningReport;
using adapters::writeStep;

namespace {

// The settle pause the handshake builder waits after the port settings are applied.
constexpr platform::Millis kPauseMs = 100;

// A failure that the events pane reports on a line of its own, without a box.
WarningReport lineOnly(std::string text) {
  // An empty box text means no box is shown, so only the status line reaches the events pane.
  return {.BoxText = "", .StatusText = std::move(text)};
}

}  // namespace

// The first checked button wins, in the order 23, 86, 100 kHz. With none of the three checked, the
// result is 400 kHz, which also covers 12.5 kHz.
adapters::AsciiClock asciiClockOf(bool k23Checked, bool k86Checked, bool k100Checked) {
  if (k23Checked) {
    return adapters::AsciiClock::k23kHz;
  }
  if (k86Checked) {
    return adapters::AsciiClock::k86kHz;
  }
  return k100Checked ? adapters::AsciiClock::k100kHz : adapters::AsciiClock::k400kHz;
}

// The port name is copied so it can be joined into the failure lines. The copies of those lines
// then belong to the returned steps.
std::vector<LinkStep> asciiOpenSteps(std::string_view portName, bool userOpen) {
  const std::string port(portName);
  return adapters::handshakeSteps(
      {.AttemptWatchdogMs = kWatchdogOpenAttemptMs,
       .SettingsRefused = lineOnly("Error Opening " + port + " Port"),
       .SettleMs = kPauseMs,
       .LinkRateRefused =
           WarningReport{std::string(kOpenNotAccepted), std::string(kOpenNotAccepted)},
       .PromptWaitMs = kWatchdogHandshakeMs,
       .PromptWaitBeforeLastReset = true,
       .LastResetRefused = lineOnly("Error Writing to " + port + " Port"),
       .Status = userOpen ? std::string(kOpeningLink) : std::string()});
}

// A zero SlaveRxGCEnable turns general call off, and any other value turns it on. The setting is
// passed on as is.
std::vector<LinkStep> asciiInitSteps(adapters::AdapterModel model,
                                     const AsciiOpenChoices& choices) {
  // Dorrit has no /INT pin: no monitor and no /INT output commands.
  const bool intPin = model != adapters::AdapterModel::Dorrit;
  return adapters::initialisationSteps(
      {.Model = model,
       .Order = adapters::InitialisationOrder::AddressFirst,
       .BaudRate = choices.BaudRate,
       .Clock = choices.Clock,
       .BusTimeOut = choices.TimeOutText,
       .IntMonitor = intPin ? std::optional<bool>(choices.IntMonitor) : std::nullopt,
       .OwnAddress = choices.HostSlaveAddr,
       .GeneralCall = choices.SlaveRxGCEnable != 0,
       .OpenRefused = lineOnly(std::string(kErrorWritingToCommPort))});
}

// The write comes before the watchdog, so a failed write closes the port before any watchdog runs.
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
