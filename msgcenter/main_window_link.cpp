// The link to the adapter in both transports: the frame-based models through the link library,
// whose open ends with an event; the ASCII models on a port of our own, opened with the reset
// handshake and watched by the response watchdog `Timer2`, which opens the link again when the
// adapter stops answering. The sequences are the lists of msgcenter/rules/link_sequences.h,
// carried out by the ASCII link (adapters/ascii_link.h).

#include "adapters/data_folder.h"
#include "adapters/port_search.h"
#include "adapters/resync.h"
#include "msgcenter/main_window.h"
#include "msgcenter/rules/frame_link_record.h"
#include "msgcenter/rules/options_menu.h"
#include "msgcenter/rules/watchdog_rules.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "vtlink/vtlink.h"

namespace msgcenter {

TForm1::~TForm1() {
  // As the library does when a program ends.
  if (frameLinkOpened_) {
    I2CClose();
  }
  ui::Application().setOnMessage({});
}

bool TForm1::asciiModelSelected() const {
  return adapters::isAsciiModel(SelectedModel());
}

void TForm1::OpenLinkBtnClick() {
  showLinkState(LinkState::Opening);
  // The model cannot change until the link is closed again: the device group stays disabled.
  State.LinkTransport =
      asciiModelSelected() ? adapters::Transport::Ascii : adapters::Transport::Frame;
  if (asciiLink()) {
    OpenAsciiLink();
  } else {
    OpenFrameLink();
  }
}

void TForm1::OpenFrameLink() {
  const LinkOptions options = linkOptions();
  // The library cannot open a log file in a folder that is not there.
  if (options.CreateLogFile) {
    if (const std::optional<std::string> problem = adapters::prepareFolder(State.LogFilesFolder)) {
      loseLink(adapters::framedWarning(*problem));
      return;
    }
  }
  State.LogFilePath = logFilePath(State.LogFilesFolder);
  const int port = adapters::portNumberOfEntry(ComPortListBox.SelectedText());
  State.LinkRecord =
      frameLinkRecord(SelectedModel(), static_cast<std::uint8_t>(port), options,
                      State.LogFilePath.c_str(), adapters::LibraryEventRoute::callBack());
  frameLinkOpened_ = true;
  if (I2COpen(ui::Application().Handle(), 0, &State.LinkRecord) != I2C_OK) {
    loseLink(openNotAcceptedWarning());
    return;
  }
  DataBox.setText(std::string(kAttemptingToOpenFrameLink));
}

void TForm1::OpenAsciiLink() {
  State.Link->runSteps(asciiOpenSteps(), *this);
}

void TForm1::InitAsciiAdapter() {
  State.Link->runSteps(asciiInitSteps(SelectedModel(), linkOptions()), *this);
}

void TForm1::CloseLinkBtnClick() {
  State.ResyncAttempt = adapters::kResyncGivenUp;
  State.PendingOperation.clear();
  // By the model, not by the link: the exit chain closes also a link that never opened.
  if (asciiModelSelected()) {
    State.Link->runSteps(asciiCloseSteps(), *this);  // "/CCC" closes the port
    return;
  }
  DataBox.setText(std::string(kAttemptingToCloseFrameLink));
  I2CClose();
  ClosePortAndReset();
  linkClosed();
}

void TForm1::ClosePortAndReset() {
  State.Link->runSteps(closePortAndResetSteps(SelectedModel()), *this);
  AlertLED.setBrushColor(ui::clWhite);
  MsgStrGrid.setDragMode(ui::dmManual);
  showLinkState(LinkState::Closed);
}

void TForm1::showLinkState(LinkState state) {
  const bool closed = state == LinkState::Closed;
  const bool open = state == LinkState::Open;
  GroupBox1.setEnabled(closed);
  ComPortListBox.setEnabled(closed);
  RefreshBtn.setEnabled(closed);
  OpenLinkBtn.setEnabled(closed);
  CloseLinkBtn.setEnabled(open);
  MasterTxBtn.setEnabled(open);
  MsgStrGrid.setEnabled(state != LinkState::Opening);
  if (closed) {
    MasterTxBtn.setCaption("Send");
    OpenLinkBtn.setFocus();
  } else if (open) {
    MasterTxBtn.setFocus();
  }
}

void TForm1::linkClosed() {
  DataBox.setText(std::string(kLinkClosed));
  if (State.AutoExitMode) {
    AutoExitAfterClose();
  }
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
  return State.Link->write(text);
}

// The Message Center's report of every failed step of the open is the same box.
void TForm1::abortOpen(const adapters::LinkStep& /*failed*/) {
  loseLink(openNotAcceptedWarning());
}

void TForm1::retryOpenByWatchdog(const adapters::LinkStep& /*failed*/) {
  Timer2.setInterval(static_cast<unsigned>(kWatchdogPortRetryMs));
  startWatchdog();
}

void TForm1::closePortAtOnce(const adapters::LinkStep& /*failed*/) {
  ClosePortAndReset();
  linkClosed();
}

int TForm1::selectedPort() {
  return adapters::portNumberOfEntry(ComPortListBox.SelectedText());
}

void TForm1::showStatus(const std::string& text) {
  DataBox.setText(text);
}

void TForm1::showWarning(const adapters::WarningReport& warning) {
  ui::messageBox(warning.BoxText, std::string(adapters::kWarningCaption));
  DataBox.setText(warning.StatusText);
}

void TForm1::loseLink(const adapters::WarningReport& warning) {
  ClosePortAndReset();
  showWarning(warning);
  State.RunReports.note(RunReport::LinkLost);
  endUnattendedRunAfterLinkLoss();
}

void TForm1::endRunWithoutLink() {
  if (State.AutoExitMode) {
    endUnattendedRunAfterLinkLoss();
  } else if (console_ != nullptr) {
    scheduleStep(DeferredStep::AutoExitQuitPending);
  }
}

void TForm1::endUnattendedRunAfterLinkLoss() {
  if (!State.AutoExitMode) {
    return;
  }
  // Nothing can be sent any more; what was read so far is saved as the script asked.
  if (!State.AutoSaveFileName.empty()) {
    MenuFileSaveListClick();
  }
  scheduleStep(DeferredStep::AutoExitQuitPending);
}

}  // namespace msgcenter
