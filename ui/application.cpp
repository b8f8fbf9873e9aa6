/*
 * Implements the single application object. Setters store a value and tell the current backend
 * only when the value changed. TForm keeps the list of live forms through addForm and removeForm,
 * and the modal stack decides which forms take input. run hands the loop to the backend with a
 * stop condition it re-reads, and terminate only sets the flags that condition reads.
 */
#include "ui/application.h"

#include <algorithm>

#include "ui/backend.h"
#include "ui/form.h"

namespace ui {

TApplication& Application() {
  // Built on first call. The constructor is private, so this friend is the only place that makes
  // one.
  static TApplication application;
  return application;
}

void TApplication::initialize() {
  selectBackend();
}

void TApplication::setTitle(const std::string& title) {
  title_ = title;
}

void TApplication::setWindowClass(const std::string& windowClass) {
  // An unchanged value returns early, so repeating a setting does not notify the backend again.
  if (windowClass == windowClass_) {
    return;
  }
  windowClass_ = windowClass;
  backend().identityChanged();
}

void TApplication::setIcon(const std::string& picture) {
  if (picture == icon_) {
    return;
  }
  icon_ = picture;
  backend().identityChanged();
}

void TApplication::setShowHint(bool show) {
  if (show == showHint_) {
    return;
  }
  showHint_ = show;
  backend().hintsChanged();
}

void TApplication::setHintHidePause(int ms) {
  if (ms == hintHidePause_) {
    return;
  }
  hintHidePause_ = ms;
  backend().hintsChanged();
}

void TApplication::setHintPause(int ms) {
  if (ms == hintPause_) {
    return;
  }
  hintPause_ = ms;
  backend().hintsChanged();
}

void TApplication::setOnMessage(platform::Loop::Hook hook) {
  platform::Loop::current().setHook(std::move(hook));
}

void TApplication::beep() {
  backend().beep();
}

void TApplication::setCursor(TCursor cursor) {
  if (cursor == cursor_) {
    return;
  }
  cursor_ = cursor;
  backend().cursorChanged(cursor);
}

void TApplication::createForm(TForm& form) {
  // Only the first form becomes the main form, unless setMainForm already chose one. OnCreate runs
  // right after registration.
  if (mainForm_ == nullptr) {
    mainForm_ = &form;
  }
  if (form.OnCreate) {
    form.OnCreate();
  }
}

int TApplication::VisibleFormCount() const {
  return static_cast<int>(
      std::count_if(forms_.begin(), forms_.end(), [](TForm* f) { return f->Visible(); }));
}

bool TApplication::acceptsUserInput(const TForm& form) const {
  if (modalForms_.empty()) {
    return true;
  }
  const TForm* top = modalForms_.back();
  // A later show has a larger serial. With the top modal form at serial 5, a form shown at 7 takes
  // input and one shown at 3 does not.
  return &form == top || form.shownSerial_ > top->shownSerial_;
}

int TApplication::run() {
  // With no main form, or after terminate before run, nothing is shown and the stored code is
  // returned.
  if (mainForm_ == nullptr || terminated_) {
    return exitCode_;
  }
  mainForm_->show();
  backend().runMainLoop(
      [this] { return terminated_ || mainForm_ == nullptr || !mainForm_->Visible(); });
  return exitCode_;
}

void TApplication::terminate(int exitCode) {
  // Only flags; the running loop stops when it next checks its condition.
  terminated_ = true;
  exitCode_ = exitCode;
}

void TApplication::processMessages() {
  backend().processEvents();
}

platform::WindowHandle TApplication::Handle() {
  if (handle_ == 0) {
    // With a procedure, so the loop dispatches its messages (and the hook sees them) instead of
    // keeping them for a getMessage() that the programs never call.
    handle_ = platform::Loop::current().createWindow([](const platform::Message&) {});
  }
  return handle_;
}

// Resets the settings, main form, modal stack, termination state and hook, and destroys the hidden
// window. forms_ and showSerial_ are left as they are.
void TApplication::reset() {
  title_.clear();
  windowClass_.clear();
  icon_.clear();
  showHint_ = true;
  hintHidePause_ = 2500;
  hintPause_ = 500;
  cursor_ = crDefault;
  mainForm_ = nullptr;
  modalForms_.clear();
  terminated_ = false;
  exitCode_ = 0;
  platform::Loop::current().setHook({});
  if (handle_ != 0) {
    platform::Loop::current().destroyWindow(handle_);
    handle_ = 0;
  }
}

void TApplication::addForm(TForm* form) {
  forms_.push_back(form);
}

void TApplication::removeForm(TForm* form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
  // Dropping the main form clears mainForm_, which also ends run's loop.
  if (mainForm_ == form) {
    mainForm_ = nullptr;
  }
}

}  // namespace ui
