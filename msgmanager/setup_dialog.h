#pragma once
// The setup dialog `TForm4`, shown modally by "Open": the serial port, the ASCII port speed, the
// adapter's own slave address, general call reception, the master bit rate or variable clock
// rate, the bus time-out, the /INT monitor and the library's log settings. Its "OK" writes the
// program's link record; the ASCII open reads its controls for the commands it sends.

#include "msgmanager/rules/link_sequences.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace msgmanager {

class ProgramWindows;

class TForm4 : public ui::TForm {
 public:
  explicit TForm4(ProgramWindows& windows);

  UI_FORM({.Caption = "Vantor Message Manager Setup",
           .ClientWidth = 634,
           .ClientHeight = 425,
           .BorderStyle = ui::bsDialog,
           .Position = ui::poScreenCenter});

  UI_CONTROL(ui::TGroupBox, PortGrpBox, this,
             {.Caption = "ComPort Settings", .Bounds = {12, 12, 300, 160}});
  UI_CONTROL(ui::TLabel, Label10, &PortGrpBox, {.Caption = "ComPort", .Bounds = {12, 20, 60, 13}});
  UI_CONTROL(ui::TListBox, ComportListBox, &PortGrpBox,
             {.Bounds = {12, 36, 60, 100},
              .Hint = "Select Communications Port",
              .Items = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                        "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}});
  UI_CONTROL(ui::TGroupBox, BaudRateGroupBox, &PortGrpBox,
             {.Caption = "Baud Rate",
              .Bounds = {84, 20, 100, 84},
              .Hint = "Select ComPort Port Baud Rate"});
  UI_CONTROL(ui::TRadioButton, BaudRate19_2, &BaudRateGroupBox,
             {.Caption = "19,200", .Bounds = {8, 18, 84, 17}});
  UI_CONTROL(ui::TRadioButton, BaudRate57_6, &BaudRateGroupBox,
             {.Caption = "57,600", .Bounds = {8, 38, 84, 17}});
  UI_CONTROL(ui::TRadioButton, BaudRate115_2, &BaudRateGroupBox,
             {.Caption = "115,200", .Bounds = {8, 58, 84, 17}, .Checked = true});
  UI_CONTROL(ui::TEdit, SNBox, &PortGrpBox,
             {.Text = "Not Available",
              .Bounds = {84, 110, 200, 21},
              .Hint = "Device Serial Number",
              .ReadOnly = true});
  UI_CONTROL(ui::TButton, RefreshBtn, &PortGrpBox,
             {.Caption = "Refresh", .Bounds = {196, 20, 80, 25}, .Hint = "Refresh ComPort List"});

  UI_CONTROL(ui::TBitBtn, OKBitBtn, this, {.Bounds = {420, 388, 90, 27}, .Kind = ui::bkOK});
  UI_CONTROL(ui::TBitBtn, CancleBitBtn, this, {.Bounds = {528, 388, 90, 27}, .Kind = ui::bkCancel});

  void OKBitBtnClick();

  // What the ASCII open sends as commands, as the dialog's controls and the record hold it.
  AsciiOpenChoices asciiOpenChoices() const;

 private:
  ProgramWindows& windows_;
};

}  // namespace msgmanager
