/*
 * Builds the help texts the vantor command prints: the general usage with every command and the
 * exit statuses, and one command's usage with its options. Both lay out two-column lists through
 * listEntry. The column is derived from the widest term, so that the descriptions line up. Names
 * and texts come from the command and option tables. kAddressForm appears in the general text
 * always, and in a command's text only when that command opens a link.
 */
#include <algorithm>

#include "tools/command_line.h"
#include "tools/command_table.h"

namespace tools {

namespace {

constexpr std::string_view kAddressForm =
    "Addresses are 7-bit, 0x00 to 0x7f, as the Linux I2C tools write them. The Message Center and\n"
    "the Message Manager show 8-bit addresses with the read/write bit: their A0 (the EEPROM) is\n"
    "0x50 here, their 40 is 0x20.\n";

// A row with Short 'm', Long "model" and Value "M" gives "  -m, --model M". Without a short letter
// the term is just "  --model M".
std::string optionTerm(const OptionRow& option) {
  std::string term = "  ";
  if (option.Short != '\0') {
    term += std::string("-") + option.Short + ", ";
  }
  term += "--" + std::string(option.Long);
  if (!option.Value.empty()) {
    term += " " + std::string(option.Value);
  }
  return term;
}

// "term   text", the text's further lines in the column of its first.
std::string listEntry(std::string term, std::string_view text, std::size_t column) {
  // Pads the term to the column, but always leaves at least two spaces after it. With column 10, "
  // run" becomes 10 characters, and a 12-character term becomes 14.
  term.resize(std::max(column, term.size() + 2), ' ');
  std::string entry = term;
  // After each newline the next line is indented by the column, so a multi-line text continues
  // under its first line.
  for (const char c : text) {
    entry += c;
    if (c == '\n') {
      entry += std::string(column, ' ');
    }
  }
  return entry + "\n";
}

// Measured over every option row, not only one command's, so all commands' option lists share the
// same column.
std::size_t optionColumn() {
  std::size_t widest = 0;
  for (const OptionRow& option : optionRows()) {
    widest = std::max(widest, optionTerm(option).size());
  }
  return widest + 2;
}

}  // namespace

std::string usageText() {
  std::string text =
      "Usage: vantor COMMAND [OPTIONS] [ARGUMENTS]\n"
      "Drives a Vantor I2C host adapter from the shell, on any model.\n"
      "\n"
      "Commands:\n";
  std::size_t column = 0;
  // Two leading spaces plus at least four spaces of gap. A longest name of 5 letters gives column
  // 11.
  for (const CommandRow& command : commandRows()) {
    column = std::max(column, command.Name.size() + 6);
  }
  for (const CommandRow& command : commandRows()) {
    text += listEntry("  " + std::string(command.Name), command.Summary, column);
  }
  text +=
      "\n"
      "'vantor COMMAND --help' (or 'vantor help COMMAND') says what a command takes.\n"
      "Options take their value as the next word or joined to it: -m qx, -mqx, --model qx,\n"
      "--model=qx.\n"
      "\n"
      "  -h, --help  this text\n"
      "  --version   the version\n"
      "\n";
  text += kAddressForm;
  text +=
      "\n"
      "Exit status:\n"
      "  0  everything completed; run: every check held\n"
      "  1  the bus reported a fault (not acknowledged, arbitration lost, bus error, bus\n"
      "     time-out, adapter still busy), or the output could not be written; run: a check\n"
      "     failed, or a report could not be written\n"
      "  2  the link could not be opened (no such port, no permission, in use, a silent\n"
      "     adapter) or was lost; ports: no port can be opened\n"
      "  64  a usage error: a bad command line, or a request the model cannot carry out; run: a\n"
      "      list that cannot be read or holds no message\n";
  return text;
}

std::string commandUsageText(Subcommand subcommand) {
  const CommandRow& command = commandRow(subcommand);
  std::string text = "Usage: vantor " + std::string(command.Name) + " " +
                     std::string(command.Synopsis) + "\n" + std::string(command.Description) + "\n";
  if (command.OpensLink) {
    text += "\n" + std::string(kAddressForm);
  }
  text += "\nOptions:\n";
  const std::size_t column = optionColumn();
  for (const OptionId id : command.Options) {
    const OptionRow& option = optionRow(id);
    text += listEntry(optionTerm(option), option.Help, column);
  }
  return text;
}

}  // namespace tools
