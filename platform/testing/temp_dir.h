#pragma once
// A fresh folder below the system's temporary folder, removed with everything in it when the
// object goes; and reading back, byte for byte, the files a test had written there.

#include <filesystem>
#include <string>

namespace platform::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The whole file as it is on disk; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

}  // namespace platform::testing
