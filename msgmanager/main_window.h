#pragma once
// The Message Manager's main window: the adapter model, the link, one master transmit, receive
// or transmit-then-receive at a time to a chosen address, the data another master reads from the
// adapter, the /INT output, and two panes, the communication events and the received messages.
// The header reads as the window's description; the handlers live in files by concern:
//   main_window.cpp          creation, first show, the two panes, resize, close, menus
//   main_window_models.cpp   the adapter choice and its port discovery
//   main_window_link.cpp     Open and Close in both transports, the watchdog, TearDownLink
//   main_window_master.cpp   the destination, the data text, the three master operations, auto
//                            repeat
//   main_window_events.cpp   the adapter's reports of both transports: HandleAdapterEvent for
//                            the library's event codes, HandleResponseLine for ASCII lines
//   main_window_slave.cpp    the slave transmit text and answer, the /INT output

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/ascii_link.h"
#include "adapters/console_line.h"
#include "adapters/library_events.h"
#include "msgmanager/rules/event_rules.h"
#include "msgmanager/rules/link_sequences.h"
#include "msgmanager/rules/master_rules.h"
#include "msgmanager/rules/program_state.h"
#include "platform/loop.h"
#include "shared/adapter_pictures.h"
#include "shared/model_buttons.h"
#include "shared/timer_watchdog.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/menu.h"
#include "ui/timer.h"

namespace msgmanager {

class ProgramWindows;

class TMain : public ui::TForm, private shared::TimerWatchdogHost {
 public:
  explicit TMain(ProgramWindows& windows);
  // A frame-based link still open is closed, as the library does when the program ends.
  ~TMain() override;

  UI_FORM({.Caption = "Orrin Systems Corp. - Vantor Message Manager",
           .ClientWidth = 608,
           .ClientHeight = 532,
           .BorderIcons = ui::biSystemMenu | ui::biMinimize,
           .Position = ui::poScreenCenter,
           .Scaled = false});

  // ---- Title -------------------------------------------------------------------------------
  UI_CONTROL(ui::TImage, Image2, this,
             {.Bounds = {12, 6, 36, 36},
              .Picture = std::string(shared::kIconPicture),
              .Center = true});
  UI_CONTROL(ui::TLabel, Label1, this,
             {.Caption = "Vantor Message Manager",
              .Bounds = {56, 12, 260, 24},
              .Font = ui::TFont{.Size = 14, .Bold = true}});
  // The logo drawn at 160 x 48, shown at three quarters of its size.
  UI_CONTROL(ui::TImage, Image1, this,
             {.Bounds = {388, 6, 120, 36},
              .Picture = std::string(shared::kLogoPicture),
              .Stretch = true});
  UI_CONTROL(ui::TButton, Button1, this,
             {.Caption = "Quick Start", .Bounds = {516, 12, 80, 25}, .Hint = "Click for help"});

  // ---- The two panes ------------------------------------------------------------------------
  UI_CONTROL(ui::TLabel, Label3, this,
             {.Caption = "Communication Events:", .Bounds = {12, 50, 200, 13}});
  UI_CONTROL(ui::TMemo, StatusMemo, this,
             {.Bounds = {12, 66, 280, 226},
              .Hint = "Displays Vantor Communication Events.  Double-click to Clear.",
              .ReadOnly = true,
              .ScrollBars = ui::ssVertical});
  UI_CONTROL(ui::TLabel, Label6, this,
             {.Caption = "Received Messages:", .Bounds = {12, 302, 150, 13}});
  UI_CONTROL(ui::TCheckBox, HexDisplay, this,
             {.Caption = "Hex Display",
              .Bounds = {196, 300, 96, 17},
              .Hint = "Display All Received Data in Hex (~00...~FF) Format",
              .Checked = true});
  UI_CONTROL(ui::TMemo, RecMemo, this,
             {.Bounds = {12, 318, 280, 202},
              .Hint = "Displays Vantor Master or Slave Received Messages.  Double-click to Clear.",
              .ReadOnly = true,
              .ScrollBars = ui::ssVertical});

