/*
 * Builds the pair: plain text for the box, framed text for the status line.
 */
#include "adapters/warning_report.h"

namespace adapters {

WarningReport framedWarning(std::string_view text) {
  std::string status = "<< ";
  status += text;
  status += " >>";
  return {std::string(text), std::move(status)};
}

}  // namespace adapters
