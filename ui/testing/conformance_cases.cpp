/*
 * Builds the fixed catalogue of conformance cases. Each case has a name, an optional setup run on
 * the scene, steps made by the builders below, the events expected in their exact order, and state
 * lines to read afterwards. makeCases builds the list once, conformanceCases caches it, and
 * findCase looks a case up by name. readState turns a case's state lines into observed key=value
 * lines, asking the scene's model for plain keys and a ScreenFacts callback for keys that start
 * with "screen ". The bench starts with its focus on Edit2, which is why many expected events open
 * with its OnExit.
 */
#include "ui/testing/conformance_cases.h"

#include <map>

namespace ui::testing::conformance {

// Each builder fills only the fields its act uses and leaves the others at their defaults. A
// target is Form.Control, with an index in brackets for a list item ("Bench.List[1]") or a grid
// cell ("Bench.Grid[1,2]"), or a form alone for key and text steps.
Step click(std::string target) {
  return {.act = Act::Click, .target = std::move(target)};
}
// A double-click is expected to raise a single click's events first, then OnDblClick and a second
// OnMouseDown, as the list and label cases show; a button raises a second click instead.
Step doubleClick(std::string target) {
  return {.act = Act::DoubleClick, .target = std::move(target)};
}
// Keys go to the named window, to whichever control holds its focus; names such as "Return" or
// "shift+Tab" map to a key and shift state through keyCode.
Step press(std::string window, std::vector<std::string> keys) {
  return {.act = Act::Keys, .target = std::move(window), .keys = std::move(keys)};
}
// Typed text arrives a character at a time: typing "abc" into an edit is expected to raise
// OnChange three times.
Step type(std::string window, std::string text) {
  return {.act = Act::Type, .target = std::move(window), .text = std::move(text)};
}
// Pasted text is one change: replacing a selected "old" with "new" is expected to raise OnChange
// once.
Step paste(std::string window, std::string text) {
  return {.act = Act::Paste, .target = std::move(window), .text = std::move(text)};
}
// Text committed through an input method, expected to raise a single OnChange.
Step inputMethod(std::string window, std::string text) {
  return {.act = Act::InputMethod, .target = std::move(window), .text = std::move(text)};
}
// Sets a control's text through an accessibility tool, aimed at the control rather than the
// window. No click or focus events come first, and a read-only edit is expected to keep its text.
Step assistiveText(std::string control, std::string text) {
  return {.act = Act::AssistiveText, .target = std::move(control), .text = std::move(text)};
}
// Presses a control through an accessibility tool: a check box or radio button is expected to
// raise only OnClick.
Step assistivePress(std::string control) {
  return {.act = Act::AssistivePress, .target = std::move(control)};
}
// Runs program code as a step; the description goes into text and the target stays empty.
Step code(std::string what, std::function<void(Scene&)> action) {
  return {.act = Act::Code, .text = std::move(what), .code = std::move(action)};
}

// True as soon as one step uses an input method; a case without steps gives false.
bool ConformanceCase::needsInputMethod() const {
  for (const Step& step : steps) {
    if (step.act == Act::InputMethod) {
      return true;
    }
  }
  return false;
}

// Either assistive act counts.
bool ConformanceCase::needsAccessibility() const {
  for (const Step& step : steps) {
    if (step.act == Act::AssistiveText || step.act == Act::AssistivePress) {
      return true;
    }
  }
  return false;
}

// The table is built on the first call. Only "shift+Tab" carries a shift state, and a name missing
// from the table gives a default KeyCode.
KeyCode keyCode(const std::string& name) {
  static const std::map<std::string, KeyCode> keys = {
      {"Return", {VK_RETURN}}, {"Escape", {VK_ESCAPE}},
      {"Tab", {VK_TAB}},       {"shift+Tab", {VK_TAB, ssShift}},
      {"space", {VK_SPACE}},   {"End", {VK_END}},
      {"Home", {VK_HOME}},     {"BackSpace", {VK_BACK}},
      {"Up", {VK_UP}},         {"Down", {VK_DOWN}},
      {"Left", {VK_LEFT}},     {"Right", {VK_RIGHT}},
  };
  // Lookup is by exact name, so case matters: "return" does not match "Return".
  const auto it = keys.find(name);
  return it != keys.end() ? it->second : KeyCode{};
}

// One output line per state line, in the same order.
std::vector<std::string> readState(Scene& scene, const ConformanceCase& c,
                                   const ScreenFacts& screen) {
  // The trailing space is part of the prefix: a key must read "screen " and then the fact's name.
  static const std::string kScreen = "screen ";
  std::vector<std::string> out;
  for (const std::string& line : c.state) {
    // Everything before the first '=' is the key. A line without '=' is a key as a whole, since
    // find gives npos and substr then takes the whole line.
    const std::string key = line.substr(0, line.find('='));
    // "screen Bench.Focus=Memo" asks screen(scene, "Bench.Focus"); "Bench.ActiveControl=Memo" asks
    // scene.modelFact("Bench.ActiveControl").
    const std::string value =
        key.starts_with(kScreen) ? screen(scene, key.substr(kScreen.size())) : scene.modelFact(key);
    // The case's own expected value is dropped and the observed one put in its place, so the
    // result lines up with c.state line for line.
    out.push_back(key + "=" + value);
  }
  return out;
}

namespace {

using Events = std::vector<std::string>;

// The bench's focus starts on Edit2: a click elsewhere leaves it first.
Events leaveEdit2(std::initializer_list<std::string> then) {
  // leaveEdit2({}) gives the OnExit alone, which concat then joins to other parts.
  Events events{"Bench.Edit2 OnExit"};
  events.insert(events.end(), then);
  return events;
}

// Open Dialog clicked: the dialog comes up with the focus on its data text.
const Events kDialogOpened = {"Bench.Edit2 OnExit", "Bench.OpenDialog OnEnter",
                              "Bench.OpenDialog OnMouseDown", "Bench.OpenDialog OnClick",
                              "Dialog.DataEdit OnEnter"};

// Every case that opens the dialog expects these five events first, whatever follows.
Events afterDialogOpened(std::initializer_list<std::string> then) {
  Events events = kDialogOpened;
  events.insert(events.end(), then);
  return events;
}

// A click on a control that takes the focus and raises its events.
Events clicked(const std::string& control) {
  // OnEnter comes before the press events: the control takes the focus before the press is its
  // own.
  return {control + " OnEnter", control + " OnMouseDown", control + " OnClick"};
}

// Joins the parts in order: TypingChangesAnEdit expects OnExit, the edit's three click events,
// then three OnChange.
Events concat(std::initializer_list<Events> parts) {
  Events out;
  for (const Events& part : parts) {
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

std::vector<ConformanceCase> makeCases() {
  // Returns a closure rather than acting, so withText(...) can stand as a case's setup; the
  // closure owns moved copies of both arguments.
  const auto withText = [](std::string control, std::string text) {
    return [control = std::move(control), text = std::move(text)](Scene& scene) {
      TControl* target = scene.find(control)->control;
      // A TMemo gets its text as a memo; every other name passed here must be a TEdit, the only
      // other type this handles.
      if (auto* memo = dynamic_cast<TMemo*>(target)) {
        memo->setText(text);
      } else {
        dynamic_cast<TEdit*>(target)->setText(text);
      }
    };
  };
  // Focus set in setup is not expected among the events: SpaceOnAFocusedButtonPressesIt expects
  // OnClick alone.
  const auto focusOn = [](std::string control) {
    return
        [control = std::move(control)](Scene& scene) { scene.find(control)->control->setFocus(); };
  };
  // Fills the dialog's data text before it opens; with "" the OK button's handler is expected to
  // refuse, leaving the dialog up and ModalResult None.
  const auto openDialogWithText = [](std::string text) {
    return [text = std::move(text)](Scene& scene) { scene.Dialog.DataEdit.setText(text); };
  };

  // Expected events are whole strings, either "Form.Control OnEvent" or lines such as "Dialog
  // ended with OK" and "box answered OK". A case may give no events or no state. A label and an
  // image never take the focus: their events have no OnEnter, and Edit2 keeps it without an
  // OnExit. A grid raises no OnMouseDown, and clicks on a window behind a modal form raise
  // nothing.
  return {
      // ---- Clicks and double-clicks on every kind that raises them ----
      {.name = "ClickOnAMemo",
       .steps = {click("Bench.Memo")},
       .events = leaveEdit2({"Bench.Memo OnEnter", "Bench.Memo OnMouseDown", "Bench.Memo OnClick"}),
       .state = {"Bench.ActiveControl=Memo", "screen Bench.Focus=Memo"}},
      {.name = "DoubleClickOnAPaneClearsIt",
       .setup =
           [](Scene& scene) {
             // The pane's double-click is expected to empty it: OnChange falls between OnDblClick
             // and the second OnMouseDown, and both model and screen must read an empty text.
             scene.Bench.Pane.Lines().assign({"one", "two"});
           },
       .steps = {doubleClick("Bench.Pane")},
       .events =
           leaveEdit2({"Bench.Pane OnEnter", "Bench.Pane OnMouseDown", "Bench.Pane OnClick",
                       "Bench.Pane OnDblClick", "Bench.Pane OnChange", "Bench.Pane OnMouseDown"}),
       .state = {"Bench.Pane.Text=", "screen Bench.Pane.Text="}},
      {.name = "ClickOnAListItem",
       .steps = {click("Bench.List[1]")},
       .events = leaveEdit2({"Bench.List OnEnter", "Bench.List OnMouseDown", "Bench.List OnClick"}),
       .state = {"Bench.List.ItemIndex=1"}},
      {.name = "DoubleClickOnAListItem",
       .steps = {doubleClick("Bench.List[2]")},
       .events = leaveEdit2({"Bench.List OnEnter", "Bench.List OnMouseDown", "Bench.List OnClick",
                             "Bench.List OnDblClick", "Bench.List OnMouseDown"}),
       .state = {"Bench.List.ItemIndex=2"}},
      {.name = "ClickOnAGridCell",
       .steps = {click("Bench.Grid[1,2]")},
       .events = leaveEdit2({"Bench.Grid OnEnter", "Bench.Grid OnClick"}),
       .state = {"Bench.Grid.Cell=1,2"}},
      {.name = "DoubleClickOnAGridCell",
       .steps = {doubleClick("Bench.Grid[1,2]")},
       .events = leaveEdit2({"Bench.Grid OnEnter", "Bench.Grid OnClick", "Bench.Grid OnDblClick"}),
       .state = {"Bench.Grid.Cell=1,2"}},
      {.name = "ClickOnALabel",
       .steps = {click("Bench.Label")},
       .events = {"Bench.Label OnMouseDown", "Bench.Label OnClick"},
       .state = {"Bench.ActiveControl=Edit2"}},
      {.name = "DoubleClickOnALabel",
       .steps = {doubleClick("Bench.Label")},
       .events = {"Bench.Label OnMouseDown", "Bench.Label OnClick", "Bench.Label OnDblClick",
                  "Bench.Label OnMouseDown"}},
      {.name = "ClickOnAnImage",
       .steps = {click("Bench.Image")},
       .events = {"Bench.Image OnMouseDown", "Bench.Image OnClick"}},
      {.name = "DoubleClickOnAnImage",
       .steps = {doubleClick("Bench.Image")},
       .events = {"Bench.Image OnMouseDown", "Bench.Image OnClick", "Bench.Image OnDblClick",
                  "Bench.Image OnMouseDown"}},
      {.name = "ClickOnAButton",
       .steps = {click("Bench.Button")},
       .events = leaveEdit2(
           {"Bench.Button OnEnter", "Bench.Button OnMouseDown", "Bench.Button OnClick"})},
      // A button takes a double-click as two clicks.
      {.name = "DoubleClickOnAButton",
       .steps = {doubleClick("Bench.Button")},
       .events =
           leaveEdit2({"Bench.Button OnEnter", "Bench.Button OnMouseDown", "Bench.Button OnClick",
                       "Bench.Button OnMouseDown", "Bench.Button OnClick"})},
      {.name = "ClickOnAnEditLeavesTheControlBefore",
       .steps = {click("Bench.Edit")},
       .events = leaveEdit2({"Bench.Edit OnEnter", "Bench.Edit OnMouseDown", "Bench.Edit OnClick"}),
       .state = {"Bench.ActiveControl=Edit", "screen Bench.Focus=Edit"}},

      // ---- Default and cancel buttons ----
      {.name = "EnterPressesTheDefaultButton",
       .steps = {press("Bench", {"Return"})},
       .events = {"Bench.OKBtn OnClick"}},
      {.name = "EscapePressesTheCancelButton",
       .steps = {press("Bench", {"Escape"})},
       .events = {"Bench.CancelBtn OnClick"}},
      {.name = "EnterOnAFocusedButtonPressesThatButton",
       .setup = focusOn("Bench.Button"),
       .steps = {press("Bench", {"Return"})},
       .events = {"Bench.Button OnClick"}},
      {.name = "SpaceOnAFocusedButtonPressesIt",
       .setup = focusOn("Bench.Button"),
       .steps = {press("Bench", {"space"})},
       .events = {"Bench.Button OnClick"}},
      {.name = "EnterEndsADialogWithItsDefaultButton",
       .steps = {click("Bench.OpenDialog"), press("Dialog", {"Return"})},
       .events = afterDialogOpened({"Dialog.OKBtn OnClick", "Dialog ended with OK"}),
       .state = {"Dialog.Visible=0", "screen Dialog.Visible=0"}},
      {.name = "EscapeEndsADialogWithItsCancelButton",
       .steps = {click("Bench.OpenDialog"), press("Dialog", {"Escape"})},
       .events = afterDialogOpened({"Dialog.CancelBtn OnClick", "Dialog ended with Cancel"}),
       .state = {"Dialog.Visible=0", "screen Dialog.Visible=0"}},

      // ---- Modal results ----
      {.name = "AButtonsModalResultEndsItsDialog",
       .steps = {click("Bench.OpenDialog"), click("Dialog.OKBtn")},
       .events = afterDialogOpened({"Dialog.DataEdit OnExit", "Dialog.OKBtn OnEnter",
                                    "Dialog.OKBtn OnMouseDown", "Dialog.OKBtn OnClick",
                                    "Dialog ended with OK"}),
       .state = {"Dialog.Visible=0", "Dialog.ModalResult=OK"}},
      {.name = "AHandlerRefusesTheModalResult",
       .setup = openDialogWithText(""),
       .steps = {click("Bench.OpenDialog"), click("Dialog.OKBtn")},
       .events = afterDialogOpened({"Dialog.DataEdit OnExit", "Dialog.OKBtn OnEnter",
                                    "Dialog.OKBtn OnMouseDown", "Dialog.OKBtn OnClick"}),
       .state = {"Dialog.Visible=1", "Dialog.ModalResult=None", "screen Dialog.Visible=1"}},
      {.name = "AHandlerRefusesTheModalResultWithAWarningBox",
       .steps = {click("Bench.OpenDialog"), click("Dialog.DataEdit"), press("Dialog", {"ctrl+a"}),
                 type("Dialog", "~G0"), click("Dialog.OKBtn"), click("MessageBox.OK")},
       .events = afterDialogOpened(
           {"Dialog.DataEdit OnMouseDown", "Dialog.DataEdit OnClick", "Dialog.DataEdit OnChange",
            "Dialog.DataEdit OnChange", "Dialog.DataEdit OnChange", "Dialog.DataEdit OnExit",
            "Dialog.OKBtn OnEnter", "Dialog.OKBtn OnMouseDown", "Dialog.OKBtn OnClick",
            "box: Invalid data text", "box answered OK"}),
       .state = {"Dialog.Visible=1", "Dialog.ModalResult=None", "Dialog.DataEdit.Text=~G0",
                 "screen Dialog.Visible=1", "screen Dialog.DataEdit.Text=~G0"}},
      {.name = "AModelessFormOpenedFromAModalOneTakesInput",
       .steps = {click("Bench.OpenDialog"), click("Dialog.HelpBtn"), click("Help.Check"),
                 click("Help.CloseBtn")},
       .events = afterDialogOpened(
           {"Dialog.DataEdit OnExit", "Dialog.HelpBtn OnEnter", "Dialog.HelpBtn OnMouseDown",
            "Dialog.HelpBtn OnClick", "Help.CloseBtn OnEnter", "Help.CloseBtn OnExit",
            "Help.Check OnEnter", "Help.Check OnMouseDown", "Help.Check OnClick",
            "Help.Check OnExit", "Help.CloseBtn OnEnter", "Help.CloseBtn OnMouseDown",
            "Help.CloseBtn OnClick"}),
       .state = {"Help.Check.Checked=1", "Help.Visible=0", "Dialog.Visible=1",
                 "screen Help.Visible=0", "screen Dialog.Visible=1"}},
      {.name = "AModalFormOpenedFromAModalOne",
       .steps = {click("Bench.OpenDialog"), click("Dialog.NestedBtn"), click("Nested.OKBtn"),
                 click("Dialog.CancelBtn")},
       .events = afterDialogOpened(
           {"Dialog.DataEdit OnExit", "Dialog.NestedBtn OnEnter", "Dialog.NestedBtn OnMouseDown",
            "Dialog.NestedBtn OnClick", "Nested.OKBtn OnEnter", "Nested.OKBtn OnMouseDown",
            "Nested.OKBtn OnClick", "Nested ended with OK", "Dialog.NestedBtn OnExit",
            "Dialog.CancelBtn OnEnter", "Dialog.CancelBtn OnMouseDown", "Dialog.CancelBtn OnClick",
            "Dialog ended with Cancel"}),
       .state = {"Nested.Visible=0", "Dialog.Visible=0"}},
      {.name = "AWindowBehindAModalFormTakesNoInput",
       .steps = {click("Bench.OpenDialog"), click("Bench.Button"), click("Bench.Check"),
                 press("Dialog", {"Escape"})},
       .events = afterDialogOpened({"Dialog.CancelBtn OnClick", "Dialog ended with Cancel"}),
       .state = {"Bench.Check.Checked=0", "screen Bench.Check.Checked=0",
                 "Bench.ActiveControl=OpenDialog"}},

      // ---- Leaving a control ----
      {.name = "TabLeavesAControlForTheNext",
       .steps = {press("Bench", {"Tab"})},
       .events = {"Bench.Edit2 OnExit", "Bench.ReadOnlyEdit OnEnter"},
       .state = {"Bench.ActiveControl=ReadOnlyEdit", "screen Bench.Focus=ReadOnlyEdit"}},
      {.name = "ShiftTabLeavesAControlForTheOneBefore",
       .steps = {press("Bench", {"shift+Tab"})},
       .events = {"Bench.Edit2 OnExit", "Bench.Edit OnEnter"},
       .state = {"Bench.ActiveControl=Edit", "screen Bench.Focus=Edit"}},
      // Another window takes the keyboard; each window keeps its own active control.
      {.name = "AnotherWindowLeavesNoExitEvent",
       .steps = {click("Bench.OpenHelp"), click("Help.Check"), click("Bench.Edit2")},
       .events = leaveEdit2({"Bench.OpenHelp OnEnter", "Bench.OpenHelp OnMouseDown",
                             "Bench.OpenHelp OnClick", "Help.CloseBtn OnEnter",
                             "Help.CloseBtn OnExit", "Help.Check OnEnter", "Help.Check OnMouseDown",
                             "Help.Check OnClick", "Bench.OpenHelp OnExit", "Bench.Edit2 OnEnter",
                             "Bench.Edit2 OnMouseDown", "Bench.Edit2 OnClick"}),
       .state = {"Help.ActiveControl=Check", "screen Help.Focus=Check", "Bench.ActiveControl=Edit2",
                 "screen Bench.Focus=Edit2"}},

      // ---- Colour and font, set and reset ----
      {.name = "AColourShows",
       .steps = {code("paints Check lime",
                      [](Scene& scene) { scene.Bench.Check.setColor(clLime); })},
       .state = {"Bench.Check.Color=lime", "screen Bench.Check.Paint=lime"}},
      {.name = "AColourSetAndResetLeavesNoPaint",
       .setup = [](Scene& scene) { scene.Bench.Check.setChecked(true); },
       .steps = {code("paints Check lime",
                      [](Scene& scene) { scene.Bench.Check.setColor(clLime); }),
                 code("gives Check its normal colour",
                      [](Scene& scene) { scene.Bench.Check.setColor(clDefault); })},
       .state = {"Bench.Check.Color=default", "screen Bench.Check.Paint=plain"}},
      {.name = "AFontColourOutlivesAColourReset",
       .steps = {code("writes Check in red",
                      [](Scene& scene) { scene.Bench.Check.setFont(TFont{.Color = clRed}); }),
                 code("paints Check lime",
                      [](Scene& scene) { scene.Bench.Check.setColor(clLime); }),
                 code("gives Check its normal colour",
                      [](Scene& scene) { scene.Bench.Check.setColor(clDefault); })},
       .state = {"screen Bench.Check.Paint=red"}},
      {.name = "AFontShows",
       .steps = {code(
           "writes Label bold and red",
           [](Scene& scene) { scene.Bench.Label.setFont(TFont{.Bold = true, .Color = clRed}); })},
       .state = {"screen Bench.Label.Bold=bold", "screen Bench.Label.Paint=red"}},
      {.name = "AFontSetAndResetLeavesNoTrace",
       .steps = {code("writes Label bold and red",
                      [](Scene& scene) {
                        // Resetting to TFont{} must leave neither bold nor red. The case before
                        // expects a red font colour to stay after the control's colour goes back
                        // to clDefault; WidgetPeer::applyPalette builds a fresh palette every
                        // time, which serves both.
                        scene.Bench.Label.setFont(TFont{.Bold = true, .Color = clRed});
                      }),
                 code("gives Label its normal font",
                      [](Scene& scene) { scene.Bench.Label.setFont(TFont{}); })},
       .state = {"screen Bench.Label.Bold=normal", "screen Bench.Label.Paint=plain"}},

      // ---- Text changed from every source ----
      {.name = "TypingChangesAnEdit",
       .steps = {click("Bench.Edit"), type("Bench", "abc")},
       .events = concat({leaveEdit2({}),
                         clicked("Bench.Edit"),
                         {"Bench.Edit OnChange", "Bench.Edit OnChange", "Bench.Edit OnChange"}}),
       .state = {"Bench.Edit.Text=abc", "screen Bench.Edit.Text=abc"}},
      {.name = "PastingChangesAnEdit",
       .setup = withText("Bench.Edit", "old"),
       .steps = {click("Bench.Edit"), press("Bench", {"ctrl+a"}), paste("Bench", "new")},
       .events = concat({leaveEdit2({}), clicked("Bench.Edit"), {"Bench.Edit OnChange"}}),
       .state = {"Bench.Edit.Text=new", "screen Bench.Edit.Text=new"}},
      {.name = "UndoChangesAnEdit",
       .setup = withText("Bench.Edit", "old"),
       .steps = {click("Bench.Edit"), press("Bench", {"End"}), type("Bench", "x"),
                 press("Bench", {"ctrl+z"})},
       .events = concat(
           {leaveEdit2({}), clicked("Bench.Edit"), {"Bench.Edit OnChange", "Bench.Edit OnChange"}}),
       .state = {"Bench.Edit.Text=old", "screen Bench.Edit.Text=old"}},
      {.name = "AnInputMethodChangesAnEdit",
       .setup = withText("Bench.Edit", "old"),
       .steps = {click("Bench.Edit"), press("Bench", {"End"}), inputMethod("Bench", "\u00e9")},
       .events = concat({leaveEdit2({}), clicked("Bench.Edit"), {"Bench.Edit OnChange"}}),
       .state = {"Bench.Edit.Text=old\u00e9", "screen Bench.Edit.Text=old\u00e9"}},
      {.name = "AnAssistiveToolChangesAnEdit",
       .setup = withText("Bench.Edit", "old"),
       .steps = {assistiveText("Bench.Edit", "new")},
       .events = {"Bench.Edit OnChange"},
       .state = {"Bench.Edit.Text=new", "screen Bench.Edit.Text=new"}},
      {.name = "AnAssistiveToolCannotChangeAReadOnlyEdit",
       .steps = {assistiveText("Bench.ReadOnlyEdit", "new")},
       .state = {"Bench.ReadOnlyEdit.Text=fixed", "screen Bench.ReadOnlyEdit.Text=fixed"}},
      {.name = "TypingChangesAMemo",
       .steps = {click("Bench.Memo"), type("Bench", "ab")},
       .events = concat(
           {leaveEdit2({}), clicked("Bench.Memo"), {"Bench.Memo OnChange", "Bench.Memo OnChange"}}),
       .state = {"Bench.Memo.Text=ab", "screen Bench.Memo.Text=ab"}},
      {.name = "PastingChangesAMemo",
       .setup = withText("Bench.Memo", "old"),
       .steps = {click("Bench.Memo"), press("Bench", {"ctrl+a"}), paste("Bench", "new")},
       .events = concat({leaveEdit2({}), clicked("Bench.Memo"), {"Bench.Memo OnChange"}}),
       .state = {"Bench.Memo.Text=new", "screen Bench.Memo.Text=new"}},
      // A memo's text is replaced as a selection is: removed, then the new text inserted.
      {.name = "AnAssistiveToolChangesAMemo",
       .setup = withText("Bench.Memo", "old"),
       .steps = {assistiveText("Bench.Memo", "new")},
       .events = {"Bench.Memo OnChange", "Bench.Memo OnChange"},
       .state = {"Bench.Memo.Text=new", "screen Bench.Memo.Text=new"}},

      // ---- Enabled and visible changed while a modal form is up ----
      {.name = "ChangesBehindAModalFormShow",
       .steps = {click("Bench.OpenDialog"), code("disables Button and hides Check",
                                                 [](Scene& scene) {
                                                   // Both changes happen while the dialog is up. The
                                                   // expected events are kDialogOpened and nothing
                                                   // more, yet the screen must show the button disabled
                                                   // and the check box hidden.
                                                   scene.Bench.Button.setEnabled(false);
                                                   scene.Bench.Check.setVisible(false);
                                                 })},
       .events = kDialogOpened,
       .state = {"Dialog.Visible=1", "screen Bench.Button.Enabled=0",
                 "screen Bench.Check.Visible=0", "screen Dialog.Visible=1"}},
      {.name = "ADisabledDefaultButtonIsNotPressed",
       .steps = {click("Bench.OpenDialog"),
                 code("disables OK", [](Scene& scene) { scene.Dialog.OKBtn.setEnabled(false); }),
                 press("Dialog", {"Return"}),
                 code("enables OK", [](Scene& scene) { scene.Dialog.OKBtn.setEnabled(true); }),
                 press("Dialog", {"Return"})},
       .events = afterDialogOpened({"Dialog.OKBtn OnClick", "Dialog ended with OK"}),
       .state = {"Dialog.Visible=0"}},
      {.name = "AControlShownAgainWhileAModalFormIsUpTakesNoInput",
       .steps = {click("Bench.OpenDialog"),
                 code("hides and shows Check",
                      [](Scene& scene) {
                        // Hidden and shown in one step while the dialog is up, the check box must
                        // still refuse the click that follows: Checked stays 0 and no Bench.Check
                        // event appears.
                        scene.Bench.Check.setVisible(false);
                        scene.Bench.Check.setVisible(true);
                      }),
                 click("Bench.Check"), click("Dialog.CancelBtn")},
       .events = afterDialogOpened({"Dialog.DataEdit OnExit", "Dialog.CancelBtn OnEnter",
                                    "Dialog.CancelBtn OnMouseDown", "Dialog.CancelBtn OnClick",
                                    "Dialog ended with Cancel"}),
       .state = {"Bench.Check.Checked=0", "screen Bench.Check.Visible=1"}},

      // ---- Check boxes and radio buttons ----
      {.name = "ACheckBoxByClick",
       .steps = {click("Bench.Check")},
       .events =
           leaveEdit2({"Bench.Check OnEnter", "Bench.Check OnMouseDown", "Bench.Check OnClick"}),
       .state = {"Bench.Check.Checked=1", "screen Bench.Check.Checked=1"}},
      {.name = "ACheckBoxByTheSpaceBar",
       .setup = focusOn("Bench.Check"),
       .steps = {press("Bench", {"space"})},
       .events = {"Bench.Check OnClick"},
       .state = {"Bench.Check.Checked=1", "screen Bench.Check.Checked=1"}},
      {.name = "ACheckBoxByAnAssistiveTool",
       .steps = {assistivePress("Bench.Check")},
       .events = {"Bench.Check OnClick"},
       .state = {"Bench.Check.Checked=1", "screen Bench.Check.Checked=1"}},
      {.name = "ARadioButtonByClick",
       .steps = {click("Bench.RadioB")},
       .events =
           leaveEdit2({"Bench.RadioB OnEnter", "Bench.RadioB OnMouseDown", "Bench.RadioB OnClick"}),
       .state = {"Bench.RadioA.Checked=0", "Bench.RadioB.Checked=1",
                 "screen Bench.RadioA.Checked=0", "screen Bench.RadioB.Checked=1"}},
      {.name = "ARadioButtonByTheSpaceBar",
       .setup = focusOn("Bench.RadioB"),
       .steps = {press("Bench", {"space"})},
       .events = {"Bench.RadioB OnClick"},
       .state = {"Bench.RadioA.Checked=0", "Bench.RadioB.Checked=1",
                 "screen Bench.RadioA.Checked=0", "screen Bench.RadioB.Checked=1"}},
      {.name = "ARadioButtonByAnAssistiveTool",
       .steps = {assistivePress("Bench.RadioB")},
       .events = {"Bench.RadioB OnClick"},
       .state = {"Bench.RadioA.Checked=0", "Bench.RadioB.Checked=1",
                 "screen Bench.RadioA.Checked=0", "screen Bench.RadioB.Checked=1"}},

      // ---- Hints ----
      {.name = "AHintIsATooltipAndAnAccessibleDescription",
       .setup = [](Scene& scene) { scene.Bench.Button.setHint("Press it|Runs the button"); },
       .state = {"screen Bench.Button.Tooltip=Press it",
                 "screen Bench.Button.Description=Press it"}},
      {.name = "HintsTurnedOffKeepTheAccessibleDescription",
       .setup =
           [](Scene& scene) {
             // The tooltip must be empty while the accessible description still reads the hint's
             // first part, "Press it", as in the case before.
             scene.Bench.Button.setHint("Press it|Runs the button");
             // This is the application's switch, not the button's own ShowHint.
             Application().setShowHint(false);
           },
       .state = {"screen Bench.Button.Tooltip=", "screen Bench.Button.Description=Press it"}},

      // ---- The program's windows on the desktop ----
      {.name = "TheWindowsCarryTheProgramsClassAndIcon",
       .setup =
           [](Scene&) {
             // Set in setup, before any step; both are checked only through screen facts.
             Application().setWindowClass("conformance");
             Application().setIcon("test-pattern.png");
           },
       .state = {"screen WindowClass=conformance", "screen WindowIcon=shown"}},
  };
}

}  // namespace

// Built on first use by a function-local static and never rebuilt; the returned reference stays
// valid for the rest of the program.
const std::vector<ConformanceCase>& conformanceCases() {
  static const std::vector<ConformanceCase> cases = makeCases();
  return cases;
}

// Linear search by name. The first match is returned as a pointer into the cached list, and
// nullptr when no case has that name.
const ConformanceCase* findCase(const std::string& name) {
  for (const ConformanceCase& c : conformanceCases()) {
    if (c.name == name) {
      return &c;
    }
  }
  return nullptr;
}

}  // namespace ui::testing::conformance
