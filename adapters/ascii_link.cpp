/*
 * Carries out link steps against the serial port, the reader thread and the response assembler
 * this link owns, and reports failures to the program through the host. runSteps calls runStep for
 * each step in order. runStep only returns a StepFailure; runSteps turns the first one that is not
 * Ignored into one host call and stops, so no later step runs. Bytes the reader delivers pass
 * through feed to the assembler, which calls the program's line and prompt handlers.
 */
#include "adapters/ascii_link.h"

namespace adapters {

namespace {

// The Message Center gets the longer limit so it keeps whole long "/MRC" lines; the Message
// Manager gets the shorter one.
std::size_t lineLimitOf(Program program) {
  return program == Program::MsgCenter ? ResponseAssembler::kMsgCenterLineLimit
                                       : ResponseAssembler::kMsgManagerLineLimit;
}

// How an open of the port failed. Only a port that cannot be opened is tried again; one that
// opened but refused its line settings would refuse them again.
enum class PortOpenFailure { DeviceUnavailable, SettingsRefused };

PortOpenFailure portOpenFailureOf(const platform::Status& opened) {
  // The serial port names the system call that failed; only "open" is the device's own refusal.
  return opened.operation == "open" ? PortOpenFailure::DeviceUnavailable
                                    : PortOpenFailure::SettingsRefused;
}

}  // namespace

AsciiLink::AsciiLink(Program program, ResponseAssembler::LineHandler onLine,
                     ResponseAssembler::PromptHandler onPrompt)
    : program_(program), assembler_(lineLimitOf(program), std::move(onLine), std::move(onPrompt)) {}

AsciiLink::~AsciiLink() {
  shutDown();
}

bool AsciiLink::runSteps(const std::vector<LinkStep>& steps, LinkStepHost& host) {
  for (const LinkStep& step : steps) {
    switch (runStep(step, host)) {
      case StepFailure::Ignored:
        continue;
      case StepFailure::AbortsOpen:
        host.abortOpen(step);
        return false;
      case StepFailure::LeftToWatchdog:
        host.retryOpenByWatchdog(step);
        return false;
      case StepFailure::ClosesPort:
        host.closePortAtOnce(step);
        return false;
    }
  }
  return true;
}

StepFailure AsciiLink::runStep(const LinkStep& step, LinkStepHost& host) {
  // A step that succeeded is Ignored; one that failed takes whatever OnFailure the step itself
  // carries.
  const auto failsAs = [&step](bool ok) { return ok ? StepFailure::Ignored : step.OnFailure; };
  switch (step.Kind) {
    case LinkStepKind::OpenPort: {
      // A line left half-assembled by an earlier port belongs to no reply of this one.
      assembler_.Reset();
      const platform::Status opened =
          port_.open(host.selectedPort(), asciiPortSettings(program_, step.BaudRate));
      if (opened.ok()) {
        return StepFailure::Ignored;
      }
      // A device that could not be opened fails as the step says, for example LeftToWatchdog so
      // that the watchdog tries again. A port whose settings were refused always aborts.
      switch (portOpenFailureOf(opened)) {
        case PortOpenFailure::DeviceUnavailable:
          return step.OnFailure;
        case PortOpenFailure::SettingsRefused:
          return StepFailure::AbortsOpen;
      }
      // This is reached only with a failure value outside the two enumerators; it keeps every path
      // returning a value.
      return StepFailure::AbortsOpen;
    }
    case LinkStepKind::StartReader:
      // Reassigning reader_ destroys any earlier reader object. The new reader hands each value it
      // reads to feed on this link.
      reader_ = std::make_unique<TComThread>(port_, [this](std::uint16_t value) { feed(value); });
      reader_->resume();
      break;
    case LinkStepKind::Write:
      return failsAs(write(step.Bytes));
    case LinkStepKind::SetBaudRate:
      return failsAs(port_.setBaud(step.BaudRate).ok());
    case LinkStepKind::Pause:
      // The pause blocks the calling thread for its whole length.
      platform::sleep(step.Milliseconds);
      break;
    case LinkStepKind::AwaitPrompt:
      assembler_.setAwaitingPrompt(true);
      break;
    case LinkStepKind::StopAwaitingPrompt:
      assembler_.setAwaitingPrompt(false);
      break;
    case LinkStepKind::SetWatchdogInterval:
      host.setWatchdogInterval(step.Milliseconds);
      break;
    case LinkStepKind::StartWatchdog:
      host.startWatchdog();
      break;
    case LinkStepKind::StopWatchdog:
      host.stopWatchdog();
      break;
    case LinkStepKind::HaltReader:
      if (ReaderRunning()) {
        reader_->halt();
      }
      break;
    case LinkStepKind::ClosePort:
      if (port_.isOpen()) {
        port_.close();
        // The settling pause runs only when a port was actually closed.
        platform::sleep(step.Milliseconds);
      }
      break;
    case LinkStepKind::ShowStatus:
      host.showStatus(step.Text);
      break;
  }
  return StepFailure::Ignored;
}

bool AsciiLink::write(std::string_view text) {
  return WriteCommand(commands_, text);
}

// Every value is counted, but only its low byte reaches the assembler: 0x012A is fed as 0x2A.
void AsciiLink::feed(std::uint16_t value) {
  ++receivedByteCount_;
  assembler_.Feed(static_cast<std::uint8_t>(value & 0xFF));
}

void AsciiLink::shutDown() {
  // The reader is halted first, while the port it reads is still open.
  if (ReaderRunning()) {
    reader_->halt();
  }
  if (port_.isOpen()) {
    port_.close();
  }
}

}  // namespace adapters
