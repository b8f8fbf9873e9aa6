#pragma once
// The command line of `vantor`: a subcommand, the link's options, and what the subcommand
// takes. Every mistake is one line that says what is wrong; the program prints it with the
// usage hint and exits 64.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/transfer_syntax.h"

namespace tools {

enum class Subcommand { Help, Version, Ports, Detect, Transfer, Slave, Run };

// What the open of the link is given; what is not given keeps the library's default.
struct LinkArguments {
  std::string Model;
  int Port = 0;
  std::optional<std::uint32_t> BitRate;  // Hz
  std::optional<std::int32_t> BusTimeOut;
  std::optional<std::uint32_t> BaudRate;
  std::optional<std::uint32_t> ReplyTimeOut;
};

// What `run` is given besides the link.
struct RunArguments {
  std::string List;
  std::uint32_t Repeat = 1;
  std::optional<std::string> Save;  // the list with the bytes read
  std::optional<std::string> Junit;
  std::optional<std::string> Csv;
  bool Tap = false;  // TAP on standard output, the summary on standard error
};

// `--repeat` runs a list at most this many times: every result is kept for the reports.
inline constexpr std::uint32_t kMostRepeats = 1000000;

struct CommandLine {
  Subcommand Command = Subcommand::Help;
  LinkArguments Link;
  bool Trace = false;
  bool ReadProbe = false;                   // detect --read
  std::vector<TransferMessage> Messages;    // transfer
  std::uint8_t SlaveAddress = 0;            // slave --address, 7-bit
  std::vector<std::uint8_t> SlaveResponse;  // slave --respond; empty: the library's 0xff
  bool GeneralCall = true;                  // slave --no-general-call
  RunArguments Run;                         // run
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

std::string_view usageText();

}  // namespace tools
