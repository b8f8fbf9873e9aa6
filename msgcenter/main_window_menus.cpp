// The Options, Logs and Help menus, Automation Scripts and Exit. The Options menu's choices
// take effect at the next open of the link; none of them sends anything.

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "adapters/data_folder.h"
#include "msgcenter/info_windows.h"
#include "msgcenter/main_window.h"
#include "msgcenter/program_windows.h"
#include "msgcenter/rules/options_menu.h"
#include "platform/system.h"
#include "shared/var_clk_select_form.h"
#include "ui/application.h"

namespace msgcenter {

namespace {

// Checks one item of a group of choices and unchecks the others.
void checkOnly(ui::TMenuItem& chosen, std::span<ui::TMenuItem* const> group) {
  for (ui::TMenuItem* item : group) {
    item->setChecked(item == &chosen);
  }
}

}  // namespace

LinkOptions TForm1::linkOptions() const {
  LinkOptions options;
  options.BaudRate = checkedBaudRate(baudItems_[1]->Checked(), baudItems_[2]->Checked());
  options.FrameClock =
      N125kHzBitRate1.Checked() ? adapters::FrameClock::k12_5kHz : adapters::FrameClock::k100kHz;
  options.AsciiClock =
      checkedAsciiClock(asciiClockItems_[0]->Checked(), asciiClockItems_[1]->Checked(),
                        asciiClockItems_[2]->Checked(), asciiClockItems_[3]->Checked());
  options.IntMonitor = IntMonitor.Checked();
  options.CreateLogFile = MenuLogsCreateLogFile.Checked();
  options.VarClockControl = State.VarClockControl;
  return options;
}

void TForm1::Menu_OptionsClick() {
  const OptionsMenuState menu =
      optionsMenuState(SelectedModel(), linkOptions(), OpenLinkBtn.Enabled());
  Menu_Options_RS232.setCaption(menu.RS232Caption);
  Menu_Options_RS232.setVisible(menu.RS232Visible);
  Menu_Options_I2C.setCaption(menu.I2CCaption);
  // In the order of OptionsItem.
  std::vector<ui::TMenuItem*> items(baudItems_.begin(), baudItems_.end());
  items.insert(items.end(), frameClockItems_.begin(), frameClockItems_.end());
  items.insert(items.end(), asciiClockItems_.begin(), asciiClockItems_.end());
  items.push_back(&VarClkSelect);
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i]->setVisible(menu.Offered[i]);
    items[i]->setEnabled(menu.Offered[i]);
  }
}

void TForm1::BaudRateItemClick(ui::TMenuItem& item) {
  checkOnly(item, baudItems_);
}

void TForm1::FrameClockItemClick(ui::TMenuItem& item) {
  checkOnly(item, frameClockItems_);
}

void TForm1::VantorQXBitRateClick(ui::TMenuItem& item) {
  checkOnly(item, asciiClockItems_);
}

void TForm1::checkBaudRate(int baud) {
  const auto* choice = std::find(kBaudChoices.begin(), kBaudChoices.end(), baud);
  // A rate without an item is the rate every link starts at.
  const std::size_t index = choice == kBaudChoices.end() ? 0 : choice - kBaudChoices.begin();
  baudItems_[index]->click();
}

void TForm1::checkAsciiClock(adapters::AsciiClock clock) {
  asciiClockItems_[static_cast<std::size_t>(clock)]->click();
}

void TForm1::VarClkSelectClick() {
  windows_.VarClockDialog().showModal();
}

void TForm1::ShowHints1Click() {
  ui::Application().setShowHint(!ui::Application().ShowHint());
  ShowHints1.setChecked(ui::Application().ShowHint());
}

void TForm1::MenuLogsClick() {
  const bool enabled = logsMenuEnabled(SelectedModel(), OpenLinkBtn.Enabled());
  MenuLogsCreateLogFile.setEnabled(enabled);
  MenuLogsViewLogFiles.setEnabled(enabled);
}

void TForm1::MenuOptionsCreateLogFileClick() {
  MenuLogsCreateLogFile.setChecked(!MenuLogsCreateLogFile.Checked());
}

void TForm1::MenuFileViewLogFilesClick() {
  openWithProgram(OpenDialog3, State.LogFilesFolder, "Log File Error");
}

void TForm1::AutomationScripts1Click() {
  openWithProgram(OpenDialog2, State.AutomationFolder, "Automation Script Error");
}

// Any path is opened, however long: Linux sets no 257-character limit, and a choice that did
// nothing without a word would look like a broken menu.
void TForm1::openWithProgram(ui::TOpenDialog& dialog, const std::string& folder,
                             const std::string& errorCaption) {
  if (dialog.InitialDir().empty()) {
    dialog.setInitialDir(preparedFolder(folder));
  }
  if (!dialog.execute()) {
    return;
  }
  const std::string path = dialog.FileName();
  if (!platform::checkReadable(path)) {
    ui::messageBox("Cannot Access File", errorCaption);
    return;
  }
  const platform::Status started = platform::openWithAssociatedProgram(path);
  if (!started) {
    ui::messageBox("Cannot Start a Program for the File (" + started.text() + ")", errorCaption);
  }
}

std::string TForm1::preparedFolder(const std::string& folder) {
  if (const std::optional<std::string> problem = adapters::prepareFolder(folder)) {
    ui::messageBox(*problem, std::string(adapters::kWarningCaption));
  }
  return folder;
}

void TForm1::MenuFileExitClick() {
  ui::Application().terminate(ExitStatus());
}

void TForm1::ReadMe1Click() {
  windows_.ReadMe().showModal();
}

void TForm1::RevisionReport1Click() {
  windows_.RevisionReport().showModal();
}

void TForm1::About1Click() {
  windows_.AboutBox().showModal();
}

// Modeless: the user keeps working beside it.
void TForm1::QuickStart1Click() {
  windows_.QuickStart().show();
}

}  // namespace msgcenter
