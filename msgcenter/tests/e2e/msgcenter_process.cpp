/*
 * Runs the Message Center as a child process and reads back what it leaves in its work folder:
 * console.txt, errors.txt and trace.txt. start spawns it with a headless UI and the trace path in
 * its environment; reap polls waitpid, and ended, finish and the destructor use it to record the
 * exit status or kill a run that overstays. The free functions turn the trace's per-port lines
 * into what the tests compare: written bytes as escaped text with rate marks, unstuffed command
 * frames, and CR-ended received lines.
 */
#include "msgcenter/tests/e2e/msgcenter_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace msgcenter::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Reads in binary, so CR LF ends come back unchanged; each accessor rereads its file, so it sees
// what a running child has written so far.
std::string readWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Checks the stamp shape character by character: "12:34:56.789 <<Link Open>>" passes, with 13
// characters to strip; a shorter line fails before any index.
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

// The line splits into time, port name, operation and result, and the rest becomes details,
// keeping its leading space.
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
  // Everything after the first ": " is base-16 byte tokens, so "12 12 12" gives three bytes 0x12;
  // details without ": " give none.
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

// For "baud=57600 bits=8" returns "57600": the value runs from past the five characters of "baud="
// to the next space or the end; no "baud=" gives "".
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

// A child still running is killed and reaped, waiting up to 5 s.
MsgcenterProcess::~MsgcenterProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    reap(Wait(5000));
  }
}

// Each start clears the last failure and exit code; the inherited environment is copied without
// VANTOR_UI and VANTOR_TRACE, so the two set below are the only ones the child sees.
bool MsgcenterProcess::start(const std::vector<std::string>& args) {
  failure_.clear();
  exitCode_ = -1;
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (text.rfind("VANTOR_UI=", 0) != 0 && text.rfind("VANTOR_TRACE=", 0) != 0) {
      environment.push_back(text);
    }
  }
  environment.push_back("VANTOR_UI=headless");
  environment.push_back("VANTOR_TRACE=" + (folder_ / "trace.txt").string());

  const std::string consolePath = (folder_ / "console.txt").string();
  const std::string errorsPath = (folder_ / "errors.txt").string();
  // Standard input reads /dev/null; output and errors go to console.txt and errors.txt, truncated
  // so nothing of a previous run stays.
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, consolePath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> words{program()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : environment) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
  // posix_spawn returns its error number rather than setting errno, hence strerror(error).
  const int error = ::posix_spawn(&pid_, program(), &actions, nullptr, argv.data(), envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    pid_ = -1;
    failure_ = std::string("cannot start ") + program() + ": " + std::strerror(error);
    return false;
  }
  return true;
}

// Polls waitpid without blocking every 5 ms: an exit returns its status, a death by signal or a
// waitpid error returns -1, both clearing pid_; an interrupted call is retried; past the deadline
// it returns -2 and keeps pid_. Wait(0) checks once.
int MsgcenterProcess::reap(Wait wait) {
  const auto deadline = Clock::now() + wait;
  for (;;) {
    int status = 0;
    const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (ended < 0 && errno != EINTR) {
      pid_ = -1;
      return -1;
    }
    if (Clock::now() >= deadline) {
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// exitCode_ changes only when reap found the child gone, so -2 never reaches it.
bool MsgcenterProcess::ended() {
  if (pid_ > 0) {
    const int code = reap(Wait(0));
    if (code != -2) {
      exitCode_ = code;
    }
  }
  return pid_ <= 0;
}

// A child already reaped gives the stored code again; one still running after limit is killed,
// reaped for up to 5 s, and the call returns -1 with failure_ naming the limit.
int MsgcenterProcess::finish(Wait limit) {
  if (pid_ <= 0) {
    return exitCode_;
  }
  const int code = reap(limit);
  if (code != -2) {
    exitCode_ = code;
    return code;
  }
  failure_ = "msgcenter did not end within " + std::to_string(limit.count()) + " ms and was killed";
  ::kill(pid_, SIGKILL);
  reap(Wait(5000));
  return -1;
}

// Rereads the console every 5 ms and matches text anywhere in a line; lines are checked before the
// end tests, so a line already written is found even with a zero wait.
bool MsgcenterProcess::awaitConsole(const std::string& text, Wait wait) {
  const auto deadline = Clock::now() + wait;
  for (;;) {
    for (const std::string& line : statusLines()) {
      if (line.find(text) != std::string::npos) {
        return true;
      }
    }
    if (pid_ <= 0 || Clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string MsgcenterProcess::console() const {
  return readWhole(folder_ / "console.txt");
}

std::string MsgcenterProcess::errors() const {
  return readWhole(folder_ / "errors.txt");
}

std::string MsgcenterProcess::trace() const {
  return readWhole(folder_ / "trace.txt");
}

std::vector<std::string> MsgcenterProcess::statusLines() const {
  return statusTextsOf(console());
}

// A stamped line loses its 13-character stamp; any other gets a leading "?", so it cannot equal an
// expected status text.
std::vector<std::string> statusTextsOf(const std::string& console) {
  std::vector<std::string> texts;
  std::istringstream lines(console);
  for (std::string line; std::getline(lines, line);) {
    texts.push_back(hasTimeStamp(line) ? line.substr(13) : "?" + line);
  }
  return texts;
}

// Marks the rate as {rate} before the first write after it changes or after a close: probes at
// 115200, 57600 and 19200 each show their rate, and the next open shows it again even if
// unchanged.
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
        // A backslash is itself written as \x5C, so every backslash in the result starts an
        // escape.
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

// Bytes before a 5B start byte are dropped, 24 makes the next byte stored XOR FF, and 5D ends the
// frame. A payload not summing to zero modulo 256 shows as "[bad ..."; its last byte, which brings
// the sum to zero, is left out of the listing.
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

// Splits bytes read into lines at each CR, dropping LF and '*'; an open discards a partial line
// from before it, and text after the last CR is not returned.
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
