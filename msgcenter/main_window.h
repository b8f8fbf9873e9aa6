#pragma once
// The Message Center's main window: the adapter model and its port, the message list in the
// grid, the link buttons, the options the sender and the event handling read, the status line,
// and the main menu. The header reads as the window's description; the handlers live in files
// by concern:
//   main_window.cpp             creation, first show, resize, close, the deferred Timer1 steps
//   main_window_command_line.cpp the command line through the window's own handlers
//   main_window_models.cpp      model choice, port discovery, Refresh, the /INT boxes' rule
//   main_window_messages.cpp    the message list on the grid
//   main_window_list_files.cpp  the File menu's list commands
//   main_window_menus.cpp       Options, Logs, Help, automation scripts, Exit
//   main_window_link.cpp        the link's open and close in both transports, the watchdog
//   main_window_sequencer.cpp   sending the list: Send/Stop, delays, retries, the exit chain
//   main_window_events.cpp      the adapter's reports of both transports

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/adapter_models.h"
#include "adapters/ascii_link.h"
#include "adapters/console_line.h"
#include "adapters/library_events.h"
#include "adapters/warning_report.h"
#include "msgcenter/rules/event_rules.h"
#include "msgcenter/rules/link_options.h"
#include "msgcenter/rules/link_sequences.h"
#include "msgcenter/rules/list_file.h"
#include "msgcenter/rules/message_row.h"
#include "msgcenter/rules/program_state.h"
#include "msgcenter/rules/resize_rule.h"
#include "platform/loop.h"
#include "shared/adapter_pictures.h"
#include "shared/model_buttons.h"
#include "shared/port_discovery.h"
#include "shared/timer_watchdog.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/menu.h"
#include "ui/timer.h"

namespace msgcenter {

class ProgramWindows;

class TForm1 : public ui::TForm, private shared::TimerWatchdogHost {
 public:
  // `windows` owns every window of the program and outlives this one; `arguments` is the
  // command line, applied when the window is first shown.
  TForm1(ProgramWindows& windows, std::vector<std::string> arguments);
  // A frame-based link still open is closed, as the library does when the program ends.
  ~TForm1() override;

  static constexpr int kInitialMessageRows = 50;
  // Deletes shrink the grid, but not below this.
  static constexpr int kMinimumMessageRows = 10;

  UI_FORM({.Caption = std::string(kMainWindowTitle),
           .ClientWidth = 532,
           .ClientHeight = 457,
           .Hint = std::string(kMainWindowTitle),
           .Position = ui::poScreenCenter,
           .Constraints = ui::TSizeConstraints{.MinWidth = 350, .MinHeight = 338},
           .Scaled = false});

  // ---- Title ------------------------------------------------------------------------------
  // Quick Start keeps to the right edge; the logo shows where it fits.
  UI_CONTROL(ui::TImage, Image1, this,
             {.Bounds = {12, 6, 36, 36},
              .Picture = std::string(shared::kIconPicture),
              .Center = true});
  UI_CONTROL(ui::TLabel, Label5, this,
             {.Caption = "Vantor Message Center",
              .Bounds = {56, 12, 220, 24},
              .Font = ui::TFont{.Size = 14, .Bold = true}});
  // The logo drawn at 160 x 48, shown at three quarters of its size.
  UI_CONTROL(ui::TImage, Image3, this,
             {.Bounds = {308, 6, 120, 36},
              .Picture = std::string(shared::kLogoPicture),
              .Stretch = true});
  UI_CONTROL(ui::TButton, Button1, this,
             {.Caption = "Quick Start",
              .Bounds = {440, 12, 80, 25},
              .Hint = "Click for assistance in using this program."});

