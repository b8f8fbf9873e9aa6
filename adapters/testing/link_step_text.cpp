/*
 * Turns each link step into one readable line. A first switch picks the text for the step's kind
 * and appends its number, such as the baud rate or milliseconds. A second switch appends what a
 * failure of that step leads to. Carriage return and 0x12 are spelt as escapes, so expected
 * sequences can be written as ordinary string literals. The vector overload maps the steps to
 * lines in order.
 */
#include "adapters/testing/link_step_text.h"

namespace adapters::testing {

namespace {

// Bytes with "\r" and "\x12" spelt out.
std::string visible(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    // Any other control byte passes through unchanged; only these two are spelt out.
    if (c == '\r') {
      text += "\\r";
    } else if (c == 0x12) {
      text += "\\x12";
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace

std::string describe(const LinkStep& step) {
  std::string text;
  switch (step.Kind) {
    case LinkStepKind::OpenPort:
      text = "open port at " + std::to_string(step.BaudRate);
      break;
    case LinkStepKind::StartReader:
      text = "start reader";
      break;
    case LinkStepKind::Write:
      text = "write " + visible(step.Bytes);
      break;
    case LinkStepKind::SetBaudRate:
      text = "baud " + std::to_string(step.BaudRate);
      break;
    case LinkStepKind::Pause:
      text = "pause " + std::to_string(step.Milliseconds);
      break;
    case LinkStepKind::AwaitPrompt:
      text = "await prompt";
      break;
    case LinkStepKind::StopAwaitingPrompt:
      text = "stop awaiting prompt";
      break;
    case LinkStepKind::SetWatchdogInterval:
      text = "watchdog interval " + std::to_string(step.Milliseconds);
      break;
    case LinkStepKind::StartWatchdog:
      text = "start watchdog";
      break;
    case LinkStepKind::StopWatchdog:
      text = "stop watchdog";
      break;
    case LinkStepKind::HaltReader:
      text = "halt reader";
      break;
    case LinkStepKind::ClosePort:
      text = "close port, pause " + std::to_string(step.Milliseconds);
      break;
    case LinkStepKind::ShowStatus:
      text = "status " + step.Text;
      break;
  }
  // Ignored adds no suffix. LeftToWatchdog never shows a failure text, even when the step carries
  // one.
  switch (step.OnFailure) {
    case StepFailure::Ignored:
      break;
    case StepFailure::AbortsOpen:
      // With a Failure whose StatusText is "x" the suffix is " [or abort: x]"; without a Failure
      // it is just " [or abort]".
      text += step.Failure ? " [or abort: " + step.Failure->StatusText + "]" : " [or abort]";
      break;
    case StepFailure::LeftToWatchdog:
      text += " [or retry by watchdog]";
      break;
    case StepFailure::ClosesPort:
      text +=
          step.Failure ? " [or close port: " + step.Failure->StatusText + "]" : " [or close port]";
      break;
  }
  return text;
}

std::vector<std::string> describe(const std::vector<LinkStep>& steps) {
  std::vector<std::string> lines;
  for (const LinkStep& step : steps) {
    lines.push_back(describe(step));
  }
  return lines;
}

}  // namespace adapters::testing
