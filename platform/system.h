#pragma once
// Small operating-system services the programs expect.

#include <string>

#include "platform/status.h"

namespace platform {

// The per-user data folder with a trailing "/": $XDG_DATA_HOME/ or $HOME/.local/share/; ""
// when neither is set.
std::string dataFolder();

// Creates `folder` and every folder above it that is missing, as mkdir -p does; success when it
// exists already or is "" (the current folder). A file in the way is a failure.
Status createFolders(const std::string& folder);

// Opens the file for reading and closes it again: whether what a user chose can be read now. A
// folder is not a readable file.
Status checkReadable(const std::string& path);

// Opens a file with its associated program (xdg-open); an executable file is run directly.
Status openWithAssociatedProgram(const std::string& path);

enum class ThreadPriority { BelowNormal, Normal, AboveNormal };
// Applies to the calling thread; failure to change it is not an error worth stopping for.
void setCurrentThreadPriority(ThreadPriority priority);

}  // namespace platform
