#include "adapters/ascii_link.h"

namespace adapters {

namespace {

std::size_t lineLimitOf(Program program) {
  return program == Program::MsgCenter ? ResponseAssembler::kMsgCenterLineLimit
                                       : ResponseAssembler::kMsgManagerLineLimit;
}

}  // namespace

AsciiLink::AsciiLink(Program program, TComThread::ByteHandler onByte,
                     ResponseAssembler::LineHandler onLine,
                     ResponseAssembler::PromptHandler onPrompt)
    : program_(program),
      onByte_(std::move(onByte)),
      assembler_(lineLimitOf(program), std::move(onLine), std::move(onPrompt)) {}

AsciiLink::~AsciiLink() {
  shutDown();
}

const LinkStep* AsciiLink::runSteps(const std::vector<LinkStep>& steps, LinkStepHost& host) {
  for (const LinkStep& step : steps) {
    if (runStep(step, host) != StepFailure::Ignored) {
      return &step;
    }
  }
  return nullptr;
}

StepFailure AsciiLink::runStep(const LinkStep& step, LinkStepHost& host) {
  const auto failsAs = [&step](bool ok) { return ok ? StepFailure::Ignored : step.OnFailure; };
  switch (step.Kind) {
    case LinkStepKind::OpenPort: {
      const platform::Status opened =
          port_.open(host.selectedPort(), asciiPortSettings(program_, step.BaudRate));
      if (opened.ok()) {
        return StepFailure::Ignored;
      }
      // Only a port that cannot be opened is tried again; one that opened but refused its line
      // settings would refuse them again.
      return opened.operation == "open" ? step.OnFailure : StepFailure::AbortsOpen;
    }
    case LinkStepKind::StartReader:
      reader_ = std::make_unique<TComThread>(port_, onByte_);
      reader_->resume();
      break;
    case LinkStepKind::Write:
      return failsAs(write(step.Bytes));
    case LinkStepKind::SetBaudRate:
      return failsAs(port_.setBaud(step.BaudRate).ok());
    case LinkStepKind::Pause:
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

void AsciiLink::feed(std::uint8_t byte) {
  ++receivedByteCount_;
  assembler_.Feed(byte);
}

void AsciiLink::shutDown() {
  if (ReaderRunning()) {
    reader_->halt();
  }
  if (port_.isOpen()) {
    port_.close();
  }
}

}  // namespace adapters
