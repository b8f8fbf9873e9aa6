/*
 * Parses the words of get, set and dump into a RegisterRequest. Each parser resets the request
 * first and returns "" or one line of error. The file also parses register ranges and turns
 * requests into the messages sent. One table maps the names b, w and i to modes in both
 * directions. A get, or each register of a dump, writes the register number and then reads; a set
 * is one write of the register number followed by the data bytes.
 */
#include "tools/register_syntax.h"

namespace tools {

namespace {

struct ModeName {
  std::string_view Name;
  DataMode Mode;
};

// Both modeNamed and modeName search this table, so a new mode needs a row here to be parsed or
// named.
constexpr ModeName kModes[] = {
    {"b", DataMode::Byte},
    {"w", DataMode::Word},
    {"i", DataMode::Block},
};

std::string quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::optional<DataMode> modeNamed(std::string_view text) {
  for (const ModeName& mode : kModes) {
    if (text == mode.Name) {
      return mode.Mode;
    }
  }
  return std::nullopt;
}

// The address and the register, the words every access begins with; "" when both are valid.
std::string takeAddress(std::span<const std::string> words, RegisterRequest& request) {
  if (words.empty()) {
    return "no address given (the slave's 7-bit address, such as 0x50)";
  }
  std::string error;
  const std::optional<std::uint8_t> address = parseAddress(words[0], error);
  if (!address) {
    return error;
  }
  request.Address = *address;
  return "";
}

std::string takeRegister(std::string_view word, RegisterRequest& request) {
  const std::optional<unsigned long> number = parseNumber(word, 0xFF);
  if (!number) {
    return quoted(word) + " is not a register (0x00 to 0xff)";
  }
  request.Register = static_cast<std::uint8_t>(*number);
  return "";
}

}  // namespace

std::string_view modeName(DataMode mode) {
  for (const ModeName& name : kModes) {
    if (name.Mode == mode) {
      return name.Name;
    }
  }
  return "";
}

std::string parseGet(std::span<const std::string> words, RegisterRequest& request) {
  request = RegisterRequest{};
  if (std::string error = takeAddress(words, request); !error.empty()) {
    return error;
  }
  // The register is optional for get; without it request.Register stays empty.
  if (words.size() >= 2) {
    if (std::string error = takeRegister(words[1], request); !error.empty()) {
      return error;
    }
  }
  if (words.size() >= 3) {
    const std::optional<DataMode> mode = modeNamed(words[2]);
    // modeNamed knows i, so get rejects it with the same message as an unknown word.
    if (!mode || *mode == DataMode::Block) {
      return quoted(words[2]) + " is not a mode of get (b: a byte, w: a word)";
    }
    request.Mode = *mode;
  }
  if (words.size() > 3) {
    return "unexpected " + quoted(words[3]);
  }
  return "";
}

std::string parseSet(std::span<const std::string> words, RegisterRequest& request) {
  request = RegisterRequest{};
  if (std::string error = takeAddress(words, request); !error.empty()) {
    return error;
  }
  if (words.size() < 2) {
    return "no register given (0x00 to 0xff)";
  }
  if (std::string error = takeRegister(words[1], request); !error.empty()) {
    return error;
  }
  // The mode is looked for only in the last word. In "set 0x50 0x10 0x01 0x02 i", the i is taken
  // off and two values remain; a last word that is not a mode stays a value.
  std::span<const std::string> values = words.subspan(2);
  std::optional<DataMode> mode;
  if (!values.empty()) {
    mode = modeNamed(values.back());
    if (mode) {
      values = values.first(values.size() - 1);
    }
  }
  if (mode && values.empty()) {
    return "mode " + std::string(modeName(*mode)) + " needs a value to write";
  }
  if (!mode && values.size() > 1) {
    return std::to_string(values.size()) + " values given: a block of bytes needs the mode i";
  }
  request.Mode = mode.value_or(DataMode::Byte);
  if (request.Mode != DataMode::Block && values.size() > 1) {
    return "mode " + std::string(modeName(request.Mode)) + " writes one value, " +
           std::to_string(values.size()) + " given";
  }
  // Each value is checked against the mode's range; in mode i each value is a byte.
  const unsigned long most = request.Mode == DataMode::Word ? 0xFFFF : 0xFF;
  for (const std::string& word : values) {
    const std::optional<unsigned long> value = parseNumber(word, most);
    if (!value) {
      return quoted(word) + " is not a " +
             (request.Mode == DataMode::Word ? "word (0 to 0xffff)" : "byte (0 to 0xff)");
    }
    request.Values.push_back(static_cast<std::uint16_t>(*value));
  }
  // One byte of the message goes to the register number, so kMaxMessageLength - 1 values is the
  // largest block.
  if (request.Values.size() + 1 > kMaxMessageLength) {
    return "a block holds at most " + std::to_string(kMaxMessageLength - 1) + " bytes";
  }
  return "";
}

std::string parseDump(std::span<const std::string> words, RegisterRequest& request) {
  request = RegisterRequest{};
  if (std::string error = takeAddress(words, request); !error.empty()) {
    return error;
  }
  if (words.size() >= 2) {
    const std::optional<DataMode> mode = modeNamed(words[1]);
    if (!mode) {
      return quoted(words[1]) +
             " is not a mode of dump (b: each byte, w: each word, i: one block read)";
    }
    request.Mode = *mode;
  }
  if (words.size() > 2) {
    return "unexpected " + quoted(words[2]);
  }
  return "";
}

std::optional<RegisterRange> parseRange(std::string_view text) {
  const std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<unsigned long> first = parseNumber(text.substr(0, dash), 0xFF);
  const std::optional<unsigned long> last = parseNumber(text.substr(dash + 1), 0xFF);
  // Both ends are 0x00 to 0xFF, and the first may equal the last; "0x20-0x10" or text without a
  // dash gives nullopt.
  if (!first || !last || *first > *last) {
    return std::nullopt;
  }
  return RegisterRange{static_cast<std::uint8_t>(*first), static_cast<std::uint8_t>(*last)};
}

std::vector<TransferMessage> getMessages(const RegisterRequest& request) {
  const std::size_t length = request.Mode == DataMode::Word ? 2 : 1;
  // Without a register the read goes out alone; with one, a one-byte write of the register number
  // comes first. Word mode reads two bytes.
  TransferMessage read{.Read = true, .Address = request.Address, .Length = length};
  if (!request.Register) {
    return {read};
  }
  TransferMessage pointer{
      .Read = false, .Address = request.Address, .Length = 1, .Bytes = {*request.Register}};
  return {pointer, read};
}

std::vector<TransferMessage> setMessages(const RegisterRequest& request) {
  TransferMessage write{.Read = false, .Address = request.Address};
  write.Bytes.push_back(request.Register.value_or(0));
  for (const std::uint16_t value : request.Values) {
    // Words go low byte first: 0x1234 writes 0x34 and then 0x12.
    write.Bytes.push_back(static_cast<std::uint8_t>(value & 0xFFU));
    if (request.Mode == DataMode::Word) {
      write.Bytes.push_back(static_cast<std::uint8_t>(value >> 8U));
    }
  }
  write.Length = write.Bytes.size();
  return {write};
}

std::vector<TransferMessage> blockReadMessages(std::uint8_t address, std::uint8_t first,
                                               std::size_t count) {
  // The write sets the slave's register to first; the read then takes count bytes in one message.
  return {TransferMessage{.Read = false, .Address = address, .Length = 1, .Bytes = {first}},
          TransferMessage{.Read = true, .Address = address, .Length = count}};
}

std::uint16_t valueOf(DataMode mode, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    return 0;
  }
  // A word needs two bytes. A shorter reply in word mode gives its one byte, and an empty reply
  // gives 0.
  if (mode == DataMode::Word && bytes.size() >= 2) {
    // Low byte first: the bytes 0x34 and 0x12 give 0x1234.
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8U));
  }
  return bytes[0];
}

}  // namespace tools
