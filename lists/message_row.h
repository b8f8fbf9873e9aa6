#pragma once
// One message of a list: a row of six text cells, as the Message Center's grid holds it and a
// list file carries it. Every rule that reads or writes a list takes the cells' texts as they
// are defined here.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lists {

// The cells of a row (the grid's columns).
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

// A read's data cell before the read was sent: one entry per byte to read. The bytes read
// replace them, and the editor puts them back whenever it stores a read.
inline constexpr std::string_view kReadPlaceholder = "FF,";

// A row is occupied when its address cell is not empty.
bool isOccupied(std::span<const std::string> cells);

// The number of bytes a data text stands for: its length divided by 3.
std::size_t dataByteCount(std::string_view dataText);
// A row whose data stands for more bytes than a message carries (possible only from a list
// file). It is kept as loaded, but it is neither opened in the editor nor sent.
bool exceedsMessageLimit(std::span<const std::string> cells);

// The data cell of a read once its bytes came: two upper-case hex digits and a comma a byte.
std::string dataTextOf(std::span<const std::uint8_t> bytes);

// True when the data text is one or more placeholders and nothing else: a read not yet sent,
// or stored again by the editor. (A read whose bytes were all FF looks the same.)
bool holdsOnlyPlaceholders(std::string_view dataText);

// "Message 5" for the row at index 4, as the program's boxes name a row.
std::string messageName(int row);

// Why the row at index `row` is neither edited nor sent.
std::string oversizedMessageWarning(int row, std::size_t byteCount);

}  // namespace lists
