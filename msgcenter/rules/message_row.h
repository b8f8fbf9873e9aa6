#pragma once
// One message of the list: a row of six text cells in the main window's grid, and the one
// message record (`EditedMessage`) through which the grid and the message editor exchange a
// message. Every other rule reads and writes the cells' texts as they are defined here.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace msgcenter {

// The grid's columns.
inline constexpr int kNumberColumn = 0;     // row position counted from 1
inline constexpr int kAddressColumn = 1;    // two upper-case hex digits; empty: a free row
inline constexpr int kDirectionColumn = 2;  // "W" or "R"
inline constexpr int kDataColumn = 3;       // "01,A5,FF,": two hex digits and a comma per byte
inline constexpr int kStopColumn = 4;       // "Y" or "N"
inline constexpr int kDelayColumn = 5;      // milliseconds after the message, decimal
inline constexpr int kMessageColumns = 6;

using MessageRow = std::array<std::string, kMessageColumns>;

// A message carries at most this many data bytes: the editor offers as many data cells and
// read counts, and the adapter library is asked for no more received bytes.
inline constexpr std::size_t kMaxMessageBytes = 999;

struct EditedMessage {
  int Address = 2;  // 8-bit slave address
  bool IsRead = false;
  std::string Data;   // write data in the data column's format
  int ReadCount = 1;  // bytes to read
  bool DoStop = true;
  int Delay = 0;  // milliseconds
};

// A row is occupied when its address cell is not empty.
bool isOccupied(std::span<const std::string> cells);

// The number of bytes a data text stands for: its length divided by 3.
std::size_t dataByteCount(std::string_view dataText);
// A row whose data stands for more bytes than a message carries (possible only from a list
// file). It is kept as loaded, but it is neither opened in the editor nor sent.
bool exceedsMessageLimit(std::span<const std::string> cells);

// Loads an occupied row into `message`. A row beyond the message limit is refused (false) and
// leaves `message` as it was: the editor never handles more than 999 bytes.
bool LoadRowIntoEditedMessage(std::span<const std::string> cells, EditedMessage& message);
// Writes the message into columns 1 to 5 of `row`; the number column is left as it is.
void StoreEditedMessage(const EditedMessage& message, MessageRow& row);

// The warning shown instead of the editor or before sending, for the row at index `row`.
std::string oversizedMessageWarning(int row, std::size_t byteCount);

}  // namespace msgcenter
