/*
 * Builds the main window's caption from the fixed title and the list file's name without its
 * folder.
 */
#include <filesystem>

#include "msgcenter/rules/list_file.h"

namespace msgcenter {

std::string captionWithListFile(const std::string& path) {
  return std::string(kMainWindowTitle) + " - [" + std::filesystem::path(path).filename().string() +
         "]";
}

}  // namespace msgcenter
