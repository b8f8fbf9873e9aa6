// Command lines come from outside: no words may crash the parser, and every message it accepts
// must hold what its length says.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/command_line.h"

namespace {

void check(const std::vector<tools::TransferMessage>& messages) {
  for (const tools::TransferMessage& message : messages) {
    if (message.Address > 0x7F || (!message.Read && message.Bytes.size() != message.Length) ||
        (message.Read && message.Length == 0)) {
      __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Words are separated by blanks; the first byte picks the command.
  std::vector<std::string> words;
  if (size > 0) {
    static const char* const kCommands[] = {"transfer", "slave", "detect", "ports",
                                            "get",      "set",   "dump",   "help"};
    words = {kCommands[data[0] % 8]};
    if (data[0] & 0x80U) {
      words.insert(words.end(), {"--model", "qx", "--port", "3"});
    }
  }
  std::string word;
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == ' ') {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  if (!word.empty()) {
    words.push_back(word);
  }
  const tools::ParsedCommandLine parsed = tools::parseCommandLine(words);
  if (!parsed.Error.empty()) {
    return 0;
  }
  const tools::CommandLine& line = parsed.Line;
  check(line.Messages);
  switch (line.Command) {
    case tools::Subcommand::Get:
    case tools::Subcommand::Dump:
      check(tools::getMessages(line.Register));
      break;
    case tools::Subcommand::Set:
      check(tools::setMessages(line.Register));
      break;
    default:
      break;
  }
  if (line.Range && line.Range->First > line.Range->Last) {
    __builtin_trap();
  }
  return 0;
}
