// Sending the list: one message at a time from the top row, each message's delay in 100 ms
// ticks of `Timer1`, the next one when the adapter has reported the outcome of the last, Auto
// Repeat and Send On /INT, the resend after a busy report, and the command line's chain of
// AUTOSEND, AUTOSAVE and AUTOEXIT. Nothing here waits for the adapter: the outcome of a message
// comes back through the event handling (main_window_events.cpp).

#include <utility>

#include "adapters/resync.h"
#include "msgcenter/main_window.h"
#include "msgcenter/rules/event_rules.h"
#include "msgcenter/rules/sequencer_rules.h"
#include "msgcenter/rules/watchdog_rules.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "vtlink/vtlink.h"

namespace msgcenter {

void TForm1::MasterTxBtnClick() {
  if (isSending()) {
    // A message already out still completes; its outcome then only selects row 0.
    State.ResyncAttempt = adapters::kResyncGivenUp;
    State.PendingOperation.clear();
    MasterTxBtn.setCaption("Send");
    MsgStrGrid.setDragMode(ui::dmManual);
    return;
  }
  MasterTxBtn.setCaption("Stop");
  MsgStrGrid.setDragMode(ui::dmAutomatic);
  MsgStrGrid.setRow(0);
  State.RetriesInARow = 0;
  if (!isOccupied(MsgStrGrid.Rows(0))) {
    ui::messageBox(std::string(kNoMessagesToTransmit), std::string(adapters::kWarningCaption));
    MasterTxBtn.setCaption("Send");
    MsgStrGrid.setDragMode(ui::dmManual);
    State.RunReports.note(kNotSentReport);
    if (State.AutoExitMode) {
      startExitChain();
    }
    return;
  }
  SendCurrentMessage();
}

void TForm1::SendCurrentMessage() {
  const int row = MsgStrGrid.Row();
  if (!isOccupied(MsgStrGrid.Rows(row))) {
    return;
  }
  const bool ascii = asciiLink();
  const PreparedMessage prepared = prepareMessage(
      MsgStrGrid.Rows(row), row, ascii ? adapters::Transport::Ascii : adapters::Transport::Frame);
  if (prepared.Refusal) {
    ui::messageBox(*prepared.Refusal, std::string(adapters::kWarningCaption));
    DataBox.setText(notSentStatusText(row));
    State.RunReports.note(kNotSentReport);
    endUnattendedListIfHalted();
    return;
  }
  const OutgoingMessage& message = prepared.Message;
  if (ascii) {
    State.PendingOperation = std::string(pendingOperationOf(message));
    if (writeToAdapter(asciiMessageCommand(message))) {
      DataBox.setText(sendingStatusText(message));
    } else {
      // The watchdog's expiry soon resynchronises the link.
      Timer2.setInterval(static_cast<unsigned>(kWatchdogWriteFailedMs));
    }
    startWatchdog();
    return;
  }
  // A write without data still goes out: its first block carries the address alone. The
  // library refuses a null data pointer, which an empty vector may give, whatever the length.
  static constexpr std::uint8_t kNoData = 0;
  const std::uint8_t* data =
      message.TransmitBytes.empty() ? &kNoData : message.TransmitBytes.data();
  const std::uint32_t result =
      message.IsRead
          ? I2CMasterRxExt(message.Address, message.ByteCount(), kReceiveNack, message.DoStop)
          : I2CMasterTx(message.Address, data, message.ByteCount(), message.DoStop);
  if (result == I2C_OK) {
    DataBox.setText(sendingStatusText(message));
    return;
  }
  const FrameRefusal refusal = frameRefusal(message.IsRead, result);
  DataBox.setText(refusal.StatusText);
  State.RunReports.note(refusal.Report);
  if (refusal.RetriesSoon) {
    if (BeepOnBusy.Checked()) {
      ui::Application().beep();
    }
    RetryCurrentMessage();
    return;
  }
  ui::messageBox(refusal.BoxText, std::string(adapters::kWarningCaption));
  endUnattendedListIfHalted();
}

void TForm1::AdvanceAfterMessage() {
  State.RetriesInARow = 0;
  if (!isSending()) {
    MsgStrGrid.setRow(0);
    return;
  }
  State.DelayTicks = delayTicksOf(MsgStrGrid.Rows(MsgStrGrid.Row()));
  if (State.DelayTicks != 0) {
    Timer1.setEnabled(true);
    return;
  }
  const int next = MsgStrGrid.Row() + 1;
  if (next < MsgStrGrid.RowCount() && isOccupied(MsgStrGrid.Rows(next))) {
    MsgStrGrid.setRow(next);
  } else if (!State.AutoExitMode && (AutoRepeat.Checked() || State.SendOnIntPending)) {
    State.SendOnIntPending = false;
    MsgStrGrid.setRow(0);
  } else {
    finishList();
    return;
  }
  SendCurrentMessage();
}

void TForm1::RetryCurrentMessage() {
  if (State.AutoExitMode && ++State.RetriesInARow > kUnattendedRetryLimit) {
    State.RunReports.note(RunReport::ErrorReport);
    endUnattendedListIfHalted();
    return;
  }
  // A resend already waiting keeps its time.
  RetryTimer.setEnabled(true);
}

void TForm1::Timer1Timer() {
  const DeferredStep step = std::exchange(State.NextStep, DeferredStep::None);
  switch (step) {
    case DeferredStep::None:
      break;
    case DeferredStep::AutoSendPending:
      Timer1.setEnabled(false);
      MasterTxBtn.click();
      return;
    case DeferredStep::AutoExitClosePending:
      Timer1.setEnabled(false);
      if (!State.AutoSaveFileName.empty()) {
        MenuFileSaveListClick();  // saves to AutoSaveFileName and empties it
      }
      CloseLinkBtn.click();
      return;
    case DeferredStep::AutoExitQuitPending:
      Timer1.setEnabled(false);
      MenuFileExitClick();
      return;
  }
  // A delay tick. Stop pressed during the delay: the list ends here.
  if (!isSending() || State.DelayTicks == 0) {
    MasterTxBtn.setCaption("Send");
    MsgStrGrid.setDragMode(ui::dmManual);
    MsgStrGrid.setRow(0);
    Timer1.setEnabled(false);
    return;
  }
  if (--State.DelayTicks > 0) {
    return;
  }
  Timer1.setEnabled(false);
  const int next = MsgStrGrid.Row() + 1;
  const bool endOfList = next >= MsgStrGrid.RowCount() || !isOccupied(MsgStrGrid.Rows(next));
  // After a delay, Auto Repeat and a pending /INT start win over AUTOEXIT.
  if (endOfList) {
    MsgStrGrid.setRow(0);
    if (!AutoRepeat.Checked() && !State.SendOnIntPending) {
      finishList();
      return;
    }
  } else {
    MsgStrGrid.setRow(next);
  }
  State.SendOnIntPending = false;
  SendCurrentMessage();
}

void TForm1::RetryTimerTimer() {
  RetryTimer.setEnabled(false);
  if (isSending()) {
    SendCurrentMessage();
  }
}

void TForm1::StopSending() {
  MasterTxBtn.setCaption("Send");
  MasterTxBtn.setFocus();
}

void TForm1::SendOnInterrupt() {
  if (isSending()) {
    State.SendOnIntPending = true;
  } else {
    MasterTxBtn.click();
  }
}

void TForm1::ResumeAfterOpen() {
  State.SendOnIntPending = false;
  const bool messageWasOut = !State.PendingOperation.empty();
  // The link came back after a time-out: the list goes on after the message that was out.
  if (messageWasOut) {
    MasterTxBtn.setCaption("Stop");
  }
  const bool openedByCommandLine = std::exchange(State.AutoOpenPending, false);
  if (State.NextStep == DeferredStep::AutoSendPending || messageWasOut) {
    scheduleStep(State.NextStep);
  } else if (openedByCommandLine && State.AutoExitMode && console_ != nullptr) {
    // Without a window no one will send: the run saves, closes the link and ends.
    startExitChain();
  }
}

void TForm1::AutoExitAfterClose() {
  scheduleStep(DeferredStep::AutoExitQuitPending);
}

void TForm1::scheduleStep(DeferredStep step) {
  State.deferStep(step);
  Timer1.setEnabled(true);
}

void TForm1::finishList() {
  MasterTxBtn.setCaption("Send");
  MsgStrGrid.setDragMode(ui::dmManual);
  MsgStrGrid.setRow(0);
  if (State.AutoExitMode) {
    startExitChain();
  }
}

void TForm1::startExitChain() {
  scheduleStep(DeferredStep::AutoExitClosePending);
}

void TForm1::endUnattendedListIfHalted() {
  if (State.AutoExitMode && isSending()) {
    finishList();
  }
}

}  // namespace msgcenter
