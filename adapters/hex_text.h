#pragma once
// Numbers as the programs show them and put on the wire: upper-case hexadecimal digits.

#include <cstdint>
#include <string>

namespace adapters {

// Upper-case hexadecimal with at least `minDigits` digits (more when the value needs them).
std::string hexText(std::uint32_t value, int minDigits);

// Two upper-case hexadecimal digits.
std::string hexByte(std::uint8_t value);

}  // namespace adapters
