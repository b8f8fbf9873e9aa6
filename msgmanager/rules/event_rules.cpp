/*
 * Turns an ASCII reply line into a LineRule and an event code into an EventRule, and builds the
 * events pane's text. It keeps no state. lineRule maps tokens that stand for event codes to those
 * codes, so HandleResponseLine passes them to handleEventCode, and both transports meet in
 * eventRule. The callers act on what comes back.
 */
#include "msgmanager/rules/event_rules.h"

#include "adapters/hex_text.h"
#include "adapters/resync.h"
#include "vtlink/vtlink.h"

namespace msgmanager {

using adapters::ResponseToken;

namespace {

// The watchdog stops only when endsWait says this token ends a wait.
LineRule event(const adapters::ResponseLine& line, std::uint16_t code) {
  return {.StopsWatchdog = adapters::endsWait(line.Token),
          .Action = LineAction::Event,
          .EventCode = code};
}

LineRule lines(LineAction action, std::vector<std::string> texts,
               const adapters::ResponseLine& line) {
  return {
      .StopsWatchdog = adapters::endsWait(line.Token), .Action = action, .Lines = std::move(texts)};
}

}  // namespace

// A token with an event code always becomes an Event rule before the switch, so the switch sees
// only tokens without a code.
LineRule lineRule(const adapters::ResponseLine& line) {
  if (const std::optional<std::uint16_t> code = adapters::eventCodeOf(line.Token)) {
    return event(line, *code);
  }
  switch (line.Token) {
    case ResponseToken::CloseComplete:
      return lines(LineAction::LinkClosed, {"**Link Closed**"}, line);
    case ResponseToken::SlaveTxComplete:
      return lines(LineAction::Lines, {"** Slave Tx Complete **"}, line);
    case ResponseToken::LinkNotOpen:
      return lines(LineAction::Lines, {"**I2C Link Not Open**"}, line);
    case ResponseToken::InvalidArgument:
      return lines(LineAction::InvalidArgument, {"**Invalid Command Argument**"}, line);
    case ResponseToken::SlaveTxRequestNotActive:
      return lines(LineAction::Lines, {"**Slave Tx Request Not Active**"}, line);
    case ResponseToken::InvalidCommand:
      return lines(LineAction::Lines, {"**Invalid Command Detected**"}, line);
    case ResponseToken::RxBufferOverflow:
      return lines(LineAction::Overflow,
                   {"**Vantor RS-232 Receive Buffer Overflow**",
                    "**Disable Host Computer COMx Port Tx FIFO**"},
                   line);
    case ResponseToken::IntAsserted:
      return lines(LineAction::Lines, {"**Interrupt Signal Assert Detected**"}, line);
    case ResponseToken::IntReleased:
      return lines(LineAction::Lines, {"**Interrupt Signal Release Detected**"}, line);
    // The baud change replies write nothing and do nothing, though they may still stop the
    // watchdog.
    case ResponseToken::BaudChange0:
    case ResponseToken::BaudChange1:
    case ResponseToken::BaudChange2:
      return lines(LineAction::Nothing, {}, line);
    // Any other token is written in asterisks, and its Unrecognised action restarts the watchdog
    // in HandleResponseLine.
    default:
      return lines(LineAction::Unrecognised, {"**" + line.Text + "**"}, line);
  }
}

// Each case gives the lines to write and a follow-up for carryOut. The third field, set only for a
// completed master transmit, asks for the acknowledged byte count on the frame link.
EventRule eventRule(std::uint16_t code, std::string_view lastOperation, bool generalCall) {
  const bool transmitReceive = lastOperation == "Master TxRx";
  switch (code) {
    case I2C_EV_OPEN_COMPLETE:
      return {{"** Open Successful **"}, EventFollowUp::LinkOpened};
    case I2C_EV_NOT_RESPONDING:
      return {{}, EventFollowUp::NotResponding};
    case I2C_EV_ADAPTER_BUSY:
      return {{"** Host Adapter Busy **"}, EventFollowUp::EndOfOperation};
    case I2C_EV_BUS_ERROR:
      return {{"** I2C Bus Error Detected **"}, EventFollowUp::BusError};
    case I2C_EV_SLAVE_NACK:
      return {{"** Addressed Slave Not Acknowledging **"}, EventFollowUp::EndOfOperation};
    case I2C_EV_ARBITRATION_LOST:
      return {{"** I2C Master Bus Arbitration Loss Detected **"}, EventFollowUp::EndOfOperation};
    case I2C_EV_BUS_TIMEOUT:
      // The timeout is only written; the None follow-up ends no operation.
      return {{"** I2C Bus TimeOut Detected **"}, EventFollowUp::None};
    case I2C_EV_MASTER_TX_COMPLETE:
      // In a TxRx the transmit's completion writes nothing and AwaitReceive does nothing, so only
      // the receive's completion ends the operation.
      if (transmitReceive) {
        return {{}, EventFollowUp::AwaitReceive, true};
      }
      return {{"** Master Tx Transfer Complete **"}, EventFollowUp::EndOfOperation, true};
    case I2C_EV_MASTER_RX_COMPLETE:
      return {{transmitReceive ? "** Master TxRx Transfer Complete **"
                               : "** Master Rx Transfer Complete **"},
              EventFollowUp::MasterReceived};
    // generalCall, from the ASCII line's token, picks the text only; both cases show the received
    // data.
    case I2C_EV_SLAVE_RX_COMPLETE:
      return {
          {generalCall ? "** I2C General Call Recieved **" : "** I2C Slave Message Received **"},
          EventFollowUp::SlaveReceived};
    case I2C_EV_SLAVE_TX_REQUEST:
      return {{"** I2C Slave Message Requested **"}, EventFollowUp::SlaveTransmitRequested};
    case I2C_EV_SLAVE_ADDRESS_CHANGED:
      return {{"** Change Slave Address Complete **"}, EventFollowUp::None};
    case I2C_EV_SLAVE_GC_CHANGED:
      return {{"** Change General Call Enable Complete **"}, EventFollowUp::None};
    default:
      // An unknown code is written in hex through hexText with width 4.
      return {{"!!!!! Unknown Message Event Number 0x" + adapters::hexText(code, 4)},
              EventFollowUp::None};
  }
}

std::string addressesLine(std::uint8_t hostSlaveAddr, std::uint8_t targetAddress) {
  return "Vantor Address is 0x" + adapters::hexByte(hostSlaveAddr) + ", Target Address is 0x" +
         adapters::hexByte(targetAddress);
}

std::string txBytesAcknowledgedLine(std::uint32_t count) {
  return "Master Tx bytes acknowledged (" + std::to_string(count) + ")";
}

std::string receivedCountLine(ReceivedForm form, std::size_t count) {
  return (form == ReceivedForm::Master ? "Master Rx bytes received ("
                                       : "Slave Rx Bytes Received (") +
         std::to_string(count) + ")";
}

// Without hex, bytes 0x20 to 0x7E appear as their characters and every other byte as "~" and its
// hexByte text; with hex, every byte takes the "~" form. 0x41 then 0x0D give "A", then "~" and
// 0x0D's hex.
std::string receivedDisplayText(std::span<const std::uint8_t> bytes, bool hex) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    if (!hex && byte >= 0x20 && byte <= 0x7E) {
      text += static_cast<char>(byte);
    } else {
      text += "~" + adapters::hexByte(byte);
    }
  }
  return text;
}

std::string_view timeOutLine() {
  return adapters::kTimeOutLine;
}

}  // namespace msgmanager
