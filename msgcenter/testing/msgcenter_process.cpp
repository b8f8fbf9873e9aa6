#include "msgcenter/testing/msgcenter_process.h"

#include <signal.h>

#include <cstdio>
#include <sstream>

#include "platform/testing/temp_dir.h"

namespace msgcenter::testing {

namespace {

// The shortest wait that looks at the pipe: the child program's line() does not read at all
// when less than a whole millisecond of its wait is left, so 1 ms would never see a line.
constexpr MsgcenterProcess::Wait kGlance{2};

bool hasTimeStamp(const std::string& line) {
  static const char kPattern[] = "dd:dd:dd.ddd ";
  if (line.size() < sizeof kPattern - 1) {
    return false;
  }
  for (std::size_t i = 0; i + 1 < sizeof kPattern; ++i) {
    const char want = kPattern[i];
    const char got = line[i];
    if (want == 'd' ? (got < '0' || got > '9') : got != want) {
      return false;
    }
  }
  return true;
}

// The fields of one trace line for `port`: the operation, its result and its details; false
// for headers and for other ports.
struct TraceLine {
  std::string operation;
  std::string result;
  std::string details;
};

bool parseTraceLine(const std::string& line, const std::string& port, TraceLine& out) {
  std::istringstream fields(line);
  std::string time;
  std::string name;
  if (line.empty() || line[0] == '#' || !(fields >> time >> name) || name != port) {
    return false;
  }
  fields >> out.operation >> out.result;
  std::getline(fields, out.details);
  return true;
}

// The bytes of a "write ok" or "read ok" line's details: "3 within 1000 ms: 12 12 12".
std::string transferredBytes(const std::string& details) {
  std::string bytes;
  const auto colon = details.find(": ");
  if (colon == std::string::npos) {
    return bytes;
  }
  std::istringstream hex(details.substr(colon + 2));
  std::string byte;
  while (hex >> byte) {
    bytes.push_back(static_cast<char>(std::stoi(byte, nullptr, 16)));
  }
  return bytes;
}

std::string rateOf(const std::string& details) {
  const auto at = details.find("baud=");
  if (at == std::string::npos) {
    return "";
  }
  const auto end = details.find(' ', at);
  return details.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
}

std::string hexByte(unsigned char byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

// Every byte the host wrote to the port, in order.
std::string hostBytes(const std::string& trace, int portNumber) {
  const std::string port = "COM" + std::to_string(portNumber);
  std::istringstream lines(trace);
  std::string bytes;
  TraceLine parsed;
  for (std::string line; std::getline(lines, line);) {
    if (parseTraceLine(line, port, parsed) && parsed.operation == "write" &&
        parsed.result == "ok") {
      bytes += transferredBytes(parsed.details);
    }
  }
  return bytes;
}

}  // namespace

const char* MsgcenterProcess::program() {
  return VANTOR_MSGCENTER_PATH;
}

MsgcenterProcess::MsgcenterProcess(std::filesystem::path workFolder)
    : folder_(std::move(workFolder)) {}

bool MsgcenterProcess::start(const std::vector<std::string>& args) {
  failure_.clear();
  console_.clear();
  lines_.clear();
  linesHandedOut_ = 0;
  exitCode_ = -1;
  if (!child_.spawn(program(), args,
                    {"VANTOR_UI=headless", "VANTOR_TRACE=" + (folder_ / "trace.txt").string()})) {
    failure_ = child_.failure();
    return false;
  }
  child_.endInput();
  return true;
}

void MsgcenterProcess::readConsole(Wait wait) {
  // The console has no empty lines (each carries its time stamp): "" is the end of what came.
  for (std::string line = child_.line(wait); !line.empty(); line = child_.line(kGlance)) {
    console_ += line + "\n";
    lines_.push_back(std::move(line));
  }
}

bool MsgcenterProcess::ended() {
  readConsole(kGlance);
  if (child_.running()) {
    const int code = child_.exitCode(Wait(0));
    if (!child_.running()) {
      exitCode_ = code;
      readConsole(kGlance);  // what it wrote just before its end
    }
  }
  return !child_.running();
}

int MsgcenterProcess::finish(Wait limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!ended()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      failure_ =
          "msgcenter did not end within " + std::to_string(limit.count()) + " ms and was killed";
      child_.stop(SIGKILL);
      return -1;
    }
    readConsole(Wait(20));
  }
  return exitCode_;
}

