#pragma once
// What `HandleAdapterEvent` does with each report of the adapter: the ASCII response lines,
// either standing for an event code or handled directly, and the event codes of both
// transports. Each rule says which lines go to the events pane and what the window does next;
// the window carries it out in the order given.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/ascii_protocol.h"

namespace msgmanager {

// The message number on which the application's message hook takes event codes (wParam).
inline constexpr std::uint32_t kAdapterEventMessage = 2222;

// ---- Response lines --------------------------------------------------------------------------

enum class LineAction {
  Event,            // go on with EventCode (which resets ResyncAttempt)
  Lines,            // only the lines
  LinkClosed,       // "/CCC": TearDownLink, then the line
  InvalidArgument,  // "/I89": the line; the master buttons enabled; stop repeating
  Overflow,         // "/I90": TearDownLink, then the two lines
  Nothing,          // "/BC0" to "/BC2"
  Unrecognised,     // the line between "**"; the watchdog started
};

struct LineRule {
  // The replies that end a wait stop the watchdog before anything else.
  bool StopsWatchdog = false;
  LineAction Action = LineAction::Nothing;
  std::optional<std::uint16_t> EventCode;
  std::vector<std::string> Lines;
};

LineRule lineRule(const adapters::ResponseLine& line);

// ---- Event codes -----------------------------------------------------------------------------

// What ends an event besides its lines.
enum class EventFollowUp {
  None,
  // 0x111: watchdog interval 10000 ms; master buttons and Close enabled, focus on Close; stop
  // repeating; Assert/Release /INT for Vantor/QX and /LX; auto repeat if an ASCII operation was
  // out (the link came back after a resynchronisation).
  LinkOpened,
  // 0x112: TearDownLink, then the time-out warning.
  NotResponding,
  // Busy, no acknowledge, arbitration loss, and a completed operation: auto repeat, or the
  // master buttons back.
  EndOfOperation,
  // 0x114: the master buttons back and stop repeating, never auto repeat.
  BusError,
  // 0x118 of a transmit-then-receive: it waits for its receive.
  AwaitReceive,
  // 0x119: the received data (master form), the closing line, end of operation.
  MasterReceived,
  // 0x211: the line, then the received data (slave form).
  SlaveReceived,
  // 0x212: the line, then the slave transmit.
  SlaveTransmitRequested,
};

struct EventRule {
  // Lines before the follow-up; for MasterReceived, the line after the received data.
  std::vector<std::string> Lines;
  EventFollowUp FollowUp = EventFollowUp::None;
  // 0x118 on a frame-based model: the record is read first and "Master Tx bytes acknowledged"
  // written before the other lines.
  bool ReportsTxByteCount = false;
};

// `lastOperation`: the caption of the last master operation's button ("Master TxRx" makes 0x118
// wait for the receive). `generalCall`: the last response line was "/GRC" (0x211's line).
EventRule eventRule(std::uint16_t code, std::string_view lastOperation, bool generalCall);

// "Vantor Address is 0x6E, Target Address is 0x6E"
std::string addressesLine(std::uint8_t hostSlaveAddr, std::uint8_t targetAddress);
// "Master Tx bytes acknowledged (3)"
std::string txBytesAcknowledgedLine(std::uint32_t count);

// ---- Received data ---------------------------------------------------------------------------

enum class ReceivedForm { Master, Slave };

// "Master Rx bytes received (n)" or "Slave Rx Bytes Received (n)".
std::string receivedCountLine(ReceivedForm form, std::size_t count);
// The bytes for the Received Messages pane: every byte as "~" and two upper-case hexadecimal
// digits, or, without `hex`, the printable ones (0x20 to 0x7E) as themselves.
std::string receivedDisplayText(std::span<const std::uint8_t> bytes, bool hex);

// The time-out warning's box leaves this one line in the events pane.
std::string_view timeOutLine();

}  // namespace msgmanager
