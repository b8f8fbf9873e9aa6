#include "adapters/link_steps.h"

#include "adapters/ascii_protocol.h"

namespace adapters {

namespace {

constexpr platform::Millis kResetBeforeClosePauseMs = 100;
constexpr platform::Millis kPauseAfterCloseMs = 100;
// The adapter takes the reset characters, and switches its rate after a command, in this time.
constexpr platform::Millis kResetPauseMs = 50;
constexpr platform::Millis kRateSwitchPauseMs = 50;
constexpr int kSecondResetRate = 57600;

}  // namespace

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
  if (const std::optional<std::string> command = baudCommand(baud)) {
    steps.push_back(writeStep(*command));
    steps.push_back(pauseStep(kRateSwitchPauseMs));
    steps.push_back(setBaudRateStep(baud, onFailure));
  }
}

std::vector<LinkStep> closePortSteps(AdapterModel model, bool portOpen) {
  std::vector<LinkStep> steps;
  if (isQxGroup(model) && portOpen) {
    steps.push_back(writeStep(resetCharacters()));
    steps.push_back(pauseStep(kResetBeforeClosePauseMs));
  }
  steps.push_back(plainStep(LinkStepKind::HaltReader));
  steps.push_back({.Kind = LinkStepKind::ClosePort, .Milliseconds = kPauseAfterCloseMs});
  return steps;
}

}  // namespace adapters
