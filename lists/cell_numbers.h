#pragma once
// The numbers held as text in a list's cells and in list files. Every reader here is strict: a
// text that is not entirely digits (no sign, no blanks) or whose value does not fit in 32 bits
// has no value, and the caller decides what that means (the cells' rules make it 0).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lists {

// One or more hexadecimal digits of either case.
std::optional<std::uint32_t> parseHexDigits(std::string_view text);
// "$" followed by one or more hexadecimal digits, the list file's way of writing a number.
std::optional<std::uint32_t> parseDollarHex(std::string_view text);
// One or more decimal digits.
std::optional<std::uint32_t> parseDecimalDigits(std::string_view text);

// Upper-case hexadecimal with at least `minDigits` digits, as cells and list files write an
// address ("A0"), a delay ("$01F4") or a byte.
std::string upperHex(std::uint32_t value, int minDigits);

}  // namespace lists
