#pragma once
// The variable clock dialog: a slider over the 255 reload values of the variable clock model,
// the rate it gives in hertz, and the control value computed back from that rate. OK stores the
// slider's value in the program's VarClockControl; Cancel leaves it as it was.

#include "adapters/var_clock.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace shared {

class TVarClkSelectForm : public ui::TForm {
 public:
  // `varClockControl` is the program's setting; it must outlive the form.
  explicit TVarClkSelectForm(int& varClockControl);

  UI_FORM({.Caption = "Variable Clock Select",
           .ClientWidth = 344,
           .ClientHeight = 190,
           .BorderStyle = ui::bsDialog,
           .BorderIcons = 0,
           .Position = ui::poScreenCenter});

  UI_CONTROL(ui::TLabel, Label1, this,
             {.Caption = "I2C Bus Master Bit Rate:", .Bounds = {24, 22, 132, 13}});
  UI_CONTROL(ui::TEdit, VarClockRateEdit, this, {.Bounds = {164, 18, 72, 21}, .ReadOnly = true});
  UI_CONTROL(ui::TLabel, Label2, this, {.Caption = "Hz (+/- 1%)", .Bounds = {244, 22, 64, 13}});

  UI_CONTROL(ui::TLabel, Label5, this, {.Caption = "min", .Bounds = {24, 64, 20, 13}});
  UI_CONTROL(ui::TTrackBar, TrackBar1, this,
             {.Bounds = {48, 54, 248, 45},
              .Hint = "Move slider to adjust rate",
              .Min = adapters::kMinVarClockControl,
              .Max = adapters::kMaxVarClockControl,
              .Frequency = 20,
              .TickMarks = ui::tmBottomRight,
              .ThumbLength = 20});
  UI_CONTROL(ui::TLabel, Label6, this, {.Caption = "max", .Bounds = {300, 64, 22, 13}});

  UI_CONTROL(ui::TLabel, Label3, this,
             {.Caption = "Bit Rate Control Parameter:", .Bounds = {24, 112, 140, 13}});
  UI_CONTROL(ui::TLabel, ReloadCount, this,
             {.Bounds = {170, 112, 28, 13}, .Hint = "(256-(11095200 div (96*MasterBitRate)))"});
  UI_CONTROL(ui::TLabel, Label4, this, {.Caption = "(0...254)", .Bounds = {204, 112, 48, 13}});

  UI_CONTROL(ui::TButton, VisibleOKBtn, this,
             {.Caption = "OK",
              .Bounds = {84, 146, 80, 27},
              .Hint = "Accept Any Changes.",
              .Default = true});
  UI_CONTROL(ui::TBitBtn, CancelBtn, this,
             {.Bounds = {180, 146, 80, 27}, .Hint = "Cancel Any Changes", .Kind = ui::bkCancel});
  // Never shown: the one way the dialog ends with OK.
  UI_CONTROL(ui::TButton, OKBtn, this, {.Caption = "OK", .Bounds = {0, 0, 0, 0}, .Visible = false});

  void FormShow();
  void TrackBar1Change();
  void VisibleOKBtnClick();
  void OKBtnClick();
  void CancelBtnClick();

 private:
  int& varClockControl_;
};

}  // namespace shared
