/*
 * Turns the shell words of a transfer command into a list of read and write messages, or into one
 * error text that quotes the offending word. parseTransfer walks the words once with an index. A
 * word made of r or w and a digit opens a message, with its length and optional address in the
 * same word, and a write then takes the following words as its data bytes. parseNumber does all
 * the numeric reading, and parseAddress adds the 7-bit range check on top of it. The address of
 * each message carries forward to later messages that leave theirs out.
 */
#include "tools/transfer_syntax.h"

#include <cerrno>
#include <cstdlib>

#include "tools/output.h"

namespace tools {

namespace {

// Only r or w followed directly by a digit counts, so "w1@0x50" opens a message while "r", "rx" or
// "0x00" do not.
bool isMessageWord(std::string_view word) {
  return word.size() >= 2 && (word[0] == 'r' || word[0] == 'w') &&
         (word[1] >= '0' && word[1] <= '9');
}

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

// Signs and a leading space are refused up front because strtoul itself skips leading whitespace
// and accepts a sign, negating the result.
std::optional<unsigned long> parseNumber(std::string_view text, unsigned long most) {
  if (text.empty() || text.front() == '-' || text.front() == '+' || text.front() == ' ') {
    return std::nullopt;
  }
  // strtoul needs a null-terminated string, which a string_view need not be.
  const std::string copy(text);
  char* end = nullptr;
  // Cleared so that an ERANGE left afterwards can only come from this call, meaning the number
  // overflowed unsigned long.
  errno = 0;
  const unsigned long value = std::strtoul(copy.c_str(), &end, 0);
  // The whole text must be used: "0x5g" stops at 'g' and is refused. Base 0 reads "0x50" and "80"
  // as 80, and "0120" as octal, also 80.
  if (errno != 0 || end != copy.c_str() + copy.size() || value > most) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::uint8_t> parseAddress(std::string_view text, std::string& error) {
  // Reading up to 0xFF instead of 0x7F lets an 8-bit address get its own error. For "0xA0" the
  // value is 160, and the error names 0xa0 and its shifted 7-bit form 0x50.
  const std::optional<unsigned long> address = parseNumber(text, 0xFF);
  if (!address) {
    error = quoted(text) + " is not an address";
    return std::nullopt;
  }
  if (*address > 0x7F) {
    error = "addresses are 7-bit, 0x00 to 0x7f; the 8-bit address " +
            hexByte(static_cast<unsigned>(*address)) + " is " +
            hexByte(static_cast<unsigned>(*address >> 1U)) + " here";
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(*address);
}

ParsedTransfer parseTransfer(std::span<const std::string> words) {
  ParsedTransfer parsed;
  // Clears the messages parsed so far, so Messages is empty whenever Error is set, and returns a
  // copy of the result.
  const auto fail = [&parsed](std::string text) {
    parsed.Messages.clear();
    parsed.Error = std::move(text);
    return parsed;
  };
  if (words.empty()) {
    return fail("no messages given (for example: w1@0x50 0x00 r2@0x50)");
  }
  std::optional<std::uint8_t> lastAddress;
  std::size_t at = 0;
  std::size_t messageAt = 0;  // the word of the message being read
  while (at < words.size()) {
    const std::string_view word = words[at++];
    // A write is only finished here once all its bytes were read, so a byte word here is one too
    // many: "w1@0x50 0x00 0x01" blames "0x01" against "w1@0x50".
    if (!isMessageWord(word)) {
      if (!parsed.Messages.empty() && !parsed.Messages.back().Read &&
          parseNumber(word, 0xFF).has_value()) {
        return fail(quoted(word) + ": one data byte more than " + quoted(words[messageAt]) +
                    " takes");
      }
      return fail(quoted(word) + " is not a message (for example: w1@0x50 0x00 or r2@0x50)");
    }
    messageAt = at - 1;
    TransferMessage message;
    message.Read = word[0] == 'r';
    const std::size_t atSign = word.find('@');
    // With no '@', atSign is npos and npos - 1 still reaches the end of the word, so "w3" gives
    // "3". "w3@0x50" gives "3" as well.
    const std::string_view lengthText = word.substr(1, atSign - 1);
    const std::optional<unsigned long> length = parseNumber(lengthText, kMaxMessageLength);
    if (!length) {
      return fail(quoted(word) + ": the length is a number from 0 to " +
                  std::to_string(kMaxMessageLength));
    }
    message.Length = *length;
    // A zero-length write is accepted and takes no data words.
    if (message.Read && message.Length == 0) {
      return fail(quoted(word) + ": a read needs a length of 1 or more");
    }
    if (atSign == std::string_view::npos) {
      if (!lastAddress) {
        return fail(quoted(word) + ": the first message needs an address (@0x50)");
      }
      message.Address = *lastAddress;
    } else {
      std::string error;
      const std::optional<std::uint8_t> address = parseAddress(word.substr(atSign + 1), error);
      if (!address) {
        return fail(quoted(word) + ": " + error);
      }
      message.Address = *address;
    }
    // Updated on every message, so a message without an address takes the one of the message just
    // before it.
    lastAddress = message.Address;
    if (!message.Read) {
      while (message.Bytes.size() < message.Length) {
        // Running into the next message word or the end counts the bytes given: "w3@0x50 0x00 r1"
        // reports 1 of 3.
        if (at == words.size() || isMessageWord(words[at])) {
          return fail(quoted(word) + ": " + std::to_string(message.Bytes.size()) + " of " +
                      std::to_string(message.Length) + " data bytes given");
        }
        std::string_view text = words[at++];
        char suffix = '\0';
        // At most one trailing suffix character is stripped before the number is read. 'p' is
        // recognized only so it can be refused with its own message.
        if (!text.empty() && (text.back() == '=' || text.back() == '+' || text.back() == '-' ||
                              text.back() == 'p')) {
          suffix = text.back();
          text.remove_suffix(1);
        }
        if (suffix == 'p') {
          return fail(quoted(words[at - 1]) + ": pseudo-random data (p) is not offered");
        }
        const std::optional<unsigned long> value = parseNumber(text, 0xFF);
        if (!value) {
          return fail(quoted(words[at - 1]) + " is not a byte (0 to 0xff)");
        }
        auto byte = static_cast<std::uint8_t>(*value);
        if (suffix == '\0') {
          message.Bytes.push_back(byte);
          continue;
        }
        // A suffix fills the rest of the message, ending the data loop. "w4@0x50 0xfe+" gives fe
        // ff 00 01, since the cast wraps 0xff + 1 to 0x00, and "=" repeats the byte unchanged.
        while (message.Bytes.size() < message.Length) {
          message.Bytes.push_back(byte);
          byte = static_cast<std::uint8_t>(suffix == '+'   ? byte + 1
                                           : suffix == '-' ? byte - 1
                                                           : byte);
        }
      }
    }
    // A read keeps an empty Bytes; only its Length matters.
    parsed.Messages.push_back(std::move(message));
  }
  return parsed;
}

}  // namespace tools
