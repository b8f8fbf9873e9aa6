/*
 * Formats numbers as upper-case hexadecimal by looking up each four-bit digit in a table.
 */
#include "adapters/hex_text.h"

namespace adapters {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string hexText(std::uint32_t value, int minDigits) {
  std::string text;
  // The do-while gives 0 one digit, "0"; 0x1A with minDigits 4 becomes "1A", then "001A".
  do {
    text.insert(text.begin(), kHexDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  if (static_cast<int>(text.size()) < minDigits) {
    text.insert(0, static_cast<std::size_t>(minDigits) - text.size(), '0');
  }
  return text;
}

std::string hexByte(std::uint8_t value) {
  return {kHexDigits[value >> 4], kHexDigits[value & 0x0F]};
}

}  // namespace adapters
