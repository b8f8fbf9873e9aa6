#pragma once
// The status window's lines: the library's status record, one field per line, in the order
// and with the labels the window has always shown.

#include <string>
#include <vector>

#include "vtlink/vtlink.h"

namespace msgmanager {

inline constexpr int kStatusLineCount = 28;
// The longest part of the log file's name a line shows.
inline constexpr std::size_t kStatusLogNameLength = 256;

// The 28 lines for `record`. Counts and sizes are decimal; the host slave address and the
// three status codes hexadecimal in upper case with at least two digits; the library's and
// the firmware's versions as 2.13 and 0.05; the callback's address with every digit an address
// has, so that none of it is lost on a 64-bit build.
std::vector<std::string> statusLines(const I2CLinkRecord& record);

}  // namespace msgmanager
