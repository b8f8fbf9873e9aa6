#pragma once
// The status window `TForm2`: the library's status record, one value per line, read again
// each time the window becomes active. It has a record of its own, so looking at the status
// never changes the program's record, which holds the open parameters.

#include "ui/controls.h"
#include "ui/form.h"
#include "vtlink/vtlink.h"

namespace msgmanager {

class TForm2 : public ui::TForm {
 public:
  TForm2();

  UI_FORM({.Caption = "Current Status",
           .ClientWidth = 419,
           .ClientHeight = 439,
           .BorderIcons = ui::biSystemMenu,
           .Position = ui::poScreenCenter,
           .Constraints = ui::TSizeConstraints{.MinWidth = 240, .MinHeight = 200}});

  // Follows the window's size on every side (FormResize); a long log file name wraps.
  UI_CONTROL(ui::TMemo, StatusMemo1, this,
             {.Bounds = {8, 8, 403, 388},
              .Font = ui::TFont{.Size = 8, .Bold = true},
              .ReadOnly = true,
              .ScrollBars = ui::ssVertical,
              .WordWrap = true});
  UI_CONTROL(ui::TBitBtn, BitBtn1, this, {.Bounds = {169, 404, 80, 27}, .Kind = ui::bkOK});

  void FormActivate();
  void FormResize();
  void BitBtn1Click();

 private:
  I2CLinkRecord statusRecord_{};
};

}  // namespace msgmanager
