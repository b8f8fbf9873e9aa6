#pragma once
// Standard output with its failures kept. Output lost to a full disk or a closed file is a
// failure of the command, never a success: the first failure is kept and ends the command with
// exit status 1.

#include <cstdio>
#include <string>
#include <string_view>

namespace tools {

class Printer {
 public:
  explicit Printer(std::FILE* out) : out_(out) {}

  // The text and a line feed; false once anything could not be written.
  bool line(std::string_view text);
  // Hands what is buffered to the system, so a line is seen (and a failure known) now.
  bool flush();
  bool failed() const { return error_ != 0; }
  // What the first failure was, in the system's words ("No space left on device").
  std::string failure() const;

 private:
  bool check(bool written);

  std::FILE* out_;
  int error_ = 0;
};

}  // namespace tools
