#pragma once
// vantor run: a list the Message Center saved, sent again on the bus and checked, with its
// reports. The list is read, sent, checked and reported by libvtbus.so; this is the command
// around it: the files asked for, the summary or TAP on the terminal, progress, Ctrl-C, and the
// exit status.

#include <functional>

#include "tools/command_line.h"
#include "vtbus/vtbus.h"

namespace tools {

// `openBus` opens the link as the command line says and returns the library's code; `fail`
// reports a failed call on standard error and gives the exit status for its code.
int runList(const RunArguments& run, const std::function<int(VTBus**)>& openBus,
            const std::function<int(int)>& fail);

}  // namespace tools
