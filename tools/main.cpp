// vantor: the bus of any Vantor adapter model from the shell, on libvtbus.so alone. Each command
// opens the link, does its work, closes the link and says by its exit status how it went; every
// failure is one line on standard error.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/bus_session.h"
#include "tools/command_line.h"
#include "tools/command_table.h"
#include "tools/commands.h"
#include "tools/printer.h"

namespace {

using tools::CommandLine;
using tools::Subcommand;

int usageError(const tools::ParsedCommandLine& parsed) {
  // Once the command is known, its own help is the one that helps.
  const std::string help =
      parsed.Line.Command == Subcommand::Help
          ? "vantor --help"
          : "vantor " + std::string(tools::commandRow(parsed.Line.Command).Name) + " --help";
  std::fprintf(stderr, "vantor: %s\nTry '%s'.\n", parsed.Error.c_str(), help.c_str());
  return tools::kExitUsage;
}

int run(const CommandLine& line, tools::Printer& out) {
  switch (line.Command) {
    case Subcommand::Help:
      out.line(line.HelpFor ? tools::commandUsageText(*line.HelpFor) : tools::usageText());
      return tools::kExitOk;
    case Subcommand::Version:
      out.line("vantor " VANTOR_VERSION);
      return tools::kExitOk;
    case Subcommand::Ports:
      return tools::runPorts(line, out);
    case Subcommand::Detect:
      return tools::runDetect(line, out);
    case Subcommand::Transfer:
      return tools::runTransfer(line, out);
    case Subcommand::Get:
      return tools::runGet(line, out);
    case Subcommand::Set:
      return tools::runSet(line, out);
    case Subcommand::Dump:
      return tools::runDump(line, out);
    case Subcommand::Slave:
      return tools::runSlave(line, out);
    case Subcommand::Run:
      return tools::runList(line, out);
  }
  return tools::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const tools::ParsedCommandLine parsed = tools::parseCommandLine(arguments);
  if (!parsed.Error.empty()) {
    return usageError(parsed);
  }
  if (parsed.Line.Trace) {
    // The serial trace is made from the environment when the first port opens.
    setenv("VANTOR_TRACE", "1", 1);
  }
  tools::Printer out(stdout);
  int status = run(parsed.Line, out);
  if (!out.flush()) {
    std::fprintf(stderr, "vantor: standard output: %s\n", out.failure().c_str());
    if (status == tools::kExitOk) {
      status = tools::kExitBusFault;
    }
  }
  return status;
}
