#pragma once
// The commands of `vantor` and their options, as one table, and what a command line holds once
// read: the parser (command_line.h), the help of each command, the shell completion's test and
// the manual page's check read it. A new command is a row of commandRows() that lists its
// options and names the function that takes its words; a new option is a row of optionRows().

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/register_syntax.h"
#include "tools/transfer_syntax.h"

namespace tools {

enum class Subcommand { Help, Version, Ports, Detect, Transfer, Get, Set, Dump, Slave, Run };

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
  RunArguments Run;                          // run
};

enum class OptionId {
  Help,
  Model,
  Port,
  BitRate,
  BusTimeOut,
  Baud,
  TimeOut,
  Read,
  Range,
  Address,
  Respond,
  NoGeneralCall,
  Repeat,
  Save,
  Junit,
  Csv,
  Tap,
  Json,
  Trace,
};

struct OptionRow {
  OptionId Id;
  char Short;              // '\0': none
  std::string_view Long;   // without the "--"
  std::string_view Value;  // the value's name in the help ("M"); "": the option is a flag
  // What the help says; a line feed goes on in the column of the first line.
  std::string_view Help;
  // Stores the value ("" for a flag), or returns the rest of the line that says what is wrong
  // with it: "needs a port number 1 to 99 (or COMn)".
  std::string (*Apply)(std::string_view value, CommandLine& line);
};

struct CommandRow {
  Subcommand Command;
  std::string_view Name;
  std::string_view Synopsis;     // what follows the name in the usage line
  std::string_view Summary;      // its line in the list of commands
  std::string_view Description;  // what its own help says it does
  std::span<const OptionId> Options;
  bool OpensLink;  // needs --model and --port
  // Takes the words that are not options, and checks what the options left to check; returns
  // the rest of the line that says what is wrong, or "".
  std::string (*Finish)(std::span<const std::string> words, CommandLine& line);
};

std::span<const CommandRow> commandRows();
std::span<const OptionRow> optionRows();

const CommandRow* commandNamed(std::string_view name);
const CommandRow& commandRow(Subcommand command);
const OptionRow& optionRow(OptionId id);
bool takesOption(const CommandRow& command, OptionId id);

}  // namespace tools
