/*
 * Reads a list row the way a sender does and judges whether it can go out. readOutgoingMessage
 * parses the address and cuts the data text into two-character entries every three characters.
 * unsendableReason checks the cells together with that message, messageText renders it for the
 * status line, and delayTicksOf turns the delay cell into waiting ticks.
 */
#include "lists/list_message.h"

#include "lists/cell_numbers.h"

namespace lists {

namespace {

constexpr std::size_t kEntryStep = 3;
constexpr std::size_t kEntryLength = 2;
constexpr std::uint8_t kUnreadableEntry = 0xFF;
constexpr std::string_view kWriteDirection = "W";
constexpr std::string_view kReadDirection = "R";

}  // namespace

OutgoingMessage readOutgoingMessage(std::span<const std::string> cells) {
  OutgoingMessage message;
  // parseHexDigits accepts up to 32 bits and the cast keeps the low byte, so "1A0" gives 0xA0.
  message.Address = static_cast<std::uint8_t>(parseHexDigits(cells[kAddressColumn]).value_or(0));
  message.IsRead = cells[kDirectionColumn] == kReadDirection;
  message.DoStop = cells[kStopColumn] == "Y";
  const std::string_view data = cells[kDataColumn];
  // Position p (from 0) starts an entry while p + 1 is before the end: an entry always has its
  // two characters, so a last entry without its comma still counts.
  for (std::size_t p = 0; p + 1 < data.size(); p += kEntryStep) {
    // For "01,0" only position 0 starts an entry, because 3 + 1 is not before the end at 4.
    const std::string_view entry = data.substr(p, kEntryLength);
    message.Entries.emplace_back(entry);
    const std::optional<std::uint32_t> value = parseHexDigits(entry);
    // The entry is kept as text even when it is not hex, so messageText shows what the cell holds
    // while the byte sent is 0xFF.
    message.TransmitBytes.push_back(value ? static_cast<std::uint8_t>(*value) : kUnreadableEntry);
  }
  return message;
}

std::optional<std::string> unsendableReason(std::span<const std::string> cells,
                                            const OutgoingMessage& message, int row) {
  const std::string_view direction = cells[kDirectionColumn];
  // The checks run in this order, so a row with a bad direction is reported for that even when it
  // is also oversized.
  if (direction != kWriteDirection && direction != kReadDirection) {
    return messageName(row) +
           " is neither a write (W) nor a read (R): open it in the editor and choose.";
  }
  if (message.Entries.size() > kMaxMessageBytes) {
    return oversizedMessageWarning(row, message.Entries.size());
  }
  if (message.IsRead && message.Entries.empty()) {
    return messageName(row) +
           " reads no bytes. A read message reads 1 to 999 bytes: open it in the editor and "
           "choose how many.";
  }
  return std::nullopt;
}

std::string messageText(const OutgoingMessage& message) {
  std::string text = "[Start][x" + upperHex(message.Address, 2);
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
  text += message.DoStop ? "[stoP]" : "[NO stoP]";
  return text;
}

std::uint32_t delayTicksOf(std::span<const std::string> cells) {
  if (cells.size() <= kDelayColumn) {
    return 0;
  }
  // "250" gives 2 ticks and "99" gives 0; a row shorter than six cells waits none.
  return parseDecimalDigits(cells[kDelayColumn]).value_or(0) / kDelayTickMs;
}

}  // namespace lists
