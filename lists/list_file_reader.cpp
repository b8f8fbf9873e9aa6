#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "lists/cell_numbers.h"
#include "lists/list_file.h"

namespace lists {
namespace {

constexpr char kCtrlZ = 0x1A;

// The 0-based positions of a message line's fields; the reader cuts lines by position, not at
// the commas, and a field beyond the end of the line is empty.
struct FieldPlaces {
  std::size_t direction;
  std::optional<std::size_t> stop;  // version 1 has none: every message stops
  std::size_t delay;
  std::size_t data;
  std::size_t maxData;
};
constexpr std::size_t kAddressLength = 3;  // "$" and two hex digits
constexpr std::size_t kDelayLength = 5;    // "$" and four hex digits
constexpr FieldPlaces kPlacesV1{4, std::nullopt, 6, 12, kMaxDataFieldV1};
constexpr FieldPlaces kPlacesV2{4, 6, 8, 14, kMaxDataFieldV2};
// No line means more than this: anything further along is a data field's surplus or a comment,
// and keeping one more character is enough to tell that the data field was cut. A file with no
// line end at all (a binary file chosen by mistake) is read in bounded memory.
constexpr std::size_t kLongestLineKept = kPlacesV2.data + kMaxDataFieldV2 + 1;

std::string_view field(std::string_view line, std::size_t position, std::size_t length) {
  if (position >= line.size()) {
    return {};
  }
  return line.substr(position, length);
}

// Takes bytes as they come and turns them into lines and the lines into the list. A line ends
// at CR, and a LF right after that CR is skipped; a LF on its own is part of the line's text.
class ListFileParser {
 public:
  // False once the parser wants no more bytes: "End of Sequence", Ctrl-Z or a wrong header.
  bool feed(std::string_view bytes) {
    while (!bytes.empty() && !done_) {
      if (skipLineFeed_) {
        skipLineFeed_ = false;
        if (bytes.front() == '\n') {
          bytes.remove_prefix(1);
          continue;
        }
      }
      const std::size_t stop = bytes.find_first_of("\r\x1A");
      keep(bytes.substr(0, stop));
      if (stop == std::string_view::npos) {
        break;
      }
      const char ending = bytes[stop];
      bytes.remove_prefix(stop + 1);
      if (ending == kCtrlZ) {
        finish();
        break;
      }
      skipLineFeed_ = true;
      takeLine();
    }
    return !done_;
  }

  // The end of the file: a last line without a line end still counts.
  void finish() {
    if (!done_ && !line_.empty()) {
      takeLine();
    }
    done_ = true;
    if (!result_.Contents.Version) {
      result_.Failure = ListFileReadFailure::InvalidHeader;
    }
  }

  ListFileReadResult take() { return std::move(result_); }

 private:
  void keep(std::string_view text) {
    if (line_.size() < kLongestLineKept) {
      line_.append(text.substr(0, kLongestLineKept - line_.size()));
    }
  }

  void takeLine() {
    std::string_view line = line_;
    if (const std::size_t comment = line.find(';'); comment != std::string_view::npos) {
      line = line.substr(0, comment);
    }
    if (!line.empty()) {
      if (!result_.Contents.Version) {
        takeHeader(line);
      } else {
        takeBodyLine(line);
      }
    }
    line_.clear();
  }

  void takeHeader(std::string_view line) {
    if (line == kListFileHeaderV2) {
      result_.Contents.Version = ListFileVersion::V2;
      places_ = &kPlacesV2;
    } else if (line == kListFileHeaderV1) {
      result_.Contents.Version = ListFileVersion::V1;
      places_ = &kPlacesV1;
    } else {
      done_ = true;  // finish() reports the wrong header
    }
  }

  void takeBodyLine(std::string_view line) {
    ListFileContents& contents = result_.Contents;
    if (line == kEndOfSequence) {
      contents.EndOfSequence = true;
      done_ = true;
    } else if (line == "AutoRepeat = ON") {
      contents.Options.push_back(ListFileOption::AutoRepeatOn);
    } else if (line == "AutoRepeat = OFF") {
      contents.Options.push_back(ListFileOption::AutoRepeatOff);
    } else if (line == "SendOnInt = ON") {
      contents.Options.push_back(ListFileOption::SendOnIntOn);
    } else if (line == "SendOnInt = OFF") {
      contents.Options.push_back(ListFileOption::SendOnIntOff);
    } else {
      takeMessage(line);
    }
  }

  // No field is checked: whatever the line holds goes into the cells.
  void takeMessage(std::string_view line) {
    const FieldPlaces& places = *places_;
    ListFileContents& contents = result_.Contents;
    MessageRow& row = contents.Rows.emplace_back();
    const std::uint32_t address = parseDollarHex(field(line, 0, kAddressLength)).value_or(0);
    row[kAddressColumn] = upperHex(address, 2);
    row[kDirectionColumn] = field(line, places.direction, 1);
    row[kStopColumn] = places.stop ? field(line, *places.stop, 1) : std::string_view("Y");
    const std::uint32_t delay = parseDollarHex(field(line, places.delay, kDelayLength)).value_or(0);
    row[kDelayColumn] = std::to_string(delay);
    row[kDataColumn] = field(line, places.data, places.maxData);
    if (line.size() > places.data + places.maxData) {
      contents.CutRows.push_back(static_cast<int>(contents.Rows.size()) - 1);
    }
  }

  ListFileReadResult result_;
  const FieldPlaces* places_ = nullptr;  // set by the header
  std::string line_;
  bool skipLineFeed_ = false;
  bool done_ = false;
};

}  // namespace

ListFileReadResult parseListFile(std::string_view bytes) {
  ListFileParser parser;
  parser.feed(bytes);
  parser.finish();
  return parser.take();
}

ListFileReadResult readListFile(const std::function<long(std::span<char>)>& readSome) {
  ListFileParser parser;
  std::array<char, 64 * 1024> buffer;
  for (;;) {
    const long count = readSome(buffer);
    if (count < 0) {
      ListFileReadResult result = parser.take();
      result.Failure = ListFileReadFailure::CannotRead;
      result.Status = platform::Status::fromErrno("read");
      return result;
    }
    if (count == 0 ||
        !parser.feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)))) {
      break;
    }
  }
  parser.finish();
  return parser.take();
}

ListFileReadResult readListFile(const std::string& path) {
  ListFileReadResult refused;
  refused.Failure = ListFileReadFailure::CannotOpen;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    refused.Status = platform::Status::fromErrno("open");
    return refused;
  }
  // A folder opens for reading on Linux, but it is not a file that can be read.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    refused.Status = S_ISDIR(info.st_mode) ? platform::Status::failure(EISDIR, "open")
                                           : platform::Status::fromErrno("fstat");
    ::close(fd);
    return refused;
  }
  ListFileReadResult result = readListFile([fd](std::span<char> buffer) -> long {
    for (;;) {
      const ssize_t count = ::read(fd, buffer.data(), buffer.size());
      if (count >= 0 || errno != EINTR) {
        return count;
      }
    }
  });
  ::close(fd);
  return result;
}

}  // namespace lists
