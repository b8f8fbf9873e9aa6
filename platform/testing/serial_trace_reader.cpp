/*
 * Turns the text of a serial trace into the forms the tests compare. traceRecords splits the lines
 * of one "COMn" port into records, and transferredBytes decodes the hex bytes in a record's
 * details. hostWireText, hostFrames and hostReceivedLines each walk one port's records in order
 * and carry a little state across them: the line's rate, a frame being assembled, or a partial
 * line. SerialTraceCapture sets the trace variable to a file in its own temporary folder for its
 * lifetime. It restarts the trace on both ends and reads the file back, either whole or as it
 * grows.
 */
#include "platform/testing/serial_trace_reader.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/serial_trace.h"

namespace platform::testing {

namespace {

// Always two uppercase digits, so 10 gives "0A"; the buffer holds those two and the terminator.
std::string hexByte(unsigned char byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

// The value after "baud=" up to the next space or the end: "baud=9600 bits=8" gives "9600". It is
// empty when there is no "baud=", and the 5 is the length of "baud=".
std::string rateOf(const std::string& details) {
  const auto at = details.find("baud=");
  if (at == std::string::npos) {
    return "";
  }
  const auto end = details.find(' ', at);
  return details.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
}

// Every byte the host wrote to the port, in order.
std::string hostBytes(const std::string& trace, int portNumber) {
  std::string bytes;
  for (const TraceRecord& record : traceRecords(trace, portNumber)) {
    // Failed writes add nothing.
    if (record.Operation == "write" && record.Result == "ok") {
      bytes += transferredBytes(record.Details);
    }
  }
  return bytes;
}

}  // namespace

std::vector<TraceRecord> traceRecords(const std::string& trace, int portNumber) {
  const std::string port = "COM" + std::to_string(portNumber);
  std::vector<TraceRecord> records;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string time;
    TraceRecord record;
    // Skips empty lines, "#" headers, lines with fewer than two fields and other ports. The port
    // is compared as a whole word, so "COM31" never matches "COM3".
    if (line.empty() || line[0] == '#' || !(fields >> time >> record.Port) || record.Port != port) {
      continue;
    }
    fields >> record.Operation >> record.Result;
    // The details are everything after the result, leading blanks skipped, spaces included.
    std::getline(fields >> std::ws, record.Details);
    records.push_back(std::move(record));
  }
  return records;
}

std::string transferredBytes(const std::string& details) {
  std::string bytes;
  const auto colon = details.find(": ");
  if (colon == std::string::npos) {
    return bytes;
  }
  // Each blank-separated token after ": " is one byte in base 16: "12 12 12" gives three bytes
  // 0x12.
  std::istringstream hex(details.substr(colon + 2));
  std::string byte;
  while (hex >> byte) {
    bytes.push_back(static_cast<char>(std::stoi(byte, nullptr, 16)));
  }
  return bytes;
}

std::string hostWireText(const std::string& trace, int portNumber) {
  std::string text;
  std::string rate;       // the rate the line is set to
  std::string shownRate;  // the rate last shown; a probe that opens and closes shows none
  for (const TraceRecord& record : traceRecords(trace, portNumber)) {
    if (record.Result != "ok") {
      continue;
    }
    if (record.Operation == "set") {
      rate = rateOf(record.Details);
    } else if (record.Operation == "close") {
      shownRate.clear();  // the next open sets its rate anew
    } else if (record.Operation == "write") {
      // Set 9600, write, set 9600, write shows "{9600}" once. After a close shownRate is empty, so
      // the next write shows the rate again, even an empty one.
      if (rate != shownRate) {
        shownRate = rate;
        text += "{" + rate + "}";
      }
      for (const char c : transferredBytes(record.Details)) {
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
      // Bytes between frames are dropped until 0x5B opens one, and each of them empties payload.
      inFrame = byte == 0x5B;
      payload.clear();
      continue;
    }
    if (escaped) {
      // 0x24 marks the next byte as stored inverted: 24 A4 unstuffs to 5B.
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
      // All payload bytes, checksum included, must sum to 0 mod 256: 01 02 FD sums to 0x100, which
      // holds.
      frames += (sum & 0xFF) == 0 ? "[" : "[bad ";
      // The last byte is the checksum and is not shown, so a payload of one byte prints "[]".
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
  std::vector<std::string> received;
  std::string partial;
  for (const TraceRecord& record : traceRecords(trace, portNumber)) {
    // An open drops the partial line left by the previous session, whatever that open's result.
    if (record.Operation == "open") {
      partial.clear();
    } else if (record.Operation == "read" && record.Result == "ok") {
      for (const char c : transferredBytes(record.Details)) {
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

SerialTraceCapture::SerialTraceCapture()
    : path_((folder_.path() / "trace.txt").string()), trace_(std::in_place, "VANTOR_TRACE", path_) {
  // Restarted once the guard is in place, so the trace starts under the variable's new value.
  platform::detail::restartSerialTrace();
}

SerialTraceCapture::~SerialTraceCapture() {
  // The guard goes before the restart, so the trace restarts under the restored environment, and
  // before folder_ and its file are removed.
  trace_.reset();
  platform::detail::restartSerialTrace();
}

std::string SerialTraceCapture::text() const {
  std::ifstream in(path_, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string SerialTraceCapture::newText() {
  std::ifstream in(path_, std::ios::binary);
  // Binary reads make the byte count equal the file offset, so taken_ resumes exactly where the
  // last call ended.
  in.seekg(taken_);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  taken_ += static_cast<std::streamoff>(text.size());
  return text;
}

}  // namespace platform::testing
