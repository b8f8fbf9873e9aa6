/*
 * Copies a grid row's cells into the editor's message record and writes an edited message back
 * into a row. It translates between the cell texts (hex address, "R"/"W", "Y"/"N", decimal delay)
 * and the record's fields.
 */
#include "msgcenter/rules/message_row.h"

#include "adapters/hex_text.h"
#include "lists/cell_numbers.h"

namespace msgcenter {

bool LoadRowIntoEditedMessage(std::span<const std::string> cells, EditedMessage& message) {
  if (cells.size() < kMessageColumns || exceedsMessageLimit(cells)) {
    return false;
  }
  // An address or delay that does not parse is read as 0; the row is not refused.
  message.Address = static_cast<int>(lists::parseHexDigits(cells[kAddressColumn]).value_or(0));
  message.IsRead = cells[kDirectionColumn] == "R";
  message.DoStop = cells[kStopColumn] == "Y";
  message.Delay = static_cast<int>(lists::parseDecimalDigits(cells[kDelayColumn]).value_or(0));
  message.Data = cells[kDataColumn];
  // The read count is the data column's byte count, so a read row's placeholders give its count.
  message.ReadCount = static_cast<int>(dataByteCount(cells[kDataColumn]));
  return true;
}

void StoreEditedMessage(const EditedMessage& message, MessageRow& row) {
  row[kAddressColumn] = adapters::hexText(static_cast<std::uint32_t>(message.Address), 2);
  if (message.IsRead) {
    row[kDirectionColumn] = "R";
    row[kDataColumn].clear();
    // A read row's data column holds ReadCount placeholders in place of data; reserving first
    // avoids growing the string step by step.
    row[kDataColumn].reserve(static_cast<std::size_t>(message.ReadCount) *
                             lists::kReadPlaceholder.size());
    for (int i = 0; i < message.ReadCount; ++i) {
      row[kDataColumn] += lists::kReadPlaceholder;
    }
  } else {
    row[kDirectionColumn] = "W";
    row[kDataColumn] = message.Data;
  }
  row[kStopColumn] = message.DoStop ? "Y" : "N";
  row[kDelayColumn] = std::to_string(message.Delay);
}

}  // namespace msgcenter
