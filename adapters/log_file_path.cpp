/*
 * Appends the name straight onto the folder with no separator added; exactly 257 characters still
 * fit.
 */
#include "adapters/log_file_path.h"

namespace adapters {

std::string logFilePath(std::string_view folder, std::string_view fileName) {
  std::string path(folder);
  path += fileName;
  return path.size() <= kMaxLogFilePath ? path : std::string(fileName);
}

}  // namespace adapters
