// What the program tells the user about list files: the failure texts, and the warnings about
// messages that a file could not carry whole.

#include "lists/list_file.h"

namespace lists {
namespace {

// "message 4", "messages 4 and 6", "messages 4, 6, 9, ... and 12 more" (numbers from 1).
std::string messagesPhrase(const std::vector<int>& rows) {
  // Only the first ten rows are named. For 13 rows the phrase is "messages 1, 2, ..., 10 and 3
  // more": the tenth is joined by a comma because the "and" goes to the count.
  constexpr std::size_t kListed = 10;
  std::string phrase = rows.size() == 1 ? "message " : "messages ";
  const std::size_t listed = std::min(rows.size(), kListed);
  for (std::size_t i = 0; i < listed; ++i) {
    if (i > 0) {
      phrase += (i + 1 == listed && rows.size() <= kListed) ? " and " : ", ";
    }
    phrase += std::to_string(rows[i] + 1);
  }
  if (rows.size() > kListed) {
    phrase += " and " + std::to_string(rows.size() - kListed) + " more";
  }
  return phrase;
}

// Warnings are joined by a lone CR, and the first line gets no separator.
void addLine(std::string& text, const std::string& line) {
  if (!text.empty()) {
    text += "\r";
  }
  text += line;
}

}  // namespace

// Each failure maps to a fixed text, and the trailing return covers a value outside the
// enumerators.
std::string_view readFailureMessage(ListFileReadFailure failure) {
  switch (failure) {
    case ListFileReadFailure::None:
      return "";
    case ListFileReadFailure::CannotOpen:
      return "Cannot Open Message List File";
    case ListFileReadFailure::InvalidHeader:
      return "Invalid I2C Message List File";
    case ListFileReadFailure::CannotRead:
      return "Cannot Read from File!";
  }
  return "";
}

std::string_view writeFailureMessage(ListFileWriteFailure failure) {
  switch (failure) {
    case ListFileWriteFailure::None:
      return "";
    case ListFileWriteFailure::CannotOpen:
      return "Cannot Open File";
    case ListFileWriteFailure::CannotWrite:
      return "Cannot Write File!";
  }
  return "";
}

// Collects up to three warnings, one line each, in a fixed order: early end, cut data fields,
// oversized messages. An early end is reported only when a header was read, since without one the
// list is not replaced.
std::optional<std::string> listFileWarning(const ListFileContents& contents) {
  std::string text;
  if (contents.Version && !contents.EndOfSequence) {
    addLine(text,
            "The file ends before \"End of Sequence\": the messages before its end are "
            "loaded.");
  }
  if (!contents.CutRows.empty()) {
    // The limit named is that of the file's version: 128 characters for V1, 9999 for V2.
    const std::string limit =
        std::to_string(contents.Version == ListFileVersion::V1 ? kMaxDataFieldV1 : kMaxDataFieldV2);
    addLine(text, "The data of " + messagesPhrase(contents.CutRows) + " is longer than the " +
                      limit + " characters a list file line carries: only the first " + limit +
                      " are loaded.");
  }
  // Oversize is judged by data length over three. A V2 field cut at 9999 characters still stands
  // for 3333 bytes, so it is reported both here and among the cut rows.
  std::vector<int> oversized;
  for (std::size_t row = 0; row < contents.Rows.size(); ++row) {
    if (exceedsMessageLimit(contents.Rows[row])) {
      oversized.push_back(static_cast<int>(row));
    }
  }
  if (!oversized.empty()) {
    addLine(text, "More than " + std::to_string(kMaxMessageBytes) + " data bytes in " +
                      messagesPhrase(oversized) + ": a message carries at most " +
                      std::to_string(kMaxMessageBytes) + ". " +
                      (oversized.size() == 1 ? "It is" : "They are") +
                      " kept and saved as loaded, but cannot be edited or sent.");
  }
  // Gives none rather than an empty string when no check fired, so the caller shows nothing.
  if (text.empty()) {
    return std::nullopt;
  }
  return text;
}

// MessagesLeftOut is nonzero only when formatListFile reached its cap of kMaxListFileMessages.
std::optional<std::string> leftOutWarning(const ListFileText& text) {
  if (text.MessagesLeftOut == 0) {
    return std::nullopt;
  }
  return "Only the first " + std::to_string(kMaxListFileMessages) +
         " messages were saved: a list file carries at most " +
         std::to_string(kMaxListFileMessages) + ". The other " +
         std::to_string(text.MessagesLeftOut) + " are still in the list.";
}

}  // namespace lists
