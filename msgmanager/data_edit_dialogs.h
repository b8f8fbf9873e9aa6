#pragma once
// The two data dialogs, one for the master transmit text (`TForm9`) and one for the slave
// transmit text (`TForm8`): the main window's read-only text is edited here. On show the edit
// gets the main window's text; OK checks it with ParseDataText and either warns and stays open
// or copies it back and closes; Cancel closes without copying.

#include <string>

#include "msgmanager/rules/master_rules.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace msgmanager {

class DataEditDialog : public ui::TForm {
 public:
  void FormShow();
  void OKBitBtnClick();

 protected:
  // `mainWindowText`: the main window's read-only text this dialog edits; `invalidText`: the
  // warning for a text that is not valid.
  DataEditDialog(ui::TEdit& mainWindowText, std::string invalidText);
  // Called by the dialog's constructor once its controls exist.
  void attach(ui::TEdit& editor, ui::TBitBtn& okButton);

 private:
  ui::TEdit& mainWindowText_;
  std::string invalidText_;
  ui::TEdit* editor_ = nullptr;
};

class TForm9 : public DataEditDialog {
 public:
  explicit TForm9(ui::TEdit& sendData);

  UI_FORM({.Caption = "Master Tx Data Edit",
           .ClientWidth = 534,
           .ClientHeight = 161,
           .BorderStyle = ui::bsDialog,
           .Position = ui::poScreenCenter});

  UI_CONTROL(ui::TLabel, Label1, this,
             {.Caption = "Master Tx  Message Bytes. Enter ASCII Text or Hex [~00...~FF] Data",
              .Bounds = {16, 20, 500, 13}});
  UI_CONTROL(ui::TEdit, SendData2, this,
             {.Bounds = {16, 44, 502, 21},
              .Hint = "Enter Master Transmit Message Data.  Example: Enter 123 to send ASCII "
                      "\"123\".  Enter ~00~01~02 to send Binary 00,01,02.",
              .MaxLength = kMasterDataLength});
  UI_CONTROL(ui::TBitBtn, OKBitBtn, this,
             {.Bounds = {170, 110, 90, 27}, .Hint = "Accept Changes", .Kind = ui::bkOK});
  UI_CONTROL(ui::TBitBtn, CancleBitBtn, this,
             {.Bounds = {274, 110, 90, 27}, .Hint = "Decline Changes", .Kind = ui::bkCancel});
  UI_CONTROL(ui::TBitBtn, OK2, this,
             {.Caption = "OK", .Bounds = {0, 0, 0, 0}, .Hint = "Accept Changes", .Visible = false});
};

class TForm8 : public DataEditDialog {
 public:
  explicit TForm8(ui::TEdit& slaveDataEdit);

  UI_FORM({.Caption = "Slave Tx Data Edit",
           .ClientWidth = 534,
           .ClientHeight = 161,
           .BorderStyle = ui::bsDialog,
           .Position = ui::poScreenCenter});

  UI_CONTROL(ui::TLabel, Label1, this,
             {.Caption = "Slave Tx Message Bytes. Enter ASCII Text or Hex [~00..~FF] Data",
              .Bounds = {16, 20, 500, 13}});
  UI_CONTROL(ui::TEdit, SlaveDataEdit2, this,
             {.Bounds = {16, 44, 502, 21},
              .Hint = "Enter Slave Transmit Message Data.  This message is sent in response to a "
                      "Master Read from another device.  Example: Enter 123 to send ASCII "
                      "\"123\".  Enter ~00~01~02 to send Binary 0,1,2.",
              .MaxLength = kSlaveDataLength});
  UI_CONTROL(ui::TBitBtn, OKBitBtn, this,
             {.Bounds = {170, 110, 90, 27}, .Hint = "Accept Changes", .Kind = ui::bkOK});
  UI_CONTROL(ui::TBitBtn, CancleBitBtn, this,
             {.Bounds = {274, 110, 90, 27}, .Hint = "Decline Changes", .Kind = ui::bkCancel});
  UI_CONTROL(ui::TBitBtn, OK2, this,
             {.Caption = "OK", .Bounds = {0, 0, 0, 0}, .Hint = "Accept Changes", .Visible = false});
};

}  // namespace msgmanager
