// The master operations: the destination, the data text and its dialog, Master Tx, Master Rx
// and Master TxRx in both transports with their checks and lines, and auto repeat, which clicks
// the last operation's button again 50 ms after its outcome.

#include <functional>

#include "msgmanager/data_edit_dialogs.h"
#include "msgmanager/main_window.h"
#include "msgmanager/program_windows.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "vtlink/vtlink.h"

namespace msgmanager {

namespace {

// Shared by Master Tx and Master TxRx, which show it when ParseDataText returns a negative count
// for the data text.
constexpr std::string_view kInvalidMasterData = "Invalid \"Master Tx Message Data\"";

}  // namespace

void TMain::TargetAddrBoxClick() {
  // The address is the list index doubled and cut to a byte, so index 5 gives 0x0A and every
  // address chosen here is even.
  State.TargetAddress = static_cast<std::uint8_t>(2 * TargetAddrBox.ItemIndex());
  AddEventLine(targetAddressLine(State.TargetAddress));
}

void TMain::SendDataMouseDown() {
  // The dialog edits the SendData control itself, which it was given when ProgramWindows made it,
  // so nothing is copied back here.
  windows_.MasterDataEditor().showModal();
}

void TMain::enableMasterButtons() {
  MasterTxButton.setEnabled(true);
  MasterRxButton.setEnabled(true);
  MTxRxButton.setEnabled(true);
}

void TMain::disableMasterButtons() {
  MasterTxButton.setEnabled(false);
  MasterRxButton.setEnabled(false);
  MTxRxButton.setEnabled(false);
}

// Clears only the signs of repeating: the box's colour and the three frames. Neither the
// AutoRepeat box nor AutoRepeatTimer is touched, so a timer already running still fires.
void TMain::stopRepeating() {
  AutoRepeat.setColor(ui::clDefault);
  MTxAutoRepeat.hide();
  MTxRxAutoRepeat.hide();
  MRxAutoRepeat.hide();
}

// Reached through carryOut on EndOfOperation and MasterReceived. With auto repeat on, the buttons
// stay disabled and the timer clicks the operation's button again; otherwise the buttons come back
// and the repeat signs are cleared.
void TMain::endOperation() {
  if (AutoRepeat.Checked()) {
    AutoRepeatTimer.setEnabled(true);
    return;
  }
  enableMasterButtons();
  // The focus goes back to the button of the operation that ended.
  (State.LastOperation == "Master TxRx" ? MTxRxButton
   : State.LastOperation == "Master Rx" ? MasterRxButton
                                        : MasterTxButton)
      .setFocus();
  stopRepeating();
}

// The master buttons stay disabled until endOperation, a bus error, an invalid-argument reply or
// an opened link enables them again, so a second operation cannot start before the first has its
// outcome.
void TMain::operationSent() {
  disableMasterButtons();
  if (AutoRepeat.Checked()) {
    AutoRepeat.setColor(ui::clLime);
    AutoRepeat.setFocus();
  }
}

// pendingOperation ("MTx", "MRx", "MTxRx") is used only on the ASCII link; the frame link runs
// libraryCall instead. The frame is the caller's auto-repeat marker.
void TMain::sendOperation(std::string_view pendingOperation, const std::string& asciiCommand,
                          const std::function<std::uint32_t()>& libraryCall, ui::TShape& frame) {
  if (State.asciiLink()) {
    State.PendingOperation = std::string(pendingOperation);
    // Only a transmit-then-receive expects two replies; TransmitAwaited lets handleEventCode hold
    // the operation open when the transmit part fails.
    transmitReceiveReplies_ = pendingOperation == "MTxRx" ? TransmitReceiveReplies::TransmitAwaited
                                                          : TransmitReceiveReplies::None;
    if (writeToAdapter(asciiCommand)) {
      operationSent();
    }
    // A failed write is left to the watchdog, which resynchronises and issues it again.
    startWatchdog();
  } else {
    // Called at once, so the caller's [&] lambda may safely refer to its locals.
    const std::uint32_t result = libraryCall();
    if (result == I2C_OK) {
      operationSent();
    } else {
      ReportLibraryResult(result);
      // Busy and not accepted are tried again every 50 ms while auto repeat is on.
      if (AutoRepeat.Checked() && (result == I2C_ERR_BUSY || result == I2C_ERR_FRAME_TX)) {
        AutoRepeatTimer.setEnabled(true);
      }
    }
  }
  // Shown on both transports and whatever the outcome.
  if (AutoRepeat.Checked()) {
    frame.show();
  }
}

void TMain::MasterTxButtonClick() {
  // ParseDataText fills State.TxData and returns the byte count, or a negative value for text it
  // refuses.
  const int count = ParseDataText(SendData.Text(), State.TxData);
  if (count < 0) {
    ui::messageBox(std::string(kInvalidMasterData), std::string(adapters::kWarningCaption));
    return;
  }
  AddEventLine(bytesToWriteLine(count));
  State.LastOperation = "Master Tx";
  // Read once, so the ASCII command and the library call agree on the stop.
  const bool stop = TxStopCheckBox.Checked();
  sendOperation(
      "MTx", adapters::masterTransmitMessage(State.TargetAddress, SendData.Text(), stop),
      [&] {
        return I2CMasterTx(State.TargetAddress, State.TxData.data(),
                           static_cast<std::uint32_t>(count), stop ? 1 : 0);
      },
      MTxAutoRepeat);
}

void TMain::MasterRxButtonClick() {
  const ReceiveCount count = receiveCountOf(MRCntEdit.Text());
  // receiveCountOf gives either a count or the text of the refusal.
  if (!count.Count) {
    ui::messageBox(count.Refusal, std::string(adapters::kWarningCaption));
    return;
  }
  AddEventLine(bytesToReadLine(*count.Count));
  State.RxDoStop = RxStopCheckBox.Checked() ? 1 : 0;
  // The NAK choice reaches only the library call; the ASCII command carries the count and the stop
  // alone.
  State.RxDoNak = MRxNak.Checked() ? 1 : 0;
  State.LastOperation = "Master Rx";
  sendOperation(
      "MRx", adapters::masterReceiveMessage(State.TargetAddress, *count.Count, State.RxDoStop != 0),
      [&] {
        // The result is kept in State as well as returned to sendOperation.
        State.LastLibraryResult = I2CMasterRxExt(State.TargetAddress, *count.Count,
                                                 static_cast<std::uint32_t>(State.RxDoNak),
                                                 static_cast<std::uint32_t>(State.RxDoStop));
        return State.LastLibraryResult;
      },
      MRxAutoRepeat);
}

void TMain::MTxRxButtonClick() {
  // Both entries are checked before any line is written, so a refusal leaves the events pane
  // unchanged.
  const int transmitCount = ParseDataText(SendData.Text(), State.TxData);
  if (transmitCount < 0) {
    ui::messageBox(std::string(kInvalidMasterData), std::string(adapters::kWarningCaption));
    return;
  }
  const ReceiveCount count = receiveCountOf(MRCntEdit.Text());
  if (!count.Count) {
    ui::messageBox(count.Refusal, std::string(adapters::kWarningCaption));
    return;
  }
  AddEventLine(bytesToWriteLine(transmitCount));
  AddEventLine(bytesToReadLine(*count.Count));
  State.LastOperation = "Master TxRx";
  // The final stop follows the receive's box; the transmit part never ends with a stop.
  const bool stop = RxStopCheckBox.Checked();
  sendOperation(
      "MTxRx",
      adapters::masterTransmitReceiveMessage(State.TargetAddress, SendData.Text(), *count.Count,
                                             stop),
      [&] {
        return I2CMasterTxRx(State.TargetAddress, State.TxData.data(),
                             static_cast<std::uint32_t>(transmitCount), *count.Count, stop ? 1 : 0);
      },
      MTxRxAutoRepeat);
}

// The timer is stopped first so each expiry clicks once. The click runs the whole handler again,
// so the current data text and count are parsed afresh; an unknown LastOperation clicks nothing.
void TMain::AutoRepeatTimerTimer() {
  AutoRepeatTimer.setEnabled(false);
  if (State.LastOperation == "Master Tx") {
    MasterTxButton.click();
  } else if (State.LastOperation == "Master Rx") {
    MasterRxButton.click();
  } else if (State.LastOperation == "Master TxRx") {
    MTxRxButton.click();
  }
}

}  // namespace msgmanager
