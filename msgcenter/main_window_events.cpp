// The adapter's reports of both transports: the link library's event codes (by its callback, or
// by message 1024 on the application's message hook) into HandleAdapterEvent, and the whole
// reply lines of an ASCII adapter, which its link assembles, into HandleResponseLine. A reply
// that stands for an event code joins the library's path there. Each report is shown in the
// status line, may beep, and hands the list or the link on as its rule says.

#include <array>

#include "msgcenter/main_window.h"
#include "msgcenter/rules/watchdog_rules.h"
#include "ui/application.h"
#include "vtlink/vtlink.h"

namespace msgcenter {

namespace {

// `I2CGetMasterRxMsg` copies into this; it is asked for far fewer bytes.
constexpr std::size_t kReceiveBufferSize = 2000;

}  // namespace

bool TForm1::AppMessageHandler(const platform::Message& message) {
  libraryEvents_.takeMessage(message);
  return false;  // every message goes on to its normal handling
}

void TForm1::HandleAdapterEvent(std::uint16_t value) {
  handleEventCode(value);
}

EventOptions TForm1::eventOptions() const {
  return {.BeepOnBusy = BeepOnBusy.Checked(),
          .BeepOnArbLoss = BeepOnArbLoss.Checked(),
          .BeepOnNak = BeepOnNak.Checked(),
          .BeepOnAlert = BeepOnAlert.Checked(),
          .BeepOnBusError = BeepOnBusError.Checked(),
          .StopOnBusy = StopOnBusy.Checked(),
          .StopOnArbLoss = StopOnArbLoss.Checked(),
          .StopOnNak = StopOnNak.Checked(),
          .StopOnBusError = StopOnBusError.Checked(),
          .SendOnAlert = SendOnAlert.Checked()};
}

void TForm1::HandleResponseLine(const adapters::ResponseLine& line) {
  if (const std::optional<std::uint16_t> code = adapters::eventCodeOf(line.Token)) {
    if (adapters::endsWait(line.Token)) {
      Timer2.setEnabled(false);
    }
    handleEventCode(*code, line.Text);
    return;
  }
  const ReplyRule rule = replyRule(line);
  if (rule.StopsWatchdog) {
    Timer2.setEnabled(false);
  }
  State.RunReports.note(rule.Report);
  switch (rule.Action) {
    case ReplyAction::None:
      return;
    case ReplyAction::ShowStatus:
      DataBox.setText(rule.StatusText);
      return;
    case ReplyAction::LinkClosed:
      State.PendingOperation.clear();
      ClosePortAndReset();
      linkClosed();
      return;
    case ReplyAction::RxOverflow:
      loseLink(*rule.Warning);
      return;
    case ReplyAction::IntAsserted:
      if (BeepOnAlert.Checked()) {
        ui::Application().beep();
      }
      AlertLED.setBrushColor(ui::clRed);
      DataBox.setText(rule.StatusText);
      if (SendOnAlert.Checked()) {
        SendOnInterrupt();
      }
      return;
    case ReplyAction::IntReleased:
      DataBox.setText(rule.StatusText);
      AlertLED.setBrushColor(ui::clWhite);
      return;
  }
}

void TForm1::handleEventCode(std::uint16_t code, std::string_view asciiLine) {
  State.ResyncAttempt = 1;
  const EventRule rule = eventRule(code);
  if (rule.ClearsPendingOperation) {
    State.PendingOperation.clear();
  }
  const EventOptions options = eventOptions();
  if (beeps(rule.Beep, options)) {
    ui::Application().beep();
  }
  State.RunReports.note(rule.Report);
  if (rule.FollowUp == EventFollowUp::LinkLost) {
    loseLink(*rule.Warning);
    return;
  }
  DataBox.setText(rule.StatusText);
  switch (rule.FollowUp) {
    case EventFollowUp::None:
    case EventFollowUp::LinkLost:
      return;
    case EventFollowUp::LinkOpened:
      Timer2.setInterval(static_cast<unsigned>(kWatchdogMessageMs));
      Timer2.setEnabled(false);
      showLinkState(LinkState::Open);
      AutoRepeat.setEnabled(true);
      DataBox.setEnabled(true);
      ResumeAfterOpen();
      return;
    case EventFollowUp::RetryRule:
      applyListDecision(retryRule(rule.StopOn, options, isSending()));
      return;
    case EventFollowUp::AdvanceRule:
      applyListDecision(advanceRule(rule.StopOn, options));
      return;
    case EventFollowUp::HaltForUser:
      MasterTxBtn.setEnabled(true);
      MasterTxBtn.setFocus();
      endUnattendedListIfHalted();
      return;
    case EventFollowUp::MessageComplete:
      AdvanceAfterMessage();
      return;
    case EventFollowUp::StoreReceivedData:
      storeReceivedData(asciiLine);
      AdvanceAfterMessage();
      return;
    case EventFollowUp::DropSlaveMessage:
      if (!asciiLink()) {
        std::array<std::uint8_t, kSlaveMessageFetchLimit> dropped{};
        I2CGetSlaveRxMsg(kSlaveMessageFetchLimit, dropped.data());
      }
      return;
    case EventFollowUp::AnswerSlaveRequest:
      answerSlaveRequest();
      return;
    case EventFollowUp::Unsupported:
      MsgStrGrid.setDragMode(ui::dmManual);
      endUnattendedListIfHalted();
      return;
  }
}

void TForm1::applyListDecision(const ListDecision& decision) {
  State.RunReports.note(decision.Report);
  switch (decision.Step) {
    case ListStep::StopSending:
      StopSending();
      // Nobody will press Send again: the run goes on with its exit chain.
      if (State.AutoExitMode) {
        finishList();
      }
      return;
    case ListStep::RetryCurrentMessage:
      RetryCurrentMessage();
      return;
    case ListStep::SelectFirstRow:
      MsgStrGrid.setRow(0);
      return;
    case ListStep::AdvanceAfterMessage:
      AdvanceAfterMessage();
      return;
  }
}

// Into the row of the message that was sent, before the list moves on.
void TForm1::storeReceivedData(std::string_view asciiLine) {
  std::string text;
  if (asciiLink()) {
    text = asciiReceivedDataText(asciiLine);
  } else {
    I2CGetStatus(&State.LinkRecord);
    std::array<std::uint8_t, kReceiveBufferSize> received{};
    const std::uint32_t copied = I2CGetMasterRxMsg(kMasterMessageFetchLimit, received.data());
    const std::size_t count = frameReceivedByteCount(State.LinkRecord.MasterRxMsgSize, copied);
    text = frameReceivedDataText(std::span<const std::uint8_t>(received.data(), count));
  }
  MsgStrGrid.setCells(kDataColumn, MsgStrGrid.Row(), text);
}

void TForm1::answerSlaveRequest() {
  if (!asciiLink()) {
    const std::uint8_t answer = kSlaveAnswerByte;
    I2CSlaveTx(&answer, 1);
    return;
  }
  if (!writeToAdapter(slaveAnswerCommand())) {
    loseLink(slaveAnswerFailedWarning());
  }
}

}  // namespace msgcenter
