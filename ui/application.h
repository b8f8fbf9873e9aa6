#pragma once
// The application object: title, hints, the message hook, beep, cursor, the main form and the
// main loop. One per process: ui::Application().

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop.h"
#include "ui/types.h"

namespace ui {

class TForm;

class TApplication {
 public:
  // Chooses and installs the backend for a program run (see ui/backend.h: VANTOR_UI, the
  // display variables, the registered factories). Tests install theirs with ui::setBackend.
  void initialize();

  const std::string& Title() const { return title_; }
  void setTitle(const std::string& title);

  // What the desktop knows the program's windows by: the window class (the name its desktop
  // entry gives as StartupWMClass, so that a task bar groups the windows under the entry) and
  // the picture every window shows as its icon (a file of the program's data folder, see
  // ui/pictures.h). Set both before initialize(): a window system may take the class once, when
  // the backend starts. Empty: the backend's default.
  const std::string& WindowClass() const { return windowClass_; }
  void setWindowClass(const std::string& windowClass);
  const std::string& Icon() const { return icon_; }
  void setIcon(const std::string& picture);

  // Application-wide display of control hints, and how long a hint stays visible.
  bool ShowHint() const { return showHint_; }
  void setShowHint(bool show);
  int HintHidePause() const { return hintHidePause_; }
  void setHintHidePause(int ms);
  int HintPause() const { return hintPause_; }
  void setHintPause(int ms);

  // Sees every message the platform loop takes before it is dispatched (the programs' hooks
  // for their message numbers); true means handled. An empty hook removes it.
  void setOnMessage(platform::Loop::Hook hook);

  // The default system beep, through the backend (recorded by the headless one).
  void beep();

  TCursor Cursor() const { return cursor_; }
  void setCursor(TCursor cursor);  // crHourGlass while a long job runs

  // The first form created with createForm, unless set otherwise. Closing it ends run().
  TForm* MainForm() const { return mainForm_; }
  void setMainForm(TForm* form) { mainForm_ = form; }
  // Registers a form built by the program, in the programs' creation order, and runs its
  // OnCreate. The first one becomes the main form.
  void createForm(TForm& form);
  // Every form alive, in creation order.
  const std::vector<TForm*>& Forms() const { return forms_; }
  // Forms shown now (modeless or modal); a test's tear-down expects none.
  int VisibleFormCount() const;
  // While a modal form runs, a user reaches only that form and forms shown after it.
  bool acceptsUserInput(const TForm& form) const;
  TForm* TopModalForm() const { return modalForms_.empty() ? nullptr : modalForms_.back(); }

  // Shows the main form and runs the loop until terminate() or the main form closes; returns
  // the exit code.
  int run();
  void terminate(int exitCode = 0);
  bool Terminated() const { return terminated_; }
  int ExitCode() const { return exitCode_; }
  // Handles what is waiting (timers, posted messages, the backend's events) without waiting.
  void processMessages();

  // The application's own hidden window: a message target for the link library's
  // notifications. Created on first use, destroyed by reset().
  platform::WindowHandle Handle();

  // Back to the state at process start (title, hints, hook, cursor, forms are forgotten, the
  // handle destroyed). For tests' tear-down.
  void reset();

 private:
  friend class TForm;
  friend TApplication& Application();
  TApplication() = default;
  void addForm(TForm* form);
  void removeForm(TForm* form);

  std::string title_;
  std::string windowClass_;
  std::string icon_;
  bool showHint_ = true;
  int hintHidePause_ = 2500;
  int hintPause_ = 500;
  TCursor cursor_ = crDefault;
  TForm* mainForm_ = nullptr;
  std::vector<TForm*> forms_;
  std::vector<TForm*> modalForms_;
  unsigned long showSerial_ = 0;
  bool terminated_ = false;
  int exitCode_ = 0;
  platform::WindowHandle handle_ = 0;
};

TApplication& Application();

// Builds a program's window and registers it with the application, which runs its creation
// step before the next window is built: the programs' owner of windows creates each this way.
template <class Form, class... Arguments>
std::unique_ptr<Form> createForm(Arguments&&... arguments) {
  auto form = std::make_unique<Form>(std::forward<Arguments>(arguments)...);
  Application().createForm(*form);
  return form;
}

}  // namespace ui
