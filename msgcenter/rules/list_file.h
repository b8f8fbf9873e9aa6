#pragma once
// The Message Center's list files: read and written by the lists room (lists/list_file.h), the
// one reader and writer the bus tools use too; the program adds its window caption.

#include <string>
#include <string_view>

#include "lists/list_file.h"
#include "msgcenter/rules/message_row.h"

namespace msgcenter {

using lists::formatListFile;
using lists::kListFileErrorCaption;
using lists::leftOutWarning;
using lists::ListFileContents;
using lists::ListFileOption;
using lists::ListFileReadFailure;
using lists::ListFileReadResult;
using lists::ListFileText;
using lists::listFileWarning;
using lists::ListFileWriteFailure;
using lists::ListFileWriteResult;
using lists::readFailureMessage;
using lists::readListFile;
using lists::writeFailureMessage;
using lists::writeListFile;

// The main window's caption while a list file is open: "Orrin Systems Corp. - Vantor Message
// Center - [test.iml]", the file name without its folder.
inline constexpr std::string_view kMainWindowTitle = "Orrin Systems Corp. - Vantor Message Center";
std::string captionWithListFile(const std::string& path);

}  // namespace msgcenter
