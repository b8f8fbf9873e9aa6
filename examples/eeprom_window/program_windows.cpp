/*
 * The main window is made and registered first, so it becomes the application's main form, and the
 * settings dialog comes after it.
 */
#include "examples/eeprom_window/program_windows.h"

#include "examples/eeprom_window/main_window.h"
#include "examples/eeprom_window/settings_dialog.h"
#include "ui/application.h"

namespace eeprom_window {

ProgramWindows::ProgramWindows() {
  mainWindow_ = std::make_unique<TMainWindow>(*this);
  ui::Application().createForm(*mainWindow_);  // the first one becomes the main form
  settingsDialog_ = std::make_unique<TSettingsDialog>(*this);
  ui::Application().createForm(*settingsDialog_);
}

// Defined here, where both window types are complete, as their unique_ptr members require.
ProgramWindows::~ProgramWindows() = default;

}  // namespace eeprom_window
