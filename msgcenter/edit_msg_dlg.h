#pragma once
// The message editor: the modal dialog in which the user composes one I2C master message. It
// shows the shared EditedMessage when it opens and writes it back only when OK accepts a valid
// message; the grid stores the record into its row afterwards. The dialog never touches the
// main window's grid itself.

#include <string>
#include <vector>

#include "msgcenter/rules/message_editor_rules.h"
#include "msgcenter/rules/message_row.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"

namespace msgcenter {

class TForm4;

class TEditMsgDlg : public ui::TForm {
 public:
  // `message` is the main window's EditedMessage; it must outlive the dialog.
  explicit TEditMsgDlg(EditedMessage& message);

  // The Quick Start window that Button1 shows. The editor is created before it, so the program
  // hands it over once both exist; until then Button1 does nothing.
  void setQuickStart(TForm4& quickStart) { quickStart_ = &quickStart; }

  // The radio groups' items.
  static constexpr int kReadItem = 0;
  static constexpr int kWriteItem = 1;
  static constexpr int kYesItem = 0;
  static constexpr int kNoItem = 1;
  // The data grid's rows.
  static constexpr int kByteNumberRow = 0;
  static constexpr int kDataRow = 1;
  static constexpr int kDataCellWidth = 32;

  UI_FORM({.Caption = "I2C Message Editor",
           .ClientWidth = 424,
           .ClientHeight = 292,
           .BorderStyle = ui::bsDialog,
           .BorderIcons = ui::biSystemMenu,
           .Position = ui::poScreenCenter});

  UI_CONTROL(ui::TGroupBox, AddrGroupBox, this,
             {.Caption = "I2C Address",
              .Bounds = {8, 8, 96, 158},
              .Hint = "Select I2C Slave Receiver/Transmitter Address"});
  UI_CONTROL(ui::TListBox, DestAddrListBox, &AddrGroupBox,
             {.Bounds = {12, 22, 72, 121}, .Items = addressEntries()});

  UI_CONTROL(ui::TRadioGroup, DirectionRadioGroup, this,
             {.Caption = "Msg Direction",
              .Bounds = {112, 8, 104, 74},
              .Hint = "Select Read From or Write To Slave Device",
              .Items = {"Read", "Write"},
              .ItemIndex = kWriteItem});
  UI_CONTROL(ui::TRadioGroup, doStopRadioGroup, this,
             {.Caption = "do Stop",
              .Bounds = {112, 90, 104, 76},
              .Hint = "Generate I2C Stop at end of message.",
              .Items = {"Yes", "No"},
              .ItemIndex = kYesItem});

  UI_CONTROL(ui::TGroupBox, GroupBox1, this,
             {.Caption = "Delay (msec)", .Bounds = {224, 8, 96, 158}});
  UI_CONTROL(ui::TListBox, PostDelayListBox, &GroupBox1,
             {.Bounds = {12, 22, 72, 121},
              .Hint = "Select Time Delay After Sending Message.",
              .Items = delayEntries()});

  // The two parameter boxes share one place: only the one of the chosen direction shows.
  UI_CONTROL(ui::TGroupBox, ReadParametersGroupBox, this,
             {.Caption = "Read Parameters", .Bounds = {8, 174, 408, 110}, .Visible = false});
  UI_CONTROL(ui::TLabel, Label1, &ReadParametersGroupBox,
             {.Caption = "Select Number of Bytes to Read", .Bounds = {12, 24, 176, 13}});
  UI_CONTROL(ui::TListBox, BytesToReadListBox, &ReadParametersGroupBox,
             {.Bounds = {196, 20, 72, 82},
              .Hint = "Select Number of Bytes to Read from Slave.",
              .Items = readCountEntries()});

  UI_CONTROL(ui::TGroupBox, WriteParametersGroupBox, this,
             {.Caption = "Write Parameters", .Bounds = {8, 174, 408, 110}});
  UI_CONTROL(ui::TLabel, Label2, &WriteParametersGroupBox,
             {.Caption = "Enter 0 or more bytes of Hex (00...FF) Data to Send to Slave",
              .Bounds = {12, 22, 384, 13}});
  // Row 0 numbers the bytes; row 1 holds one byte per cell, typed in place. A cell is wide
  // enough for any two hexadecimal digits and the number of the 1001st byte, which Insert can
  // add, in the toolkit's font; narrower cells would show them cut short.
  UI_CONTROL(ui::TStringGrid, MsgStrGrid, &WriteParametersGroupBox,
             {.Bounds = {12, 42, 384, 58},
              .Hint = "Enter Hex (00...FF) Data. Insert Key to insert. Delete Key to delete.",
              .ColCount = kDataCells,
              .RowCount = 2,
              .FixedCols = 0,
              .FixedRows = 1,
              .DefaultColWidth = kDataCellWidth,
              .DefaultRowHeight = 18,
              .Options = ui::kDefaultGridOptions | ui::goEditing | ui::goTabs});

  UI_CONTROL(ui::TButton, VisibleOKBtn, this,
             {.Caption = "OK",
              .Bounds = {328, 14, 88, 27},
              .Hint = "Accept Any Changes.",
              .Default = true});
  UI_CONTROL(ui::TBitBtn, CancelBtn, this,
             {.Bounds = {328, 48, 88, 27}, .Hint = "Cancel Any Changes", .Kind = ui::bkCancel});
  UI_CONTROL(ui::TButton, Button1, this,
             {.Caption = "Quick Start",
              .Bounds = {328, 139, 88, 27},
              .Hint = "Click to assist you in using this program."});
  // Never shown: OKBtn is the one way the dialog ends with OK.
  UI_CONTROL(ui::TButton, OKBtn, this, {.Caption = "OK", .Bounds = {0, 0, 0, 0}, .Visible = false});
  UI_CONTROL(ui::TBitBtn, HelpBtn, this,
             {.Bounds = {0, 0, 0, 0}, .Visible = false, .Kind = ui::bkHelp});

  void FormShow();
  void DirectionRadioGroupClick();
  void VisibleOKBtnClick();
  void OKBtnClick();
  void CancelBtnClick();
  void MsgStrGridKeyDown(ui::Word& key, ui::TShiftState shift);
  void Button1Click();

 private:
  // Puts `cells` into the data row, one column per cell, and numbers every column.
  void showDataCells(const std::vector<std::string>& cells);
  void makeDataCellCurrent(int cell);

  EditedMessage& message_;
  TForm4* quickStart_ = nullptr;
};

}  // namespace msgcenter