  // ---- The adapter and the link --------------------------------------------------------------
  UI_CONTROL(ui::TGroupBox, DeviceSelect, this,
             {.Caption = "DeviceSelect", .Bounds = {304, 48, 292, 96}});
  UI_CONTROL(ui::TRadioButton, VantorButton, &DeviceSelect,
             {.Caption = "Vantor",
              .Bounds = {10, 18, 90, 17},
              .Hint = "Vantor (#VT-10) Windows to I2C Bus Host Adapter"});
  UI_CONTROL(ui::TRadioButton, VarClkButton, &DeviceSelect,
             {.Caption = "Variable",
              .Bounds = {10, 36, 90, 17},
              .Hint = "Variable Clock (#VT-10-V) I2C Bus Host Adapter"});
  UI_CONTROL(ui::TRadioButton, VantorDUButton, &DeviceSelect,
             {.Caption = "Vantor D/U",
              .Bounds = {10, 54, 90, 17},
              .Hint = "Vantor DLL/USB (#VT-10D/U) Windows to I2C Bus Host Adapter"});
  UI_CONTROL(ui::TRadioButton, VantorNXButton, &DeviceSelect,
             {.Caption = "Vantor/NX",
              .Bounds = {150, 18, 90, 17},
              .Hint = "Vantor/NX (#VT-20) RS-232 to I2C Bus Host Adapter"});
  UI_CONTROL(ui::TRadioButton, VantorQXButton, &DeviceSelect,
             {.Caption = "Vantor/QX",
              .Bounds = {150, 36, 90, 17},
              .Hint = "Vantor/QX (#VT-30) ASCII Fast Mode I2C Bus Host Adapter"});
  UI_CONTROL(ui::TRadioButton, VantorLXButton, &DeviceSelect,
             {.Caption = "Vantor/LX",
              .Bounds = {150, 54, 90, 17},
              .Hint = "Vantor/LX (#VT-40) USB to I2C Bus Host Adapter"});
  UI_CONTROL(ui::TRadioButton, DorritButton, &DeviceSelect,
             {.Caption = "Dorrit",
              .Bounds = {150, 72, 90, 17},
              .Hint = "Dorrit (#DR-70) USB to I2C Bus Host Adapter"});
  // The Vantor/KX cannot be chosen in this program.
  UI_CONTROL(ui::TRadioButton, VantorKXButton, &DeviceSelect,
             {.Caption = "Vantor/KX", .Bounds = {10, 72, 90, 17}, .Visible = false});

  UI_CONTROL(ui::TButton, OpenButton, this,
             {.Caption = "Open",
              .Bounds = {304, 152, 90, 25},
              .Hint = "Click Here to Open the link to Vantor."});
  UI_CONTROL(ui::TButton, CloseButton, this,
             {.Caption = "Close",
              .Bounds = {404, 152, 90, 25},
              .Hint = "Click Here to Close the link to Vantor.",
              .Enabled = false});
  // Serial numbers found by port discovery, in step with the setup dialog's port list.
  UI_CONTROL(ui::TListBox, SNListBox, this,
             {.Bounds = {0, 0, 0, 0}, .Hint = "Select PC Communications Port", .Visible = false});

