#pragma once
// The long texts of the Help menu's windows, written as they read: a line of the window's text
// ends at each line feed.

#include <string_view>

namespace msgmanager {

extern const std::string_view kQuickStartText;
extern const std::string_view kReadMeText;
extern const std::string_view kRevisionReportText;

}  // namespace msgmanager
