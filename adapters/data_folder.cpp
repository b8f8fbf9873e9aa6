/*
 * Creates a folder path, turning a failure status into the user's message and success into none.
 */
#include "adapters/data_folder.h"

#include "platform/system.h"

namespace adapters {

std::optional<std::string> prepareFolder(const std::string& folder) {
  const platform::Status made = platform::createFolders(folder);
  if (made.ok()) {
    return std::nullopt;
  }
  return "Cannot Create Folder " + folder + " (" + made.text() + ")";
}

}  // namespace adapters