  // ---- Adapter model and port --------------------------------------------------------------
  UI_CONTROL(ui::TGroupBox, GroupBox1, this,
             {.Caption = "Device Select", .Bounds = {12, 48, 200, 138}});
  UI_CONTROL(ui::TRadioButton, VantorButton, &GroupBox1,
             {.Caption = "Vantor",
              .Bounds = {10, 20, 88, 17},
              .Hint = "Vantor (#VT-10) Host Adapter."});
  UI_CONTROL(ui::TRadioButton, VantorDUButton, &GroupBox1,
             {.Caption = "Vantor D/U",
              .Bounds = {10, 40, 88, 17},
              .Hint = "Vantor DLL/USB (#VT-10D/U) Host Adapter."});
  UI_CONTROL(ui::TRadioButton, VarClkButton, &GroupBox1,
             {.Caption = "Variable",
              .Bounds = {10, 60, 88, 17},
              .Hint = "I2C Bus Variable Clock (#VT-10-V) Host Adapter."});
  // No model behind it: never shown.
  UI_CONTROL(ui::TRadioButton, RadioButton1, &GroupBox1,
             {.Caption = "Vantor/EX",
              .Bounds = {10, 80, 88, 17},
              .Hint = "Vantor/EX (#VT-50) Host Adapter.",
              .Visible = false});
  UI_CONTROL(ui::TRadioButton, VantorNXButton, &GroupBox1,
             {.Caption = "Vantor/NX",
              .Bounds = {104, 20, 88, 17},
              .Hint = "Vantor/NX (#VT-20) Host Adapter.",
              .Checked = true});
  UI_CONTROL(ui::TRadioButton, VantorQXButton, &GroupBox1,
             {.Caption = "Vantor/QX",
              .Bounds = {104, 40, 88, 17},
              .Hint = "Vantor/QX (#VT-30) Host Adapter."});
  UI_CONTROL(ui::TRadioButton, VantorLXButton, &GroupBox1,
             {.Caption = "Vantor/LX",
              .Bounds = {104, 60, 88, 17},
              .Hint = "Vantor/LX (#VT-40) Host Adapter."});
  UI_CONTROL(ui::TRadioButton, DorritButton, &GroupBox1,
             {.Caption = "Dorrit",
              .Bounds = {104, 80, 88, 17},
              .Hint = "Dorrit (#DR-70) Host Adapter."});
  // Chosen only by the command line's VANTOR/KX.
  UI_CONTROL(ui::TRadioButton, VantorKXButton, &GroupBox1,
             {.Caption = "Vantor/KX",
              .Bounds = {104, 100, 88, 17},
              .Hint = "Vantor/KX (#VT-60) Host Adapter.",
              .Visible = false});
  UI_CONTROL(ui::TEdit, SNBox, &GroupBox1,
             {.Text = "Not Available",
              .Bounds = {10, 108, 180, 21},
              .Hint = "Device Serial Number",
              .Visible = false,
              .ReadOnly = true});

  UI_CONTROL(ui::TLabel, Label2, this, {.Caption = "ComPort:", .Bounds = {222, 50, 52, 13}});
  UI_CONTROL(ui::TListBox, ComPortListBox, this,
             {.Bounds = {222, 66, 52, 72}, .Hint = std::string(shared::kPortListHint)});
  UI_CONTROL(ui::TButton, RefreshBtn, this,
             {.Caption = "Refresh", .Bounds = {278, 66, 56, 25}, .Hint = "Refresh ComPort List"});
  // Discovery's "port text=serial number" entries, in step with the port list.
  UI_CONTROL(ui::TListBox, SNListBox, this, {.Bounds = {0, 0, 0, 0}, .Visible = false});

  UI_CONTROL(ui::TGroupBox, IntSignalGrpBox, this,
             {.Caption = "/INT Signal", .Bounds = {222, 144, 118, 42}, .Visible = false});
  UI_CONTROL(ui::TCheckBox, IntMonitor, &IntSignalGrpBox,
             {.Caption = "Monitor",
              .Bounds = {6, 20, 66, 17},
              .Hint = "Enable /INT Signal Monitor"});
  UI_CONTROL(ui::TShape, AlertLED, &IntSignalGrpBox,
             {.Bounds = {74, 23, 11, 11},
              .Hint = "Current /INT Signal Level (Red = Asserted) (Vantor/QX ONLY).",
              .Shape = ui::stCircle,
              .BrushColor = ui::clWhite});
  UI_CONTROL(ui::TLabel, Label10, &IntSignalGrpBox,
             {.Caption = "Level",
              .Bounds = {88, 22, 26, 13},
              .Hint = "Current /INT Signal Level (Red = Asserted) (Vantor/QX ONLY)."});

