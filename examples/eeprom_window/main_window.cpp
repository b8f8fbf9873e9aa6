// The main window's shell: creation, the first show (which starts a batch run), the settings
// dialog and the close.

#include "examples/eeprom_window/main_window.h"

#include "examples/eeprom_window/program_windows.h"
#include "examples/eeprom_window/settings_dialog.h"
#include "ui/application.h"
#include "vtlink/vtlink.h"

namespace eeprom_window {

TMainWindow::TMainWindow(ProgramWindows& windows) : windows_(windows) {
  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
  OnClose = [this](ui::TCloseAction& action) { FormClose(action); };
  OpenLinkBtn.OnClick = [this] { OpenLinkBtnClick(); };
  CloseLinkBtn.OnClick = [this] { CloseLinkBtnClick(); };
  RunBtn.OnClick = [this] { RunBtnClick(); };
  SettingsBtn.OnClick = [this] { SettingsBtnClick(); };
  WatchdogTimer.OnTimer = [this] { WatchdogTimerTimer(); };
}

// A window destroyed with its link open (the program ends through terminate()) closes it, so
// the library's timer never calls into a window that is gone.
TMainWindow::~TMainWindow() {
  if (!OpenLinkBtn.Enabled()) {
    I2CClose();
  }
  ui::Application().setOnMessage({});
}

void TMainWindow::FormCreate() {
  ui::Application().setOnMessage(
      [this](const platform::Message& message) { return AppMessageHandler(message); });
}

void TMainWindow::FormShow() {
  if (shownBefore_) {
    return;
  }
  shownBefore_ = true;
  PortEdit.setText(std::to_string(State.PortNumber));
  if (State.Batch) {
    OpenLinkBtnClick();  // the events carry the exchange on, and finishExchange ends the run
  }
}

void TMainWindow::FormClose(ui::TCloseAction& /*action*/) {
  if (!OpenLinkBtn.Enabled()) {
    CloseLinkBtnClick();
  }
}

void TMainWindow::SettingsBtnClick() {
  windows_.SettingsDialog().showModal();
}

}  // namespace eeprom_window
