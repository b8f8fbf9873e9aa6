// The EEPROM window: a small program on the control layer that shows how the Vantor programs
// are put together (docs/program.md).

#include <cstdio>
#include <string>
#include <vector>

#include "examples/eeprom_window/command_line.h"
#include "examples/eeprom_window/main_window.h"
#include "examples/eeprom_window/program_windows.h"
#include "ui/application.h"
#ifdef VANTOR_HAS_QT_BACKEND
#include "ui/qt/qt_backend.h"
#endif

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    std::fputs(eeprom_window::kUsage, stdout);
    return 0;
  }
  eeprom_window::ProgramState options;
  if (const auto error = eeprom_window::applyCommandLine(arguments, options)) {
    std::fprintf(stderr, "eeprom-window: %s\n%s", error->c_str(), eeprom_window::kUsage);
    return eeprom_window::kExitUsage;
  }

#ifdef VANTOR_HAS_QT_BACKEND
  ui::qt::registerQtBackend();  // a window when there is a display
#endif
  ui::Application().initialize();  // headless with VANTOR_UI=headless or without a display
  ui::Application().setTitle("Vantor EEPROM Example");

  eeprom_window::ProgramWindows windows;
  windows.MainWindow().State = options;
  return ui::Application().run();  // until the main window closes or a batch run ends
}