  // ---- Master operations --------------------------------------------------------------------
  UI_CONTROL(ui::TLabel, TargetAddr, this,
             {.Caption = "I2C Destination Address:", .Bounds = {304, 190, 140, 13}});
  UI_CONTROL(ui::TListBox, TargetAddrBox, this,
             {.Bounds = {448, 186, 148, 56},
              .Hint = "Select the I2C Slave Address to Receive the Message."});
  UI_CONTROL(ui::TLabel, Label2, this,
             {.Caption = "Master Tx Message Data (ASCII Text or Hex ~00...~FF):",
              .Bounds = {304, 250, 292, 13}});
  UI_CONTROL(ui::TEdit, SendData, this,
             {.Text = "~00~01~02",
              .Bounds = {304, 266, 292, 21},
              .Hint = "Master Transmit Message Data. Click to Enter or Edit.",
              .ReadOnly = true,
              .MaxLength = kMasterDataLength});
  // The lime frames of a running auto repeat, behind the three operation buttons.
  UI_CONTROL(ui::TShape, MTxAutoRepeat, this,
             {.Bounds = {301, 293, 96, 31},
              .Hint = "MasterTx Auto Repeat in Progress",
              .Visible = false,
              .BrushColor = ui::clLime,
              .PenColor = ui::clLime});
  UI_CONTROL(ui::TShape, MTxRxAutoRepeat, this,
             {.Bounds = {401, 293, 96, 31},
              .Hint = "MasterTxRx Auto Repeat in Progress",
              .Visible = false,
              .BrushColor = ui::clLime,
              .PenColor = ui::clLime});
  UI_CONTROL(ui::TShape, MRxAutoRepeat, this,
             {.Bounds = {503, 335, 96, 31},
              .Hint = "MasterRx Auto Repeat in Progress",
              .Visible = false,
              .BrushColor = ui::clLime,
              .PenColor = ui::clLime});
  UI_CONTROL(ui::TButton, MasterTxButton, this,
             {.Caption = "Master Tx",
              .Bounds = {304, 296, 90, 25},
              .Hint = "Click to send an I2C Master Transmit Message.",
              .Enabled = false});
  UI_CONTROL(ui::TButton, MTxRxButton, this,
             {.Caption = "Master TxRx",
              .Bounds = {404, 296, 90, 25},
              .Hint = "Click to send an I2C Master Transmit Message followed by a Master Receive "
                      "Message.",
              .Enabled = false});
  UI_CONTROL(ui::TCheckBox, TxStopCheckBox, this,
             {.Caption = "doStop",
              .Bounds = {506, 300, 64, 17},
              .Hint = "Check to Master Tx or TxRx with a Stop.  No Stop allows you to send "
                      "Repeated Starts",
              .Checked = true});
  UI_CONTROL(ui::TLabel, Label4, this, {.Caption = "Bytes to", .Bounds = {304, 334, 60, 13}});
  UI_CONTROL(ui::TLabel, Label7, this, {.Caption = "Master Rx:", .Bounds = {304, 348, 60, 13}});
  UI_CONTROL(ui::TEdit, MRCntEdit, this,
             {.Text = "1",
              .Bounds = {368, 338, 36, 21},
              .Hint = "Enter the number of bytes to Master Read (0...256).",
              .MaxLength = 3});
  UI_CONTROL(ui::TCheckBox, RxStopCheckBox, this,
             {.Caption = "doStop",
              .Bounds = {412, 332, 64, 17},
              .Hint = "Check to Master Rx with a Stop.  No Stop allows you to send Repeated Starts",
              .Checked = true});
  UI_CONTROL(ui::TCheckBox, MRxNak, this,
             {.Caption = "doNak",
              .Bounds = {412, 350, 64, 17},
              .Hint = "Check Here to Negative Acknowledge (Nak) the last byte of a Master Rx "
                      "Message.  Most I2C Slave Transmitters require this Nak to get off the I2C "
                      "Bus.",
              .Checked = true});
  UI_CONTROL(ui::TButton, MasterRxButton, this,
             {.Caption = "Master Rx",
              .Bounds = {506, 338, 90, 25},
              .Hint = "Click to send an I2C Master Read Message.",
              .Enabled = false});
  UI_CONTROL(ui::TCheckBox, AutoRepeat, this,
             {.Caption = "Auto Repeat",
              .Bounds = {304, 376, 100, 17},
              .Hint = "Check to Auto Repeat Master Tx, Rx, or TxRx upon completion"});

  // ---- Slave transmit and the /INT output ---------------------------------------------------
  UI_CONTROL(ui::TLabel, Label5, this,
             {.Caption = "Slave Tx Message Data (ASCII Text or Hex ~00...~FF):",
              .Bounds = {304, 406, 292, 13}});
  UI_CONTROL(ui::TEdit, SlaveDataEdit, this,
             {.Text = "~00~01~02",
              .Bounds = {304, 422, 292, 21},
              .Hint = "Slave Transmit Message Data. Click to Enter or Edit.",
              .ReadOnly = true,
              .MaxLength = kSlaveDataLength});
  UI_CONTROL(ui::TButton, AssertIntBtn, this,
             {.Caption = "Assert /INT",
              .Bounds = {304, 456, 90, 25},
              .Hint = "Click to Assert /INT Signal (Vantor/QX, Vantor/LX Only)",
              .Enabled = false});
  UI_CONTROL(ui::TButton, ReleaseIntBtn, this,
             {.Caption = "Release /INT",
              .Bounds = {404, 456, 90, 25},
              .Hint = "Click to Release /INT Signal (Vantor/QX, Vantor/LX Only)",
              .Enabled = false});

  // ---- Timers and the log file dialog -------------------------------------------------------
  UI_COMPONENT(ui::TTimer, AutoRepeatTimer, this, {.Enabled = false, .Interval = 50});
  UI_COMPONENT(ui::TTimer, WatchdogTimer, this, {.Enabled = false, .Interval = 2000});
  // The second phase of the ASCII open. Its first tick after start-up finds nothing armed.
  UI_COMPONENT(ui::TTimer, VantorNXOpenP2Timer, this, {.Enabled = true, .Interval = 1000});
  UI_COMPONENT(ui::TOpenDialog, OpenDialog1, this,
               {.Title = "Open Log File", .Filter = "Log File|*.TXT"});