  // ---- Reactions to the adapter's reports ------------------------------------------------
  // The resize rule hides these two groups, from the right, when the window is too narrow.
  UI_CONTROL(ui::TGroupBox, StopOnGrpBox, this,
             {.Caption = "Stop On", .Bounds = {344, 48, 86, 94}});
  UI_CONTROL(ui::TCheckBox, StopOnBusy, &StopOnGrpBox,
             {.Caption = "Busy", .Bounds = {6, 18, 76, 17}, .Hint = "Stop on Vantor Busy."});
  UI_CONTROL(ui::TCheckBox, StopOnArbLoss, &StopOnGrpBox,
             {.Caption = "Arb. Loss",
              .Bounds = {6, 36, 76, 17},
              .Hint = "Stop on Vantor Arbitration Loss."});
  UI_CONTROL(ui::TCheckBox, StopOnNak, &StopOnGrpBox,
             {.Caption = "Slave Nak",
              .Bounds = {6, 54, 76, 17},
              .Hint = "Stop on Slave Negative Acknowledgement."});
  UI_CONTROL(ui::TCheckBox, StopOnBusError, &StopOnGrpBox,
             {.Caption = "Bus Error",
              .Bounds = {6, 72, 76, 17},
              .Hint = "Stop on Invalid Bus Signal Detected."});

  // One row shorter while "/INT Assert" is hidden.
  UI_CONTROL(ui::TGroupBox, BeepOnGrpBox, this,
             {.Caption = "Beep On", .Bounds = {436, 48, 88, 112}});
  UI_CONTROL(ui::TCheckBox, BeepOnBusy, &BeepOnGrpBox,
             {.Caption = "Busy", .Bounds = {6, 18, 80, 17}, .Hint = "Beep on Vantor Busy."});
  UI_CONTROL(ui::TCheckBox, BeepOnArbLoss, &BeepOnGrpBox,
             {.Caption = "Arb. Loss",
              .Bounds = {6, 36, 80, 17},
              .Hint = "Beep on Vantor Arbitration Loss."});
  UI_CONTROL(ui::TCheckBox, BeepOnNak, &BeepOnGrpBox,
             {.Caption = "Slave Nak",
              .Bounds = {6, 54, 80, 17},
              .Hint = "Beep on Slave Negative Acknowledgement."});
  UI_CONTROL(ui::TCheckBox, BeepOnAlert, &BeepOnGrpBox,
             {.Caption = "/INT Assert",
              .Bounds = {6, 72, 80, 17},
              .Hint = "Beep on /INT Signal Assert (Vantor/QX, /LX, /KX)."});
  UI_CONTROL(ui::TCheckBox, BeepOnBusError, &BeepOnGrpBox,
             {.Caption = "Bus Error",
              .Bounds = {6, 90, 80, 17},
              .Hint = "Beep on Invalid Bus Signal Detected."});

  // ---- Link and sending --------------------------------------------------------------------
  UI_CONTROL(ui::TButton, OpenLinkBtn, this,
             {.Caption = "Open Link", .Bounds = {93, 194, 89, 25}, .Hint = "Open Link to Vantor"});
  UI_CONTROL(ui::TButton, MasterTxBtn, this,
             {.Caption = "Send",
              .Bounds = {230, 194, 89, 25},
              .Hint = "Send I2C Master Transmit/Receive Messages.",
              .Enabled = false});
  UI_CONTROL(ui::TButton, CloseLinkBtn, this,
             {.Caption = "Close Link",
              .Bounds = {367, 194, 89, 25},
              .Hint = "Close Link to Vantor.",
              .Enabled = false});
  UI_CONTROL(ui::TCheckBox, AutoRepeat, this,
             {.Caption = "Auto Repeat",
              .Bounds = {230, 226, 90, 17},
              .Hint = "Automatic Resend Messages."});
  // At the right end of this row, the one place every width of the window leaves free.
  UI_CONTROL(ui::TButton, ResizeBtn, this,
             {.Caption = ">",
              .Bounds = {498, 222, 22, 25},
              .Hint = "View More Controls",
              .Visible = false});
  // Send On /INT: the list starts when the adapter asserts /INT (SendOnInterrupt, and
  // State.SendOnIntPending while a list is out; "SendOnInt" in a list file).
  UI_CONTROL(ui::TCheckBox, SendOnAlert, this,
             {.Caption = "Send On /INT",
              .Bounds = {274, 226, 96, 17},
              .Hint = "Automatic Send Messages On /INT Signal Assert",
              .Visible = false});

