/*
 * Builds the four windows a conformance case acts on, wires the buttons that open one window from
 * another, and wraps every control event so it is written to the scene's log before the form's own
 * handler runs. The scene's constructor wraps handlers only after all four forms are built, so
 * handlers set in the form constructors sit inside the logging wrappers. `find` turns a name such
 * as "Bench.Grid[1,1]" into a form, a control and indices. `modelFact` and `modelScreenFact` use
 * `find` to answer keys from model state, giving "?" for what they do not know. `closeAll` ends
 * modal forms with Cancel and hides modeless ones.
 */
#include "ui/testing/conformance_scene.h"

#include <cctype>
#include <sstream>

namespace ui::testing::conformance {

namespace {

// A data text as the programs take it: "~" followed by two hexadecimal digits is one byte.
bool isDataText(const std::string& text) {
  // The empty text passes; `OKBtnClick` refuses it separately before this is reached.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '~') {
      continue;
    }
    // A "~" needs two more characters after it: for "~0", i + 2 is 2, which is not below the size
    // 2, so the text fails; "~00" passes.
    if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
        !std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      return false;
    }
    // Skips the two digits just checked, so "~~00" fails on its first "~" instead of reading the
    // second one as an escape.
    i += 2;
  }
  return true;
}

std::string flag(bool value) {
  return value ? "1" : "0";
}

std::string joinedLines(const TStrings& lines) {
  std::string out;
  for (int i = 0; i < lines.Count(); ++i) {
    // Lines {"a", "b"} give "a|b"; a memo with no lines gives "".
    out += (i == 0 ? "" : "|") + lines[i];
  }
  return out;
}

// The part of a hint a tooltip shows: up to the first "|".
std::string shortHint(const std::string& hint) {
  // With no "|", find returns npos and substr keeps the whole hint, so "Double-click to Clear." is
  // shown in full.
  return hint.substr(0, hint.find('|'));
}

std::string colourName(TColor color) {
  switch (color) {
    case clDefault:
      return "default";
    case clLime:
      return "lime";
    case clRed:
      return "red";
    default: {
      std::ostringstream out;
      // Any other colour is written in hexadecimal without a prefix.
      out << std::hex << color;
      return out.str();
    }
  }
}

// The marker colours the cases paint with, as they show.
std::string paintOf(const TControl& control) {
  std::string out;
  // A control with both markers gives "lime red"; one with neither gives "plain".
  if (control.Color() == clLime) {
    out = "lime";
  }
  if (control.Font().Color == clRed) {
    out += out.empty() ? "red" : " red";
  }
  return out.empty() ? "plain" : out;
}

std::string shownTextOf(const TControl& control) {
  // A memo reports its joined lines, an edit its text, and any other control its caption.
  if (const auto* memo = dynamic_cast<const TMemo*>(&control)) {
    return joinedLines(memo->Lines());
  }
  if (const auto* edit = dynamic_cast<const TEdit*>(&control)) {
    return edit->Text();
  }
  return control.Caption();
}

}  // namespace

std::string resultName(TModalResult result) {
  switch (result) {
    case mrNone:
      return "None";
    case mrOk:
      return "OK";
    case mrCancel:
      return "Cancel";
    case mrYes:
      return "Yes";
    case mrNo:
      return "No";
    default:
      // A result with no name here is written as its number.
      return std::to_string(result);
  }
}

TBench::TBench(Scene& scene) {
  setBounds(20, 20, Width(), Height());
  Pane.OnDblClick = [this] { Pane.clear(); };
  OpenDialog.OnClick = [this, &scene] {
    // showModal returns only when the dialog ends, so this line follows every event the dialog
    // logged.
    scene.log("Dialog ended with " + resultName(scene.Dialog.showModal()));
  };
  OpenHelp.OnClick = [&scene] { scene.Help.show(); };
  OnShow = [this] { Edit2.setFocus(); };
}

TDialog::TDialog(Scene& scene) : scene_(scene) {
  setBounds(480, 20, Width(), Height());
  OKBtn.OnClick = [this] { OKBtnClick(); };
  HelpBtn.OnClick = [&scene] { scene.Help.show(); };
  NestedBtn.OnClick = [&scene] {
    scene.log("Nested ended with " + resultName(scene.Nested.showModal()));
  };
  OnShow = [this] { DataEdit.setFocus(); };
}

