#pragma once
// Register access as the Linux register tools write it: `get ADDRESS [REGISTER [MODE]]`, `set
// ADDRESS REGISTER [VALUE...] [MODE]`, `dump ADDRESS [MODE]`, and the messages each access
// sends. A register is a byte written after the address; what follows it, or what is read back
// after a repeated start, is a byte (b), a word of two bytes, low byte first (w), or a block of
// bytes (i).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/transfer_syntax.h"

namespace tools {

enum class DataMode { Byte, Word, Block };

struct RegisterRange {
  std::uint8_t First = 0x00;
  std::uint8_t Last = 0xFF;
  bool operator==(const RegisterRange&) const = default;
};

struct RegisterRequest {
  std::uint8_t Address = 0;  // 7-bit
  // get without a register reads a byte as the slave gives it; set without a value writes the
  // register alone.
  std::optional<std::uint8_t> Register;
  DataMode Mode = DataMode::Byte;
  std::vector<std::uint16_t> Values;  // set: one byte or one word, or the block's bytes
  bool operator==(const RegisterRequest&) const = default;
};

// Each parser fills `request` from the words after the options, or says what is wrong.
std::string parseGet(std::span<const std::string> words, RegisterRequest& request);
std::string parseSet(std::span<const std::string> words, RegisterRequest& request);
std::string parseDump(std::span<const std::string> words, RegisterRequest& request);

// "0x10-0x1f": the registers from the first to the last, both included.
std::optional<RegisterRange> parseRange(std::string_view text);

// "b", "w", "i".
std::string_view modeName(DataMode mode);

// The messages of one get (also one register of a dump) and of one set.
std::vector<TransferMessage> getMessages(const RegisterRequest& request);
std::vector<TransferMessage> setMessages(const RegisterRequest& request);
// The registers from `first` on, `count` of them, in one read after the first one's number.
std::vector<TransferMessage> blockReadMessages(std::uint8_t address, std::uint8_t first,
                                               std::size_t count);

// The bytes a get read, as the value it prints: a byte, or a word with its low byte first.
std::uint16_t valueOf(DataMode mode, std::span<const std::uint8_t> bytes);

}  // namespace tools
