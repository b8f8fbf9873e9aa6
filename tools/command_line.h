#pragma once
// The command line of `vantor` read by the table of its commands and options
// (command_table.h), and the help made of the same table. Every mistake is one line that says
// what is wrong; the program prints it with the usage hint and exits 64.

#include <span>
#include <string>

#include "tools/command_table.h"

namespace tools {

struct ParsedCommandLine {
  CommandLine Line;
  std::string Error;  // empty when the line is valid
};

// The arguments after the program's name.
ParsedCommandLine parseCommandLine(std::span<const std::string> arguments);

// `vantor --help`: the commands, the address form, the exit statuses.
std::string usageText();
// `vantor COMMAND --help`: what the command does and the options it takes.
std::string commandUsageText(Subcommand command);

}  // namespace tools
