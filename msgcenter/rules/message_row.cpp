#include "msgcenter/rules/message_row.h"
#include "adapters/hex_text.h"

#include "msgcenter/rules/cell_numbers.h"

namespace msgcenter {

bool isOccupied(std::span<const std::string> cells) {
  return cells.size() > kAddressColumn && !cells[kAddressColumn].empty();
}

std::size_t dataByteCount(std::string_view dataText) {
  return dataText.size() / 3;
}

bool exceedsMessageLimit(std::span<const std::string> cells) {
  return cells.size() > kDataColumn && dataByteCount(cells[kDataColumn]) > kMaxMessageBytes;
}

bool LoadRowIntoEditedMessage(std::span<const std::string> cells, EditedMessage& message) {
  if (cells.size() < kMessageColumns || exceedsMessageLimit(cells)) {
    return false;
  }
  message.Address = static_cast<int>(parseHexDigits(cells[kAddressColumn]).value_or(0));
  message.IsRead = cells[kDirectionColumn] == "R";
  message.DoStop = cells[kStopColumn] == "Y";
  message.Delay = static_cast<int>(parseDecimalDigits(cells[kDelayColumn]).value_or(0));
  message.Data = cells[kDataColumn];
  message.ReadCount = static_cast<int>(dataByteCount(cells[kDataColumn]));
  return true;
}

void StoreEditedMessage(const EditedMessage& message, MessageRow& row) {
  row[kAddressColumn] = adapters::hexText(static_cast<std::uint32_t>(message.Address), 2);
  if (message.IsRead) {
    row[kDirectionColumn] = "R";
    row[kDataColumn].clear();
    row[kDataColumn].reserve(static_cast<std::size_t>(message.ReadCount) * 3);
    for (int i = 0; i < message.ReadCount; ++i) {
      row[kDataColumn] += "FF,";
    }
  } else {
    row[kDirectionColumn] = "W";
    row[kDataColumn] = message.Data;
  }
  row[kStopColumn] = message.DoStop ? "Y" : "N";
  row[kDelayColumn] = std::to_string(message.Delay);
}

std::string oversizedMessageWarning(int row, std::size_t byteCount) {
  return "Message " + std::to_string(row + 1) + " has " + std::to_string(byteCount) +
         " data bytes, more than the " + std::to_string(kMaxMessageBytes) +
         " a message can carry. It is kept and saved unchanged, but it cannot be edited or sent.";
}

}  // namespace msgcenter
