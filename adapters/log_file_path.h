#pragma once
// Where the link library writes its diagnostic log: the program's log folder and a file name.
// The record carries the path in a buffer of 257 characters and a terminator; a longer path
// falls back to the bare name (in the current folder) rather than being cut.

#include <cstddef>
#include <string>
#include <string_view>

namespace adapters {

inline constexpr std::size_t kMaxLogFilePath = 257;

// `folder` + `fileName`, or `fileName` alone when that would be longer than 257 characters.
std::string logFilePath(std::string_view folder, std::string_view fileName);

}  // namespace adapters
