// The yardstick for the Message Center's messages per second on an ASCII adapter: the least a
// host can do for the same messages. It opens the port as the programs do (same line settings,
// the reset at three rates, "*", the rate switch, "/O\r"), then writes "/D40\r/T~5A\r" and
// reads until "/MTC\r" has come, N times, on one thread, with no hand-over and no window.
//
//   ascii_bare_client --port N [--count C] [--baud B] [--reader]
//
// With --reader the messages go as the programs' design has them, and nothing more: the
// programs' serial reader (adapters::TComThread) reads the replies on a thread of its own and
// hands them to the main thread's loop by its synchronous call, and the main thread writes the
// next message from the handler of the last byte of "/MTC\r". No window, no line assembler, no
// console. The rate of that against the plain client is the most the design allows, whatever a
// program does with the reply.
//
// B is the link rate after the open: 19200, 57600 or 115200 (default, as the Message Center
// runs Vantor/QX). Prints "C messages in T s: R messages per second", timed from the first
// write to the last "/MTC". Exit status 0 when every message completed, 1 when the open or a
// message failed (what came instead is printed), 2 for bad arguments.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "adapters/ascii_protocol.h"
#include "adapters/com_thread.h"
#include "platform/clock.h"
#include "platform/loop.h"
#include "platform/serial_port.h"

namespace {

// Each wait for the adapter: far more than any answer takes, so only a dead line ends it.
constexpr platform::Millis kReplyPatienceMs = 2000;
// The pause after each reset and after a rate command, as the programs make it.
constexpr platform::Millis kRatePauseMs = 50;

struct Options {
  int port = 0;
  long count = 1000;
  int baud = 115200;
  bool reader = false;
};

bool parseOptions(int argc, char** argv, Options& options) {
  if (argc > 1 && std::string_view(argv[argc - 1]) == "--reader") {
    options.reader = true;
    --argc;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    char* end = nullptr;
    const long value = std::strtol(argv[i + 1], &end, 10);
    if (*end != '\0' || value <= 0) {
      return false;
    }
    if (name == "--port") {
      options.port = static_cast<int>(value);
    } else if (name == "--count") {
      options.count = value;
    } else if (name == "--baud") {
      options.baud = static_cast<int>(value);
    } else {
      return false;
    }
  }
  const bool knownRate =
      options.baud == adapters::kLinkBaud || adapters::baudCommand(options.baud).has_value();
  return argc % 2 == 1 && options.port > 0 && knownRate;
}

class Client {
 public:
  explicit Client(platform::SerialPort& port) : port_(port) {}

  bool write(std::string_view text) {
    const platform::Status written =
        port_.write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), 1000);
    if (!written.ok()) {
      std::fprintf(stderr, "ascii_bare_client: write failed: %s\n", written.text().c_str());
    }
    return written.ok();
  }

  // Reads until `ending` ends what has come; true when it did. What came before it is dropped.
  bool awaitEnding(std::string_view ending) {
    const platform::Millis deadline = platform::now() + kReplyPatienceMs;
    while (!received_.ends_with(ending)) {
      const platform::Millis left = deadline - platform::now();
      if (left <= 0) {
        return false;
      }
      std::uint8_t buffer[256];
      const platform::ReadResult read = port_.readTimeout(buffer, sizeof buffer, left);
      if (!read.status.ok()) {
        std::fprintf(stderr, "ascii_bare_client: read failed: %s\n", read.status.text().c_str());
        return false;
      }
      received_.append(reinterpret_cast<const char*>(buffer), read.count);
    }
    received_.clear();
    return true;
  }

  const std::string& received() const { return received_; }

 private:
  platform::SerialPort& port_;
  std::string received_;
};

bool openLink(platform::SerialPort& port, Client& client, int baud) {
  const std::string reset = adapters::resetCharacters();
  if (!client.write(reset)) {
    return false;
  }
  platform::sleep(kRatePauseMs);
  if (!port.setBaud(57600).ok() || !client.write(reset)) {
    return false;
  }
  platform::sleep(kRatePauseMs);
  if (!port.setBaud(adapters::kLinkBaud).ok() || !client.write(reset) || !client.awaitEnding("*")) {
    std::fprintf(stderr, "ascii_bare_client: no prompt after the reset\n");
    return false;
  }
  if (const auto command = adapters::baudCommand(baud)) {
    if (!client.write(*command)) {
      return false;
    }
    platform::sleep(kRatePauseMs);
    if (!port.setBaud(baud).ok()) {
      return false;
    }
  }
  if (!client.write(adapters::openCommand()) || !client.awaitEnding("/OCC\r")) {
    std::fprintf(stderr, "ascii_bare_client: the link did not open\n");
    return false;
  }
  return true;
}

// The messages on one thread: write, read until the report, again.
bool sendOnOneThread(Client& client, const std::string& message, long count) {
  for (long i = 0; i < count; ++i) {
    if (!client.write(message) || !client.awaitEnding("/MTC\r")) {
      std::fprintf(stderr, "ascii_bare_client: message %ld not completed; received \"%s\"\n", i + 1,
                   client.received().c_str());
      return false;
    }
  }
  return true;
}

// The messages through the programs' reader: each report's last byte, handed to this thread,
// writes the next message.
bool sendThroughReader(platform::SerialPort& port, Client& client, const std::string& message,
                       long count) {
  constexpr std::string_view kReport = "/MTC\r";
  std::string received;
  long completed = 0;
  bool failed = false;
  adapters::TComThread reader(port, [&](std::uint16_t value) {
    received.push_back(static_cast<char>(value));
    if (!received.ends_with(kReport)) {
      return;
    }
    received.clear();
    if (++completed < count && !client.write(message)) {
      failed = true;
    }
  });
  reader.resume();
  failed = !client.write(message);
  // Patience for the whole run: a message that does not complete ends it.
  long seen = -1;
  while (!failed && completed < count && seen != completed) {
    seen = completed;
    platform::Loop::current().runUntil([&] { return failed || completed != seen; },
                                       kReplyPatienceMs);
  }
  reader.halt();
  if (completed < count) {
    std::fprintf(stderr, "ascii_bare_client: message %ld not completed; received \"%s\"\n",
                 completed + 1, received.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: ascii_bare_client --port N [--count C] [--baud 19200|57600|115200] "
                 "[--reader]\n");
    return 2;
  }
  platform::SerialPort port;
  const platform::Status opened = port.open(
      options.port,
      adapters::asciiPortSettings(adapters::Program::MsgCenter, adapters::kHandshakeStartBaud));
  if (!opened.ok()) {
    std::fprintf(stderr, "ascii_bare_client: COM%d: %s\n", options.port, opened.text().c_str());
    return 1;
  }
  Client client(port);
  if (!openLink(port, client, options.baud)) {
    return 1;
  }

  const std::string message = adapters::masterTransmitMessage(0x40, "~5A", true);
  const auto start = std::chrono::steady_clock::now();
  const bool completed = options.reader ? sendThroughReader(port, client, message, options.count)
                                        : sendOnOneThread(client, message, options.count);
  if (!completed) {
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%ld messages in %.3f s: %.1f messages per second\n", options.count, seconds,
              static_cast<double>(options.count) / seconds);
  client.write(adapters::closeCommand());
  client.awaitEnding("/CCC\r");
  port.close();
  return 0;
}
