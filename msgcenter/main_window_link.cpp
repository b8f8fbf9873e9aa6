// The link to the adapter in both transports: the frame-based models through the link library,
// whose open ends with an event; the ASCII models on a port of our own, opened with the reset
// handshake and watched by the response watchdog `Timer2`, which opens the link again when the
// adapter stops answering. The sequences themselves are the lists of link_steps.h.

#include "adapters/ascii_protocol.h"
#include "adapters/port_search.h"
#include "msgcenter/main_window.h"
#include "msgcenter/rules/frame_link_record.h"
#include "msgcenter/rules/options_menu.h"
#include "msgcenter/rules/watchdog_rules.h"
#include "shared/port_discovery.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "vtlink/vtlink.h"

namespace msgcenter {

namespace {

// The library's callback carries nothing but the event code, so it reaches the window through
// this pointer, which the frame-based open sets.
TForm1* callbackWindow = nullptr;

void frameLinkCallback(std::uint32_t eventCode) {
  if (callbackWindow != nullptr) {
    callbackWindow->HandleAdapterEvent(static_cast<std::uint16_t>(eventCode & 0xFFFF));
  }
}

}  // namespace

TForm1::~TForm1() {
  if (callbackWindow == this) {
    I2CClose();
    callbackWindow = nullptr;
  }
  ui::Application().setOnMessage({});
}

bool TForm1::asciiModelSelected() const {
  return adapters::isAsciiModel(SelectedModel());
}

void TForm1::OpenLinkBtnClick() {
  ComPortListBox.setEnabled(false);
  RefreshBtn.setEnabled(false);
  GroupBox1.setEnabled(false);
  OpenLinkBtn.setEnabled(false);
  MsgStrGrid.setEnabled(false);
  if (asciiModelSelected()) {
    OpenAsciiLink();
  } else {
    OpenFrameLink();
  }
}

void TForm1::OpenFrameLink() {
  State.LogFilePath = logFilePath(State.LogFilesFolder);
  const int port = adapters::portNumberOfEntry(ComPortListBox.SelectedText());
  State.LinkRecord = frameLinkRecord(SelectedModel(), static_cast<std::uint8_t>(port),
                                     linkOptions(), State.LogFilePath.c_str(), &frameLinkCallback);
  callbackWindow = this;
  if (I2COpen(ui::Application().Handle(), 0, &State.LinkRecord) != I2C_OK) {
    loseLink(openNotAcceptedWarning());
    return;
  }
  DataBox.setText(std::string(kAttemptingToOpenFrameLink));
}

void TForm1::OpenAsciiLink() {
  State.Assembler->Reset();
  runLinkSteps(asciiOpenSteps());
}

void TForm1::InitAsciiAdapter() {
  runLinkSteps(asciiInitSteps(SelectedModel(), linkOptions()));
}

void TForm1::CloseLinkBtnClick() {
  State.ResyncAttempt = kResyncGivenUp;
  State.PendingOperation.clear();
  if (asciiModelSelected()) {
    runLinkSteps(asciiCloseSteps());  // "/CCC" closes the port
    return;
  }
  DataBox.setText(std::string(kAttemptingToCloseFrameLink));
  I2CClose();
  ClosePortAndReset();
  DataBox.setText(std::string(kLinkClosed));
  if (State.AutoExitMode) {
    MenuFileExitClick();
  }
}

void TForm1::ClosePortAndReset() {
  runLinkSteps(closePortSteps(SelectedModel()));
  AlertLED.setBrushColor(ui::clWhite);
  GroupBox1.setEnabled(true);
  MsgStrGrid.setEnabled(true);
  ComPortListBox.setEnabled(true);
  RefreshBtn.setEnabled(true);
  MsgStrGrid.setDragMode(ui::dmManual);
  OpenLinkBtn.setEnabled(true);
  CloseLinkBtn.setEnabled(false);
  MasterTxBtn.setEnabled(false);
  MasterTxBtn.setCaption("Send");
  OpenLinkBtn.setFocus();
}

void TForm1::Timer2Timer() {
  Timer2.setEnabled(false);
  ClosePortAndReset();
  const WatchdogExpiry expiry =
      watchdogExpiry(DataBox.Text(), State.ResyncAttempt, !State.PendingOperation.empty());
  State.RunReports.note(expiry.Report);
  if (expiry.Ending == WatchdogEnding::Resynchronize) {
    OpenLinkBtnClick();
    DataBox.setText(expiry.StatusText);
    State.ResyncAttempt = expiry.NextResyncAttempt;
    return;
  }
  if (expiry.ClearsPendingOperation) {
    State.PendingOperation.clear();
  }
  State.ResyncAttempt = expiry.NextResyncAttempt;
  showWarning({expiry.BoxText, expiry.StatusText});
  endUnattendedRunAfterLinkLoss();
}

void TForm1::IntMonitorClick() {
  const adapters::AdapterModel model = SelectedModel();
  if (!keepsIntChecks(model)) {
    if (IntMonitor.Checked()) {
      IntMonitor.setChecked(false);
    }
    return;
  }
  if (const std::optional<std::string> command =
          intMonitorClickCommand(model, IntMonitor.Checked(), OpenLinkBtn.Enabled())) {
    writeToAdapter(*command);  // the next initialisation sends it again anyway
  }
}

bool TForm1::writeToAdapter(std::string_view text) {
  adapters::SerialCommandPort port(State.SerialPort);
  return adapters::WriteCommand(port, text);
}

bool TForm1::runLinkSteps(const std::vector<LinkStep>& steps) {
  for (const LinkStep& step : steps) {
    switch (runLinkStep(step)) {
      case StepFailure::Ignored:
        continue;
      case StepFailure::AbortsOpen:
        loseLink(openNotAcceptedWarning());
        return false;
      case StepFailure::LeftToWatchdog:
        Timer2.setInterval(static_cast<unsigned>(kWatchdogPortRetryMs));
        restartWatchdog();
        return false;
      case StepFailure::ClosesPort:
        ClosePortAndReset();
        DataBox.setText(std::string(kLinkClosed));
        if (State.AutoExitMode) {
          AutoExitAfterClose();
        }
        return false;
    }
  }
  return true;
}

StepFailure TForm1::runLinkStep(const LinkStep& step) {
  const auto failsAs = [&step](bool ok) { return ok ? StepFailure::Ignored : step.OnFailure; };
  switch (step.Kind) {
    case LinkStepKind::OpenPort: {
      const int port = adapters::portNumberOfEntry(ComPortListBox.SelectedText());
      const platform::Status opened = State.SerialPort.open(
          port, adapters::asciiPortSettings(adapters::Program::MsgCenter, step.BaudRate));
      if (opened.ok()) {
        return StepFailure::Ignored;
      }
      // Only a port that cannot be opened is tried again; one that opened but refused its line
      // settings would refuse them again.
      return opened.operation == "open" ? step.OnFailure : StepFailure::AbortsOpen;
    }
    case LinkStepKind::StartReader:
      State.Reader = std::make_unique<adapters::TComThread>(
          State.SerialPort, [this](std::uint16_t value) { HandleAdapterEvent(value); });
      State.Reader->resume();
      break;
    case LinkStepKind::Write:
      return failsAs(writeToAdapter(step.Bytes));
    case LinkStepKind::SetBaudRate:
      return failsAs(State.SerialPort.setBaud(step.BaudRate).ok());
    case LinkStepKind::Pause:
      platform::sleep(step.Milliseconds);
      break;
    case LinkStepKind::AwaitPrompt:
      State.Assembler->setAwaitingPrompt(true);
      break;
    case LinkStepKind::StopAwaitingPrompt:
      State.Assembler->setAwaitingPrompt(false);
      break;
    case LinkStepKind::SetWatchdogInterval:
      Timer2.setInterval(static_cast<unsigned>(step.Milliseconds));
      break;
    case LinkStepKind::StartWatchdog:
      restartWatchdog();
      break;
    case LinkStepKind::StopWatchdog:
      Timer2.setEnabled(false);
      break;
    case LinkStepKind::HaltReader:
      if (State.ReaderRunning()) {
        State.Reader->halt();
      }
      break;
    case LinkStepKind::ClosePort:
      if (State.SerialPort.isOpen()) {
        State.SerialPort.close();
        platform::sleep(step.Milliseconds);
      }
      break;
    case LinkStepKind::ShowStatus:
      DataBox.setText(step.Text);
      break;
  }
  return StepFailure::Ignored;
}

// A fresh period: enabling a running timer again would not restart it.
void TForm1::restartWatchdog() {
  Timer2.setEnabled(false);
  Timer2.setEnabled(true);
}

void TForm1::showWarning(const WarningReport& warning) {
  ui::messageBox(warning.BoxText, std::string(kWarningCaption));
  DataBox.setText(warning.StatusText);
}

void TForm1::loseLink(const WarningReport& warning) {
  ClosePortAndReset();
  showWarning(warning);
  State.RunReports.note(RunReport::LinkLost);
  endUnattendedRunAfterLinkLoss();
}

void TForm1::endUnattendedRunAfterLinkLoss() {
  if (!State.AutoExitMode) {
    return;
  }
  // Nothing can be sent any more; what was read so far is saved as the script asked.
  State.AutoSendPending = false;
  State.AutoExitClosePending = false;
  if (!State.AutoSaveFileName.empty()) {
    MenuFileSaveListClick();
  }
  State.AutoExitQuitPending = true;
  State.DelayTicks = 1;
  Timer1.setEnabled(true);
}

}  // namespace msgcenter
