/*
 * Turns addresses a user types into 7-bit values and prints them back as "0x50". Both parsers
 * share parseAddressNumber, which accepts C number forms up to 0xff, then apply their own range:
 * 0x00 to 0x7f for any bus address, 0x01 to 0x7f for the adapter's own. A value from 0x80 to 0xff
 * gets a hint naming its 7-bit form.
 */
#include "sim/bus_address.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace sim {

namespace {

constexpr unsigned long kLastEightBitAddress = 0xFF;

// A number in C's forms (0x hexadecimal, a leading 0 octal, else decimal) up to 0xff; no sign
// and no blanks, which strtoul would let pass.
std::optional<unsigned long> parseAddressNumber(const std::string& text) {
  if (text.empty() || text.front() == '-' || text.front() == '+' || text.front() == ' ') {
    return std::nullopt;
  }
  char* end = nullptr;
  // strtoul only sets errno on failure, so a stale value must be cleared before the call.
  errno = 0;
  const unsigned long value = std::strtoul(text.c_str(), &end, 0);
  // The end pointer must reach the last character, so trailing text such as "0x50z" or a trailing
  // blank is refused.
  if (errno != 0 || end != text.c_str() + text.size() || value > kLastEightBitAddress) {
    return std::nullopt;
  }
  return value;
}

// For 0xa0 this reads "the 8-bit address 0xa0 is 0x50 here".
std::string eightBitHint(unsigned long eightBit) {
  return "the 8-bit address " + busAddressText(static_cast<std::uint8_t>(eightBit)) + " is " +
         busAddressText(sevenBitAddress(static_cast<std::uint8_t>(eightBit))) + " here";
}

}  // namespace

std::optional<std::uint8_t> parseBusAddress(const std::string& text, std::string& error) {
  const std::optional<unsigned long> value = parseAddressNumber(text);
  if (!value) {
    error = "\"" + text + "\" is not an address; addresses are 7-bit, 0x00 to 0x7f";
    return std::nullopt;
  }
  if (*value > kLastBusAddress) {
    error = "addresses are 7-bit, 0x00 to 0x7f; " + eightBitHint(*value);
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(*value);
}

std::optional<std::uint8_t> parseOwnAddress(const std::string& text, std::string& error) {
  const std::optional<unsigned long> value = parseAddressNumber(text);
  if (!value || *value == 0 || *value > kLastBusAddress) {
    error = "--slave-address takes the adapter's own 7-bit address, 0x01 to 0x7f";
    // Only an out-of-range number gets the hint; zero and unparsable text get the plain message.
    if (value && *value > kLastBusAddress) {
      error += "; " + eightBitHint(*value);
    }
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(*value);
}

std::string busAddressText(std::uint8_t address) {
  // Five bytes hold "0x", two hex digits and the terminator, which is enough for any uint8_t.
  char text[5];
  std::snprintf(text, sizeof text, "0x%02x", address);
  return text;
}

}  // namespace sim
