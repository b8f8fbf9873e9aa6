#pragma once
// The example's command line: the port, the text, the event route and a batch run.

#include <optional>
#include <span>
#include <string>

#include "examples/eeprom_window/program_state.h"

namespace eeprom_window {

// Applies the arguments to `state`; the text of the first error, or none.
std::optional<std::string> applyCommandLine(std::span<const std::string> arguments,
                                            ProgramState& state);

inline constexpr const char* kUsage =
    "Usage: eeprom-window [--port N] [--text TEXT] [--route callback|message] [--batch]\n"
    "Writes TEXT (1 to 16 characters) into the EEPROM at A0 of the Vantor adapter on COMN and\n"
    "reads it back. --batch runs the exchange at start, without a window when VANTOR_UI is\n"
    "headless or there is no display, and exits with 0 (read back equal), 1 (it differs, or\n"
    "the bus reported an error) or 2 (the link could not be opened or was lost).\n";

}  // namespace eeprom_window
