#pragma once
// The control layer's conformance table: the behaviours every backend keeps, each a case of
// the scene's small windows (ui/testing/conformance_scene.h), the input a person gives, and
// the events and state expected after it. The same rows run on the headless backend (the model
// every other test trusts), on the Qt backend under the offscreen platform, and on the Qt
// backend on a real X server with the mouse and keyboard of xdotool and an assistive tool on
// the accessibility bus (docs/qt-backend.md has the table as the contract).
//
// A step is what a person does, named as on the screen map: a click on "Bench.Memo", keys
// pressed in the window "Dialog", a text typed, pasted, undone, committed by an input method or
// set by an assistive tool, a button of the message box being shown. A code step is the
// program's own doing (a timer's handler), not input. A case starts with the bench shown and the
// focus on Bench.Edit2, after its setup; the events are those raised by the steps, and the state
// is read when the last step is done, before anything shown is closed.
//
// State lines are "name=value": "Bench.Edit.Text=abc" is the model's value (Scene::modelFact),
// "screen Bench.Edit.Text=abc" what the window shows (the headless backend shows the model;
// a real backend must show the same).

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/testing/conformance_scene.h"

namespace ui::testing::conformance {

enum class Act {
  Click,
  DoubleClick,
  Keys,            // X key names: "Return", "Escape", "Tab", "shift+Tab", "space", "End", ...
  Type,            // characters typed one by one
  Paste,           // the text on the clipboard, then Ctrl+V
  InputMethod,     // an input method commits the text
  AssistiveText,   // an assistive tool sets the whole text of an edit or memo
  AssistivePress,  // an assistive tool does a button's or check box's action
  Code,            // the program's own doing
};

struct Step {
  Act act = Act::Click;
  std::string target;             // a control or item; for keys and text: the window
  std::vector<std::string> keys;  // Keys
  std::string text;               // Type, Paste, InputMethod, AssistiveText; Code: what it does
  std::function<void(Scene&)> code;
};

Step click(std::string target);
Step doubleClick(std::string target);
Step press(std::string window, std::vector<std::string> keys);
Step type(std::string window, std::string text);
Step paste(std::string window, std::string text);
Step inputMethod(std::string window, std::string text);
Step assistiveText(std::string control, std::string text);
Step assistivePress(std::string control);
Step code(std::string what, std::function<void(Scene&)> action);

struct ConformanceCase {
  std::string name;
  std::function<void(Scene&)> setup;  // before the steps; its events are not counted
  std::vector<Step> steps;
  std::vector<std::string> events;
  std::vector<std::string> state;

  // An input method cannot be driven from outside a program: such a case runs in-process only.
  bool needsInputMethod() const;
  // Cases with an assistive tool need the accessibility bus on a real display.
  bool needsAccessibility() const;

  friend void PrintTo(const ConformanceCase& c, std::ostream* out) { *out << c.name; }
};

const std::vector<ConformanceCase>& conformanceCases();
const ConformanceCase* findCase(const std::string& name);

// What a run of a case gave: the events the steps raised, the state after the last step, and
// whatever kept the run from going as the case says (a step that found nothing to act on).
struct Outcome {
  std::vector<std::string> events;
  std::vector<std::string> state;
  std::vector<std::string> problems;
};

// The scene's state for the case's state lines, "name=value" each; `screen` answers the
// "screen ..." lines (the headless backend answers them from the model).
using ScreenFacts = std::function<std::string(Scene& scene, const std::string& key)>;
std::vector<std::string> readState(Scene& scene, const ConformanceCase& c,
                                   const ScreenFacts& screen);

// A key name as the control layer knows it: its virtual key and shift state, 0 for an
// editing key the control layer has no code for ("ctrl+a").
struct KeyCode {
  Word key = 0;
  TShiftState shift = kNoShift;
};
KeyCode keyCode(const std::string& name);

}  // namespace ui::testing::conformance