void TDialog::OKBtnClick() {
  const std::string text = DataEdit.Text();
  if (text.empty()) {
    // Leaving the result as mrNone keeps the modal dialog open; a valid text leaves the modal
    // result untouched.
    setModalResult(mrNone);  // refused without a word
    return;
  }
  if (!isDataText(text)) {
    scene_.log("box: Invalid data text");
    // The box is logged before it is raised and again with its answer, so the log shows where it
    // fell among the control events.
    const TModalResult answer = messageBox("Invalid data text", "Warning");
    scene_.log("box answered " + resultName(answer));
    setModalResult(mrNone);  // stays open with the text
  }
}

THelp::THelp(Scene&) {
  setBounds(480, 240, Width(), Height());
  std::vector<std::string> lines;
  for (int i = 1; i <= 40; ++i) {
    lines.push_back("Help line " + std::to_string(i));
  }
  Memo.Lines().assign(lines);
  CloseBtn.OnClick = [this] { close(); };
  OnShow = [this] { CloseBtn.setFocus(); };
}

TNested::TNested() {
  setBounds(20, 400, Width(), Height());
  OnShow = [this] { OKBtn.setFocus(); };
}

// All four forms, Nested included, are built before this body runs, so their handlers exist when
// `watch` wraps them.
Scene::Scene() : Bench(*this), Dialog(*this), Help(*this) {
  for (TForm* form : Forms()) {
    watch(*form);
  }
}

Scene::~Scene() = default;

std::vector<TForm*> Scene::Forms() {
  // This order is the order `find` searches and `closeAll` walks.
  return {&Bench, &Dialog, &Help, &Nested};
}

void Scene::watch(TForm& form) {
  for (TComponent* component : form.Components()) {
    if (auto* control = dynamic_cast<TControl*>(component)) {
      // Each control is logged under its qualified name, such as "Bench.Edit".
      watch(*control, form.Name() + "." + control->Name());
    }
  }
}

// Each event is written before the program's own handler runs, so the log shows the order in
// which the control raised them even when a handler raises more.
void Scene::watch(TControl& control, const std::string& name) {
  const auto chain = [this, name](TNotifyEvent& event, const std::string& what) {
    // The previous handler is captured by value, so the wrapper still calls it after the event has
    // been replaced.
    event = [this, entry = name + " " + what, handler = event] {
      log(entry);
      if (handler) {
        handler();
      }
    };
  };
  chain(control.OnClick, "OnClick");
  chain(control.OnDblClick, "OnDblClick");
  chain(control.OnEnter, "OnEnter");
  chain(control.OnExit, "OnExit");
  // OnMouseDown takes arguments, so it cannot go through `chain` and is wrapped separately with
  // the same log-then-call order.
  control.OnMouseDown = [this, entry = name + " OnMouseDown", handler = control.OnMouseDown](
                            TMouseButton button, TShiftState shift, int x, int y) {
    log(entry);
    if (handler) {
      handler(button, shift, x, y);
    }
  };
  // Only edits and memos get their OnChange logged.
  if (auto* edit = dynamic_cast<TEdit*>(&control)) {
    chain(edit->OnChange, "OnChange");
  } else if (auto* memo = dynamic_cast<TMemo*>(&control)) {
    chain(memo->OnChange, "OnChange");
  }
}

std::optional<Target> Scene::find(const std::string& name) {
  // Without a dot, npos makes formName the whole name, and the form itself is the target.
  const std::size_t dot = name.find('.');
  const std::string formName = name.substr(0, dot);
  TForm* form = nullptr;
  for (TForm* candidate : Forms()) {
    if (candidate->Name() == formName) {
      form = candidate;
    }
  }
  if (form == nullptr) {
    return std::nullopt;
  }
  if (dot == std::string::npos) {
    return Target{.form = form};
  }
  std::string controlName = name.substr(dot + 1);
  Target target{.form = form};
  // "Grid[1,1]" sets item 1 and row 1 and leaves "Grid"; for "List[2]" the next character read is
  // "]", not a comma, so row stays -1.
  if (const std::size_t bracket = controlName.find('['); bracket != std::string::npos) {
    std::istringstream index(controlName.substr(bracket + 1));
    char comma = 0;
    index >> target.item;
    if (index >> comma && comma == ',') {
      index >> target.row;
    }
    controlName.erase(bracket);
  }
  for (TComponent* component : form->Components()) {
    if (component->Name() == controlName) {
      // A named component that is not a control leaves control null, and the name is reported as
      // not found.
      target.control = dynamic_cast<TControl*>(component);
    }
  }
  if (target.control == nullptr) {
    return std::nullopt;
  }
  return target;
}

