#pragma once
// The windows the control layer's conformance cases act on: a bench of every control kind, a
// modal dialog opened from it that refuses an invalid text, a modeless help window and a second
// modal window opened from the dialog. Every event of every control is written to one log
// ("Bench.Pane OnDblClick"), so that a case compares what each backend raised, in order.
//
// The scene names its forms and controls as the screen map does ("Bench.Edit",
// "Bench.List[1]" for an item, "Bench.Grid[1,1]" for a cell, "MessageBox.OK" for a button of
// the message box being shown), and reads the model's state by the same names:
// "Bench.Edit.Text", "Dialog.ModalResult", "Bench.ActiveControl".

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/ui.h"

namespace ui::testing::conformance {

// What a name in a case points at.
struct Target {
  TForm* form = nullptr;
  TControl* control = nullptr;  // nullptr: the form itself
  int item = -1;                // a list box item, or a grid cell's column
  int row = -1;                 // a grid cell's row
};

class Scene;

class TBench : public TForm {
 public:
  explicit TBench(Scene& scene);

  UI_FORM({.Caption = "Conformance Bench", .ClientWidth = 420, .ClientHeight = 300});

  UI_CONTROL(TMemo, Memo, this, {.Bounds = {8, 8, 96, 80}, .ScrollBars = ssVertical});
  UI_CONTROL(TMemo, Pane, this,
             {.Bounds = {112, 8, 96, 80},
              .Hint = "Double-click to Clear.",
              .ReadOnly = true,
              .ScrollBars = ssVertical});
  UI_CONTROL(TListBox, List, this,
             {.Bounds = {216, 8, 90, 80}, .Items = {"one", "two", "three", "four", "five"}});
  UI_CONTROL(TStringGrid, Grid, this,
             {.Bounds = {314, 8, 98, 80},
              .ColCount = 2,
              .RowCount = 3,
              .DefaultColWidth = 44,
              .DefaultRowHeight = 22});
  UI_CONTROL(TLabel, Label, this, {.Caption = "A label", .Bounds = {8, 100, 90, 16}});
  UI_CONTROL(TImage, Image, this,
             {.Bounds = {112, 96, 32, 32}, .Picture = "test-pattern.png", .Stretch = true});
  UI_CONTROL(TEdit, Edit, this, {.Bounds = {8, 140, 150, 21}});
  UI_CONTROL(TEdit, Edit2, this, {.Bounds = {170, 140, 150, 21}});
  UI_CONTROL(TEdit, ReadOnlyEdit, this,
             {.Text = "fixed", .Bounds = {330, 140, 82, 21}, .ReadOnly = true});
  UI_CONTROL(TCheckBox, Check, this, {.Caption = "Check", .Bounds = {8, 172, 100, 17}});
  UI_CONTROL(TRadioButton, RadioA, this,
             {.Caption = "Radio A", .Bounds = {120, 172, 90, 17}, .Checked = true});
  UI_CONTROL(TRadioButton, RadioB, this, {.Caption = "Radio B", .Bounds = {220, 172, 90, 17}});
  UI_CONTROL(TButton, Button, this, {.Caption = "Button", .Bounds = {8, 204, 90, 25}});
  UI_CONTROL(TButton, OpenDialog, this, {.Caption = "Open Dialog", .Bounds = {106, 204, 100, 25}});
  UI_CONTROL(TButton, OpenHelp, this, {.Caption = "Open Help", .Bounds = {214, 204, 100, 25}});
  UI_CONTROL(TButton, OKBtn, this,
             {.Caption = "OK", .Bounds = {236, 264, 84, 25}, .TabStop = false, .Default = true});
  UI_CONTROL(TButton, CancelBtn, this,
             {.Caption = "Cancel", .Bounds = {328, 264, 84, 25}, .TabStop = false, .Cancel = true});
};

// Modal. OK refuses an empty text silently and an invalid data text ("~" not followed by two
// hexadecimal digits) with a warning box, and stays open with what was typed.
class TDialog : public TForm {
 public:
  explicit TDialog(Scene& scene);

  UI_FORM({.Caption = "Conformance Dialog",
           .ClientWidth = 360,
           .ClientHeight = 120,
           .BorderStyle = bsDialog});

  UI_CONTROL(TEdit, DataEdit, this, {.Text = "~00", .Bounds = {8, 8, 200, 21}});
  UI_CONTROL(TCheckBox, Check, this, {.Caption = "Check", .Bounds = {8, 40, 100, 17}});
  UI_CONTROL(TBitBtn, OKBtn, this, {.Bounds = {8, 80, 80, 27}, .Kind = bkOK});
  UI_CONTROL(TBitBtn, CancelBtn, this, {.Bounds = {96, 80, 80, 27}, .Kind = bkCancel});
  UI_CONTROL(TButton, HelpBtn, this, {.Caption = "Help", .Bounds = {184, 80, 80, 27}});
  UI_CONTROL(TButton, NestedBtn, this, {.Caption = "Nested", .Bounds = {272, 80, 80, 27}});

 private:
  void OKBtnClick();
  Scene& scene_;
};

// Modeless, opened from the bench or from the dialog while the dialog is up.
class THelp : public TForm {
 public:
  explicit THelp(Scene& scene);

  UI_FORM({.Caption = "Conformance Help",
           .ClientWidth = 300,
           .ClientHeight = 160,
           .BorderStyle = bsSingle});

  UI_CONTROL(TMemo, Memo, this,
             {.Bounds = {8, 8, 284, 100}, .ReadOnly = true, .ScrollBars = ssVertical});
  UI_CONTROL(TCheckBox, Check, this, {.Caption = "Check", .Bounds = {8, 124, 100, 17}});
  UI_CONTROL(TButton, CloseBtn, this, {.Caption = "Close", .Bounds = {208, 120, 84, 27}});
};

// Modal, opened from the modal dialog.
class TNested : public TForm {
 public:
  TNested();

  UI_FORM({.Caption = "Conformance Nested",
           .ClientWidth = 200,
           .ClientHeight = 60,
           .BorderStyle = bsDialog});

  UI_CONTROL(TBitBtn, OKBtn, this, {.Bounds = {60, 16, 80, 27}, .Kind = bkOK});
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  void log(const std::string& event) { events_.push_back(event); }
  const std::vector<std::string>& Events() const { return events_; }
  void clearEvents() { events_.clear(); }

  std::vector<TForm*> Forms();
  // "Bench", "Bench.Edit", "Bench.List[2]", "Bench.Grid[1,1]"; nullopt for a name that is not in
  // the scene (or "MessageBox...", which no form is).
  std::optional<Target> find(const std::string& name);
  // The model's value of "Bench.Edit.Text", "Dialog.ModalResult", "Bench.ActiveControl", ...;
  // "?" for a name the scene does not know.
  std::string modelFact(const std::string& key);
  // What the model says the window shows, as the headless backend shows it: the values a real
  // window must show too (see ScreenFacts).
  std::string modelScreenFact(const std::string& key);

  // Shows the bench as every case begins: shown, the focus on Edit2.
  void showBench();
  // Ends what is still shown: modal forms with Cancel (innermost first is the backend's job:
  // each returns from its loop), modeless ones hidden.
  void closeAll();

  TBench Bench;
  TDialog Dialog;
  THelp Help;
  TNested Nested;

 private:
  void watch(TForm& form);
  void watch(TControl& control, const std::string& name);

  std::vector<std::string> events_;
};

// A modal result as the log and the facts write it: "OK", "Cancel", "None".
std::string resultName(TModalResult result);

}  // namespace ui::testing::conformance
