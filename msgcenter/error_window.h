#pragma once
// The error window: shows the program's current error text (a command-line argument it could
// not apply) and waits, modally, for OK.

#include "msgcenter/rules/program_state.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace msgcenter {

class TErrForm : public ui::TForm {
 public:
  // `state` holds the error text; it outlives the window.
  explicit TErrForm(const ProgramState& state);

  UI_FORM({.Caption = "Vantor Message Center",
           .ClientWidth = 420,
           .ClientHeight = 128,
           .BorderStyle = ui::bsDialog,
           .BorderIcons = ui::biSystemMenu,
           .Position = ui::poScreenCenter});

  UI_CONTROL(
      ui::TLabel, Error, this,
      {.Caption = "Error: ", .Bounds = {16, 16, 388, 60}, .WordWrap = true, .AutoSize = false});
  UI_CONTROL(ui::TButton, OKButton, this,
             {.Caption = "OK",
              .Bounds = {170, 88, 80, 27},
              .Default = true,
              .Cancel = true,
              .ModalResult = ui::mrOk});

  void FormShow();

 private:
  const ProgramState& state_;
};

}  // namespace msgcenter
