#pragma once
// The setup dialog `TForm4`, shown modally by "Open": the serial port, the ASCII port speed, the
// adapter's own slave address, general call reception, the master bit rate or variable clock
// rate, the bus time-out, the /INT monitor and the library's log settings. It is given the
// program state it edits: its "OK" writes the link record and the choices the ASCII open sends
// as commands; the chosen model decides what it shows. It is made once and only hidden between
// uses, so every choice stays for the rest of the run.
//
// Three columns over the tab set: the port settings always, the advanced settings from the
// second tab on, and the diagnostic settings of the chosen model's kind on the third.

#include <functional>
#include <string>

#include "msgmanager/rules/link_sequences.h"
#include "msgmanager/rules/program_state.h"
#include "msgmanager/rules/setup_rules.h"
#include "shared/port_discovery.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace msgmanager {

class TForm4 : public ui::TForm {
 public:
  // `serialNumbers`: the main window's hidden list of the ports' serial numbers, kept in step with
  // the port list; `addEventLine`: the events pane, where a Refresh that finds no port says so.
  TForm4(ProgramState& state, ui::TListBox& serialNumbers,
         std::function<void(const std::string&)> addEventLine);
  // The windows its buttons show, made after it.
  void setQuickStart(ui::TForm& quickStart) { quickStart_ = &quickStart; }
  void setVarClockDialog(ui::TForm& varClockDialog) { varClockDialog_ = &varClockDialog; }

  UI_FORM({.Caption = "Vantor Message Manager Setup",
           .ClientWidth = 634,
           .ClientHeight = 425,
           .BorderStyle = ui::bsDialog,
           .Position = ui::poScreenCenter});