  // ---- The message list --------------------------------------------------------------------
  UI_CONTROL(ui::TLabel, Label3, this, {.Caption = "Msg #", .Bounds = {14, 250, 33, 13}});
  UI_CONTROL(ui::TLabel, Label4, this, {.Caption = "Address", .Bounds = {49, 250, 45, 13}});
  UI_CONTROL(ui::TLabel, Label6, this, {.Caption = "R/W", .Bounds = {96, 250, 34, 13}});
  UI_CONTROL(ui::TLabel, Label7, this,
             {.Caption = "Message Data Bytes", .Bounds = {132, 250, 100, 13}});
  UI_CONTROL(ui::TLabel, Label9, this, {.Caption = "Stop", .Bounds = {400, 250, 28, 13}});
  UI_CONTROL(ui::TLabel, Label8, this, {.Caption = "Delay (msec)", .Bounds = {430, 250, 70, 13}});
  UI_CONTROL(ui::TStringGrid, MsgStrGrid, this,
             {.Bounds = {12, 266, 508, 156},
              .Hint = "Double-Click to Add/Edit/Replace Message. Insert Key to insert. Delete "
                      "Key to delete.",
              .ColCount = kMessageColumns,
              .RowCount = kInitialMessageRows,
              .FixedCols = 1,
              .FixedRows = 0,
              .DefaultRowHeight = 14,
              .Options = ui::goFixedVertLine | ui::goFixedHorzLine | ui::goVertLine |
                         ui::goHorzLine | ui::goRowMoving | ui::goRowSelect});

  // ---- Status line ---------------------------------------------------------------------------
  UI_CONTROL(ui::TLabel, Label1, this, {.Caption = "Status:", .Bounds = {12, 433, 38, 13}});
  UI_CONTROL(ui::TEdit, DataBox, this,
             {.Text = "<<Vantor Link Closed>>",
              .Bounds = {54, 429, 466, 21},
              .Hint = "Reports the Status of the Device",
              .ReadOnly = true});

  // Covers the middle of the window while ports are searched.
  UI_CONTROL(ui::TButton, Discovery, this,
             {.Caption = "ComPort Discovery In Progress, Please Wait.",
              .Bounds = {106, 190, 320, 60},
              .Visible = false,
              .Font = ui::TFont{.Size = 11, .Bold = true}});

  // ---- Timers ----------------------------------------------------------------------------
  // Delay ticks between messages, and the command line's deferred steps.
  UI_COMPONENT(ui::TTimer, Timer1, this, {.Enabled = false, .Interval = 100});
  // The response watchdog of an ASCII link.
  UI_COMPONENT(ui::TTimer, Timer2, this, {.Enabled = false, .Interval = 10000});
  // Sends the current message again after a busy or arbitration-loss report.
  UI_COMPONENT(ui::TTimer, RetryTimer, this, {.Enabled = false, .Interval = 100});

