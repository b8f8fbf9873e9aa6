/*
 * Lets tests build list file bytes and rows, and compare rows as single strings. crlfLines ends
 * every line with CR LF, the last one included, as the writer does. rowText joins columns 1 to 5
 * in cell order, so data comes before stop, unlike in a file line.
 */
#pragma once
// Writing list files and rows compactly in tests.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "lists/message_row.h"

namespace lists::testing {

// The lines, each ended by CR LF.
inline std::string crlfLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// Columns 1 to 5 as "address|direction|data|stop|delay".
inline std::string rowText(const MessageRow& row) {
  return row[kAddressColumn] + "|" + row[kDirectionColumn] + "|" + row[kDataColumn] + "|" +
         row[kStopColumn] + "|" + row[kDelayColumn];
}

inline std::vector<std::string> rowTexts(const std::vector<MessageRow>& rows) {
  std::vector<std::string> texts;
  for (const MessageRow& row : rows) {
    texts.push_back(rowText(row));
  }
  return texts;
}

inline MessageRow row(std::string address, std::string direction, std::string data,
                      std::string stop, std::string delay) {
  // Column 0 stays empty, as the reader leaves it.
  return {"",
          std::move(address),
          std::move(direction),
          std::move(data),
          std::move(stop),
          std::move(delay)};
}

}  // namespace lists::testing
