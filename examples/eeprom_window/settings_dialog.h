#pragma once
// The settings dialog, shown modally from the main window: the text the exchange writes and the
// way the library's events reach the program. OK stores both in the program-wide state; Cancel
// leaves it as it was.

#include "ui/controls.h"
#include "ui/form.h"

namespace eeprom_window {

class ProgramWindows;

class TSettingsDialog : public ui::TForm {
 public:
  explicit TSettingsDialog(ProgramWindows& windows);

  UI_FORM({.Caption = "Settings",
           .ClientWidth = 300,
           .ClientHeight = 170,
           .BorderStyle = ui::bsDialog,
           .BorderIcons = ui::biSystemMenu,
           .Position = ui::poMainFormCenter});

  UI_CONTROL(ui::TLabel, TextLabel, this,
             {.Caption = "Text to write (1 to 16 characters):", .Bounds = {12, 12, 200, 13}});
  UI_CONTROL(ui::TEdit, TextEdit, this, {.Bounds = {12, 30, 276, 21}, .MaxLength = 16});
  UI_CONTROL(ui::TRadioGroup, RouteGroup, this,
             {.Caption = "Events arrive",
              .Bounds = {12, 60, 276, 62},
              .Items = {"through the library's callback", "as a window message to the application"},
              .ItemIndex = 0});
  UI_CONTROL(ui::TBitBtn, OKBtn, this, {.Bounds = {128, 134, 76, 25}, .Kind = ui::bkOK});
  UI_CONTROL(ui::TBitBtn, CancelBtn, this, {.Bounds = {212, 134, 76, 25}, .Kind = ui::bkCancel});

  void FormShow();
  void OKBtnClick();

 private:
  ProgramWindows& windows_;
};

}  // namespace eeprom_window
