/*
 * Turns a list's rows into version 2 list file text and writes it to disk. formatListFile writes
 * the header, then one line per occupied row from row 0 up to the first free row, then the
 * AutoRepeat, SendOnInt and end lines, each ended by CR LF. messageLine gives the same message
 * line without its end. Address and delay are parsed back from the cells and rewritten in fixed
 * widths so the reader finds later fields at their positions. writeListFile puts the bytes on
 * disk.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "lists/cell_numbers.h"
#include "lists/list_file.h"

namespace lists {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The reader takes the direction and the stop by position: an empty cell (from a file line cut
// short) is written as a blank so the fields after it keep their places. A blank means what an
// empty cell means: not "W", not "R", not "Y".
std::string_view oneCharacterField(const std::string& cell) {
  return cell.empty() ? std::string_view(" ") : std::string_view(cell);
}

void appendMessageLine(std::string& out, std::span<const std::string> cells) {
  // An address or delay cell that is not digits becomes 0. Cells A0, W, "01,02,", Y and 500 give
  // "$A0,W,Y,$01F4,01,02,".
  const std::uint32_t address = parseHexDigits(cells[kAddressColumn]).value_or(0);
  const std::uint32_t delay = parseDecimalDigits(cells[kDelayColumn]).value_or(0);
  out += '$';
  out += upperHex(address, 2);
  out += ',';
  out += oneCharacterField(cells[kDirectionColumn]);
  out += ',';
  out += oneCharacterField(cells[kStopColumn]);
  out += ",$";
  out += upperHex(delay, 4);
  out += ',';
  // The data cell is written as it stands, with no check of its content.
  out += cells[kDataColumn];
}

void appendLine(std::string& out, std::string_view line) {
  out += line;
  out += kLineEnd;
}

}  // namespace

std::string messageLine(std::span<const std::string> cells) {
  std::string line;
  appendMessageLine(line, cells);
  return line;
}

ListFileText formatListFile(int rowCount,
                            const std::function<std::span<const std::string>(int)>& rowAt,
                            bool autoRepeat, bool sendOnInt) {
  ListFileText text;
  appendLine(text.Bytes, kListFileHeaderV2);
  for (int row = 0; row < rowCount; ++row) {
    const std::span<const std::string> cells = rowAt(row);
    if (!isOccupied(cells)) {
      break;
    }
    // Rows past the cap are counted but not written. The loop goes on to the first free row so
    // that MessagesLeftOut counts them all.
    if (text.MessageCount == kMaxListFileMessages) {
      ++text.MessagesLeftOut;
      continue;
    }
    appendMessageLine(text.Bytes, cells);
    text.Bytes += kLineEnd;
    ++text.MessageCount;
  }
  appendLine(text.Bytes, autoRepeat ? "AutoRepeat = ON" : "AutoRepeat = OFF");
  appendLine(text.Bytes, sendOnInt ? "SendOnInt = ON" : "SendOnInt = OFF");
  appendLine(text.Bytes, kEndOfSequence);
  return text;
}

ListFileText formatListFile(std::span<const MessageRow> rows, bool autoRepeat, bool sendOnInt) {
  // The span is captured by value, and each call hands out one row's six cells.
  return formatListFile(
      static_cast<int>(rows.size()),
      [rows](int row) { return std::span<const std::string>(rows[row]); }, autoRepeat, sendOnInt);
}

ListFileWriteResult writeListFile(const std::string& path, std::string_view bytes) {
  ListFileWriteResult result;
  // The mode 0666 is reduced by the process umask when the file is created.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    result.Failure = ListFileWriteFailure::CannotOpen;
    result.Status = platform::Status::fromErrno("open");
    return result;
  }
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    // A write interrupted by a signal before writing anything is retried, and a short write loops
    // on the remaining bytes.
    if (written < 0 && errno == EINTR) {
      continue;
    }
    // A write that returns 0 for nonempty input sets no errno, so it is reported as EIO.
    if (written <= 0) {
      result.Failure = ListFileWriteFailure::CannotWrite;
      result.Status = written < 0 ? platform::Status::fromErrno("write")
                                  : platform::Status::failure(EIO, "write");
      ::close(fd);
      return result;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  // A network or full file system may report a lost write only here.
  if (::close(fd) != 0) {
    result.Failure = ListFileWriteFailure::CannotWrite;
    result.Status = platform::Status::fromErrno("close");
  }
  return result;
}

}  // namespace lists
