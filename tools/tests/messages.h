#pragma once
// Messages as the tests of the tool's syntaxes write them: w(0x50, {0x00, 0x48}), r(0x50, 2).

#include <cstdint>
#include <vector>

#include "tools/transfer_syntax.h"

namespace tools::testing {

inline TransferMessage w(std::uint8_t address, std::vector<std::uint8_t> bytes) {
  const std::size_t length = bytes.size();
  return {.Read = false, .Address = address, .Length = length, .Bytes = std::move(bytes)};
}

inline TransferMessage r(std::uint8_t address, std::size_t length) {
  return {.Read = true, .Address = address, .Length = length};
}

}  // namespace tools::testing
