#pragma once
// The long texts of the Help menu's windows, written as they read: a line of the window's text
// ends at each line feed.

#include <string_view>

namespace msgmanager {

std::string_view quickStartText();
std::string_view readMeText();
std::string_view revisionReportText();

}  // namespace msgmanager
