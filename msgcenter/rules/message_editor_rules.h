#pragma once
// The message editor's rules that need no window: what its lists offer, how a message maps to
// their entries and back, the check of the data cells, and the data grid's Insert and Delete
// keys on the row of data cells.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace msgcenter {

inline constexpr int kAddressEntries = 128;
inline constexpr int kDelayEntries = 70;
inline constexpr int kReadCountEntries = 999;
// The data grid starts with one cell per byte a message carries.
inline constexpr int kDataCells = 999;

// "00", "02", ... "FE": entry k is address 2k.
std::vector<std::string> addressEntries();
// "0", "100", ... "1000", then "2000", ... "60000".
std::vector<std::string> delayEntries();
// "1" to "999": entry k is k + 1 bytes.
std::vector<std::string> readCountEntries();

// An odd address selects the even one below it.
int addressIndexOf(int address);
int addressOfIndex(int index);
// Every delay the editor produces maps back to its own entry. A delay from a file that falls
// between entries selects the one below it; one beyond 60,000 ms selects the last entry.
int delayIndexOf(int delay);
int delayOfIndex(int index);
// A count of 0, or beyond the list, selects the nearest end.
int readCountIndexOf(int count);
int readCountOfIndex(int index);

// The data cells of a data text: cell i holds its characters 3i+1 and 3i+2, empty beyond the
// end of the text.
std::vector<std::string> dataCellsOf(std::string_view dataText, int cellCount = kDataCells);

// A data cell's byte: one or more hexadecimal digits of either case, and nothing else, whose
// value is 0 to 255.
std::optional<std::uint8_t> dataCellValue(std::string_view cell);

struct DataCellsText {
  // Two upper-case hex digits and a comma per byte, for the cells before the first empty one.
  std::string Text;
  // The first cell that is not a byte, or the first byte beyond kDataCells; none when the
  // text is complete.
  std::optional<int> RefusedCell;
  // True when refusedCell holds a valid byte that does not fit in a message.
  bool TooManyBytes = false;
};
// The editor's OK: reads the cells up to the first empty one.
DataCellsText dataTextOfCells(std::span<const std::string> cells);

// The data grid's keys on the row of data cells, at the current cell. Insert grows the row
// beyond kDataCells whenever its last cell holds a byte; Delete shrinks it back to kDataCells.
void deleteDataCell(std::vector<std::string>& cells, int current);
void insertDataCell(std::vector<std::string>& cells, int current);

// The editor's warnings, shown in a warning dialog.
inline constexpr std::string_view kBroadcastReadWarning =
    "Cannot Read from I2C Broadcast Address (0)";
inline constexpr std::string_view kInvalidDataWarning = "Invalid Message Data.";
inline constexpr std::string_view kTooManyBytesWarning =
    "A message carries at most 999 data bytes: the bytes from this cell on do not fit.";

}  // namespace msgcenter
