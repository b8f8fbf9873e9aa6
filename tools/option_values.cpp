/*
 * Reads the option values that need more than parseNumber: ports and byte lists call parseNumber
 * with an upper bound, and bit rates go through strtod after their own check of the characters.
 */
#include "tools/option_values.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "tools/transfer_syntax.h"

namespace tools {

std::optional<int> parsePort(std::string_view text) {
  if (text.size() > 3 && (text.substr(0, 3) == "COM" || text.substr(0, 3) == "com")) {
    text.remove_prefix(3);
  }
  const std::optional<unsigned long> port = parseNumber(text, 99);
  // Any text that begins with '0', such as "03" or "COM07", gives none, as does 0.
  if (!port || *port == 0 || text.front() == '0') {
    return std::nullopt;
  }
  return static_cast<int>(*port);
}

std::optional<std::uint32_t> parseBitRate(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  double scale = 1;
  // A trailing k means thousands: "12.5k" is 12.5 × 1000 = 12500 Hz.
  if (text.back() == 'k' || text.back() == 'K') {
    scale = 1000;
    text.remove_suffix(1);
  }
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos ||
      text.front() == '.') {
    return std::nullopt;
  }
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end) * scale;
  // The rate must be whole, from 1 Hz to 10e6 (ten million): "0.5k" is 500 and passes, but
  // "1.2345k" is 1234.5 and fails. A second dot stops strtod early and fails the end check.
  if (end != copy.c_str() + copy.size() || value < 1 || value > 10e6 ||
      value != std::floor(value)) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::optional<std::vector<std::uint8_t>> parseByteList(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  std::size_t at = 0;
  while (at < text.size()) {
    // Spaces and commas both split, and the empty words of a run of them are skipped, so "0x5a,
    // 0x5b" gives two bytes.
    const std::size_t end = text.find_first_of(" ,", at);
    const std::string_view word = text.substr(at, end - at);
    at = end == std::string_view::npos ? text.size() : end + 1;
    if (word.empty()) {
      continue;
    }
    const std::optional<unsigned long> value = parseNumber(word, 0xFF);
    if (!value) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<std::uint8_t>(*value));
  }
  if (bytes.empty()) {
    return std::nullopt;
  }
  return bytes;
}

}  // namespace tools
