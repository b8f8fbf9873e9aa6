#pragma once
// A fault the Message Center shows twice: in a message box with the caption "Warning", and in
// the status line, where it stays after the box is closed.

#include <string>
#include <string_view>

namespace msgcenter {

inline constexpr std::string_view kWarningCaption = "Warning";

struct WarningReport {
  std::string BoxText;  // "\r" is a line break
  std::string StatusText;
  bool operator==(const WarningReport&) const = default;
};

// The usual pair: the box text, and the same text framed by "<< " and " >>" in the status line.
WarningReport framedWarning(std::string_view text);

}  // namespace msgcenter
