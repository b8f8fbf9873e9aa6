// The main window's shell: its creation, the first show (where the command line is applied),
// the resize rule, the close, and Timer1's deferred command-line steps.

#include "msgcenter/main_window.h"

#include "adapters/console_line.h"

#include <algorithm>
#include <array>
#include <ostream>

#include "msgcenter/program_windows.h"
#include "msgcenter/rules/data_folders.h"
#include "msgcenter/rules/unattended_run.h"
#include "ui/application.h"

namespace msgcenter {

namespace {

// The grid's fixed column widths; the data column takes what is left.
constexpr std::array<int, kMessageColumns> kColumnWidths = {35, 47, 36, 0, 30, 40};
constexpr int kMargin = 12;
// Three rows of the grid stay in sight however low the window is made.
constexpr int kMinimumGridHeight = 3 * 14 + 4;
// "Message Data Bytes"; narrower over a narrow data column.
constexpr int kDataTitleWidth = 100;

}  // namespace

TForm1::TForm1(ProgramWindows& windows, std::vector<std::string> arguments)
    : windows_(windows), arguments_(std::move(arguments)) {
  OnCreate = [this] { FormCreate(); };
  OnShow = [this] { FormShow(); };
  OnResize = [this] { FormResize(); };
  OnClose = [this](ui::TCloseAction& action) { FormClose(action); };
  ResizeBtn.OnClick = [this] { ResizeBtnClick(); };
  Button1.OnClick = [this] { Button1Click(); };
  DataBox.OnChange = [this] { DataBoxChange(); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer2.OnTimer = [this] { Timer2Timer(); };
  RetryTimer.OnTimer = [this] { RetryTimerTimer(); };
  OpenLinkBtn.OnClick = [this] { OpenLinkBtnClick(); };
  CloseLinkBtn.OnClick = [this] { CloseLinkBtnClick(); };
  MasterTxBtn.OnClick = [this] { MasterTxBtnClick(); };

  // Vantor and Vantor D/U share their handler, as Vantor/LX and Vantor/KX do.
  VantorButton.OnClick = [this] { VantorButtonClick(adapters::AdapterModel::Vantor); };
  VantorDUButton.OnClick = [this] { VantorButtonClick(adapters::AdapterModel::VantorDU); };
  VarClkButton.OnClick = [this] { VarClkButtonClick(); };
  VantorNXButton.OnClick = [this] { VantorNXButtonClick(); };
  VantorQXButton.OnClick = [this] { VantorQXButtonClick(); };
  VantorLXButton.OnClick = [this] { VantorLXButtonClick(adapters::AdapterModel::VantorLX); };
  VantorKXButton.OnClick = [this] { VantorLXButtonClick(adapters::AdapterModel::VantorKX); };
  DorritButton.OnClick = [this] { DorritButtonClick(); };
  RefreshBtn.OnClick = [this] { RefreshBtnClick(); };
  ComPortListBox.OnClick = [this] { ComPortListBoxClick(); };
  SendOnAlert.OnClick = [this] { SendOnAlertClick(); };
  BeepOnAlert.OnClick = [this] { BeepOnAlertClick(); };
  IntMonitor.OnClick = [this] { IntMonitorClick(); };

  MsgStrGrid.OnDblClick = [this] { MsgStrGridDblClick(); };
  MsgStrGrid.OnKeyDown = [this](ui::Word& key, ui::TShiftState shift) {
    MsgStrGridKeyDown(key, shift);
  };

  MenuFileNewList.OnClick = [this] { MenuFileNewListClick(); };
  MenuFileOpenList.OnClick = [this] { MenuFileOpenListClick(); };
  MenuFileSaveList.OnClick = [this] { MenuFileSaveListClick(); };
  MenuFileSaveListAs.OnClick = [this] { MenuFileSaveListAsClick(); };
  AutomationScripts1.OnClick = [this] { AutomationScripts1Click(); };
  MenuFileExit.OnClick = [this] { MenuFileExitClick(); };
  MenuLogs.OnClick = [this] { MenuLogsClick(); };
  MenuLogsCreateLogFile.OnClick = [this] { MenuOptionsCreateLogFileClick(); };
  MenuLogsViewLogFiles.OnClick = [this] { MenuFileViewLogFilesClick(); };
  Menu_Options.OnClick = [this] { Menu_OptionsClick(); };
  for (ui::TMenuItem* item : baudItems_) {
    item->OnClick = [this, item] { BaudRateItemClick(*item); };
  }
  for (ui::TMenuItem* item : frameClockItems_) {
    item->OnClick = [this, item] { FrameClockItemClick(*item); };
  }
  for (ui::TMenuItem* item : asciiClockItems_) {
    item->OnClick = [this, item] { VantorQXBitRateClick(*item); };
  }
  VarClkSelect.OnClick = [this] { VarClkSelectClick(); };
  ShowHints1.OnClick = [this] { ShowHints1Click(); };
  ReadMe1.OnClick = [this] { ReadMe1Click(); };
  RevisionReport1.OnClick = [this] { RevisionReport1Click(); };
  About1.OnClick = [this] { About1Click(); };
  QuickStart1.OnClick = [this] { QuickStart1Click(); };
}

void TForm1::FormCreate() {
  State.PendingOperation.clear();
  State.ResyncAttempt = 1;
  State.Link.emplace(
      adapters::Program::MsgCenter,
      [this](const adapters::ResponseLine& line) { HandleResponseLine(line); },
      [this] { InitAsciiAdapter(); });
  ui::Application().setOnMessage(
      [this](const platform::Message& message) { return AppMessageHandler(message); });
  ComPortListBox.setItemIndex(1);
  ComPortListBox.setItemIndex(0);
  ui::Application().setHintHidePause(5000);
  State.EditedMessage = EditedMessage{};
  State.VarClockControl = 0;
  for (int col = 0; col < kMessageColumns; ++col) {
    if (col != kDataColumn) {
      MsgStrGrid.setColWidths(col, kColumnWidths[static_cast<std::size_t>(col)]);
    }
  }
  for (int row = 0; row < MsgStrGrid.RowCount(); ++row) {
    MsgStrGrid.setCells(kNumberColumn, row, std::to_string(row + 1));
  }
  resolveDataFolders(State);
  placeControls();
}

void TForm1::FormShow() {
  // The command line is applied once: the window is shown again after it was minimized.
  if (shownBefore_) {
    return;
  }
  shownBefore_ = true;
  applyCommandLine();
  if (console_ != nullptr && !State.AutoExitMode && !State.AutoOpenPending) {
    console_->write(
        "msgcenter: nothing more to do without a window (give AUTOEXIT, or AUTOOPEN to send); "
        "the run ends\n");
    console_->flush();
    MenuFileExitClick();
  }
}

void TForm1::runUnattended(std::ostream& console) {
  console_ = std::make_unique<adapters::IdleFlushedConsole>(console);
}

void TForm1::flushConsole() {
  if (console_ != nullptr) {
    console_->flush();
  }
}

void TForm1::DataBoxChange() {
  // Not flushed here: the change of status that a reply brings comes before the next command,
  // and the line waits for the loop to go idle (or the program's end).
  if (console_ != nullptr) {
    console_->writeLine(DataBox.Text());
  }
}

void TForm1::FormResize() {
  placeControls();
}

// The resize rule, and the rest of the window following its size: the grid and the status line
// take the width and height left, Quick Start keeps to the right edge.
void TForm1::placeControls() {
  const int clientWidth = ClientWidth();
  const int gridHeight = std::max(kMinimumGridHeight, ClientHeight() - MsgStrGrid.Top() - 35);
  MsgStrGrid.setBounds(kMargin, MsgStrGrid.Top(), std::max(0, clientWidth - 2 * kMargin),
                       gridHeight);
  // Below the grid even when the window is too low for both: cut off, never over the grid.
  DataBox.setBounds(DataBox.Left(), MsgStrGrid.Top() + gridHeight + 7,
                    std::max(0, clientWidth - kMargin - DataBox.Left()), DataBox.Height());
  Label1.setTop(DataBox.Top() + 4);

  MainWindowWidths widths;
  widths.Window = Width();
  widths.OpenLinkBtn = OpenLinkBtn.Width();
  widths.MasterTxBtn = MasterTxBtn.Width();
  widths.CloseLinkBtn = CloseLinkBtn.Width();
  widths.BeepOnGrpBoxLeft = BeepOnGrpBox.Left();
  widths.BeepOnGrpBox = BeepOnGrpBox.Width();
  widths.StopOnGrpBoxLeft = StopOnGrpBox.Left();
  widths.StopOnGrpBox = StopOnGrpBox.Width();
  widths.Grid = MsgStrGrid.Width();
  for (int col = 0; col < kMessageColumns; ++col) {
    widths.GridColumns[static_cast<std::size_t>(col)] = MsgStrGrid.ColWidths(col);
  }
  widths.AutoRepeat = AutoRepeat.Width();
  widths.SendOnAlertVisible = SendOnAlert.Visible();
  const MainWindowLayout layout = layoutMainWindow(widths);

  OpenLinkBtn.setLeft(layout.OpenLinkBtnLeft);
  MasterTxBtn.setLeft(layout.MasterTxBtnLeft);
  CloseLinkBtn.setLeft(layout.CloseLinkBtnLeft);
  BeepOnGrpBox.setVisible(layout.BeepOnGrpBoxVisible);
  StopOnGrpBox.setVisible(layout.StopOnGrpBoxVisible);
  MsgStrGrid.setColWidths(kDataColumn, layout.DataColumnWidth);
  ResizeBtn.setVisible(layout.ResizeBtnVisible);
  AutoRepeat.setLeft(layout.AutoRepeatLeft);
  if (SendOnAlert.Visible()) {
    SendOnAlert.setLeft(layout.SendOnAlertLeft);
  }
  BeepOnBusError.setTop(BeepOnAlert.Visible() ? 90 : 72);
  BeepOnGrpBox.setHeight(BeepOnAlert.Visible() ? 112 : 94);

  ResizeBtn.setLeft(clientWidth - kMargin - ResizeBtn.Width());
  // Quick Start is pushed out at the right edge rather than over the title.
  const int titleEnd = Label5.Left() + Label5.Width() + 8;
  Button1.setLeft(std::max(titleEnd, clientWidth - kMargin - Button1.Width()));
  Image3.setLeft(Button1.Left() - 8 - Image3.Width());
  Image3.setVisible(Image3.Left() >= titleEnd);

  // The column titles stay over their columns.
  const int stopColumnLeft = MsgStrGrid.Left() + 1 + MsgStrGrid.ColWidths(0) +
                             MsgStrGrid.ColWidths(1) + MsgStrGrid.ColWidths(2) +
                             layout.DataColumnWidth;
  Label9.setLeft(stopColumnLeft + 2);
  Label7.setWidth(std::clamp(stopColumnLeft - Label7.Left() - 2, 0, kDataTitleWidth));
  Label8.setLeft(stopColumnLeft + MsgStrGrid.ColWidths(kStopColumn) + 2);
}

void TForm1::ResizeBtnClick() {
  setWidth(kWidenedWindowWidth);
}

void TForm1::FormClose(ui::TCloseAction& /*action*/) {
  // Nothing is sent to the adapter, and the library closes its own link when the program ends;
  // nothing of the list's work runs on once the window is gone.
  Timer1.setEnabled(false);
  Timer2.setEnabled(false);
  RetryTimer.setEnabled(false);
  State.Link->shutDown();
}

void TForm1::Button1Click() {
  QuickStart1Click();
}

int TForm1::ExitStatus() const {
  // Only a run without a user reports how it went; closing the window ends a session with 0.
  return State.AutoExitMode || console_ != nullptr ? State.RunReports.ExitStatus() : kExitCompleted;
}

}  // namespace msgcenter
