#pragma once
// The long texts of the Help menu's windows, one entry per line of their memos.

#include <string>
#include <vector>

namespace msgcenter {

std::vector<std::string> quickStartText();
std::vector<std::string> readMeText();
std::vector<std::string> revisionReportText();

}  // namespace msgcenter
