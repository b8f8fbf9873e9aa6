#pragma once
// The programs' folders below the user's data folder (log files, message lists, automation
// samples). Nothing installs them on Linux, so each is made when it is first needed.

#include <optional>
#include <string>

namespace adapters {

// Makes `folder` (and the folders above it) when it does not exist yet. None when it exists now;
// otherwise what to show the user: "Cannot Create Folder " + the path + " (" + the system's
// reason + ")".
std::optional<std::string> prepareFolder(const std::string& folder);

}  // namespace adapters
