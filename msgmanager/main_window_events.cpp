// The adapter's reports of both transports: the link library's event codes (by its callback, or
// by message 2222 on the application's message hook) into HandleAdapterEvent, and the whole
// reply lines of an ASCII adapter, which its link assembles, into HandleResponseLine. A reply
// that stands for an event code joins the library's path there. Each report writes its lines to
// the events pane and ends an operation or the link as its rule says.

#include "msgmanager/main_window.h"
#include "ui/application.h"
#include "vtlink/vtlink.h"

namespace msgmanager {

void TMain::HandleAdapterEvent(std::uint16_t value) {
  handleEventCode(value);
}

void TMain::HandleResponseLine(const adapters::ResponseLine& line) {
  const LineRule rule = lineRule(line);
  if (rule.StopsWatchdog) {
    WatchdogTimer.setEnabled(false);
  }
  switch (rule.Action) {
    case LineAction::Event:
      handleEventCode(*rule.EventCode, line.Text);
      return;
    case LineAction::LinkClosed:
    case LineAction::Overflow:
      TearDownLink();
      break;
    case LineAction::InvalidArgument:
      enableMasterButtons();
      stopRepeating();  // the watchdog keeps running
      break;
    case LineAction::Unrecognised:
      startWatchdog();
      break;
    case LineAction::Lines:
    case LineAction::Nothing:
      break;
  }
  for (const std::string& text : rule.Lines) {
    AddEventLine(text);
  }
}

namespace {

// The reports that answer a master transfer: its bus faults and its completions.
bool answersMasterTransfer(std::uint16_t code) {
  return code >= I2C_EV_ADAPTER_BUSY && code <= I2C_EV_MASTER_RX_COMPLETE;
}

}  // namespace

void TMain::handleEventCode(std::uint16_t code, std::string_view asciiLine) {
  State.ResyncAttempt = 1;
  if (transmitReceiveReplies_ == TransmitReceiveReplies::ReceiveTrails &&
      answersMasterTransfer(code)) {
    // The receive of a transmit-then-receive whose transmit failed: what it read is shown, and
    // the transmit's fault ends the operation now that the adapter is done with it.
    transmitReceiveReplies_ = TransmitReceiveReplies::None;
    if (code == I2C_EV_MASTER_RX_COMPLETE) {
      showReceivedData(ReceivedForm::Master, asciiLine);
    }
    carryOut(failedTransmitFollowUp_, asciiLine);
    return;
  }
  const bool generalCall =
      adapters::classifyLine(asciiLine) == adapters::ResponseToken::GeneralCallReceived;
  const EventRule rule = eventRule(code, State.LastOperation, generalCall);
  if (rule.ReportsTxByteCount && !State.asciiLink()) {
    I2CGetStatus(&State.LinkRecord);
    AddEventLine(txBytesAcknowledgedLine(State.LinkRecord.MasterTxByteCount));
  }
  if (rule.FollowUp == EventFollowUp::MasterReceived) {
    showReceivedData(ReceivedForm::Master, asciiLine);
  }
  for (const std::string& text : rule.Lines) {
    AddEventLine(text);
  }
  if (transmitReceiveReplies_ == TransmitReceiveReplies::TransmitAwaited &&
      answersMasterTransfer(code)) {
    const bool failed = code != I2C_EV_MASTER_TX_COMPLETE && code != I2C_EV_MASTER_RX_COMPLETE;
    transmitReceiveReplies_ =
        failed ? TransmitReceiveReplies::ReceiveTrails : TransmitReceiveReplies::None;
    if (failed) {
      // The adapter still answers the receive; the operation ends with that reply, and the
      // watchdog waits for it as for any reply.
      failedTransmitFollowUp_ = rule.FollowUp;
      startWatchdog();
      return;
    }
  }
  carryOut(rule.FollowUp, asciiLine);
}

void TMain::carryOut(EventFollowUp followUp, std::string_view asciiLine) {
  switch (followUp) {
    case EventFollowUp::None:
    case EventFollowUp::AwaitReceive:
      return;
    case EventFollowUp::LinkOpened:
      AddEventLine(addressesLine(State.LinkRecord.HostSlaveAddr, State.TargetAddress));
      WatchdogTimer.setInterval(static_cast<unsigned>(kWatchdogOpenLinkMs));
      WatchdogTimer.setEnabled(false);
      showLinkState(LinkState::Open);
      stopRepeating();
      // An ASCII operation was out when the link was lost: it goes out again.
      if (!State.PendingOperation.empty()) {
        AutoRepeatTimer.setEnabled(true);
      }
      return;
    case EventFollowUp::NotResponding:
      TearDownLink();
      ShowTimeOutWarning();
      return;
    case EventFollowUp::EndOfOperation:
    case EventFollowUp::MasterReceived:
      endOperation();
      return;
    case EventFollowUp::BusError:
      enableMasterButtons();
      MasterTxButton.setFocus();
      stopRepeating();
      return;
    case EventFollowUp::SlaveReceived:
      showReceivedData(ReceivedForm::Slave, asciiLine);
      return;
    case EventFollowUp::SlaveTransmitRequested:
      SlaveTransmit();
      return;
  }
}

void TMain::showReceivedData(ReceivedForm form, std::string_view asciiLine) {
  std::size_t count = 0;
  if (State.asciiLink()) {
    const std::vector<std::uint8_t> bytes = adapters::receivedBytes(asciiLine);
    count = std::min(bytes.size(), State.RxData.size());
    std::copy_n(bytes.begin(), count, State.RxData.begin());
  } else {
    const auto size = static_cast<std::uint32_t>(State.RxData.size());
    count = form == ReceivedForm::Master ? I2CGetMasterRxMsg(size, State.RxData.data())
                                         : I2CGetSlaveRxMsg(size, State.RxData.data());
  }
  AddEventLine(receivedCountLine(form, count));
  AddReceivedLine(receivedDisplayText(std::span<const std::uint8_t>(State.RxData.data(), count),
                                      HexDisplay.Checked()));
}

}  // namespace msgmanager
