/*
 * Maps the message editor's list entries to addresses, delays and read counts and back. It also
 * splits a data text into grid cells, rebuilds the text from them, and applies Insert and Delete
 * to the row of cells. The index functions clamp, so any value read from a file selects an
 * existing entry.
 */
#include "msgcenter/rules/message_editor_rules.h"
#include "adapters/hex_text.h"

#include <algorithm>

#include "lists/cell_numbers.h"

namespace msgcenter {
namespace {

// Entries 0 to 10 step by 100 ms, the rest by a second.
constexpr int kLastHundredsEntry = 10;

// Calls textOf for each index from 0 to count - 1, in order.
template <typename TextOfEntry>
std::vector<std::string> listEntries(int count, TextOfEntry textOf) {
  std::vector<std::string> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (int index = 0; index < count; ++index) {
    entries.push_back(textOf(index));
  }
  return entries;
}

}  // namespace

std::vector<std::string> addressEntries() {
  return listEntries(kAddressEntries, [](int index) {
    return adapters::hexText(static_cast<std::uint32_t>(addressOfIndex(index)), 2);
  });
}

std::vector<std::string> delayEntries() {
  return listEntries(kDelayEntries, [](int index) { return std::to_string(delayOfIndex(index)); });
}

std::vector<std::string> readCountEntries() {
  return listEntries(kReadCountEntries,
                     [](int index) { return std::to_string(readCountOfIndex(index)); });
}

int addressIndexOf(int address) {
  // Address 255 gives 127, the last entry ("FE"); a negative address gives entry 0.
  return std::clamp(address / 2, 0, kAddressEntries - 1);
}

int addressOfIndex(int index) {
  return index * 2;
}

int delayIndexOf(int delay) {
  // Up to 1000 the step is 100 ms, so 1000 gives entry 10. Above that, delay / 1000 + 9 applies:
  // 1500 gives 10 (the 1000 entry), 2000 gives 11, and 60000 gives 69, the last. A negative delay
  // clamps to 0.
  const int index = delay > 1000 ? delay / 1000 + 9 : delay / 100;
  return std::clamp(index, 0, kDelayEntries - 1);
}

int delayOfIndex(int index) {
  // Index 10 gives 1000, 11 gives 2000 and 69 gives 60000.
  return index <= kLastHundredsEntry ? index * 100 : (index - 9) * 1000;
}

int readCountIndexOf(int count) {
  return std::clamp(count - 1, 0, kReadCountEntries - 1);
}

int readCountOfIndex(int index) {
  return index + 1;
}

std::vector<std::string> dataCellsOf(std::string_view dataText, int cellCount) {
  std::vector<std::string> cells(static_cast<std::size_t>(std::max(cellCount, 0)));
  // Every third character starts a cell (two digits, then a comma), so "0A,1B," gives "0A" and
  // "1B". The loop stops at the text's end so substr never starts past it; a last short piece
  // keeps a single character.
  for (std::size_t i = 0; i < cells.size() && 3 * i < dataText.size(); ++i) {
    cells[i] = dataText.substr(3 * i, 2);
  }
  return cells;
}

std::optional<std::uint8_t> dataCellValue(std::string_view cell) {
  const std::optional<std::uint32_t> value = lists::parseHexDigits(cell);
  if (!value || *value > 0xFF) {
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(*value);
}

DataCellsText dataTextOfCells(std::span<const std::string> cells) {
  DataCellsText result;
  // Reading stops at the first empty cell, and any text in later cells is ignored.
  for (std::size_t i = 0; i < cells.size() && !cells[i].empty(); ++i) {
    const std::optional<std::uint8_t> value = dataCellValue(cells[i]);
    // Text keeps only the bytes before the refused cell. TooManyBytes separates a good byte at
    // index kDataCells or beyond from a cell that is not a byte at all.
    if (!value || i >= static_cast<std::size_t>(kDataCells)) {
      // A byte that does not fit would otherwise be dropped without a word.
      result.RefusedCell = static_cast<int>(i);
      result.TooManyBytes = value.has_value();
      return result;
    }
    result.Text += adapters::hexText(*value, 2);
    result.Text += ',';
  }
  return result;
}

void deleteDataCell(std::vector<std::string>& cells, int current) {
  const int count = static_cast<int>(cells.size());
  if (current < 0 || current >= count) {
    return;
  }
  // Deleting the last cell only empties it, so the row keeps its length.
  if (current == count - 1) {
    cells[current].clear();
    return;
  }
  // Later cells move left one place and the freed last cell is emptied. A row that Insert grew
  // past kDataCells then drops that cell, so each Delete shrinks it by one until it is back at
  // kDataCells.
  std::move(cells.begin() + current + 1, cells.end(), cells.begin() + current);
  cells.back().clear();
  if (count > kDataCells) {
    cells.pop_back();
  }
}

void insertDataCell(std::vector<std::string>& cells, int current) {
  const int count = static_cast<int>(cells.size());
  if (current < 0 || current >= count) {
    return;
  }
  // No insertion beyond the end of the data.
  if (current > 0 && cells[current - 1].empty()) {
    return;
  }
  // An empty current cell is already the gap, so nothing moves. Otherwise a spare cell is first
  // added when the last one holds data, so the shift right loses nothing, and then the current
  // cell is emptied.
  if (!cells[current].empty()) {
    if (!cells.back().empty()) {
      cells.emplace_back();
    }
    std::move_backward(cells.begin() + current, cells.end() - 1, cells.end());
    cells[current].clear();
  }
  // The shift may have moved data into the last cell; one more empty cell keeps a spare at the
  // end.
  if (!cells.back().empty()) {
    cells.emplace_back();
  }
}

}  // namespace msgcenter
