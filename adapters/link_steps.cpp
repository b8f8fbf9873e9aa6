/*
 * Turns plans into the ordered steps that open and close an ASCII link; it only builds LinkStep
 * values, and a caller carries them out. The handshake and initialisation builders compose the
 * one-step factories, adding a step only where the plan holds a value or a non-zero pause, and
 * both lists end by starting the watchdog.
 */
#include "adapters/link_steps.h"

#include <algorithm>
#include <iterator>

namespace adapters {

namespace {

// These two pauses follow the reset before a close and the port's close itself.
constexpr platform::Millis kResetBeforeClosePauseMs = 100;
constexpr platform::Millis kPauseAfterCloseMs = 100;
// The adapter takes the reset characters, and switches its rate after a command, in this time.
constexpr platform::Millis kResetPauseMs = 50;
constexpr platform::Millis kRateSwitchPauseMs = 50;
constexpr int kSecondResetRate = 57600;

}  // namespace

// A port that fails to open is left to the watchdog; settingsRefused only names the report for a
// port that opened but refused its settings.
LinkStep openPortStep(int baud, std::optional<WarningReport> settingsRefused) {
  return {.Kind = LinkStepKind::OpenPort,
          .BaudRate = baud,
          .OnFailure = StepFailure::LeftToWatchdog,
          .Failure = std::move(settingsRefused)};
}

LinkStep writeStep(std::string bytes, StepFailure onFailure, std::optional<WarningReport> failure) {
  return {.Kind = LinkStepKind::Write,
          .Bytes = std::move(bytes),
          .OnFailure = onFailure,
          .Failure = std::move(failure)};
}

LinkStep setBaudRateStep(int baud, StepFailure onFailure, std::optional<WarningReport> failure) {
  return {.Kind = LinkStepKind::SetBaudRate,
          .BaudRate = baud,
          .OnFailure = onFailure,
          .Failure = std::move(failure)};
}

LinkStep pauseStep(platform::Millis ms) {
  return {.Kind = LinkStepKind::Pause, .Milliseconds = ms};
}

LinkStep setWatchdogIntervalStep(platform::Millis ms) {
  return {.Kind = LinkStepKind::SetWatchdogInterval, .Milliseconds = ms};
}

LinkStep showStatusStep(std::string_view text) {
  return {.Kind = LinkStepKind::ShowStatus, .Text = std::string(text)};
}

LinkStep plainStep(LinkStepKind kind) {
  return {.Kind = kind};
}

std::vector<LinkStep> resetAtTwoRatesSteps(platform::Millis settleMs,
                                           std::optional<WarningReport> linkRateRefused) {
  // With settleMs 0 this makes six steps: reset, pause, 57,600, reset, pause, link rate; a settle
  // of 20 ms adds a seventh after the 57,600 setting.
  std::vector<LinkStep> steps = {writeStep(resetCharacters()), pauseStep(kResetPauseMs),
                                 setBaudRateStep(kSecondResetRate)};
  if (settleMs > 0) {
    steps.push_back(pauseStep(settleMs));
  }
  steps.push_back(writeStep(resetCharacters()));
  steps.push_back(pauseStep(kResetPauseMs));
  steps.push_back(setBaudRateStep(kLinkBaud, StepFailure::AbortsOpen, std::move(linkRateRefused)));
  return steps;
}

void appendRateChangeSteps(std::vector<LinkStep>& steps, int baud, StepFailure onFailure) {
  // For a rate that needs no command nothing is appended, not even the port's own rate setting.
  if (const std::optional<std::string> command = baudCommand(baud)) {
    steps.push_back(writeStep(*command));
    steps.push_back(pauseStep(kRateSwitchPauseMs));
    steps.push_back(setBaudRateStep(baud, onFailure));
  }
}

std::vector<LinkStep> handshakeSteps(const HandshakePlan& plan) {
  std::vector<LinkStep> steps;
  // A repeated attempt halts the reader before closing the port, and sets the interval before the
  // port opens again.
  if (plan.AttemptWatchdogMs) {
    steps.push_back(plainStep(LinkStepKind::HaltReader));
    steps.push_back({.Kind = LinkStepKind::ClosePort, .Milliseconds = kPauseAfterCloseMs});
    steps.push_back(setWatchdogIntervalStep(*plan.AttemptWatchdogMs));
  }
  steps.push_back(openPortStep(kHandshakeStartBaud, plan.SettingsRefused));
  steps.push_back(plainStep(LinkStepKind::StartReader));
  // SettleMs is used three times: with 20 ms the list pauses 20 ms here, after the 57,600 setting,
  // and before the last reset.
  if (plan.SettleMs > 0) {
    steps.push_back(pauseStep(plan.SettleMs));
  }
  std::ranges::move(resetAtTwoRatesSteps(plan.SettleMs, plan.LinkRateRefused),
                    std::back_inserter(steps));
  steps.push_back(plainStep(LinkStepKind::AwaitPrompt));
  // The prompt wait is set once, before or after the last reset as the flag says; either way the
  // watchdog starts only after that reset.
  if (plan.PromptWaitBeforeLastReset) {
    steps.push_back(setWatchdogIntervalStep(plan.PromptWaitMs));
  }
  if (plan.SettleMs > 0) {
    steps.push_back(pauseStep(plan.SettleMs));
  }
  steps.push_back(writeStep(resetCharacters(), StepFailure::AbortsOpen, plan.LastResetRefused));
  if (!plan.PromptWaitBeforeLastReset) {
    steps.push_back(setWatchdogIntervalStep(plan.PromptWaitMs));
  }
  steps.push_back(plainStep(LinkStepKind::StartWatchdog));
  if (!plan.Status.empty()) {
    steps.push_back(showStatusStep(plan.Status));
  }
  return steps;
}

std::vector<LinkStep> initialisationSteps(const InitialisationPlan& plan) {
  std::vector<LinkStep> steps;
  if (plan.WatchdogMs) {
    steps.push_back(setWatchdogIntervalStep(*plan.WatchdogMs));
  }
  // The wait for "*" ends before any command goes out, so a second prompt cannot start the
  // initialisation again.
  steps.push_back(plainStep(LinkStepKind::StopAwaitingPrompt));
  appendRateChangeSteps(steps, plan.BaudRate, plan.RateRefused);
  steps.push_back(writeStep(fixedInitF0Command()));
  const auto addressSteps = [&] {
    steps.push_back(writeStep(ownAddressCommand(plan.OwnAddress)));
    if (plan.GeneralCall) {
      steps.push_back(writeStep(generalCallCommand(*plan.GeneralCall)));
    }
  };
  const auto clockAndTimeOutSteps = [&] {
    if (plan.Clock) {
      steps.push_back(writeStep(clockCommand(*plan.Clock)));
    }
    if (plan.BusTimeOut) {
      steps.push_back(writeStep(busTimeOutCommand(*plan.BusTimeOut)));
    }
    if (plan.IntMonitor) {
      steps.push_back(writeStep(intMonitorCommand(*plan.IntMonitor)));
    }
  };
  // Models outside the group isQxGroup accepts get neither "/A1" nor the clock, time-out and /INT
  // commands, whatever the plan holds.
  const bool qxGroup = isQxGroup(plan.Model);
  switch (plan.Order) {
    case InitialisationOrder::FixedCommandsFirst:
      steps.push_back(writeStep(fixedInitE0Command()));
      if (qxGroup) {
        steps.push_back(writeStep(fixedInitA1Command()));
        clockAndTimeOutSteps();
      }
      addressSteps();
      break;
    case InitialisationOrder::AddressFirst:
      addressSteps();
      if (qxGroup) {
        // An /INT output an earlier link left asserted is released before the monitor is set.
        if (plan.IntMonitor) {
          steps.push_back(writeStep(intMonitorCommand(false)));
          steps.push_back(writeStep(intOutputCommand(false)));
        }
        clockAndTimeOutSteps();
      }
      break;
  }
  // Only this write and the rate switch, when the plan asks, can abort the initialisation.
  steps.push_back(writeStep(openCommand(), StepFailure::AbortsOpen, plan.OpenRefused));
  steps.push_back(plainStep(LinkStepKind::StartWatchdog));
  return steps;
}

std::vector<LinkStep> closePortSteps(AdapterModel model, bool portOpen) {
  std::vector<LinkStep> steps;
  // The reset and its pause go out only for the isQxGroup models with an open port; every close
  // then halts the reader before closing.
  if (isQxGroup(model) && portOpen) {
    steps.push_back(writeStep(resetCharacters()));
    steps.push_back(pauseStep(kResetBeforeClosePauseMs));
  }
  steps.push_back(plainStep(LinkStepKind::HaltReader));
  steps.push_back({.Kind = LinkStepKind::ClosePort, .Milliseconds = kPauseAfterCloseMs});
  return steps;
}

}  // namespace adapters
