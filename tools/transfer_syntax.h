#pragma once
// The message syntax of the Linux transfer tool, as `vantor transfer` takes it: "w3@0x50 0x00
// 0x48 0x69" writes three bytes to 0x50, "r2@0x50" reads two. The address may be left out after
// the first message (the one before is taken). A data byte may end in "=" (the rest of the
// message repeats it), "+" or "-" (the rest counts up or down from it, wrapping within a byte).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct TransferMessage {
  bool Read = false;
  std::uint8_t Address = 0;  // 7-bit
  std::size_t Length = 0;
  std::vector<std::uint8_t> Bytes;  // a write's data
  bool operator==(const TransferMessage&) const = default;
};

struct ParsedTransfer {
  std::vector<TransferMessage> Messages;
  std::string Error;  // empty when the words were a valid transfer
};

ParsedTransfer parseTransfer(std::span<const std::string> words);

// A number as the C library reads it with base 0 ("0x50", "80", "0120"), the whole text and
// nothing more; none when it is not one or is beyond `most`.
std::optional<unsigned long> parseNumber(std::string_view text, unsigned long most);

// A 7-bit address as the Linux tools write it ("0x50", "80"); none, with `error` saying why,
// for anything else, and an 8-bit address named with its 7-bit form.
std::optional<std::uint8_t> parseAddress(std::string_view text, std::string& error);

// The longest message the syntax takes; each model takes less (see vtbus.h).
inline constexpr std::size_t kMaxMessageLength = 65535;

}  // namespace tools
