/*
 * Maps each adapter event code and each directly handled ASCII reply to a rule the window carries
 * out, and supplies the small decisions those rules lead to. `eventRule` and `replyRule` build
 * their results through three helpers. `retryRule` and `advanceRule` then settle what the list
 * does, and `beeps` and `stops` read the window's check boxes. The received-data and slave-answer
 * helpers give the window the text and commands it needs for receives and slave requests.
 */
#include "msgcenter/rules/event_rules.h"
#include "adapters/hex_text.h"

#include "lists/message_row.h"
#include "vtlink/vtlink.h"

namespace msgcenter {

namespace {

using enum EventFollowUp;

// The reports of a message that went out: each ends its `PendingOperation`.
EventRule messageOutcome(std::string_view status, EventFollowUp followUp,
                         BeepBox beep = BeepBox::None, StopOnBox stopOn = StopOnBox::None,
                         RunReport report = RunReport::None) {
  // Every rule built here clears `PendingOperation`, since each of these reports ends the outgoing
  // message; beep, Stop On box and report default to none.
  return {.StatusText = std::string(status),
          .ClearsPendingOperation = true,
          .Beep = beep,
          .StopOn = stopOn,
          .FollowUp = followUp,
          .Report = report};
}

// Leaves `ClearsPendingOperation` false, so a message still in flight keeps waiting.
EventRule statusOnly(std::string_view status, EventFollowUp followUp = None) {
  return {.StatusText = std::string(status), .FollowUp = followUp};
}

ReplyRule show(const adapters::ResponseLine& line, std::string_view status,
               ReplyAction action = ReplyAction::ShowStatus) {
  // Whether the watchdog stops comes only from the token, never from the action chosen.
  return {.StopsWatchdog = adapters::endsWait(line.Token),
          .Action = action,
          .StatusText = std::string(status)};
}

}  // namespace

EventRule eventRule(std::uint16_t code) {
  switch (code) {
    case I2C_EV_OPEN_COMPLETE:
      return statusOnly("<<Link Open>>", LinkOpened);
    case I2C_EV_NOT_RESPONDING: {
      // The status starts empty and is replaced by the warning's own status text, so the status
      // line and the warning box agree.
      EventRule rule =
          messageOutcome("", LinkLost, BeepBox::None, StopOnBox::None, RunReport::LinkLost);
      rule.Warning = adapters::framedWarning(
          "Vantor Not Responding. Check Comm Port, Power, Cables, Slave Device, Vantor Type...");
      rule.StatusText = rule.Warning->StatusText;
      return rule;
    }
    // No report is set here: `retryRule` decides whether the message has ended.
    case I2C_EV_ADAPTER_BUSY:
      return messageOutcome("<<Vantor Busy>>", RetryRule, BeepBox::BeepOnBusy,
                            StopOnBox::StopOnBusy);
    case I2C_EV_BUS_ERROR:
      return messageOutcome("<<I2C Bus Error Detected>>", AdvanceRule, BeepBox::BeepOnBusError,
                            StopOnBox::StopOnBusError, RunReport::ErrorReport);
    case I2C_EV_SLAVE_NACK:
      return messageOutcome("<<Addressed Slave Not Acknowledging>>", AdvanceRule,
                            BeepBox::BeepOnNak, StopOnBox::StopOnNak, RunReport::ErrorReport);
    case I2C_EV_ARBITRATION_LOST:
      return messageOutcome("<<I2C Bus Arbitration Loss Detected>>", RetryRule,
                            BeepBox::BeepOnArbLoss, StopOnBox::StopOnArbLoss);
    // No beep or Stop On box applies; the run halts and the report counts as an error.
    case I2C_EV_BUS_TIMEOUT:
      return messageOutcome("<<I2C Bus TimeOut Detected>>", HaltForUser, BeepBox::None,
                            StopOnBox::None, RunReport::ErrorReport);
    case I2C_EV_MASTER_TX_COMPLETE:
      return messageOutcome("<<I2C Master Tx Complete>>", MessageComplete);
    case I2C_EV_MASTER_RX_COMPLETE:
      return messageOutcome("<<I2C Master Rx Complete>>", StoreReceivedData);
    case I2C_EV_SLAVE_RX_COMPLETE:
      return statusOnly("<<I2C Slave Message Received, Discarded>>", DropSlaveMessage);
    case I2C_EV_SLAVE_TX_REQUEST:
      return statusOnly("<<I2C Slave Message Requested, Supplied>>", AnswerSlaveRequest);
    case I2C_EV_SLAVE_ADDRESS_CHANGED:
      return statusOnly("<<I2C Slave Change Addr Complete>>");
    case I2C_EV_SLAVE_GC_CHANGED:
      return statusOnly("<<I2C Slave General Call Change Complete>>");
    // The code is shown in hexadecimal, and its follow-up is `Unsupported`.
    default: {
      EventRule rule =
          statusOnly("<<Unsupported Vantor Event Received (0x" + adapters::hexText(code, 4) + ")>>",
                     Unsupported);
      // A list that was waiting for this message's outcome waits no more.
      rule.Report = RunReport::ErrorReport;
      return rule;
    }
  }
}

// A box of `None` never beeps; every other box reads its own option.
bool beeps(BeepBox box, const EventOptions& options) {
  switch (box) {
    case BeepBox::None:
      return false;
    case BeepBox::BeepOnBusy:
      return options.BeepOnBusy;
    case BeepBox::BeepOnArbLoss:
      return options.BeepOnArbLoss;
    case BeepBox::BeepOnNak:
      return options.BeepOnNak;
    case BeepBox::BeepOnBusError:
      return options.BeepOnBusError;
  }
  return false;
}

bool stops(StopOnBox box, const EventOptions& options) {
  switch (box) {
    case StopOnBox::None:
      return false;
    case StopOnBox::StopOnBusy:
      return options.StopOnBusy;
    case StopOnBox::StopOnArbLoss:
      return options.StopOnArbLoss;
    case StopOnBox::StopOnNak:
      return options.StopOnNak;
    case StopOnBox::StopOnBusError:
      return options.StopOnBusError;
  }
  return false;
}

// A checked Stop On box wins even when not sending. Example: busy while sending with Stop On Busy
// clear gives `RetryCurrentMessage` with no report, because the message has not ended.
ListDecision retryRule(StopOnBox box, const EventOptions& options, bool sending) {
  if (stops(box, options)) {
    return {ListStep::StopSending, RunReport::ErrorReport};
  }
  if (sending) {
    return {ListStep::RetryCurrentMessage, RunReport::None};
  }
  return {ListStep::SelectFirstRow, RunReport::ErrorReport};
}

// Always an error report; only the list step depends on the Stop On box.
ListDecision advanceRule(StopOnBox box, const EventOptions& options) {
  return {stops(box, options) ? ListStep::StopSending : ListStep::AdvanceAfterMessage,
          RunReport::ErrorReport};
}

// Each pair is followed by ",", including the last; for example pairs "0a" and "FF" give "0a,FF,",
// and a line with no pairs gives "".
std::string asciiReceivedDataText(std::string_view line) {
  std::string text;
  for (const std::string& pair : adapters::receivedDigitPairs(line)) {
    text += pair;
    text += ',';
  }
  return text;
}

std::string frameReceivedDataText(std::span<const std::uint8_t> bytes) {
  return lists::dataTextOf(bytes);
}

// The smaller of the two; for example a size of 12 with 8 bytes copied gives 8.
std::size_t frameReceivedByteCount(std::uint32_t masterRxMsgSize, std::uint32_t copied) {
  return masterRxMsgSize < copied ? masterRxMsgSize : copied;
}

std::string slaveAnswerCommand() {
  return adapters::slaveDataCommand(adapters::encodeDataText({kSlaveAnswerByte}));
}

adapters::WarningReport slaveAnswerFailedWarning() {
  return adapters::framedWarning("Slave Tx Communincation Error. Check Com Port");
}

ReplyRule replyRule(const adapters::ResponseLine& line) {
  using T = adapters::ResponseToken;
  switch (line.Token) {
    case T::CloseComplete:
      return show(line, "<<Link Closed>>", ReplyAction::LinkClosed);
    case T::SlaveTxComplete:
      return show(line, "<<Slave Transmit Complete>>");
    case T::LinkNotOpen:
      return show(line, "I2C Link Not Open");
    case T::InvalidArgument:
      return show(line, "Invalid Command Argument");
    case T::SlaveTxRequestNotActive:
      return show(line, "Slave Tx Request Not Active");
    case T::InvalidCommand:
      return show(line, "Invalid Command. Check Device Type");
    // The status again comes from the warning, and the report counts the link as lost.
    case T::RxBufferOverflow: {
      ReplyRule rule = show(line, "", ReplyAction::RxOverflow);
      rule.Warning = adapters::framedWarning(
          "Vantor RS-232 Rx Buffer Overflow. Check Serial Port Flow Control, Tx FIFO Level");
      rule.StatusText = rule.Warning->StatusText;
      rule.Report = RunReport::LinkLost;
      return rule;
    }
    case T::IntAsserted:
      return show(line, "Interrupt Signal Assert Detected", ReplyAction::IntAsserted);
    case T::IntReleased:
      return show(line, "Interrupt Signal Release Detected", ReplyAction::IntReleased);
    // Baud change replies show nothing and do nothing, though they may still stop the watchdog
    // through `show`.
    case T::BaudChange0:
    case T::BaudChange1:
    case T::BaudChange2:
      return show(line, "", ReplyAction::None);
    // The status is the line's whole text, unchanged.
    default:
      // An unrecognised line, and a token that stands for an event code (which never comes
      // here), are shown as they are.
      return show(line, line.Text);
  }
}

}  // namespace msgcenter
