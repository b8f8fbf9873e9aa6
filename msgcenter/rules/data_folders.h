#pragma once
// The user's data folders: message lists, automation samples and log files, below the per-user
// data folder.

#include <string>
#include <string_view>

#include "msgcenter/rules/program_state.h"

namespace msgcenter {

inline constexpr std::string_view kProgramDataFolder = "Orrin/Vantor Message Center 5.5/";

// Sets the three folders below `dataPath` (which ends with "/"); an empty path leaves all three
// empty, so files are looked for in the current folder.
void resolveDataFolders(ProgramState& state, const std::string& dataPath);
// The same below the user's data folder ($XDG_DATA_HOME, or $HOME/.local/share).
void resolveDataFolders(ProgramState& state);

}  // namespace msgcenter