  // ---- File dialogs ------------------------------------------------------------------------
  UI_COMPONENT(ui::TOpenDialog, OpenDialog1, this,
               {.Title = "Open Message List",
                .Filter = "I2C Message List Files (*.iml)|*.iml",
                .DefaultExt = "iml",
                .Options = ui::ofHideReadOnly | ui::ofNoChangeDir | ui::ofEnableSizing});
  // Saves over an existing file without asking, as Save List does.
  UI_COMPONENT(ui::TSaveDialog, SaveDialog1, this,
               {.Title = "Save Message List As",
                .Filter = "I2C Message List Files (*.iml)|*.iml",
                .DefaultExt = "iml",
                .Options = ui::ofHideReadOnly | ui::ofNoChangeDir | ui::ofEnableSizing});
  // Batch files and shortcuts do not run here; shell scripts come first.
  UI_COMPONENT(ui::TOpenDialog, OpenDialog2, this,
               {.Title = "Automation Scripts",
                .Filter = "Shell Scripts (*.sh)|*.sh|Automation Batch Files (*.bat)|*.bat|"
                          "Automation Shortcut Files (*.lnk)|*.lnk",
                .Options = ui::ofHideReadOnly | ui::ofNoChangeDir | ui::ofEnableSizing});
  UI_COMPONENT(ui::TOpenDialog, OpenDialog3, this,
               {.Title = "View Log Files",
                .Filter = "Log Files (*.txt)|*.txt",
                .Options = ui::ofHideReadOnly | ui::ofNoChangeDir | ui::ofEnableSizing});

  // ---- Main menu -----------------------------------------------------------------------------
  UI_COMPONENT(ui::TMainMenu, MainMenu1, this);
  UI_COMPONENT(ui::TMenuItem, MenuFile, &MainMenu1, {.Caption = "&File"});
  UI_COMPONENT(ui::TMenuItem, MenuFileNewList, &MenuFile, {.Caption = "&New List"});
  UI_COMPONENT(ui::TMenuItem, MenuFileOpenList, &MenuFile, {.Caption = "&Open List..."});
  UI_COMPONENT(ui::TMenuItem, MenuFileSaveList, &MenuFile, {.Caption = "&Save List"});
  UI_COMPONENT(ui::TMenuItem, MenuFileSaveListAs, &MenuFile, {.Caption = "Save List &As..."});
  UI_COMPONENT(ui::TMenuItem, N1, &MenuFile, {.Caption = "-"});
  UI_COMPONENT(ui::TMenuItem, AutomationScripts1, &MenuFile, {.Caption = "Automation Scripts..."});
  UI_COMPONENT(ui::TMenuItem, N2, &MenuFile, {.Caption = "-"});
  UI_COMPONENT(ui::TMenuItem, MenuFileExit, &MenuFile, {.Caption = "E&xit"});

  UI_COMPONENT(ui::TMenuItem, MenuLogs, &MainMenu1, {.Caption = "Logs"});
  UI_COMPONENT(ui::TMenuItem, MenuLogsCreateLogFile, &MenuLogs, {.Caption = "Create Log File"});
  UI_COMPONENT(ui::TMenuItem, MenuLogsViewLogFiles, &MenuLogs, {.Caption = "View Log Files..."});

  // The submenus' captions show the rates the next open uses (Menu_OptionsClick).
  UI_COMPONENT(ui::TMenuItem, Menu_Options, &MainMenu1, {.Caption = "&Options"});
  UI_COMPONENT(ui::TMenuItem, Menu_Options_RS232, &Menu_Options,
               {.Caption = "RS-232 Baud Rate (19,200)"});
  UI_COMPONENT(ui::TMenuItem, Menu_Options_RS232_19200, &Menu_Options_RS232,
               {.Caption = "19,200 Baud", .Checked = true});
  UI_COMPONENT(ui::TMenuItem, Menu_Options_RS232_57600, &Menu_Options_RS232,
               {.Caption = "57,600 Baud"});
  UI_COMPONENT(ui::TMenuItem, Menu_Options_RS232_115200, &Menu_Options_RS232,
               {.Caption = "115,200 Baud"});
  UI_COMPONENT(ui::TMenuItem, Menu_Options_I2C, &Menu_Options,
               {.Caption = "I2C Bus Clock Rate (98 kHz)"});
  // The frame-based models' pair.
  UI_COMPONENT(ui::TMenuItem, N125kHzBitRate1, &Menu_Options_I2C,
               {.Caption = "1&2.5 kHz Bit Rate"});
  UI_COMPONENT(ui::TMenuItem, N100kHzBitRate1, &Menu_Options_I2C,
               {.Caption = "&100 kHz Bit Rate", .Checked = true});
  // The ASCII models' set: the clock commands "/K0\r" to "/K4\r" in this order.
  UI_COMPONENT(ui::TMenuItem, VantorQX0BitRate, &Menu_Options_I2C,
               {.Caption = "&23 kHz Bit Rate", .Visible = false});
  UI_COMPONENT(ui::TMenuItem, VantorQX1BitRate, &Menu_Options_I2C,
               {.Caption = "&86 kHz Bit Rate", .Visible = false});
  UI_COMPONENT(ui::TMenuItem, VantorQX2BitRate, &Menu_Options_I2C,
               {.Caption = "&100 kHz Bit Rate", .Checked = true, .Visible = false});
  UI_COMPONENT(ui::TMenuItem, VantorQX3BitRate, &Menu_Options_I2C,
               {.Caption = "&400 kHz Bit Rate", .Visible = false});
  UI_COMPONENT(ui::TMenuItem, VantorQX4BitRate, &Menu_Options_I2C,
               {.Caption = "1&000 kHz Bit Rate"});
  UI_COMPONENT(ui::TMenuItem, VarClkSelect, &Menu_Options_I2C,
               {.Caption = "&Set Clock Rate...", .Visible = false});
  UI_COMPONENT(ui::TMenuItem, N3, &Menu_Options, {.Caption = "-"});
  UI_COMPONENT(ui::TMenuItem, ShowHints1, &Menu_Options,
               {.Caption = "Show &Hints", .Checked = true});

