#pragma once
// A fault a program shows twice: in a message box with the caption "Warning", and in its status
// line or events pane, where it stays after the box is closed.

#include <string>
#include <string_view>

namespace adapters {

inline constexpr std::string_view kWarningCaption = "Warning";

struct WarningReport {
  std::string BoxText;  // "\r" is a line break; empty: no box, only the line
  std::string StatusText;
  bool operator==(const WarningReport&) const = default;
};

// The Message Center's usual pair: the box text, and the same text framed by "<< " and " >>" in
// the status line.
WarningReport framedWarning(std::string_view text);

}  // namespace adapters
