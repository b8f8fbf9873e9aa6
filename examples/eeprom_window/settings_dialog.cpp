/*
 * Reads and writes the main window's ProgramState through ProgramWindows. Each show loads Text and
 * Route into the controls, and OK writes both back only when the text is not empty.
 */
#include "examples/eeprom_window/settings_dialog.h"

#include "examples/eeprom_window/main_window.h"
#include "examples/eeprom_window/program_windows.h"
#include "ui/dialogs.h"

namespace eeprom_window {

TSettingsDialog::TSettingsDialog(ProgramWindows& windows) : windows_(windows) {
  OnShow = [this] { FormShow(); };
  OKBtn.OnClick = [this] { OKBtnClick(); };
}

void TSettingsDialog::FormShow() {
  const ProgramState& state = windows_.MainWindow().State;
  TextEdit.setText(state.Text);
  // Item 0 means the callback and item 1 the window message, the same mapping OKBtnClick uses when
  // it reads the choice back.
  RouteGroup.setItemIndex(state.Route == EventRoute::Callback ? 0 : 1);
  TextEdit.setFocus();
}

void TSettingsDialog::OKBtnClick() {
  if (TextEdit.Text().empty()) {
    ui::messageDlg("The text needs at least one character.", ui::mtWarning, ui::mbOK);
    setModalResult(ui::mrNone);  // the button's OK is taken back: the dialog stays open
    TextEdit.setFocus();
    return;
  }
  // A Cancel never reaches this handler, so the state keeps its old values.
  ProgramState& state = windows_.MainWindow().State;
  state.Text = TextEdit.Text();
  state.Route = RouteGroup.ItemIndex() == 0 ? EventRoute::Callback : EventRoute::WindowMessage;
}

}  // namespace eeprom_window