  UI_COMPONENT(ui::TMenuItem, MenuHelp, &MainMenu1, {.Caption = "Help"});
  UI_COMPONENT(ui::TMenuItem, ReadMe1, &MenuHelp, {.Caption = "&ReadMe..."});
  UI_COMPONENT(ui::TMenuItem, RevisionReport1, &MenuHelp, {.Caption = "R&evision Report..."});
  UI_COMPONENT(ui::TMenuItem, About1, &MenuHelp, {.Caption = "&About..."});
  UI_COMPONENT(ui::TMenuItem, QuickStart1, &MenuHelp, {.Caption = "Quick Start..."});

  // The program-wide state; the other windows reach it through ProgramWindows.
  ProgramState State;

  // No one is at a window (a headless run): every status line change is also written to
  // `console` with a time stamp, and a command line that starts nothing that ends by itself
  // (neither AUTOEXIT nor AUTOOPEN) ends the program once it has been applied. The lines are
  // flushed when the loop goes idle and by flushConsole(), which the program calls at its end.
  void runUnattended(std::ostream& console);
  void flushConsole();

  // ---- Shell (main_window.cpp) ---------------------------------------------------------
  void FormCreate();
  void FormShow();
  void FormResize();
  void FormClose(ui::TCloseAction& action);
  void ResizeBtnClick();
  void Button1Click();
  void DataBoxChange();
  // The exit status of the program if it ended now.
  int ExitStatus() const;

  // ---- Models and ports (main_window_models.cpp) ---------------------------------------
  // Each records its model in the state; the clicked button names it where two share a handler.
  void VantorButtonClick(adapters::AdapterModel model);  // Vantor and Vantor D/U
  void VarClkButtonClick();
  void VantorNXButtonClick();
  void VantorQXButtonClick();
  void VantorLXButtonClick(adapters::AdapterModel model);  // Vantor/LX and Vantor/KX
  void DorritButtonClick();
  void RefreshBtnClick();
  void ComPortListBoxClick();
  void SendOnAlertClick();
  void BeepOnAlertClick();
  // The model chosen (State.Model).
  adapters::AdapterModel SelectedModel() const;
  // Checks the model's radio button, which runs its choice handler as a click does.
  void selectModel(adapters::AdapterModel model);

  // ---- The message list (main_window_messages.cpp) --------------------------------------
  void MsgStrGridDblClick();
  void MsgStrGridKeyDown(ui::Word& key, ui::TShiftState shift);
  void EnsureSpareRow();
  void ClearMessageList();
  void MoveRowContent(int source, int target);
  // A list is being sent exactly while the Send button reads "Stop"; the list is not edited
  // meanwhile.
  bool isSending() const;

