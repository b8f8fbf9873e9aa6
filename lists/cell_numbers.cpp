/*
 * Reads and writes the numbers that cells and list files hold as text. Both digit readers go
 * through parseDigits. It walks the text once and accumulates in 64 bits. It gives up at the first
 * character outside the base, or as soon as the value passes the 32-bit maximum, so "FFFFFFFF"
 * reads but "100000000" does not.
 */
#include "lists/cell_numbers.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace lists {
namespace {

std::optional<unsigned> hexDigitValue(char c) {
  if (c >= '0' && c <= '9') {
    return static_cast<unsigned>(c - '0');
  }
  if (c >= 'A' && c <= 'F') {
    return static_cast<unsigned>(c - 'A' + 10);
  }
  if (c >= 'a' && c <= 'f') {
    return static_cast<unsigned>(c - 'a' + 10);
  }
  return std::nullopt;
}

std::optional<std::uint32_t> parseDigits(std::string_view text, unsigned base) {
  if (text.empty()) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (char c : text) {
    const std::optional<unsigned> digit = hexDigitValue(c);
    // A character that is a hex digit but not a digit of the base, such as 'A' in decimal, rejects
    // the whole text.
    if (!digit || *digit >= base) {
      return std::nullopt;
    }
    value = value * base + *digit;
    if (value > std::numeric_limits<std::uint32_t>::max()) {
      return std::nullopt;
    }
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<std::uint32_t> parseHexDigits(std::string_view text) {
  return parseDigits(text, 16);
}

std::optional<std::uint32_t> parseDollarHex(std::string_view text) {
  if (text.empty() || text.front() != '$') {
    return std::nullopt;
  }
  return parseHexDigits(text.substr(1));
}

std::optional<std::uint32_t> parseDecimalDigits(std::string_view text) {
  return parseDigits(text, 10);
}

std::string upperHex(std::uint32_t value, int minDigits) {
  char text[16];
  // snprintf returns the length it would have written, so a large minDigits is cut to the 15
  // characters the buffer holds; "%0*X" with 500 and 4 gives "01F4".
  const int length = std::snprintf(text, sizeof text, "%0*X", minDigits, value);
  return std::string(text, std::min(static_cast<std::size_t>(length), sizeof text - 1));
}

}  // namespace lists