bool MsgcenterProcess::awaitConsole(const std::string& text, Wait wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::size_t checked = 0;
  for (;;) {
    for (; checked < lines_.size(); ++checked) {
      if (lines_[checked].find(text) != std::string::npos) {
        return true;
      }
    }
    if (ended() || std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    readConsole(Wait(5));
  }
}

std::vector<std::string> MsgcenterProcess::newConsoleLines() {
  readConsole(kGlance);
  std::vector<std::string> fresh(lines_.begin() + static_cast<std::ptrdiff_t>(linesHandedOut_),
                                 lines_.end());
  linesHandedOut_ = lines_.size();
  return fresh;
}

std::string MsgcenterProcess::trace() const {
  return platform::testing::readFile(folder_ / "trace.txt");
}

std::vector<std::string> MsgcenterProcess::statusLines() const {
  return statusTextsOf(console_);
}

std::vector<std::string> statusTextsOf(const std::string& console) {
  std::vector<std::string> texts;
  std::istringstream lines(console);
  for (std::string line; std::getline(lines, line);) {
    texts.push_back(hasTimeStamp(line) ? line.substr(13) : "?" + line);
  }
  return texts;
}

std::string hostWireText(const std::string& trace, int portNumber) {
  const std::string port = "COM" + std::to_string(portNumber);
  std::istringstream lines(trace);
  std::string text;
  std::string rate;       // the rate the line is set to
  std::string shownRate;  // the rate last shown; a probe that opens and closes shows none
  TraceLine parsed;
  for (std::string line; std::getline(lines, line);) {
    if (!parseTraceLine(line, port, parsed) || parsed.result != "ok") {
      continue;
    }
    if (parsed.operation == "set") {
      rate = rateOf(parsed.details);
    } else if (parsed.operation == "close") {
      shownRate.clear();  // the next open sets its rate anew
    } else if (parsed.operation == "write") {
      if (rate != shownRate) {
        shownRate = rate;
        text += "{" + rate + "}";
      }
      for (const char c : transferredBytes(parsed.details)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\r') {
          text += "\\r";
        } else if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
          text.push_back(c);
        } else {
          text += "\\x" + hexByte(byte);
        }
      }
    }
  }
  return text;
}

std::string hostFrames(const std::string& trace, int portNumber) {
  const std::string bytes = hostBytes(trace, portNumber);
  std::string frames;
  std::string payload;
  bool inFrame = false;
  bool escaped = false;
  for (const char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (!inFrame) {
      inFrame = byte == 0x5B;
      payload.clear();
      continue;
    }
    if (escaped) {
      payload.push_back(static_cast<char>(byte ^ 0xFF));
      escaped = false;
    } else if (byte == 0x24) {
      escaped = true;
    } else if (byte == 0x5D) {
      inFrame = false;
      unsigned sum = 0;
      for (const char p : payload) {
        sum += static_cast<unsigned char>(p);
      }
      frames += (sum & 0xFF) == 0 ? "[" : "[bad ";
      for (std::size_t i = 0; i + 1 < payload.size(); ++i) {
        frames += (i == 0 ? "" : " ") + hexByte(static_cast<unsigned char>(payload[i]));
      }
      frames += "]";
    } else {
      payload.push_back(c);
    }
  }
  return frames;
}

std::vector<std::string> hostReceivedLines(const std::string& trace, int portNumber) {
  const std::string port = "COM" + std::to_string(portNumber);
  std::istringstream lines(trace);
  std::vector<std::string> received;
  std::string partial;
  TraceLine parsed;
  for (std::string line; std::getline(lines, line);) {
    if (!parseTraceLine(line, port, parsed)) {
      continue;
    }
    if (parsed.operation == "open") {
      partial.clear();
    } else if (parsed.operation == "read" && parsed.result == "ok") {
      for (const char c : transferredBytes(parsed.details)) {
        if (c == '\r') {
          received.push_back(partial);
          partial.clear();
        } else if (c != '\n' && c != '*') {
          partial.push_back(c);
        }
      }
    }
  }
  return received;
}

}  // namespace msgcenter::testing