std::string Scene::modelFact(const std::string& key) {
  // The property is split off at the last dot: "Bench.Edit.Text" looks up "Bench.Edit" and reads
  // "Text". A key with no dot gives "?".
  const std::size_t dot = key.rfind('.');
  const std::optional<Target> target = find(key.substr(0, dot));
  if (!target || dot == std::string::npos) {
    return "?";
  }
  const std::string property = key.substr(dot + 1);
  if (target->control == nullptr) {
    TForm& form = *target->form;
    if (property == "Visible") {
      return flag(form.Visible());
    }
    if (property == "ModalResult") {
      return resultName(form.ModalResult());
    }
    if (property == "ActiveControl") {
      return form.ActiveControl() != nullptr ? form.ActiveControl()->Name() : "";
    }
    return "?";
  }
  TControl& control = *target->control;
  if (property == "Text") {
    return shownTextOf(control);
  }
  if (property == "Enabled") {
    return flag(control.Enabled());
  }
  if (property == "Visible") {
    return flag(control.Visible());
  }
  if (property == "Color") {
    return colourName(control.Color());
  }
  // Checked on a control that is neither a check box nor a radio button falls through to "?".
  if (property == "Checked") {
    if (const auto* box = dynamic_cast<const TCheckBox*>(&control)) {
      return flag(box->Checked());
    }
    if (const auto* radio = dynamic_cast<const TRadioButton*>(&control)) {
      return flag(radio->Checked());
    }
  }
  if (property == "ItemIndex") {
    if (const auto* list = dynamic_cast<const TListBox*>(&control)) {
      return std::to_string(list->ItemIndex());
    }
  }
  if (property == "Cell") {
    if (const auto* grid = dynamic_cast<const TStringGrid*>(&control)) {
      return std::to_string(grid->Col()) + "," + std::to_string(grid->Row());
    }
  }
  return "?";
}

std::string Scene::modelScreenFact(const std::string& key) {
  // These application-wide keys carry no form name, so they are answered before the dotted lookup.
  if (key == "WindowClass") {
    return Application().WindowClass();
  }
  if (key == "WindowIcon") {
    return Application().Icon().empty() ? "none" : "shown";
  }
  const std::size_t dot = key.rfind('.');
  const std::optional<Target> target = find(key.substr(0, dot));
  if (!target || dot == std::string::npos) {
    return "?";
  }
  const std::string aspect = key.substr(dot + 1);
  TForm& form = *target->form;
  if (target->control == nullptr) {
    if (aspect == "Visible") {
      return flag(form.Visible());
    }
    if (aspect == "Focus") {
      // A hidden form shows no focus, whatever its ActiveControl is.
      return form.Visible() && form.ActiveControl() != nullptr ? form.ActiveControl()->Name() : "";
    }
    return "?";
  }
  const TControl& control = *target->control;
  if (aspect == "Text") {
    return shownTextOf(control);
  }
  if (aspect == "Checked") {
    // The checked mark on screen is the model's own value.
    return modelFact(key);
  }
  if (aspect == "Enabled") {
    return flag(control.isEffectivelyEnabled());
  }
  if (aspect == "Visible") {
    // A control counts as visible only while its form is visible too.
    return flag(form.Visible() && control.isEffectivelyVisible());
  }
  if (aspect == "Paint") {
    return paintOf(control);
  }
  if (aspect == "Bold") {
    return control.Font().Bold ? "bold" : "normal";
  }
  if (aspect == "Tooltip") {
    // The tooltip appears only when both the control and the application show hints.
    return control.ShowHint() && Application().ShowHint() ? shortHint(control.Hint()) : "";
  }
  if (aspect == "Description") {
    return shortHint(control.Hint());
  }
  return "?";
}

void Scene::showBench() {
  Bench.show();
}

void Scene::closeAll() {
  for (TForm* form : Forms()) {
    // A modal form is ended through its modal result rather than hidden, so its showModal call can
    // return.
    if (form->Modal()) {
      form->setModalResult(mrCancel);
    } else if (form->Visible()) {
      form->hide();
    }
  }
}

}  // namespace ui::testing::conformance
