// The main window's shell: its creation, the first show (the chooser), the two panes with their
// 10,000-line rule, resize, close, and the menus.

#include "msgmanager/main_window.h"

#include <ostream>

#include "adapters/console_line.h"
#include "adapters/data_folder.h"
#include "msgmanager/adapter_chooser.h"
#include "msgmanager/info_windows.h"
#include "msgmanager/program_windows.h"
#include "msgmanager/status_window.h"
#include "platform/system.h"
#include "ui/application.h"

namespace msgmanager {

namespace {

// A pane that has more lines than this is cleared, with the other pane, before the next line.
constexpr int kPaneLineLimit = 9999;
// FormResize pushes a narrower width back up to this: a frame dragged to 500 pixels becomes 530;
// height has no limit.
constexpr int kMinimumWidth = 530;
// Milliseconds a hint stays shown, so 20 seconds, set once for the whole application in
// FormCreate.
constexpr int kHintHidePauseMs = 20000;
// Appended to the platform's data folder, then "Log Files/", to make State.LogFolder; the trailing
// slash lets that be appended directly.
constexpr std::string_view kProgramDataFolder = "Orrin/Vantor Message Manager 5.5/";

}  // namespace

// Only wires each control's event to its handler; the mouse-down lambdas drop the button, shift
// and position because neither handler uses them.
TMain::TMain(ProgramWindows& windows) : windows_(windows) {
  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
  OnResize = [this] { FormResize(); };
  OnClose = [this](ui::TCloseAction& action) { FormClose(action); };
  Button1.OnClick = [this] { Button1Click(); };
  StatusMemo.OnDblClick = [this] { StatusMemoDblClick(); };
  RecMemo.OnDblClick = [this] { RecMemoDblClick(); };

  VantorButton.OnClick = [this] { VantorButtonClick(); };
  VarClkButton.OnClick = [this] { VarClkButtonClick(); };
  VantorDUButton.OnClick = [this] { VantorDUButtonClick(); };
  VantorNXButton.OnClick = [this] { VantorNXButtonClick(); };
  VantorQXButton.OnClick = [this] { VantorQXButtonClick(); };
  VantorLXButton.OnClick = [this] { VantorLXButtonClick(); };
  DorritButton.OnClick = [this] { DorritButtonClick(); };

  OpenButton.OnClick = [this] { OpenButtonClick(); };
  CloseButton.OnClick = [this] { CloseButtonClick(); };
  WatchdogTimer.OnTimer = [this] { WatchdogTimerTimer(); };
  VantorNXOpenP2Timer.OnTimer = [this] { VantorNXOpenP2TimerTimer(); };

  TargetAddrBox.OnClick = [this] { TargetAddrBoxClick(); };
  SendData.OnMouseDown = [this](ui::TMouseButton, ui::TShiftState, int, int) {
    SendDataMouseDown();
  };
  MasterTxButton.OnClick = [this] { MasterTxButtonClick(); };
  MasterRxButton.OnClick = [this] { MasterRxButtonClick(); };
  MTxRxButton.OnClick = [this] { MTxRxButtonClick(); };
  AutoRepeatTimer.OnTimer = [this] { AutoRepeatTimerTimer(); };

  SlaveDataEdit.OnMouseDown = [this](ui::TMouseButton, ui::TShiftState, int, int) {
    SlaveDataEditMouseDown();
  };
  SlaveDataEdit.OnExit = [this] { SlaveDataEditExit(); };
  AssertIntBtn.OnClick = [this] { AssertIntBtnClick(); };
  ReleaseIntBtn.OnClick = [this] { ReleaseIntBtnClick(); };

  N1.OnClick = [this] { N1Click(); };
  OpenLogFile1.OnClick = [this] { OpenLogFile1Click(); };
  Status1.OnClick = [this] { Status1Click(); };
  LogFile1.OnClick = [this] { LogFile1Click(); };
  ShowHints1.OnClick = [this] { ShowHints1Click(); };
  ReadMe1.OnClick = [this] { ReadMe1Click(); };
  RevisionReport1.OnClick = [this] { RevisionReport1Click(); };
  About1.OnClick = [this] { About1Click(); };
  QuickStart1.OnClick = [this] { QuickStart1Click(); };
}

void TMain::FormCreate() {
  State.ResyncAttempt = 1;
  ui::Application().setHintHidePause(kHintHidePauseMs);
  // Every application message passes through DLLMsg from here on; the destructor sets the hook
  // back to empty so none reaches the window once it is gone.
  ui::Application().setOnMessage(
      [this](const platform::Message& message) { return DLLMsg(message); });
  // The ASCII link is built once, here, and lives in State; each complete reply line it assembles
  // goes to HandleResponseLine.
  State.Link.emplace(
      adapters::Program::MsgManager,
      [this](const adapters::ResponseLine& line) { HandleResponseLine(line); },
      // The second phase waits a second after "*"; a running timer keeps its period.
      [this] { VantorNXOpenP2Timer.setEnabled(true); });

  // The destination and the host's own slave address both start at 0x6E; the list's index is set
  // only after its items are added, since it selects among them.
  State.TargetAddress = 0x6E;
  for (const std::string& item : destinationAddressItems()) {
    TargetAddrBox.Items().add(item);
  }
  TargetAddrBox.setItemIndex(kDefaultDestinationIndex);
  State.LinkRecord.HostSlaveAddr = 0x6E;
  State.VarClockControl = 0;
  const std::string dataFolder = platform::dataFolder();
  // With no data folder the log folder stays empty instead of becoming a relative path under the
  // working directory.
  State.LogFolder =
      dataFolder.empty() ? "" : dataFolder + std::string(kProgramDataFolder) + "Log Files/";
  AddEventLine("Welcome to the Vantor Message Manager");
}

void TMain::FormShow() {
  // A chosen model means the chooser has already run, so a show after restoring from minimized
  // does not open it again.
  if (SelectedModel()) {
    return;  // shown again after it was minimized
  }
  // Modal: FormShow continues only once the chooser is closed, with or without a choice.
  windows_.Chooser().showModal();
  // Without a window (headless) no one can choose: the chooser is closed, and the run ends.
  if (!SelectedModel() && Visible()) {
    if (console_ != nullptr) {
      console_->write("msgmanager: nothing to do without a window; the run ends\n");
      console_->flush();
    }
    close();
  }
}

// Calling it again replaces the previous console wrapper.
void TMain::runUnattended(std::ostream& console) {
  console_ = std::make_unique<adapters::IdleFlushedConsole>(console);
}

void TMain::flushConsole() {
  if (console_ != nullptr) {
    console_->flush();
  }
}

void TMain::FormResize() {
  if (Width() < kMinimumWidth) {
    setWidth(kMinimumWidth);
  }
}

// The close action is left as it is, so the window closes; the link is torn down and both timers
// stopped so no tick works on a closed link.
void TMain::FormClose(ui::TCloseAction& /*action*/) {
  TearDownLink();
  AutoRepeatTimer.setEnabled(false);
  VantorNXOpenP2Timer.setEnabled(false);
}

TMain::~TMain() {
  // Only a frame-based link is closed here; TearDownLink in FormClose handles both transports.
  if (frameLinkOpened_) {
    I2CClose();
  }
  ui::Application().setOnMessage({});
}

// ---- The two panes -----------------------------------------------------------------------------

void TMain::clearPanes() {
  StatusMemo.clear();
  RecMemo.clear();
}

void TMain::AddEventLine(const std::string& text) {
  // Holds each pane to 10,000 lines: at 9,999 a line is added giving 10,000; the next call sees
  // 10,000 > 9,999, clears both panes, and that line becomes the first.
  if (StatusMemo.Lines().Count() > kPaneLineLimit) {
    clearPanes();
  }
  StatusMemo.Lines().add(text);
  if (console_ != nullptr) {
    console_->writeLine(text);
  }
}

void TMain::AddReceivedLine(const std::string& text) {
  if (RecMemo.Lines().Count() > kPaneLineLimit) {
    clearPanes();
  }
  RecMemo.Lines().add(text);
  if (console_ != nullptr) {
    // On the console both panes share one stream, so received lines carry a prefix to tell them
    // from events.
    console_->writeLine("Received: " + text);
  }
}

// Clears only this pane, unlike the line limit, which clears both.
void TMain::StatusMemoDblClick() {
  StatusMemo.clear();
}

void TMain::RecMemoDblClick() {
  RecMemo.clear();
}

// ---- Menus -------------------------------------------------------------------------------------

void TMain::Button1Click() {
  QuickStart1Click();
}

// Exit goes through close(), so FormClose still tears down the link.
void TMain::N1Click() {
  close();
}

void TMain::Status1Click() {
  windows_.StatusWindow().showModal();
}

void TMain::ShowHints1Click() {
  // The check mark is set from the value read back, so it follows whatever the application holds.
  ui::Application().setShowHint(!ui::Application().ShowHint());
  ShowHints1.setChecked(ui::Application().ShowHint());
}

void TMain::ReadMe1Click() {
  windows_.ReadMe().showModal();
}

void TMain::RevisionReport1Click() {
  windows_.RevisionReport().showModal();
}

void TMain::About1Click() {
  windows_.AboutBox().showModal();
}

// Modeless: shown again, it only comes to the front.
void TMain::QuickStart1Click() {
  windows_.QuickStart().show();
}

void TMain::LogFile1Click() {
  // An enabled Open button serves as the sign that no link is open.
  if (OpenButton.Enabled()) {
    OpenLogFile1Click();
    return;
  }
  // The library keeps its log file open while the link is open.
  ui::informationBox("Close Vantor Link to view Log File");
}

// Any path is opened, however long: a choice that did nothing without a word would look like
// a broken menu.
void TMain::OpenLogFile1Click() {
  // A folder problem is only reported; the dialog still opens at the given folder.
  if (const std::optional<std::string> problem = adapters::prepareFolder(State.LogFolder)) {
    ui::messageBox(*problem, std::string(adapters::kWarningCaption));
  }
  OpenDialog1.setInitialDir(State.LogFolder);
  if (!OpenDialog1.execute()) {
    return;
  }
  const std::string path = OpenDialog1.FileName();
  // An unreadable file gets the same message as a failed launch.
  if (!platform::checkReadable(path) || !platform::openWithAssociatedProgram(path)) {
    ui::messageBox("Cannot Open Log File", "Log File Error");
  }
}

}  // namespace msgmanager