  // ---- List files (main_window_list_files.cpp) ------------------------------------------
  void MenuFileNewListClick();
  void MenuFileOpenListClick();
  void MenuFileSaveListClick();
  void MenuFileSaveListAsClick();

  // ---- Menus (main_window_menus.cpp) ----------------------------------------------------
  void Menu_OptionsClick();
  // Each item of a group checks itself and unchecks the others.
  void BaudRateItemClick(ui::TMenuItem& item);     // the three RS-232 items
  void FrameClockItemClick(ui::TMenuItem& item);   // N125kHzBitRate1, N100kHzBitRate1
  void VantorQXBitRateClick(ui::TMenuItem& item);  // the five ASCII clock items
  // Checks the item of a rate or clock, as a click does.
  void checkBaudRate(int baud);
  void checkAsciiClock(adapters::AsciiClock clock);
  void VarClkSelectClick();
  void ShowHints1Click();
  void MenuLogsClick();
  void MenuOptionsCreateLogFileClick();
  void MenuFileViewLogFilesClick();
  void AutomationScripts1Click();
  void MenuFileExitClick();
  void ReadMe1Click();
  void RevisionReport1Click();
  void About1Click();
  void QuickStart1Click();
  // The check marks and values the next open of the link reads.
  LinkOptions linkOptions() const;

  // ---- The link (main_window_link.cpp) ---------------------------------------------------
  // The link as the controls show it.
  enum class LinkState { Closed, Opening, Open };
  void OpenLinkBtnClick();
  void OpenFrameLink();
  void OpenAsciiLink();
  // Run by the line assembler on "*" while it is awaited.
  void InitAsciiAdapter();
  void CloseLinkBtnClick();
  void ClosePortAndReset();
  // The response watchdog expired.
  void Timer2Timer();
  void IntMonitorClick();

  // ---- The sequencer (main_window_sequencer.cpp) -----------------------------------------
  void MasterTxBtnClick();
  void SendCurrentMessage();
  void AdvanceAfterMessage();
  void RetryCurrentMessage();
  // The delay ticks between messages, and the command line's deferred steps.
  void Timer1Timer();
  void RetryTimerTimer();
  void StopSending();
  // Send On /INT: /INT was asserted with SendOnAlert checked.
  void SendOnInterrupt();
  void ResumeAfterOpen();
  void AutoExitAfterClose();

  // ---- The adapter's reports (main_window_events.cpp) ------------------------------------
  // The application's message hook: message 1024 carries an event code; every message goes
  // on to its normal handling.
  bool AppMessageHandler(const platform::Message& message);
  // An event code of the link library. An ASCII adapter's replies come as whole lines from its
  // link, into HandleResponseLine.
  void HandleAdapterEvent(std::uint16_t value);
  // The check boxes the event handling reads.
  EventOptions eventOptions() const;

 private:
  // ParseCommandLine through the window's own handlers (main_window_command_line.cpp).
  void applyCommandLine();
  // Model choice: the steps every choice handler runs with its model's values.
  void chooseModel(adapters::AdapterModel model);
  // Shows the Discovery button for the search and the pause after it.
  void discoverPorts();
  void placeControls();
  shared::PortChoiceControls portChoiceControls();
  // The grid's editing keys, and a message from EditedMessage into a row.
  void insertMessage();
  void deleteMessage();
  void storeEditedMessage(int row);
  void clearMessage(int row);
  // Opens a script or log file with its program, after proving it can be read.
  void openWithProgram(ui::TOpenDialog& dialog, const std::string& folder,
                       const std::string& errorCaption);
  void showListFileWarning(const std::string& text);
  // A data folder a file dialog starts in, made when it does not exist yet; a folder that cannot
  // be made is reported, and the dialog starts where the file system lets it.
  std::string preparedFolder(const std::string& folder);
  void noteUnattendedFailure();

