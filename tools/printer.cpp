/*
 * Writes lines to a stdio stream and keeps the first failure; once one is kept, line and flush
 * return false without writing anything more.
 */
#include "tools/printer.h"

#include <cerrno>
#include <cstring>

namespace tools {

bool Printer::line(std::string_view text) {
  if (failed()) {
    return false;
  }
  errno = 0;
  return check(std::fwrite(text.data(), 1, text.size(), out_) == text.size() &&
               std::fputc('\n', out_) != EOF);
}

bool Printer::flush() {
  if (failed()) {
    return false;
  }
  errno = 0;
  return check(std::fflush(out_) == 0);
}

std::string Printer::failure() const {
  return std::strerror(error_);
}

bool Printer::check(bool written) {
  if (!written || std::ferror(out_) != 0) {
    // Falls back to EIO when the stream failed without setting errno.
    error_ = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}

}  // namespace tools
