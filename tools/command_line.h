#pragma once
// The command line of `vantor`: a command, the link's options, and what the command takes.
// Every mistake is one line that says what is wrong; the program prints it with the usage hint
// and exits 64. Which command takes which option, and what each means, is the table of
// command_table.h.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/register_syntax.h"
#include "tools/transfer_syntax.h"

namespace tools {

enum class Subcommand { Help, Version, Ports, Detect, Transfer, Get, Set, Dump, Slave };

// What the open of the link is given; what is not given keeps the library's default.
struct LinkArguments {
  std::string Model;
  int Port = 0;
  std::optional<std::uint32_t> BitRate;  // Hz
  std::optional<std::int32_t> BusTimeOut;
  std::optional<std::uint32_t> BaudRate;
  std::optional<std::uint32_t> ReplyTimeOut;
};

struct CommandLine {
  Subcommand Command = Subcommand::Help;
  std::optional<Subcommand> HelpFor;  // help: the command whose options are asked for
  LinkArguments Link;
  bool Trace = false;
  bool Json = false;
  bool ReadProbe = false;                    // detect --read
  std::vector<TransferMessage> Messages;     // transfer
  RegisterRequest Register;                  // get, set, dump
  std::optional<RegisterRange> Range;        // dump --range
  std::optional<std::uint8_t> SlaveAddress;  // slave --address, 7-bit
  std::vector<std::uint8_t> SlaveResponse;   // slave --respond; empty: the library's 0xff
  bool GeneralCall = true;                   // slave --no-general-call
};

struct ParsedCommandLine {
  CommandLine Line;
  std::string Error;  // empty when the line is valid
};

// The arguments after the program's name.
ParsedCommandLine parseCommandLine(std::span<const std::string> arguments);

// "12.5k", "400k", "100000": a bus clock in Hz.
std::optional<std::uint32_t> parseBitRate(std::string_view text);
// "0x5a 0x5b", "0x5a,0x5b", "90": the bytes of a slave response.
std::optional<std::vector<std::uint8_t>> parseByteList(std::string_view text);
// "3", "COM3": a port number 1 to 99.
std::optional<int> parsePort(std::string_view text);

// `vantor --help`: the commands, the address form, the exit statuses.
std::string usageText();
// `vantor COMMAND --help`: what the command does and the options it takes.
std::string commandUsageText(Subcommand command);

}  // namespace tools