  // One write of a command to an ASCII adapter; true when it completed.
  bool writeToAdapter(std::string_view text);
  // The controls of a link state: which of them can be used, and where the focus goes.
  void showLinkState(LinkState state);
  // The link was closed by the user, or its close could not be sent: an AUTOEXIT run then ends
  // at Timer1's next tick, after the handler that closed it has returned.
  void linkClosed();
  // What the link's steps ask of the window (adapters::LinkStepHost).
  int selectedPort() override;
  ui::TTimer& watchdogTimer() override { return Timer2; }
  void showStatus(const std::string& text) override;
  void abortOpen(const adapters::LinkStep& failed) override;
  void retryOpenByWatchdog(const adapters::LinkStep& failed) override;
  void closePortAtOnce(const adapters::LinkStep& failed) override;
  void showWarning(const adapters::WarningReport& warning);
  // The link could not be opened or was lost: the port is closed, the user warned, and an
  // unattended run saves its list and ends.
  void loseLink(const adapters::WarningReport& warning);
  void endUnattendedRunAfterLinkLoss();
  // The command line's AUTOOPEN cannot be carried out (its port is not there): a run without a
  // user ends as one whose link was lost; a window stays for its user, the link not opened.
  void endRunWithoutLink();
  // The list halted where only the user could go on: an unattended run stops it and goes on
  // with its exit chain.
  void endUnattendedListIfHalted();
  // The sequencer's end of the list: the button back to "Send", row 0, and the exit chain.
  void finishList();
  // AUTOEXIT: save the list and close the link on Timer1's next tick, then end.
  void startExitChain();
  // The one way to run a step at Timer1's next tick (DeferredStep::None: a delay tick).
  void scheduleStep(DeferredStep step);
  bool asciiModelSelected() const;
  // The link opened (or opening) is an ASCII one.
  bool asciiLink() const { return State.LinkTransport == adapters::Transport::Ascii; }

  // The adapter's reports: a complete ASCII line, and an event code of either transport.
  void HandleResponseLine(const adapters::ResponseLine& line);
  // `asciiLine`: the reply that stands for the code, on an ASCII link.
  void handleEventCode(std::uint16_t code, std::string_view asciiLine = {});
  void applyListDecision(const ListDecision& decision);
  void storeReceivedData(std::string_view asciiLine);
  void answerSlaveRequest();

  ProgramWindows& windows_;
  std::vector<std::string> arguments_;
  // The Options menu's groups of choices, each listed once: the RS-232 rates in the order of
  // kBaudChoices, the ASCII clocks in the order of their "/K" digit.
  static constexpr std::array<int, 3> kBaudChoices = {19200, 57600, 115200};
  const std::array<ui::TMenuItem*, 3> baudItems_{
      &Menu_Options_RS232_19200, &Menu_Options_RS232_57600, &Menu_Options_RS232_115200};
  const std::array<ui::TMenuItem*, 5> asciiClockItems_{&VantorQX0BitRate, &VantorQX1BitRate,
                                                       &VantorQX2BitRate, &VantorQX3BitRate,
                                                       &VantorQX4BitRate};
  const std::array<ui::TMenuItem*, 2> frameClockItems_{&N125kHzBitRate1, &N100kHzBitRate1};
  // The device group's buttons; Vantor/EX has no model behind it.
  shared::ModelButtons modelButtons_{{{adapters::AdapterModel::Vantor, &VantorButton},
                                      {adapters::AdapterModel::VantorDU, &VantorDUButton},
                                      {adapters::AdapterModel::VarClk, &VarClkButton},
                                      {adapters::AdapterModel::VantorNX, &VantorNXButton},
                                      {adapters::AdapterModel::VantorQX, &VantorQXButton},
                                      {adapters::AdapterModel::VantorLX, &VantorLXButton},
                                      {adapters::AdapterModel::Dorrit, &DorritButton},
                                      {adapters::AdapterModel::VantorKX, &VantorKXButton}}};
  // The library's events by callback or by message 1024, into HandleAdapterEvent.
  adapters::LibraryEventRoute libraryEvents_{
      kAdapterEventMessage, adapters::WideEventCode::Masked,
      [this](std::uint16_t code) { HandleAdapterEvent(code); }};
  bool frameLinkOpened_ = false;
  bool shownBefore_ = false;
  std::unique_ptr<adapters::IdleFlushedConsole> console_;
};

}  // namespace msgcenter
