#pragma once
// The commands of `vantor`, each from its command line to its exit status. What a command
// prints goes to `out`; every failure is one line on standard error.

#include "tools/command_line.h"
#include "tools/printer.h"

namespace tools {

int runPorts(const CommandLine& line, Printer& out);
int runDetect(const CommandLine& line, Printer& out);
int runTransfer(const CommandLine& line, Printer& out);
int runGet(const CommandLine& line, Printer& out);
int runSet(const CommandLine& line, Printer& out);
int runDump(const CommandLine& line, Printer& out);
int runSlave(const CommandLine& line, Printer& out);
int runList(const CommandLine& line, Printer& out);

}  // namespace tools
