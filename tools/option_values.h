#pragma once
// The values the options of `vantor` take, beyond plain numbers (transfer_syntax.h's
// parseNumber): none when the text is not one.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tools {

// "12.5k", "400k", "100000": a bus clock in Hz.
std::optional<std::uint32_t> parseBitRate(std::string_view text);
// "0x5a 0x5b", "0x5a,0x5b", "90": the bytes of a slave response.
std::optional<std::vector<std::uint8_t>> parseByteList(std::string_view text);
// "3", "COM3": a port number 1 to 99.
std::optional<int> parsePort(std::string_view text);

}  // namespace tools
