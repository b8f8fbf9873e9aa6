#include "ui/pictures.h"

#include <filesystem>
#include <system_error>

namespace ui {

namespace fs = std::filesystem;

std::string pictureFolderOf(const std::string& executablePath) {
  const fs::path bin = fs::path(executablePath).parent_path();
  return (bin / ".." / "share" / "vantor" / "").lexically_normal().string();
}

std::string pictureFolder() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  // Without /proc there is no folder to look in; an empty folder finds nothing rather than
  // falling back to the current folder.
  return error ? std::string() : pictureFolderOf(executable.string());
}

std::optional<std::string> findPicture(const std::string& picture) {
  if (picture.empty()) {
    return std::nullopt;
  }
  fs::path path(picture);
  if (path.is_relative()) {
    const std::string folder = pictureFolder();
    if (folder.empty()) {
      return std::nullopt;
    }
    path = fs::path(folder) / path;
  }
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    return std::nullopt;
  }
  return path.string();
}

}  // namespace ui
