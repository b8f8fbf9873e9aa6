/*
 * Builds a WarningReport from one text: the box gets it unchanged, the status line framed.
 */
#include "msgcenter/rules/warning_report.h"

namespace msgcenter {

WarningReport framedWarning(std::string_view text) {
  std::string status = "<< ";
  status += text;
  status += " >>";
  return {std::string(text), std::move(status)};
}

}  // namespace msgcenter
