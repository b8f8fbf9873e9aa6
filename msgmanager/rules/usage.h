#pragma once
// What `msgmanager --help` and `msgmanager --version` print. Nothing else on the command line
// changes the program: everything is chosen in its windows.

#include <string>

namespace msgmanager {

std::string usageText();
std::string versionText();

}  // namespace msgmanager
