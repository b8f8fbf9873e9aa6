// The Vantor Message Manager: a window (Qt 6) when there is a display. Without one it has no one
// to serve: it prints its events pane on standard output and ends once its chooser is closed.

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "msgmanager/main_window.h"
#include "msgmanager/program_windows.h"
#include "msgmanager/rules/usage.h"
#include "shared/adapter_pictures.h"
#include "ui/application.h"
#include "ui/backend.h"
#ifdef VANTOR_HAS_QT_BACKEND
#include "ui/qt/qt_backend.h"
#endif

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(msgmanager::usageText().c_str(), stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fputs(msgmanager::versionText().c_str(), stdout);
      return 0;
    }
  }

  // The desktop knows the windows by these; its entry names the class (StartupWMClass).
  ui::Application().setWindowClass("msgmanager");
  ui::Application().setIcon(std::string(shared::kMsgManagerIconPicture));
#ifdef VANTOR_HAS_QT_BACKEND
  ui::qt::registerQtBackend();
#endif
  ui::Application().initialize();  // headless with VANTOR_UI=headless or without a display
  ui::Application().setTitle("Vantor-Vantor/NX Message Manager");

  msgmanager::ProgramWindows windows;
  if (ui::backend().Name() == "headless") {
    windows.MainWindow().runUnattended(std::cout);
  }
  const int status = ui::Application().run();
  windows.MainWindow().flushConsole();
  return status;
}
