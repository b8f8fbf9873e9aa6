#pragma once
// Message list files (".iml"): 8-bit text, one record per line, every line ended by CR LF. The
// reader also takes the older version 1 layout, which the writer no longer produces.
//
//   Orrin I2C Message List File V2
//   $A0,W,Y,$0064,01,02,          address, direction, stop, delay in ms, data; fixed positions
//   AutoRepeat = OFF
//   SendOnInt = OFF
//   End of Sequence

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lists/message_row.h"
#include "platform/status.h"

namespace lists {

inline constexpr std::string_view kListFileHeaderV1 = "Orrin I2C Message List File V1";
inline constexpr std::string_view kListFileHeaderV2 = "Orrin I2C Message List File V2";
inline constexpr std::string_view kEndOfSequence = "End of Sequence";

// Characters of the data field the reader takes from one message line.
inline constexpr std::size_t kMaxDataFieldV2 = 9999;
inline constexpr std::size_t kMaxDataFieldV1 = 128;
// Message lines the writer writes at most.
inline constexpr int kMaxListFileMessages = 65536;

enum class ListFileVersion { V1, V2 };

enum class ListFileOption { AutoRepeatOn, AutoRepeatOff, SendOnIntOn, SendOnIntOff };

struct ListFileContents {
  // None until a header was read: without one, the list is to stay as it was.
  std::optional<ListFileVersion> Version;
  // Columns 1 to 5 of each message, in file order; column 0 is left to the grid, which keeps
  // its own numbers.
  std::vector<MessageRow> Rows;
  // The option lines in file order; later ones override earlier ones.
  std::vector<ListFileOption> Options;
  // False when the file (or a Ctrl-Z) ended before "End of Sequence": the rows read so far
  // are kept.
  bool EndOfSequence = false;
  // Rows whose data field was longer than the reader takes, so only its start was kept.
  std::vector<int> CutRows;
};

enum class ListFileReadFailure { None, CannotOpen, InvalidHeader, CannotRead };

struct ListFileReadResult {
  ListFileReadFailure Failure = ListFileReadFailure::None;
  // The system error behind CannotOpen and CannotRead, for the log.
  platform::Status Status;
  // After CannotRead: what was read before the error (the list is replaced only when the
  // header had been read). After CannotOpen or InvalidHeader: nothing, and the list stays.
  ListFileContents Contents;
};

// Reads a list file. Reading stops at "End of Sequence", at a Ctrl-Z byte and at the end of the
// file, whichever comes first.
ListFileReadResult readListFile(const std::string& path);
// The same on bytes already in memory (never CannotOpen or CannotRead).
ListFileReadResult parseListFile(std::string_view bytes);
// The same from a source of bytes: `readSome` fills the buffer and returns the count, 0 at the
// end of the file, or -1 (with errno set) on a read error.
ListFileReadResult readListFile(const std::function<long(std::span<char>)>& readSome);

struct ListFileText {
  std::string Bytes;
  int MessageCount = 0;
  // Messages after the first kMaxListFileMessages, which the file does not carry.
  int MessagesLeftOut = 0;
};

// The message line of a row, without its line end.
std::string messageLine(std::span<const std::string> cells);
// The whole file for the list: the run of occupied rows from row 0 to the first free one, then
// the two option lines and the end line. `rowAt(r)` gives the cells of row r < rowCount.
ListFileText formatListFile(int rowCount,
                            const std::function<std::span<const std::string>(int)>& rowAt,
                            bool autoRepeat, bool sendOnInt);
ListFileText formatListFile(std::span<const MessageRow> rows, bool autoRepeat, bool sendOnInt);

enum class ListFileWriteFailure { None, CannotOpen, CannotWrite };

struct ListFileWriteResult {
  ListFileWriteFailure Failure = ListFileWriteFailure::None;
  platform::Status Status;
};

// Creates or truncates the file and writes the bytes.
ListFileWriteResult writeListFile(const std::string& path, std::string_view bytes);

// ---- What a program tells the user -----------------------------------------------------------

inline constexpr std::string_view kListFileErrorCaption = "List File Error";
// The failure's message: shown in a box captioned kListFileErrorCaption, except InvalidHeader,
// which is a warning dialog. "" for None.
std::string_view readFailureMessage(ListFileReadFailure failure);
std::string_view writeFailureMessage(ListFileWriteFailure failure);

// A warning after a list was loaded, when the file ended early, a data field was cut or a
// message holds more bytes than a message carries; none when all is well.
std::optional<std::string> listFileWarning(const ListFileContents& contents);
// A warning after a save that had to leave messages out; none when it did not.
std::optional<std::string> leftOutWarning(const ListFileText& text);

}  // namespace lists
