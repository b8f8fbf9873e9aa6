// The Vantor Message Center: a window (Qt 6) when there is a display, otherwise a headless run
// that prints its boxes to standard error and its status line to standard output.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "msgcenter/main_window.h"
#include "msgcenter/program_windows.h"
#include "msgcenter/rules/command_line.h"
#include "shared/adapter_pictures.h"
#include "ui/application.h"
#include "ui/backend.h"
#ifdef VANTOR_HAS_QT_BACKEND
#include "ui/qt/qt_backend.h"
#endif

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (msgcenter::asksForUsage(arguments)) {
    std::fputs(msgcenter::usageText().c_str(), stdout);
    return 0;
  }
  if (std::find(arguments.begin(), arguments.end(), "--version") != arguments.end()) {
    std::puts("msgcenter " VANTOR_VERSION);
    return 0;
  }

  // The desktop knows the windows by these; its entry names the class (StartupWMClass).
  ui::Application().setWindowClass("msgcenter");
  ui::Application().setIcon(std::string(shared::kMsgCenterIconPicture));
#ifdef VANTOR_HAS_QT_BACKEND
  ui::qt::registerQtBackend();
#endif
  ui::Application().initialize();  // headless with VANTOR_UI=headless or without a display
  ui::Application().setTitle("Vantor - Vantor Message Center");

  msgcenter::ProgramWindows windows(arguments);
  if (ui::backend().Name() == "headless") {
    windows.MainWindow().runUnattended(std::cout);
  }
  const int status = ui::Application().run();
  windows.MainWindow().flushConsole();
  return status;
}
