#pragma once
// Every window of the program, owned here for the whole run and created in start-up order: the
// main window first, whose creation step runs before the other windows exist, then the others,
// hidden. Each window is given this object and reaches the others through it, the way the
// classic programs reach Form2 from Form1.

#include <memory>

namespace eeprom_window {

class TMainWindow;
class TSettingsDialog;

class ProgramWindows {
 public:
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  TMainWindow& MainWindow() const { return *mainWindow_; }
  TSettingsDialog& SettingsDialog() const { return *settingsDialog_; }

 private:
  // Made one after the other, so that each window's creation step runs before the next exists.
  std::unique_ptr<TMainWindow> mainWindow_;
  std::unique_ptr<TSettingsDialog> settingsDialog_;
};

}  // namespace eeprom_window