  // ---- Main menu ----------------------------------------------------------------------------
  UI_COMPONENT(ui::TMainMenu, MainMenu1, this);
  UI_COMPONENT(ui::TMenuItem, File1, &MainMenu1, {.Caption = "&File"});
  UI_COMPONENT(ui::TMenuItem, OpenLogFile1, &File1,
               {.Caption = "Open Log File...", .Visible = false});
  UI_COMPONENT(ui::TMenuItem, N1, &File1, {.Caption = "E&xit"});
  UI_COMPONENT(ui::TMenuItem, View1, &MainMenu1, {.Caption = "&View"});
  UI_COMPONENT(ui::TMenuItem, Status1, &View1, {.Caption = "&Status"});
  UI_COMPONENT(ui::TMenuItem, LogFile1, &View1, {.Caption = "&Log File"});
  UI_COMPONENT(ui::TMenuItem, Options1, &MainMenu1, {.Caption = "Options"});
  UI_COMPONENT(ui::TMenuItem, ShowHints1, &Options1, {.Caption = "Show &Hints", .Checked = true});
  UI_COMPONENT(ui::TMenuItem, Help1, &MainMenu1, {.Caption = "&Help"});
  UI_COMPONENT(ui::TMenuItem, Contents1, &Help1,
               {.Caption = "&Contents", .Enabled = false, .Visible = false});
  UI_COMPONENT(ui::TMenuItem, TopicSearch1, &Help1,
               {.Caption = "&Topic Search", .Enabled = false, .Visible = false});
  UI_COMPONENT(ui::TMenuItem, N3, &Help1, {.Caption = "-", .Enabled = false, .Visible = false});
  UI_COMPONENT(ui::TMenuItem, ReadMe1, &Help1, {.Caption = "&ReadMe..."});
  UI_COMPONENT(ui::TMenuItem, RevisionReport1, &Help1, {.Caption = "R&evision Report..."});
  UI_COMPONENT(ui::TMenuItem, About1, &Help1, {.Caption = "&About..."});
  UI_COMPONENT(ui::TMenuItem, QuickStart1, &Help1, {.Caption = "Quick Start..."});

  // The program-wide state; the other windows reach it through ProgramWindows.
  ProgramState State;

  // No one is at a window (a headless run): every line of the events pane is also written to
  // `console` with a time stamp, flushed when the loop goes idle and by flushConsole().
  void runUnattended(std::ostream& console);
  void flushConsole();

  // ---- Shell (main_window.cpp) ------------------------------------------------------------
  void FormCreate();
  void FormShow();
  void FormResize();
  void FormClose(ui::TCloseAction& action);
  void AddEventLine(const std::string& text);
  void AddReceivedLine(const std::string& text);
  void StatusMemoDblClick();
  void RecMemoDblClick();
  void Button1Click();
  void N1Click();
  void Status1Click();
  void ShowHints1Click();
  void ReadMe1Click();
  void RevisionReport1Click();
  void About1Click();
  void QuickStart1Click();
  void LogFile1Click();
  void OpenLogFile1Click();

  // ---- The adapter (main_window_models.cpp) ------------------------------------------------
  void VantorButtonClick();
  void VarClkButtonClick();
  void VantorDUButtonClick();
  void VantorNXButtonClick();
  void VantorQXButtonClick();
  void VantorLXButtonClick();
  void DorritButtonClick();
  // The model chosen (State.Model); none before the chooser's first choice.
  std::optional<adapters::AdapterModel> SelectedModel() const;
  // Checks the model's button, which runs its choice handler as a click does.
  void selectModel(adapters::AdapterModel model);

  // ---- The link (main_window_link.cpp) ------------------------------------------------------
  enum class LinkState { Closed, Opening, Open, Closing };
  void OpenButtonClick();
  void CloseButtonClick();
  void OpenLink();
  // The library open of a frame-based model, and the two phases of an ASCII one.
  void OpenFrameLink();
  void OpenAsciiLink();
  void InitAsciiAdapter();
  void TearDownLink();
  void WatchdogTimerTimer();
  void VantorNXOpenP2TimerTimer();
  void ShowTimeOutWarning();
  void ReportLibraryResult(std::uint32_t code);
  // The application's message hook: message 2222 carries an event code.
  bool DLLMsg(const platform::Message& message);

