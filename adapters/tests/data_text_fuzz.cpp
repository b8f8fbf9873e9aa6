// Data texts are typed, pasted and read from scripts: whatever the text, the rule both programs
// use either gives its bytes or names the first place it cannot read, and bytes written as a text
// read back as the same bytes. The input is taken both as a text and as bytes to write.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/ascii_protocol.h"

namespace {

void check(bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

// The value of a hexadecimal digit of either case; anything else fails the run.
unsigned digitValue(char c) {
  if (c >= '0' && c <= '9') {
    return static_cast<unsigned>(c - '0');
  }
  if (c >= 'A' && c <= 'F') {
    return static_cast<unsigned>(c - 'A' + 10);
  }
  check(c >= 'a' && c <= 'f');
  return static_cast<unsigned>(c - 'a' + 10);
}

bool standsForItself(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code >= 0x20 && code <= 0x7E && c != '~';
}

void checkValidText(std::string_view text, const std::vector<std::uint8_t>& bytes) {
  // Every "~" took two digits with it; every other character is one byte, itself.
  std::size_t escapes = 0;
  for (const char c : text) {
    escapes += c == '~' ? 1 : 0;
  }
  check(bytes.size() == text.size() - 2 * escapes);
  std::size_t byte = 0;
  for (std::size_t i = 0; i < text.size(); ++i, ++byte) {
    if (text[i] == '~') {
      check(bytes[byte] == 16 * digitValue(text[i + 1]) + digitValue(text[i + 2]));
      i += 2;
    } else {
      check(standsForItself(text[i]));
      check(bytes[byte] == static_cast<std::uint8_t>(text[i]));
    }
  }
}

void checkRefusedText(std::string_view text, const adapters::DecodedDataText& decoded) {
  // Nothing half-read, and the error is at the first place the rule cannot read.
  check(decoded.Bytes.empty());
  check(decoded.ErrorOffset < text.size());
  const char bad = text[decoded.ErrorOffset];
  check(bad == '~' || !standsForItself(bad));
  check(adapters::decodeDataText(text.substr(0, decoded.ErrorOffset)).isValid());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const adapters::DecodedDataText decoded = adapters::decodeDataText(text);
  if (decoded.isValid()) {
    checkValidText(text, decoded.Bytes);
  } else {
    checkRefusedText(text, decoded);
  }

  const std::vector<std::uint8_t> bytes(data, data + size);
  const std::string written = adapters::encodeDataText(bytes);
  check(written.size() == 3 * size);
  const adapters::DecodedDataText readBack = adapters::decodeDataText(written);
  check(readBack.isValid() && readBack.Bytes == bytes);
  return 0;
}
