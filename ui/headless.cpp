/*
 * Stands in for the windowing backend: modal forms, message boxes and file dialogs are answered
 * from queues filled beforehand, and each request is appended to a record vector. Each queue is
 * read from the front, one entry per request, in call order. Unmet() lists leftover entries and
 * mismatches. With echo on, every message box, each unscripted form and each file dialog with no
 * queued answer is written to standard error. clearRecords empties the records and mismatches but
 * keeps the queued answers.
 */
#include "ui/headless.h"

#include <cstdio>
#include <iostream>

#include "ui/application.h"
#include "ui/controls.h"

namespace ui {

namespace {

// mrNone and any result not listed print as "None".
const char* answerName(TModalResult answer) {
  switch (answer) {
    case mrOk:
      return "OK";
    case mrCancel:
      return "Cancel";
    case mrAbort:
      return "Abort";
    case mrRetry:
      return "Retry";
    case mrIgnore:
      return "Ignore";
    case mrYes:
      return "Yes";
    case mrNo:
      return "No";
    default:
      return "None";
  }
}

// A box comes after what the program printed before it, also where standard output and standard
// error go to one file: standard output may still hold back lines (a console flushed only when
// the loop goes idle), standard error holds back nothing.
void echo(const std::string& text) {
  std::cout.flush();
  std::fflush(stdout);
  std::fputs(text.c_str(), stderr);
}

// Message texts use "\r" for a line break, as the programs' boxes do.
std::string withLineBreaks(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "a\r\nb" and "a\rb" both become "a\nb"; a lone '\n' is copied as it is.
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
    } else {
      out += text[i];
    }
  }
  return out;
}

void addTexts(const TWinControl& parent, std::string& out) {
  for (const TControl* control : parent.Controls()) {
    // An invisible control is skipped together with everything inside it, since the recursion
    // comes after this check.
    if (!control->Visible()) {
      continue;
    }
    std::string text;
    if (auto* label = dynamic_cast<const TLabel*>(control)) {
      text = label->Caption();
    } else if (auto* edit = dynamic_cast<const TEdit*>(control)) {
      text = edit->Text();
    } else if (auto* memo = dynamic_cast<const TMemo*>(control)) {
      text = memo->Text();
    }
    if (!text.empty()) {
      out += withLineBreaks(text);
      out += '\n';
    }
    // Children are visited after the control's own text, depth first in Controls() order.
    if (auto* container = dynamic_cast<const TWinControl*>(control)) {
      addTexts(*container, out);
    }
  }
}

}  // namespace

HeadlessBackend::HeadlessBackend(bool echo) : echo_(echo) {}

void HeadlessBackend::expectModal(const std::string& className, ModalScript script) {
  // A form matches when its ClassName() is equal to the string; the class name is also the
  // description shown in Unmet().
  expectModalIf([className](TForm& form) { return form.ClassName() == className; },
                std::move(script), className);
}

void HeadlessBackend::expectModalIf(std::function<bool(TForm&)> matches, ModalScript script,
                                    std::string description) {
  modalScripts_.push_back({std::move(matches), std::move(script), std::move(description)});
}

void HeadlessBackend::answerMessage(TModalResult answer) {
  messageAnswers_.push_back(answer);
}

void HeadlessBackend::answerFileDialog(std::optional<std::string> path) {
  fileAnswers_.push_back(std::move(path));
}

std::vector<std::string> HeadlessBackend::Unmet() const {
  std::vector<std::string> out = mismatches_;
  // Each unused script and answer gives one line; a queued cancel shows as "(cancel)".
  for (const auto& script : modalScripts_) {
    out.push_back("modal form never shown: " + script.description);
  }
  for (TModalResult answer : messageAnswers_) {
    out.push_back(std::string("message answer never used: ") + answerName(answer));
  }
  for (const auto& answer : fileAnswers_) {
    out.push_back("file dialog answer never used: " + answer.value_or("(cancel)"));
  }
  return out;
}

