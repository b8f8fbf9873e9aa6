#pragma once
// Addresses as a user gives and reads them at the simulator's interface (its commands, its
// answers and events, its command line): 7-bit, 0x00 to 0x7f, in the C number forms the
// `vantor` tool takes ("0x50", "80", "0120"), and printed as "0x50". The bus inside keeps the
// 8-bit form with the direction bit 0 (the EEPROM at A0), so only this edge converts.

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

inline constexpr std::uint8_t kLastBusAddress = 0x7F;

// The 7-bit address `text` names; nullopt with `error` set when it is not one. An 8-bit
// address (0x80 to 0xff) is refused with its 7-bit form named, so an old habit shows.
std::optional<std::uint8_t> parseBusAddress(const std::string& text, std::string& error);
// "--slave-address 0x38": 0x01 to 0x7f, the general call being nobody's own address.
std::optional<std::uint8_t> parseOwnAddress(const std::string& text, std::string& error);

// "0x50".
std::string busAddressText(std::uint8_t address);

// The bus's 8-bit form of a 7-bit address, and back (the direction bit dropped).
constexpr std::uint8_t wireAddress(std::uint8_t address) {
  return static_cast<std::uint8_t>(address << 1U);
}
constexpr std::uint8_t sevenBitAddress(std::uint8_t wire) {
  return static_cast<std::uint8_t>(wire >> 1U);
}

}  // namespace sim
