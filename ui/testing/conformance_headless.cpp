#include "ui/testing/conformance_headless.h"

#include <map>

namespace ui::testing::conformance {

namespace {

const std::string kMessageBox = "MessageBox.";

bool isButtonLike(const TControl& control) {
  return dynamic_cast<const TButton*>(&control) != nullptr ||
         dynamic_cast<const TCheckBox*>(&control) != nullptr ||
         dynamic_cast<const TRadioButton*>(&control) != nullptr;
}

TModalResult answerNamed(const std::string& button) {
  static const std::map<std::string, TModalResult> answers = {
      {"OK", mrOk}, {"Cancel", mrCancel}, {"Yes", mrYes}, {"No", mrNo}};
  const auto it = answers.find(button);
  return it != answers.end() ? it->second : mrNone;
}

}  // namespace

HeadlessPerson::HeadlessPerson(Scene& scene, const ConformanceCase& c) : scene_(scene), case_(c) {}

Outcome HeadlessPerson::play() {
  scene_.showBench();
  if (case_.setup) {
    case_.setup(scene_);
  }
  scene_.clearEvents();
  while (stepsLeft()) {
    performNext();
  }
  capture();
  scene_.closeAll();
  return outcome_;
}

void HeadlessPerson::capture() {
  if (captured_) {
    return;
  }
  captured_ = true;
  outcome_.events = scene_.Events();
  outcome_.state = readState(scene_, case_, [](Scene& scene, const std::string& key) {
    return scene.modelScreenFact(key);
  });
}

// The person acts on the form that came up until it ends; when the steps run out first, the
// state is read with the form still up, and the form is then ended with Cancel.
void HeadlessPerson::runModal(TForm& form, const std::function<bool()>& done) {
  while (!done()) {
    if (!stepsLeft()) {
      capture();
      form.setModalResult(mrCancel);
      if (!done()) {
        problem(form.Name() + " refused to close at the end");
        return;
      }
      break;
    }
    performNext();
  }
}

TModalResult HeadlessPerson::runMessage(const MessageRequest& request) {
  TModalResult answer = request.DefaultAnswer;
  if (!stepsLeft()) {
    capture();
  } else if (const Step& step = case_.steps[next_];
             step.act == Act::Click && step.target.starts_with(kMessageBox)) {
    ++next_;
    answer = answerNamed(step.target.substr(kMessageBox.size()));
    if (answer == mrNone) {
      problem("the message box has no button " + step.target);
      answer = request.DefaultAnswer;
    }
  } else {
    problem("a message box \"" + request.Text + "\" came up before the step on " + step.target);
  }
  answerMessage(answer);
  return HeadlessBackend::runMessage(request);
}

void HeadlessPerson::performNext() {
  const Step& step = case_.steps[next_++];
  const auto target = [&]() -> std::optional<Target> {
    std::optional<Target> found = scene_.find(step.target);
    if (!found || found->control == nullptr) {
      problem("no control " + step.target);
      return std::nullopt;
    }
    return found;
  };
  switch (step.act) {
    case Act::Click:
      if (step.target.starts_with(kMessageBox)) {
        problem("no message box is shown to click " + step.target);
      } else if (auto t = target()) {
        clickOn(*t);
      }
      break;
    case Act::DoubleClick:
      if (auto t = target()) {
        doubleClickOn(*t);
      }
      break;
    case Act::Keys:
      if (TForm* window = windowNamed(step.target)) {
        for (const std::string& key : step.keys) {
          pressKey(*window, key);
        }
      }
      break;
    case Act::Type:
      if (TForm* window = windowNamed(step.target)) {
        // Characters typed one after the other are one run, which Ctrl+Z takes back whole.
        for (std::size_t i = 0; i < step.text.size(); ++i) {
          editText(*window, step.text.substr(i, 1), i == 0);
        }
      }
      break;
    case Act::Paste:
      clipboard_ = step.text;
      if (TForm* window = windowNamed(step.target)) {
        editText(*window, clipboard_, true);
      }
      break;
    case Act::InputMethod:
      if (TForm* window = windowNamed(step.target)) {
        editText(*window, step.text, true);
      }
      break;
    case Act::AssistiveText:
      // The tool's new text replaces the old: an edit takes it at once, a memo has its text
      // selected and typed over, first removed and then inserted.
      if (auto t = target()) {
        if (dynamic_cast<TMemo*>(t->control) != nullptr) {
          setText(*t->control, "");
        }
        setText(*t->control, step.text);
      }
      break;
    case Act::AssistivePress:
      if (auto t = target()) {
        t->control->userClick();
      }
      break;
    case Act::Code:
      step.code(scene_);
      break;
  }
}

TForm* HeadlessPerson::windowNamed(const std::string& name) {
  std::optional<Target> found = scene_.find(name);
  if (!found || found->control != nullptr) {
    problem("no window " + name);
    return nullptr;
  }
  return found->form;
}

// What a press and a release of the left button give, as the Qt widgets report them: the focus
// first (a control that takes it), then the control's own reaction.
void HeadlessPerson::clickOn(const Target& target) {
  TControl& control = *target.control;
  if (control.canFocus()) {
    control.userSetFocus();
  }
  if (auto* list = dynamic_cast<TListBox*>(&control)) {
    list->userClickItem(target.item);
  } else if (auto* grid = dynamic_cast<TStringGrid*>(&control)) {
    grid->userSelectCell(target.item, target.row);
  } else {
    control.userMouseDown(mbLeft, ssLeft, 0, 0);
    control.userClick();
  }
  if (&control == runOf_) {
    allSelected_ = false;  // a click puts the caret somewhere
  }
}

// The second press of a double-click is the double-click: OnDblClick, then the press's
// OnMouseDown, as the classic controls raise them; a grid raises OnDblClick alone, and a button
// takes the second press as a second click.
void HeadlessPerson::doubleClickOn(const Target& target) {
  clickOn(target);
  TControl& control = *target.control;
  if (auto* grid = dynamic_cast<TStringGrid*>(&control)) {
    grid->userDblClickCell(target.item, target.row);
  } else if (isButtonLike(control)) {
    control.userMouseDown(mbLeft, ssLeft | ssDouble, 0, 0);
    control.userClick();
  } else {
    control.userDblClick();
    control.userMouseDown(mbLeft, ssLeft | ssDouble, 0, 0);
  }
}

void HeadlessPerson::pressKey(TForm& window, const std::string& key) {
  TControl* focused = window.ActiveControl();
  if (key == "ctrl+a") {
    allSelected_ = true;
    return;
  }
  if (key == "ctrl+v") {
    editText(window, clipboard_, true);
    return;
  }
  if (key == "ctrl+z") {
    if (focused != nullptr && focused == runOf_) {
      setText(*focused, beforeRun_);
      runOf_ = nullptr;
    }
    return;
  }
  const KeyCode code = keyCode(key);
  if (code.key == 0) {
    problem("no key " + key);
    return;
  }
  window.userKeyDown(code.key, code.shift);
  if (key == "BackSpace" && focused != nullptr && focused == window.ActiveControl()) {
    const std::string text = textOf(*focused);
    setText(*focused, allSelected_ || text.empty() ? "" : text.substr(0, text.size() - 1));
  }
  allSelected_ = false;  // every other key moves the caret or the focus
}

void HeadlessPerson::editText(TForm& window, const std::string& inserted, bool newRun) {
  TControl* focused = window.ActiveControl();
  if (focused == nullptr ||
      (dynamic_cast<TEdit*>(focused) == nullptr && dynamic_cast<TMemo*>(focused) == nullptr)) {
    problem("text typed in " + window.Name() + " with no edit or memo focused");
    return;
  }
  const std::string before = textOf(*focused);
  if (newRun || focused != runOf_) {
    runOf_ = focused;
    beforeRun_ = before;
  }
  setText(*focused, allSelected_ ? inserted : before + inserted);
  allSelected_ = false;
}

std::string HeadlessPerson::textOf(const TControl& control) const {
  if (const auto* memo = dynamic_cast<const TMemo*>(&control)) {
    return memo->Text();
  }
  if (const auto* edit = dynamic_cast<const TEdit*>(&control)) {
    return edit->Text();
  }
  return control.Caption();
}

bool HeadlessPerson::setText(TControl& control, const std::string& text) {
  if (auto* memo = dynamic_cast<TMemo*>(&control)) {
    return memo->userSetText(text);
  }
  if (auto* edit = dynamic_cast<TEdit*>(&control)) {
    return edit->userSetText(text);
  }
  problem("no text to set on " + control.Name());
  return false;
}

}  // namespace ui::testing::conformance
