// The link to the adapter in both transports: the frame-based models through the link library,
// whose open ends with an event; the ASCII models on a port of our own, opened in two phases
// (the reset handshake, then a second after "*" the initialisation) and watched by the
// watchdog, which opens the link again up to ten times when the adapter stops answering.

#include "adapters/port_search.h"
#include "adapters/resync.h"
#include "msgmanager/main_window.h"
#include "msgmanager/program_windows.h"
#include "msgmanager/rules/watchdog_rules.h"
#include "msgmanager/setup_dialog.h"
#include "platform/port_names.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "vtlink/vtlink.h"

namespace msgmanager {

void TMain::OpenButtonClick() {
  StatusMemo.clear();
  if (State.frameModelSelected()) {
    I2CGetStatus(&State.LinkRecord);  // the dialog starts from the library's values
  }
  if (windows_.Setup().showModal() == ui::mrOk) {
    OpenLink();
    State.PendingOperation.clear();
  }
}

void TMain::OpenLink() {
  showLinkState(LinkState::Opening);
  // The model cannot change until the link is closed again: the device group stays disabled.
  State.LinkTransport =
      State.asciiModelSelected() ? adapters::Transport::Ascii : adapters::Transport::Frame;
  if (State.frameModelSelected()) {
    I2CClose();
    OpenFrameLink();
  } else {
    OpenAsciiLink();
  }
}

void TMain::OpenFrameLink() {
  State.LinkRecord.CallBackFunc = adapters::LibraryEventRoute::callBack();
  frameLinkOpened_ = true;
  const std::uint32_t result = I2COpen(ui::Application().Handle(), 0, &State.LinkRecord);
  if (result == I2C_OK) {
    AddEventLine(std::string(kOpeningLink));
    return;
  }
  TearDownLink();
  AddEventLine(std::string(kLinkOpenFailed));
  ReportLibraryResult(result);
}

// The device the port number names (what the open opens); a number that names none by its
// "COMn".
std::string TMain::portName() const {
  const std::string path = platform::portDevicePath(State.LinkRecord.ComPortNo);
  return path.empty() ? platform::portName(State.LinkRecord.ComPortNo) : path;
}

void TMain::OpenAsciiLink() {
  State.Link->runSteps(asciiOpenSteps(portName(), State.ResyncAttempt == 1), *this);
}

void TMain::VantorNXOpenP2TimerTimer() {
  VantorNXOpenP2Timer.setEnabled(false);
  if (State.Link->AwaitingPrompt()) {
    InitAsciiAdapter();
  }
}

void TMain::InitAsciiAdapter() {
  if (State.Model) {
    State.Link->runSteps(asciiInitSteps(*State.Model, State.AsciiOpen), *this);
  }
}

void TMain::CloseButtonClick() {
  AutoRepeat.setChecked(false);
  AddEventLine(std::string(kAttemptingToClose));
  CloseButton.setEnabled(false);
  if (State.asciiLink()) {
    if (State.Link->runSteps(asciiCloseSteps(), *this)) {
      State.PendingOperation.clear();
      showLinkState(LinkState::Closing);
    }
    return;
  }
  TearDownLink();
  AddEventLine(std::string(kLinkClosed));
}

void TMain::TearDownLink() {
  transmitReceiveReplies_ = TransmitReceiveReplies::None;  // no reply of the old link comes
  State.Link->runSteps(
      tearDownSteps(State.Model.value_or(adapters::AdapterModel::Vantor), State.Link->PortOpen()),
      *this);
  if (State.frameModelSelected()) {
    I2CClose();
  }
  showLinkState(LinkState::Closed);
}

void TMain::showLinkState(LinkState state) {
  const bool closed = state == LinkState::Closed;
  OpenButton.setEnabled(closed);
  DeviceSelect.setEnabled(closed);
  switch (state) {
    case LinkState::Closed:
      disableMasterButtons();
      CloseButton.setEnabled(false);
      stopRepeating();
      AssertIntBtn.setEnabled(false);
      ReleaseIntBtn.setEnabled(false);
      WatchdogTimer.setEnabled(false);
      OpenButton.setFocus();
      break;
    case LinkState::Opening:
      disableMasterButtons();
      CloseButton.setEnabled(false);
      AssertIntBtn.setEnabled(false);
      ReleaseIntBtn.setEnabled(false);
      break;
    case LinkState::Open:
      enableMasterButtons();
      CloseButton.setEnabled(true);
      AssertIntBtn.setEnabled(State.intOutputModelSelected());
      ReleaseIntBtn.setEnabled(State.intOutputModelSelected());
      CloseButton.setFocus();
      break;
    case LinkState::Closing:
      CloseButton.setEnabled(false);
      break;
  }
}

void TMain::WatchdogTimerTimer() {
  WatchdogTimer.setEnabled(false);
  TearDownLink();
  const WatchdogExpiry expiry = watchdogExpiry(State.ResyncAttempt);
  State.ResyncAttempt = expiry.NextResyncAttempt;
  if (!expiry.Reopens) {
    State.PendingOperation.clear();
    ShowTimeOutWarning();
    return;
  }
  AddEventLine(expiry.EventLine);
  OpenLink();
}

void TMain::ShowTimeOutWarning() {
  ui::messageBox(std::string(adapters::kTimeOutWarningText),
                 std::string(adapters::kWarningCaption));
  StatusMemo.clear();
  AddEventLine(std::string(adapters::kTimeOutLine));
}

void TMain::ReportLibraryResult(std::uint32_t code) {
  AddEventLine(libraryResultText(code));
}

bool TMain::DLLMsg(const platform::Message& message) {
  libraryEvents_.takeMessage(message);
  return false;  // every message goes on unchanged
}

bool TMain::writeToAdapter(std::string_view text) {
  State.LastWriteOk = State.Link->write(text);
  return State.LastWriteOk;
}

void TMain::abortOpen(const adapters::LinkStep& failed) {
  TearDownLink();
  reportStepFailure(failed);
}

void TMain::retryOpenByWatchdog(const adapters::LinkStep& /*failed*/) {
  startWatchdog();  // its expiry resynchronises
}

void TMain::closePortAtOnce(const adapters::LinkStep& failed) {
  TearDownLink();
  reportStepFailure(failed);
}

void TMain::reportStepFailure(const adapters::LinkStep& failed) {
  if (!failed.Failure) {
    return;
  }
  if (!failed.Failure->BoxText.empty()) {
    ui::messageBox(failed.Failure->BoxText, std::string(adapters::kWarningCaption));
  }
  AddEventLine(failed.Failure->StatusText);
}

int TMain::selectedPort() {
  return State.LinkRecord.ComPortNo;
}

void TMain::showStatus(const std::string& text) {
  AddEventLine(text);
}

}  // namespace msgmanager