  // ---- Master operations (main_window_master.cpp) -------------------------------------------
  void TargetAddrBoxClick();
  void SendDataMouseDown();
  void MasterTxButtonClick();
  void MasterRxButtonClick();
  void MTxRxButtonClick();
  void AutoRepeatTimerTimer();

  // ---- The adapter's reports (main_window_events.cpp) ---------------------------------------
  // An event code of the link library. An ASCII adapter's replies come as whole lines from its
  // link, into HandleResponseLine.
  void HandleAdapterEvent(std::uint16_t value);

  // ---- Slave operations and /INT (main_window_slave.cpp) ------------------------------------
  void SlaveDataEditMouseDown();
  void SlaveDataEditExit();
  void SlaveTransmit();
  void AssertIntBtnClick();
  void ReleaseIntBtnClick();

 private:
  void chooseModel(adapters::AdapterModel model);
  void clearPanes();
  bool writeToAdapter(std::string_view text);
  void showLinkState(LinkState state);
  // "Stop repeating": Auto Repeat back to its normal colour, the three frames hidden.
  void stopRepeating();
  // "End of operation": auto repeat, or the master buttons back for the user.
  void endOperation();
  void enableMasterButtons();
  void disableMasterButtons();
  // An operation went out: the buttons wait for its outcome, Auto Repeat shows it repeats.
  void operationSent();
  // A master operation: the ASCII command written (`pendingOperation` then names it), or the
  // library's call made; `frame` shows the operation repeats.
  void sendOperation(std::string_view pendingOperation, const std::string& asciiCommand,
                     const std::function<std::uint32_t()>& libraryCall, ui::TShape& frame);
  // The name of the port the ASCII open uses, for its failure lines.
  std::string portName() const;

  // The adapter's reports: a complete ASCII line, and an event code of either transport.
  void HandleResponseLine(const adapters::ResponseLine& line);
  // `asciiLine`: the reply that stands for the code, on an ASCII link.
  void handleEventCode(std::uint16_t code, std::string_view asciiLine = {});
  // What ends an event: the rule's follow-up.
  void carryOut(EventFollowUp followUp, std::string_view asciiLine);
  void showReceivedData(ReceivedForm form, std::string_view asciiLine);

  // What the link's steps ask of the window (adapters::LinkStepHost).
  int selectedPort() override;
  ui::TTimer& watchdogTimer() override { return WatchdogTimer; }
  void showStatus(const std::string& text) override;
  void abortOpen(const adapters::LinkStep& failed) override;
  void retryOpenByWatchdog(const adapters::LinkStep& failed) override;
  void closePortAtOnce(const adapters::LinkStep& failed) override;
  // The step's own line (and box) when a failure ends the open or the close.
  void reportStepFailure(const adapters::LinkStep& failed);

  ProgramWindows& windows_;
  std::unique_ptr<adapters::IdleFlushedConsole> console_;
  // The library's events by callback or by message 2222; a parameter wider than an event code
  // reaches no event handling.
  adapters::LibraryEventRoute libraryEvents_{
      kAdapterEventMessage, adapters::WideEventCode::Dropped,
      [this](std::uint16_t code) { HandleAdapterEvent(code); }};
  bool frameLinkOpened_ = false;
  // An ASCII transmit-then-receive is answered twice, once for each part. A failed transmit is
  // reported at once, and the operation ends as that report says when the receive's reply has
  // come (showing what it read): one outcome, as the library gives, and no reply of the
  // operation left to be taken for the next one's.
  enum class TransmitReceiveReplies { None, TransmitAwaited, ReceiveTrails };
  TransmitReceiveReplies transmitReceiveReplies_ = TransmitReceiveReplies::None;
  EventFollowUp failedTransmitFollowUp_ = EventFollowUp::None;
  shared::ModelButtons modelButtons_{{{adapters::AdapterModel::Vantor, &VantorButton},
                                      {adapters::AdapterModel::VarClk, &VarClkButton},
                                      {adapters::AdapterModel::VantorDU, &VantorDUButton},
                                      {adapters::AdapterModel::VantorNX, &VantorNXButton},
                                      {adapters::AdapterModel::VantorQX, &VantorQXButton},
                                      {adapters::AdapterModel::VantorLX, &VantorLXButton},
                                      {adapters::AdapterModel::Dorrit, &DorritButton}}};
};

}  // namespace msgmanager
