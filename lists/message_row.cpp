/*
 * Holds the small rules on a row's cells that the grid, the list file code and the senders share.
 * A data text stands for one byte per three characters. dataByteCount, exceedsMessageLimit and
 * holdsOnlyPlaceholders count it that way, and dataTextOf writes that layout from received bytes.
 * The two checks that take a span treat one too short for their column as free or within the
 * limit.
 */
#include "lists/message_row.h"

#include "lists/cell_numbers.h"

namespace lists {

bool isOccupied(std::span<const std::string> cells) {
  return cells.size() > kAddressColumn && !cells[kAddressColumn].empty();
}

std::size_t dataByteCount(std::string_view dataText) {
  // Integer division drops a trailing partial entry: "01,02" counts 1, while the sender counts 2
  // entries.
  return dataText.size() / 3;
}

bool exceedsMessageLimit(std::span<const std::string> cells) {
  return cells.size() > kDataColumn && dataByteCount(cells[kDataColumn]) > kMaxMessageBytes;
}

std::string dataTextOf(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() * 3);
  for (const std::uint8_t byte : bytes) {
    text += upperHex(byte, 2);
    text += ',';
  }
  return text;
}

bool holdsOnlyPlaceholders(std::string_view dataText) {
  // A length that is not a multiple of three is rejected at once, so "FF,FF" is false.
  if (dataText.empty() || dataText.size() % kReadPlaceholder.size() != 0) {
    return false;
  }
  for (std::size_t at = 0; at < dataText.size(); at += kReadPlaceholder.size()) {
    if (dataText.substr(at, kReadPlaceholder.size()) != kReadPlaceholder) {
      return false;
    }
  }
  return true;
}

std::string messageName(int row) {
  return "Message " + std::to_string(row + 1);
}

std::string oversizedMessageWarning(int row, std::size_t byteCount) {
  return messageName(row) + " has " + std::to_string(byteCount) + " data bytes, more than the " +
         std::to_string(kMaxMessageBytes) +
         " a message can carry. It is kept and saved unchanged, but it cannot be edited or sent.";
}

}  // namespace lists
