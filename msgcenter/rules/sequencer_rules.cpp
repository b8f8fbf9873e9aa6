/*
 * Turns one list row into what the sequencer sends and the texts it shows for it. prepareMessage
 * reads the cells with the lists room's reader, then unsendableReason decides whether the row may
 * go out: the lists room's own check first, then, on the ASCII transport, a scan of each write
 * entry for a character outside printable ASCII. A row that passes becomes asciiMessageCommand's
 * text or a library call, with sendingStatusText once it is out and frameRefusal when the library
 * turns it down. The functions keep no state between calls.
 */
#include "msgcenter/rules/sequencer_rules.h"
#include "adapters/hex_text.h"

#include "adapters/ascii_protocol.h"
#include "vtlink/vtlink.h"

namespace msgcenter {

namespace {

// What may stand inside a command: printable ASCII. Anything else means something to the
// adapter's line (end of command, flow control, reset) or nothing at all.
bool travelsInCommand(char c) {
  // The cast makes a byte above 0x7F compare by its code 0x80..0xFF; where plain char is signed it
  // would be negative and still fail the test.
  const auto code = static_cast<unsigned char>(c);
  return code >= 0x20 && code <= 0x7E;
}

// What goes out on no adapter, or the character an ASCII command cannot carry.
std::optional<std::string> unsendableReason(std::span<const std::string> cells,
                                            const OutgoingMessage& message, int row,
                                            adapters::Transport transport) {
  if (std::optional<std::string> reason = lists::unsendableReason(cells, message, row)) {
    return reason;
  }
  // A read carries no data entries to scan, so only writes are checked. The first offending
  // character ends the scan and is reported by its 1-based entry, e.g. index 2 as "data byte 3".
  if (transport == adapters::Transport::Ascii && !message.IsRead) {
    for (std::size_t i = 0; i < message.Entries.size(); ++i) {
      for (const char c : message.Entries[i]) {
        if (!travelsInCommand(c)) {
          return lists::messageName(row) + " cannot be sent to this adapter: data byte " +
                 std::to_string(i + 1) + " holds the character code 0x" +
                 adapters::hexText(static_cast<unsigned char>(c), 2) +
                 ", which cannot be written inside an adapter command.";
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace

PreparedMessage prepareMessage(std::span<const std::string> cells, int row,
                               adapters::Transport transport) {
  // A short row is refused before readOutgoingMessage reads any cell, and its Message stays
  // default-constructed.
  if (cells.size() < kMessageColumns) {
    return {{}, lists::messageName(row) + " is not a whole row of the list."};
  }
  PreparedMessage prepared{lists::readOutgoingMessage(cells), std::nullopt};
  prepared.Refusal = unsendableReason(cells, prepared.Message, row, transport);
  return prepared;
}

std::string notSentStatusText(int row) {
  return "<<" + lists::messageName(row) + " NOT Sent>>";
}

std::string asciiMessageCommand(const OutgoingMessage& message) {
  if (message.IsRead) {
    return adapters::masterReceiveMessage(message.Address, message.ByteCount(), message.DoStop);
  }
  std::string tildeText;
  tildeText.reserve(message.Entries.size() * 3);  // "~" and the entry's two characters
  for (const std::string& entry : message.Entries) {
    tildeText += '~';
    tildeText += entry;
  }
  return adapters::masterTransmitMessage(message.Address, tildeText, message.DoStop);
}

std::string_view pendingOperationOf(const OutgoingMessage& message) {
  return message.IsRead ? kPendingRead : kPendingWrite;
}

std::string sendingStatusText(const OutgoingMessage& message) {
  return "<<Sending " + lists::messageText(message) + ">>";
}

FrameRefusal frameRefusal(bool isRead, std::uint32_t result) {
  FrameRefusal refusal;
  refusal.StatusText = isRead ? "<< Master Rx NOT Acccepted >>" : "<<Master Tx Msg NOT Acccepted>>";
  // Only these two results retry, and they leave BoxText empty and Report at None. Every other
  // result gets a box and an error report.
  if (result == I2C_ERR_BUSY || result == I2C_ERR_FRAME_TX) {
    refusal.RetriesSoon = true;
  } else {
    refusal.BoxText = isRead ? "Master Rx NOT Acccepted" : "Master TRx NOT Acccepted";
    refusal.Report = RunReport::ErrorReport;
  }
  return refusal;
}

}  // namespace msgcenter
