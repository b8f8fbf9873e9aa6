#pragma once
// One message of the list: a row of the main window's grid, whose cells are the list's
// (lists/message_row.h), and the one message record (`EditedMessage`) through which the grid and
// the message editor exchange a message.

#include <span>
#include <string>

#include "lists/message_row.h"

namespace msgcenter {

// The grid's rows are the list's rows.
using lists::dataByteCount;
using lists::exceedsMessageLimit;
using lists::isOccupied;
using lists::kAddressColumn;
using lists::kDataColumn;
using lists::kDelayColumn;
using lists::kDirectionColumn;
using lists::kMaxMessageBytes;
using lists::kMessageColumns;
using lists::kNumberColumn;
using lists::kStopColumn;
using lists::MessageRow;
using lists::oversizedMessageWarning;

struct EditedMessage {
  int Address = 2;  // 8-bit slave address
  bool IsRead = false;
  std::string Data;   // write data in the data column's format
  int ReadCount = 1;  // bytes to read
  bool DoStop = true;
  int Delay = 0;  // milliseconds
};

// Loads an occupied row into `message`. A row beyond the message limit is refused (false) and
// leaves `message` as it was: the editor never handles more than 999 bytes.
bool LoadRowIntoEditedMessage(std::span<const std::string> cells, EditedMessage& message);
// Writes the message into columns 1 to 5 of `row`; the number column is left as it is.
void StoreEditedMessage(const EditedMessage& message, MessageRow& row);

}  // namespace msgcenter
