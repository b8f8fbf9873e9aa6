#pragma once
// Reading back the log files the tests write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/temp_dir.h"

namespace vtlink::test {

using platform::testing::readFile;
using platform::testing::TempDir;

// The file's lines without their CR LF. Every line must end in CR LF, and a bare LF or CR or an
// empty line is a fault of the file.
inline std::vector<std::string> readLogLines(const std::string& path) {
  const std::string text = readFile(path);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line has no CR LF: " << text.substr(start);
      break;
    }
    std::string line = text.substr(start, end - start);
    EXPECT_FALSE(line.empty()) << "empty line after " << lines.size() << " lines";
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray line break: " << line;
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

// The messages of the lines, without the "hh:mm:ss Ln: " stamp and tag.
inline std::vector<std::string> logBodies(const std::vector<std::string>& lines) {
  std::vector<std::string> bodies;
  for (const auto& line : lines) {
    bodies.push_back(line.size() > 13 ? line.substr(13) : std::string());
  }
  return bodies;
}

}  // namespace vtlink::test