void HeadlessBackend::clearRecords() {
  messages_.clear();
  fileDialogs_.clear();
  modalForms_.clear();
  mismatches_.clear();
  beeps_ = 0;
}

std::string HeadlessBackend::describe(const TForm& form) {
  std::string out = "[" + form.Caption() + "]\n";
  addTexts(form, out);
  return out;
}

void HeadlessBackend::runModal(TForm& form, const std::function<bool()>& done) {
  // Recorded when shown, so forms opened from inside a script come after it.
  std::size_t index = modalForms_.size();
  // Result is filled in at the end, once the form is closed.
  modalForms_.push_back({form.ClassName(), form.Caption(), mrNone, false});
  const std::string className = form.ClassName();
  // Only the front script is compared, so a form that does not match leaves it queued for a later
  // form.
  if (!modalScripts_.empty() && modalScripts_.front().matches(form)) {
    Expectation expectation = std::move(modalScripts_.front());
    // The script is taken off the queue before it runs, so a form it opens is compared with the
    // next script.
    modalScripts_.pop_front();
    // An index is used instead of a reference, because a nested form's push_back can reallocate
    // modalForms_.
    modalForms_[index].Scripted = true;
    TModalResult result = expectation.script(form);
    // A non-None result is applied only if the script has not already ended the modal loop.
    if (result != mrNone && !done()) {
      form.setModalResult(result);
    }
    if (!done()) {
      form.close();
    }
  } else {
    if (!modalScripts_.empty()) {
      mismatches_.push_back("modal form " + className + " shown while " +
                            modalScripts_.front().description + " was expected");
    }
    answerUnscripted(form);
  }
  if (!done()) {
    // Nobody is there to answer a form that refuses to close: it is closed all the same.
    mismatches_.push_back("modal form " + className + " refused to close");
    if (echo_) {
      echo(className + " refused to close; closed with Cancel\n");
    }
  }
  // A form that ends with mrNone is recorded as mrCancel.
  modalForms_[index].Result = form.ModalResult() == mrNone ? mrCancel : form.ModalResult();
}

void HeadlessBackend::answerUnscripted(TForm& form) {
  if (echo_) {
    echo(describe(form));
  }
  // The default button's click may set ModalResult; the form is closed only if it does not.
  if (TButton* button = form.DefaultButton()) {
    button->click();
  }
  if (form.ModalResult() == mrNone) {
    form.close();
  }
}

TModalResult HeadlessBackend::runMessage(const MessageRequest& request) {
  // The request's default answer stands unless a queued answer replaces it and marks the record
  // Scripted.
  MessageRecord record{request, request.DefaultAnswer, false};
  if (!messageAnswers_.empty()) {
    record.Answer = messageAnswers_.front();
    messageAnswers_.pop_front();
    record.Scripted = true;
  }
  if (echo_) {
    echo("[" + request.Caption + "] " + withLineBreaks(request.Text) + " -> " +
         answerName(record.Answer) + "\n");
  }
  messages_.push_back(record);
  return record.Answer;
}

std::optional<std::string> HeadlessBackend::runFileDialog(const TOpenDialog& dialog) {
  FileDialogRecord record{dialog.isSave(),     dialog.Title(),    dialog.Filter(),
                          dialog.InitialDir(), dialog.FileName(), std::nullopt};
  if (!fileAnswers_.empty()) {
    // A queued nullopt cancels just as an empty queue does, but it is not echoed.
    record.Answer = fileAnswers_.front();
    fileAnswers_.pop_front();
  } else if (echo_) {
    echo(std::string(dialog.isSave() ? "Save" : "Open") + " dialog \"" + dialog.Title() +
         "\": no one to choose, cancelled\n");
  }
  fileDialogs_.push_back(record);
  return record.Answer;
}

void HeadlessBackend::beep() {
  ++beeps_;
}

}  // namespace ui
