#include "msgcenter/rules/sequencer_rules.h"
#include "adapters/hex_text.h"

#include "adapters/ascii_protocol.h"
#include "msgcenter/rules/cell_numbers.h"
#include "vtlink/vtlink.h"

namespace msgcenter {

namespace {

constexpr std::size_t kEntryStep = 3;
constexpr std::size_t kEntryLength = 2;
constexpr std::uint8_t kUnreadableEntry = 0xFF;
constexpr std::uint32_t kMillisecondsPerTick = 100;
constexpr std::string_view kWriteDirection = "W";
constexpr std::string_view kReadDirection = "R";

// What may stand inside a command: printable ASCII. Anything else means something to the
// adapter's line (end of command, flow control, reset) or nothing at all.
bool travelsInCommand(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 0x20 && code <= 0x7E;
}

std::string messageNumber(int row) {
  return std::to_string(row + 1);
}

OutgoingMessage readOutgoingMessage(std::span<const std::string> cells) {
  OutgoingMessage message;
  message.Address = static_cast<std::uint8_t>(parseHexDigits(cells[kAddressColumn]).value_or(0));
  message.IsRead = cells[kDirectionColumn] == kReadDirection;
  message.DoStop = cells[kStopColumn] == "Y";
  const std::string_view data = cells[kDataColumn];
  // Position p (from 0) starts an entry while p + 1 is before the end: an entry always has its
  // two characters, so a last entry without its comma still counts.
  for (std::size_t p = 0; p + 1 < data.size(); p += kEntryStep) {
    const std::string_view entry = data.substr(p, kEntryLength);
    message.Entries.emplace_back(entry);
    const std::optional<std::uint32_t> value = parseHexDigits(entry);
    message.TransmitBytes.push_back(value ? static_cast<std::uint8_t>(*value) : kUnreadableEntry);
  }
  return message;
}

std::optional<std::string> unsendableReason(std::string_view direction,
                                            const OutgoingMessage& message, int row,
                                            adapters::Transport transport) {
  if (direction != kWriteDirection && direction != kReadDirection) {
    return "Message " + messageNumber(row) +
           " is neither a write (W) nor a read (R): open it in "
           "the editor and choose.";
  }
  if (message.Entries.size() > kMaxMessageBytes) {
    return oversizedMessageWarning(row, message.Entries.size());
  }
  if (message.IsRead && message.Entries.empty()) {
    return "Message " + messageNumber(row) +
           " reads no bytes. A read message reads 1 to 999 bytes: open it in the editor and "
           "choose how many.";
  }
  if (transport == adapters::Transport::Ascii && !message.IsRead) {
    for (std::size_t i = 0; i < message.Entries.size(); ++i) {
      for (const char c : message.Entries[i]) {
        if (!travelsInCommand(c)) {
          return "Message " + messageNumber(row) + " cannot be sent to this adapter: data byte " +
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
  if (cells.size() < kMessageColumns) {
    return {{}, "Message " + messageNumber(row) + " is not a whole row of the list."};
  }
  PreparedMessage prepared{readOutgoingMessage(cells), std::nullopt};
  prepared.Refusal = unsendableReason(cells[kDirectionColumn], prepared.Message, row, transport);
  return prepared;
}

std::string notSentStatusText(int row) {
  return "<<Message " + messageNumber(row) + " NOT Sent>>";
}

std::string asciiMessageCommand(const OutgoingMessage& message) {
  if (message.IsRead) {
    return adapters::masterReceiveMessage(message.Address, message.ByteCount(), message.DoStop);
  }
  std::string tildeText;
  tildeText.reserve(message.Entries.size() * (1 + kEntryLength));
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
  std::string text = "<<Sending [Start][x" + adapters::hexText(message.Address, 2);
  if (message.IsRead) {
    text += "+R]...";
  } else {
    text += "+W]";
    for (const std::string& entry : message.Entries) {
      text += '[';
      text += entry;
      text += ']';
    }
  }
  text += message.DoStop ? "[stoP]>>" : "[NO stoP]>>";
  return text;
}

FrameRefusal frameRefusal(bool isRead, std::uint32_t result) {
  FrameRefusal refusal;
  refusal.StatusText = isRead ? "<< Master Rx NOT Acccepted >>" : "<<Master Tx Msg NOT Acccepted>>";
  if (result == I2C_ERR_BUSY || result == I2C_ERR_FRAME_TX) {
    refusal.RetriesSoon = true;
  } else {
    refusal.BoxText = isRead ? "Master Rx NOT Acccepted" : "Master TRx NOT Acccepted";
    refusal.Report = RunReport::ErrorReport;
  }
  return refusal;
}

std::uint32_t delayTicksOf(std::span<const std::string> cells) {
  if (cells.size() <= kDelayColumn) {
    return 0;
  }
  return parseDecimalDigits(cells[kDelayColumn]).value_or(0) / kMillisecondsPerTick;
}

}  // namespace msgcenter
