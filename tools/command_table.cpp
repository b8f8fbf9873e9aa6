/*
 * Holds the program's command and option tables, and the functions that fill a CommandLine from
 * them. An option row pairs an id, a short letter ('\0' for none), a long name, a value
 * placeholder (empty for a flag), help text and a setter. A command row lists its options, whether
 * it opens the link and a finisher for the words left after the options. parseCommandLine calls a
 * setter for each option as it reads it, checks --model and --port for commands that open the
 * link, then calls the finisher once. Setters and finishers return an empty string on success,
 * otherwise the text that follows the option or command name in the error.
 */
#include "tools/command_table.h"

#include <algorithm>

#include "tools/option_values.h"

namespace tools {

namespace {

// ---- What the options do -----------------------------------------------------------------

std::string setHelp(std::string_view, CommandLine& line) {
  // The command being parsed becomes the one help is for. `vantor dump --help` sets HelpFor to
  // dump and Command to Help, and parsing stops right after.
  line.HelpFor = line.Command;
  line.Command = Subcommand::Help;
  return "";
}

std::string setModel(std::string_view value, CommandLine& line) {
  // A setter is applied to "" when its option is the last word, so this text also answers a bare
  // --model: "detect: --model needs a model (vantor, qx, ...)".
  if (value.empty()) {
    return "needs a model (vantor, qx, ...)";
  }
  line.Link.Model = value;
  return "";
}

std::string setPort(std::string_view value, CommandLine& line) {
  // A later --port overwrites an earlier one; every setter here assigns, so the last occurrence of
  // an option counts.
  const std::optional<int> port = parsePort(value);
  if (!port) {
    return "needs a port number 1 to 99 (or COMn)";
  }
  line.Link.Port = *port;
  return "";
}

std::string setBitRate(std::string_view value, CommandLine& line) {
  // The optional itself is stored: a bad value leaves it empty and returns the message, which ends
  // the parse.
  line.Link.BitRate = parseBitRate(value);
  return line.Link.BitRate ? "" : "needs a rate in Hz, or with k: 100k, 400k, 12.5k";
}

std::string setBusTimeOut(std::string_view value, CommandLine& line) {
  // 0 is accepted, and at most 65535 always fits int32_t, so the cast keeps the value.
  const std::optional<unsigned long> ms = parseNumber(value, 65535);
  if (!ms) {
    return "needs milliseconds, 0 to 65535";
  }
  line.Link.BusTimeOut = static_cast<std::int32_t>(*ms);
  return "";
}

std::string setBaud(std::string_view value, CommandLine& line) {
  const std::optional<unsigned long> baud = parseNumber(value, 1000000);
  // 0 is refused; any other value up to 1000000 is accepted here, not only the three rates the
  // message names.
  if (!baud || *baud == 0) {
    return "needs a serial rate: 19200, 57600 or 115200";
  }
  line.Link.BaudRate = static_cast<std::uint32_t>(*baud);
  return "";
}

std::string setTimeOut(std::string_view value, CommandLine& line) {
  // From 1 ms up to 3600000 ms, which is one hour.
  const std::optional<unsigned long> ms = parseNumber(value, 3600000);
  if (!ms || *ms == 0) {
    return "needs milliseconds, 1 or more";
  }
  line.Link.ReplyTimeOut = static_cast<std::uint32_t>(*ms);
  return "";
}

std::string setReadProbe(std::string_view, CommandLine& line) {
  line.ReadProbe = true;
  return "";
}

std::string setRange(std::string_view value, CommandLine& line) {
  // Stored like the bit rate: a bad value leaves Range empty and returns the message.
  line.Range = parseRange(value);
  return line.Range ? "" : "needs FIRST-LAST, registers 0x00 to 0xff, such as 0x10-0x1f";
}

std::string setSlaveAddress(std::string_view value, CommandLine& line) {
  std::string error;
  // parseAddress leaves its own explanation in error.
  const std::optional<std::uint8_t> address = parseAddress(value, error);
  if (!address) {
    // An 8-bit address is named with its 7-bit form; other words are just not addresses.
    return "needs a 7-bit address such as 0x38" +
           (parseNumber(value, 0xFF) ? " (" + error + ")" : std::string());
  }
  // 0 parses as an address but is refused here.
  if (*address == 0) {
    return "needs the adapter's own address, 0x01 to 0x7f (0x00 is the general call)";
  }
  line.SlaveAddress = *address;
  return "";
}

std::string setResponse(std::string_view value, CommandLine& line) {
  const std::optional<std::vector<std::uint8_t>> bytes = parseByteList(value);
  if (!bytes) {
    return "needs bytes such as \"0x5a 0x5b\" or 0x5a,0x5b";
  }
  line.SlaveResponse = *bytes;
  return "";
}

std::string clearGeneralCall(std::string_view, CommandLine& line) {
  line.GeneralCall = false;
  return "";
}

std::string setRepeat(std::string_view value, CommandLine& line) {
  // The count runs from 1 to kMostRepeats; 0 is refused.
  const std::optional<unsigned long> count = parseNumber(value, kMostRepeats);
  if (!count || *count == 0) {
    return "needs a count, 1 to " + std::to_string(kMostRepeats);
  }
  line.Run.Repeat = static_cast<std::uint32_t>(*count);
  return "";
}

// A report's file: a name is all it needs, since the write says what went wrong with it.
std::string setReportFile(std::string_view value, std::optional<std::string>& file) {
  if (value.empty()) {
    return "needs a file name";
  }
  file = value;
  return "";
}

std::string setSave(std::string_view value, CommandLine& line) {
  return setReportFile(value, line.Run.Save);
}

std::string setJunit(std::string_view value, CommandLine& line) {
  return setReportFile(value, line.Run.Junit);
}

std::string setCsv(std::string_view value, CommandLine& line) {
  return setReportFile(value, line.Run.Csv);
}

std::string setTap(std::string_view, CommandLine& line) {
  line.Run.Tap = true;
  return "";
}

std::string setJson(std::string_view, CommandLine& line) {
  line.Json = true;
  return "";
}

std::string setTrace(std::string_view, CommandLine& line) {
  line.Trace = true;
  return "";
}

// ---- What the commands take after their options --------------------------------------------

std::string unexpected(std::span<const std::string> words) {
  // Only the first leftover word is named: `detect extra more` gives unexpected "extra".
  return words.empty() ? "" : "unexpected \"" + words.front() + "\"";
}

// `vantor help` alone leaves HelpFor as it is, and `vantor help detect` sets it to detect; a word
// after the command name is refused.
std::string finishHelp(std::span<const std::string> words, CommandLine& line) {
  if (words.empty()) {
    return "";
  }
  const CommandRow* command = commandNamed(words.front());
  if (command == nullptr) {
    return "\"" + words.front() + "\" is not a command";
  }
  line.HelpFor = command->Command;
  return unexpected(words.subspan(1));
}

std::string finishPorts(std::span<const std::string> words, CommandLine&) {
  return unexpected(words);
}

std::string finishDetect(std::span<const std::string> words, CommandLine&) {
  return unexpected(words);
}

std::string finishTransfer(std::span<const std::string> words, CommandLine& line) {
  ParsedTransfer transfer = parseTransfer(words);
  // The messages are kept even when parseTransfer reports an error, but the error still ends the
  // parse.
  line.Messages = std::move(transfer.Messages);
  return transfer.Error;
}

std::string finishGet(std::span<const std::string> words, CommandLine& line) {
  return parseGet(words, line.Register);
}

std::string finishSet(std::span<const std::string> words, CommandLine& line) {
  return parseSet(words, line.Register);
}

std::string finishDump(std::span<const std::string> words, CommandLine& line) {
  return parseDump(words, line.Register);
}

std::string finishSlave(std::span<const std::string> words, CommandLine& line) {
  // Checked here because finishers run only after every option is read, and --address may come
  // anywhere on the line.
  if (!line.SlaveAddress) {
    return "--address is required (the adapter's own 7-bit address)";
  }
  return unexpected(words);
}

std::string finishRun(std::span<const std::string> words, CommandLine& line) {
  // The first word is the list file; any further word is refused.
  if (words.empty()) {
    return "the list file to run is missing";
  }
  line.Run.List = words.front();
  return unexpected(words.subspan(1));
}

// ---- The tables -----------------------------------------------------------------------------

constexpr OptionRow kOptions[] = {
    {OptionId::Help, 'h', "help", "", "this command's options", setHelp},
    {OptionId::Model, 'm', "model", "M",
     "vantor, vantor-du, varclk (frame-based); nx, qx, lx, kx, dorrit\n"
     "(ASCII); or the Message Center's names (VANTOR/QX, DORRIT, ...)",
     setModel},
    {OptionId::Port, 'p', "port", "N", "port number 1 to 99, or COMn ('vantor ports' lists them)",
     setPort},
    {OptionId::BitRate, '\0', "bit-rate", "R",
     "bus clock in Hz, or with k: 100k (default), 12.5k, 23k, 86k, 400k,\n"
     "1000k, as the model offers; the variable clock model 451 to 57787",
     setBitRate},
    {OptionId::BusTimeOut, '\0', "bus-timeout", "MS",
     "the adapter's bus time-out in milliseconds (default 1000)", setBusTimeOut},
    {OptionId::Baud, '\0', "baud", "B",
     "an ASCII link's serial rate once open: 19200, 57600, 115200", setBaud},
    {OptionId::TimeOut, '\0', "timeout", "MS",
     "how long to wait for the adapter's answer beyond the bus time-out\n(default 4000)",
     setTimeOut},
    {OptionId::Read, 'r', "read", "", "probe with a one-byte read instead of a write of no bytes",
     setReadProbe},
    {OptionId::Range, 'r', "range", "RANGE",
     "only the registers FIRST-LAST, such as 0x10-0x1f (default 0x00-0xff)", setRange},
    {OptionId::Address, '\0', "address", "A", "the adapter's own 7-bit address", setSlaveAddress},
    {OptionId::Respond, '\0', "respond", "BYTES",
     "what a read by another master gets, as \"0x5a 0x5b\" or 0x5a,0x5b\n(default 0xff)",
     setResponse},
    {OptionId::NoGeneralCall, '\0', "no-general-call", "", "leave general calls unanswered",
     clearGeneralCall},
    {OptionId::Repeat, '\0', "repeat", "K", "run the list K times (default 1)", setRepeat},
    {OptionId::Save, '\0', "save", "FILE",
     "write the list with the bytes read, as the Message Center saves it", setSave},
    {OptionId::Junit, '\0', "junit", "FILE",
     "write a JUnit XML report, one test case per message and pass", setJunit},
    {OptionId::Csv, '\0', "csv", "FILE", "write one line per message and pass", setCsv},
    {OptionId::Tap, '\0', "tap", "",
     "print TAP instead of the summary, which goes to standard error", setTap},
    {OptionId::Json, '\0', "json", "", "print the result as one JSON object on standard output",
     setJson},
    {OptionId::Trace, '\0', "trace", "", "print every byte on the serial line to standard error",
     setTrace},
};

using enum OptionId;

// Each list gives the options one command accepts; parseCommandLine refuses an option that is not
// in the command's list. Help is in every list.
constexpr OptionId kHelpOptions[] = {Help};
constexpr OptionId kPortsOptions[] = {Model, Json, Trace, Help};
// detect takes Read and dump takes Range, so `detect -r` means --read and `dump -r 0x10-0x1f`
// means --range: shortOption prefers the command's own row for the shared letter r.
constexpr OptionId kDetectOptions[] = {Model,   Port, BitRate, BusTimeOut, Baud,
                                       TimeOut, Read, Json,    Trace,      Help};
// Shared by transfer and get.
constexpr OptionId kMessageOptions[] = {Model,   Port, BitRate, BusTimeOut, Baud,
                                        TimeOut, Json, Trace,   Help};
// set takes no --json.
constexpr OptionId kSetOptions[] = {Model, Port, BitRate, BusTimeOut, Baud, TimeOut, Trace, Help};
constexpr OptionId kDumpOptions[] = {Model,   Port,  BitRate, BusTimeOut, Baud,
                                     TimeOut, Range, Json,    Trace,      Help};
// run takes no --json; its reports go to --save, --junit, --csv or --tap.
constexpr OptionId kRunOptions[] = {Model, Port,  BitRate, BusTimeOut, Baud,  TimeOut, Repeat,
                                    Save,  Junit, Csv,     Tap,        Trace, Help};
// Only slave takes --address, --respond and --no-general-call.
constexpr OptionId kSlaveOptions[] = {Model,   Port,    BitRate,       BusTimeOut, Baud, TimeOut,
                                      Address, Respond, NoGeneralCall, Trace,      Help};

// Each row holds the command, its name, usage line, summary, help text, option list, whether it
// opens the link (then --model and --port are required) and its finisher. help must stay the last
// row, since commandRow falls back to it.
constexpr CommandRow kCommands[] = {
    {Subcommand::Ports, "ports", "[--model M] [--json]",
     "the ports an adapter can be opened on, and those it cannot",
     "Lists the ports, one line each: the port, its device (for a port folder's entry also\n"
     "where it leads), a USB adapter's serial number and model, and for a port that cannot be\n"
     "opened, why. A port you may not open comes with what to do about it (the group\n"
     "dialout). With --model, only the ports of that model: the USB search for the USB models\n"
     "(vantor-du, lx, kx, dorrit), every port for the others. Exits 2 when no port can be\n"
     "opened.",
     kPortsOptions, false, finishPorts},
    {Subcommand::Detect, "detect", "--model M --port N [--read] [--json]",
     "probe the addresses 0x08 to 0x77 and print the grid",
     "Probes the addresses 0x08 to 0x77, each with a write of no bytes (or a read of one\n"
     "byte), and prints the grid of the Linux bus scan: the address where a slave\n"
     "acknowledged, \"--\" where none did. A fault other than a missing acknowledgement stops\n"
     "the scan.",
     kDetectOptions, true, finishDetect},
    {Subcommand::Transfer, "transfer", "--model M --port N [--json] MESSAGE...",
     "send messages as one transfer and print what was read",
     "Sends the messages as one transfer, a repeated start between two messages and a stop\n"
     "after the last, and prints each read as one line of bytes (0x48 0x65 0x6c).\n"
     "\n"
     "A message is wLENGTH@ADDRESS followed by LENGTH data bytes, or rLENGTH@ADDRESS:\n"
     "  vantor transfer --model qx --port 3 w1@0x50 0x00 r5@0x50\n"
     "@ADDRESS may be left out after the first message. A data byte ending in = fills the rest\n"
     "of its message, one ending in + or - counts up or down from it. The reads that completed\n"
     "before a failure are printed all the same.",
     kMessageOptions, true, finishTransfer},
    {Subcommand::Get, "get", "--model M --port N [--json] ADDRESS [REGISTER [MODE]]",
     "read a register of a slave: a byte or a word",
     "Writes REGISTER (0x00 to 0xff) to the slave at ADDRESS and, after a repeated start,\n"
     "reads a byte (MODE b, the default) or a word (w: two bytes, the low byte first), and\n"
     "prints it: 0x48, 0x6548. Without REGISTER one byte is read as the slave gives it.\n"
     "  vantor get --model qx --port 3 0x50 0x10",
     kMessageOptions, true, finishGet},
    {Subcommand::Set, "set", "--model M --port N ADDRESS REGISTER [VALUE... [MODE]]",
     "write a register of a slave: a byte, a word or a block",
     "Writes REGISTER and VALUE to the slave at ADDRESS in one message: a byte (MODE b, the\n"
     "default), a word (w: the low byte first), or with i every VALUE given, a byte each.\n"
     "Without VALUE only REGISTER is written, as a pointer for the next read.\n"
     "  vantor set --model qx --port 3 0x50 0x10 0x48\n"
     "  vantor set --model qx --port 3 0x50 0x10 0x48 0x65 0x6c i",
     kSetOptions, true, finishSet},
    {Subcommand::Dump, "dump", "--model M --port N [--range RANGE] [--json] ADDRESS [MODE]",
     "print a slave's registers in a grid",
     "Reads the registers 0x00 to 0xff of the slave at ADDRESS and prints them in the grid of\n"
     "the Linux register dump, with their characters beside. Each register is read by itself,\n"
     "its number written and a byte read (MODE b, the default) or a word (w, eight to a row);\n"
     "with i all of them are read at once after the first one's number, for a memory that\n"
     "counts on by itself (an EEPROM). A register whose read ends in a bus fault shows XX and\n"
     "the dump goes on; the exit status is then 1.",
     kDumpOptions, true, finishDump},
    {Subcommand::Slave, "slave", "--model M --port N --address A [--respond BYTES]",
     "answer as a slave and print what another master writes",
     "Gives the adapter the own address A and prints every message another master writes to\n"
     "it, one line each with the time of day (14:03:07.512 write 0x01 0x02), general calls\n"
     "marked, and every read another master makes of it with the bytes it was answered, until\n"
     "Ctrl-C or SIGTERM, which close the link and exit 0.",
     kSlaveOptions, true, finishSlave},
    {Subcommand::Run, "run",
     "--model M --port N [--repeat K] [--save FILE] [--junit FILE] [--csv FILE] [--tap] LIST",
     "replay a list the Message Center saved and check what the bus answers",
     "Sends the message list LIST (.iml, as the Message Center saves it) row by row, as the\n"
     "Message Center sends it: the row's 8-bit address (A0 is 0x50), direction, data or byte\n"
     "count, stop (a message without one is followed by a repeated start) and delay. A read\n"
     "row that holds bytes is checked: the bytes read must equal them. A read row that holds\n"
     "only FF placeholders, as the editor stores a read, is read and not checked. A bus fault\n"
     "fails its message and the list goes on; a lost link ends the run. Prints each failed\n"
     "row with the bytes expected and read, the differing ones marked, then the totals.\n"
     "  vantor run --model vantor --port 3 good.iml --junit report.xml\n"
     "A list that cannot be read or holds no message exits 64; a failed check exits 1.",
     kRunOptions, true, finishRun},
    {Subcommand::Help, "help", "[COMMAND]", "this text, or what a command takes",
     "Prints the commands, or what COMMAND does and the options it takes.", kHelpOptions, false,
     finishHelp},
};

}  // namespace

std::span<const CommandRow> commandRows() {
  return kCommands;
}

std::span<const OptionRow> optionRows() {
  return kOptions;
}

// Matches the name exactly, or returns nullptr, which parseCommandLine turns into a message
// listing every command name.
const CommandRow* commandNamed(std::string_view name) {
  const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [name](const CommandRow& row) { return row.Name == name; });
  return found == std::end(kCommands) ? nullptr : &*found;
}

const CommandRow& commandRow(Subcommand command) {
  const auto found =
      std::find_if(std::begin(kCommands), std::end(kCommands),
                   [command](const CommandRow& row) { return row.Command == command; });
  // A Subcommand with no row falls back to the last row, help.
  return found == std::end(kCommands) ? kCommands[std::size(kCommands) - 1] : *found;
}

const OptionRow& optionRow(OptionId id) {
  // There is no end check: the id must have a row in kOptions.
  return *std::find_if(std::begin(kOptions), std::end(kOptions),
                       [id](const OptionRow& row) { return row.Id == id; });
}

bool takesOption(const CommandRow& command, OptionId id) {
  // A linear search of the command's short option list.
  return std::find(command.Options.begin(), command.Options.end(), id) != command.Options.end();
}

}  // namespace tools