  // ---- "Serial Port Settings": always shown -------------------------------------------------
  UI_CONTROL(ui::TGroupBox, PortGrpBox, this,
             {.Caption = "ComPort Settings", .Bounds = {8, 8, 182, 372}});
  UI_CONTROL(ui::TLabel, Label10, &PortGrpBox, {.Caption = "ComPort", .Bounds = {12, 22, 60, 13}});
  // Discovery refills it with the ports it finds.
  UI_CONTROL(ui::TListBox, ComportListBox, &PortGrpBox,
             {.Bounds = {12, 38, 60, 290},
              .Hint = "Select Communications Port",
              .Items = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                        "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}});
  UI_CONTROL(ui::TButton, RefreshBtn, &PortGrpBox,
             {.Caption = "Refresh", .Bounds = {84, 38, 86, 25}, .Hint = "Refresh ComPort List"});
  UI_CONTROL(ui::TGroupBox, BaudRateGroupBox, &PortGrpBox,
             {.Caption = "Baud Rate",
              .Bounds = {84, 74, 86, 96},
              .Hint = "Select ComPort Port Baud Rate"});
  UI_CONTROL(ui::TRadioButton, BaudRate19_2, &BaudRateGroupBox,
             {.Caption = "19,200", .Bounds = {8, 20, 72, 20}});
  UI_CONTROL(ui::TRadioButton, BaudRate57_6, &BaudRateGroupBox,
             {.Caption = "57,600", .Bounds = {8, 44, 72, 20}});
  UI_CONTROL(ui::TRadioButton, BaudRate115_2, &BaudRateGroupBox,
             {.Caption = "115,200", .Bounds = {8, 68, 72, 20}, .Checked = true});
  // Shown for the USB models, with the serial number of the adapter on the selected port.
  UI_CONTROL(ui::TEdit, SNBox, &PortGrpBox,
             {.Text = "Not Available",
              .Bounds = {12, 338, 158, 21},
              .Hint = "Device Serial Number",
              .ReadOnly = true});

  // ---- "Advanced Setup" ---------------------------------------------------------------------
  UI_CONTROL(ui::TGroupBox, AdvGrpBox, this,
             {.Caption = "Advanced Setup", .Bounds = {196, 8, 246, 372}, .Visible = false});
  UI_CONTROL(ui::TLabel, Label11, &AdvGrpBox,
             {.Caption = "Vantor's Own I2C Slave Address", .Bounds = {12, 22, 222, 13}});
  // "02" to "FE", filled when the dialog is made.
  UI_CONTROL(ui::TListBox, MyAddrListBox, &AdvGrpBox,
             {.Bounds = {12, 38, 120, 154},
              .Hint = "Select Vantor's Own I2C Slave Address.  Vantor will acknowledge messages "
                      "sent to this address."});
  UI_CONTROL(ui::TGroupBox, GroupBox2, &AdvGrpBox,
             {.Caption = "General Call",
              .Bounds = {140, 38, 94, 74},
              .Hint = "Allows Vantor to respond to the I2C Bus General Call Address (0x00)"});
  UI_CONTROL(ui::TRadioButton, GCEnButton, &GroupBox2,
             {.Caption = "Enabled", .Bounds = {8, 20, 78, 20}, .Checked = true});
  UI_CONTROL(ui::TRadioButton, GCDisButton, &GroupBox2,
             {.Caption = "Disabled", .Bounds = {8, 44, 78, 20}});
  // The five rates, or in their place the variable clock model's rate.
  UI_CONTROL(ui::TGroupBox, MasterBitRate, &AdvGrpBox,
             {.Caption = "I2C Bus Master Bit Rate",
              .Bounds = {12, 202, 222, 90},
              .Hint = "I2C Bus Master Clock Rate (Standard = 100 KHz, Fast = 400 KHz)"});
  UI_CONTROL(ui::TRadioButton, MasterRate12_5, &MasterBitRate,
             {.Caption = "12.5 KHz", .Bounds = {8, 20, 96, 20}});
  UI_CONTROL(ui::TRadioButton, MasterRate23, &MasterBitRate,
             {.Caption = "23 KHz", .Bounds = {8, 42, 96, 20}});
  UI_CONTROL(ui::TRadioButton, MasterRate86, &MasterBitRate,
             {.Caption = "86 KHz", .Bounds = {8, 64, 96, 20}});
  UI_CONTROL(ui::TRadioButton, MasterRate100, &MasterBitRate,
             {.Caption = "100 KHz", .Bounds = {118, 20, 96, 20}, .Checked = true});
  UI_CONTROL(ui::TRadioButton, MasterRate400, &MasterBitRate,
             {.Caption = "400 KHz", .Bounds = {118, 42, 96, 20}});
  UI_CONTROL(ui::TEdit, VarClkEdit, &MasterBitRate,
             {.Bounds = {8, 40, 60, 21},
              .Hint = "Variable Clock Rate in Hz",
              .Visible = false,
              .ReadOnly = true});
  UI_CONTROL(ui::TLabel, VarClkLabel, &MasterBitRate,
             {.Caption = "Hz(+/- 1%)", .Bounds = {74, 44, 64, 13}, .Visible = false});
  UI_CONTROL(ui::TButton, VarClkEditButton, &MasterBitRate,
             {.Caption = "Edit Rate",
              .Bounds = {144, 38, 70, 25},
              .Hint = "Click to Edit Rate",
              .Visible = false});
  UI_CONTROL(ui::TLabel, Label3, &AdvGrpBox,
             {.Caption = "I2C Bus Time-Out (msec):", .Bounds = {12, 306, 150, 13}});
  UI_CONTROL(ui::TEdit, TimeOutEdit, &AdvGrpBox,
             {.Text = "1000",
              .Bounds = {166, 302, 68, 21},
              .Hint = "I2C Bus Intra-message Inactivity Time-out (0 = None...32767 msec) "
                      "(Vantor, Vantor/QX, Vantor/LX Only)",
              .MaxLength = 5});
  UI_CONTROL(ui::TCheckBox, IntMonitor, &AdvGrpBox,
             {.Caption = "Enable /INT Monitor",
              .Bounds = {12, 334, 150, 20},
              .Hint = "Enable /INT Signal Monitor (Vantor/QX, Vantor/LX Only)"});

  // ---- "Diagnostic Setup": the library's log for the frame-based models ----------------------
  UI_CONTROL(ui::TGroupBox, DiagVantorGrpBox, this,
             {.Caption = "Diagnostic Setup", .Bounds = {448, 8, 178, 372}, .Visible = false});
  UI_CONTROL(ui::TGroupBox, LogFileLevel, &DiagVantorGrpBox,
             {.Caption = "Vantor Log File Level",
              .Bounds = {12, 22, 154, 136},
              .Hint = "Vantor Logging Level (1 = minimum,.. 4 = verbose).  Use to troubleshoot "
                      "RS-232 communication problems."});
  UI_CONTROL(ui::TRadioButton, LogFileLevel0, &LogFileLevel,
             {.Caption = "Off", .Bounds = {8, 20, 120, 20}, .Checked = true});
  UI_CONTROL(ui::TRadioButton, LogFileLevel1, &LogFileLevel,
             {.Caption = "1", .Bounds = {8, 42, 120, 20}});
  UI_CONTROL(ui::TRadioButton, LogFileLevel2, &LogFileLevel,
             {.Caption = "2", .Bounds = {8, 64, 120, 20}});
  UI_CONTROL(ui::TRadioButton, LogFileLevel3, &LogFileLevel,
             {.Caption = "3", .Bounds = {8, 86, 120, 20}});
  UI_CONTROL(ui::TRadioButton, LogFileLevel4, &LogFileLevel,
             {.Caption = "4", .Bounds = {8, 108, 120, 20}});
  UI_CONTROL(ui::TLabel, Label1, &DiagVantorGrpBox,
             {.Caption = "Log File Name", .Bounds = {12, 172, 154, 13}});
  UI_CONTROL(ui::TEdit, LogFileNameEdit, &DiagVantorGrpBox,
             {.Text = "LOG_COM1.TXT",
              .Bounds = {12, 188, 154, 21},
              .Hint = "Vantor Log Filename",
              .MaxLength = 20});
  UI_CONTROL(ui::TLabel, Label2, &DiagVantorGrpBox,
             {.Caption = "Log File Size (Lines)", .Bounds = {12, 222, 154, 13}});
  UI_CONTROL(ui::TEdit, LogFileSizeEdit, &DiagVantorGrpBox,
             {.Text = "1000",
              .Bounds = {12, 238, 80, 21},
              .Hint = "Vantor Log File Rewind Length in Lines",
              .MaxLength = 10});

  // ---- "Diagnostic Setup": nothing to set for the ASCII models, at the same place ------------
  UI_CONTROL(ui::TGroupBox, DiagNXGrpBox, this,
             {.Caption = "Diagnostic Setup", .Bounds = {448, 8, 178, 372}, .Visible = false});
  UI_CONTROL(ui::TLabel, Label9, &DiagNXGrpBox,
             {.Caption = "Diagnostic Setup",
              .Bounds = {12, 150, 154, 13},
              .Alignment = ui::taCenter,
              .AutoSize = false});
  UI_CONTROL(ui::TLabel, Label12, &DiagNXGrpBox,
             {.Caption = "Not Required",
              .Bounds = {12, 170, 154, 13},
              .Alignment = ui::taCenter,
              .AutoSize = false});

  // ---- The tabs and the buttons -------------------------------------------------------------
  UI_CONTROL(ui::TTabSet, TabSet1, this,
             {.Bounds = {8, 392, 384, 24},
              .Tabs = {"Serial Port Settings", "Advanced Setup", "Diagnostic Setup"},
              .TabIndex = 0});
  UI_CONTROL(ui::TButton, QuickStart, this,
             {.Caption = "Quick Start", .Bounds = {400, 390, 72, 27}, .Hint = "Click for help"});
  UI_CONTROL(ui::TBitBtn, OKBitBtn, this, {.Bounds = {478, 390, 72, 27}, .Kind = ui::bkOK});
  UI_CONTROL(ui::TBitBtn, CancleBitBtn, this, {.Bounds = {556, 390, 70, 27}, .Kind = ui::bkCancel});

  // ---- Never shown, but "OK" reads them -----------------------------------------------------
  UI_CONTROL(ui::TGroupBox, Mode, this,
             {.Caption = "DLL Interface", .Bounds = {196, 8, 120, 74}, .Visible = false});
  UI_CONTROL(ui::TRadioButton, MessagesRadioButton, &Mode,
             {.Caption = "Messages", .Bounds = {8, 20, 100, 20}});
  UI_CONTROL(ui::TRadioButton, CallbacksRadioButton, &Mode,
             {.Caption = "Callbacks", .Bounds = {8, 44, 100, 20}, .Checked = true});
  UI_CONTROL(ui::TLabel, Label4, this,
             {.Caption = "Master Rx Buf Size (Bytes)",
              .Bounds = {196, 90, 150, 13},
              .Visible = false});
  UI_CONTROL(ui::TEdit, MRxBufSizeEdit, this,
             {.Text = "512", .Bounds = {352, 86, 60, 21}, .Visible = false});
  UI_CONTROL(ui::TLabel, Label5, this,
             {.Caption = "Master Tx Buf Sixe (Bytes)",
              .Bounds = {196, 116, 150, 13},
              .Visible = false});
  UI_CONTROL(ui::TEdit, MTxBufSizeEdit, this,
             {.Text = "512", .Bounds = {352, 112, 60, 21}, .Visible = false});
  UI_CONTROL(ui::TLabel, Label6, this,
             {.Caption = "Slave Rx Buf Size (Bytes)",
              .Bounds = {196, 142, 150, 13},
              .Visible = false});
  UI_CONTROL(ui::TEdit, SRxBufSizeEdit, this,
             {.Text = "512", .Bounds = {352, 138, 60, 21}, .Visible = false});
  UI_CONTROL(ui::TLabel, Label7, this,
             {.Caption = "Slave Tx Buf Size (Bytes)",
              .Bounds = {196, 168, 150, 13},
              .Visible = false});
  UI_CONTROL(ui::TEdit, STxBufSizeEdit, this,
             {.Text = "512", .Bounds = {352, 164, 60, 21}, .Visible = false});
  UI_CONTROL(ui::TLabel, Label8, this,
             {.Caption = "Master Arbitration Retries",
              .Bounds = {196, 194, 150, 13},
              .Visible = false});
  UI_CONTROL(ui::TEdit, MTxArbRetryEdit, this,
             {.Text = "0",
              .Bounds = {352, 190, 60, 21},
              .Hint = "Specifies how many times Vantor should retry on an I2C Bus Arbitration Loss",
              .Visible = false,
              .MaxLength = 5});

  void FormCreate();
  void FormActivate();
  void FormShow();
  void TabSet1Click();
  void QuickStartClick();
  void ComportListBoxMouseDown();
  void ComportListBoxClick();
  void RefreshBtnClick();
  void TimeOutEditChange();
  void MTxArbRetryEditChange();
  void LogFileSizeEditChange();
  void IntMonitorClick();
  void VarClkEditClick();
  void VarClkEditButtonClick();
  void OKBitBtnClick();

  // The main window chose `model`: the models whose link starts at 115,200 check it, and the
  // model's ports fill the port list, the search reported as `report` says.
  void chooseModel(adapters::AdapterModel model, const shared::DiscoveryReport& report);
  // What the ASCII open sends as commands, as the dialog's controls and the record hold it ("OK"
  // stores it in the state).
  AsciiOpenChoices asciiOpenChoices() const;

 private:
  // The diagnostic group of the chosen model's kind, the other one hidden.
  void showDiagnosticGroup();
  // The five bit rate buttons, slowest first.
  std::array<ui::TRadioButton*, kBitRateCount> bitRateButtons();
  // The number of the checked log level button, 0 for "Off".
  int checkedLogFileLevel() const;
  // The log folder, made when a log is asked for; "" when it cannot be made (the name alone).
  std::string preparedLogFolder();
  shared::PortChoiceControls portChoiceControls();

  ProgramState& state_;
  ui::TListBox& serialNumbers_;
  std::function<void(const std::string&)> addEventLine_;
  ui::TForm* quickStart_ = nullptr;
  ui::TForm* varClockDialog_ = nullptr;
};

}  // namespace msgmanager
