// The serial reader's cost: a pseudo-terminal fed at a line rate (115,200 baud by default) with
// adapter text, read by a TComThread that hands the bytes to this thread's loop, for a few
// seconds. Prints the bytes delivered and the CPU time per byte of the whole process and of the
// receiving side alone (the process without its feeder thread, which plays the adapter).
//
//   reader_bench [--seconds S] [--baud B] [--chunk-us U]
//
// The feeder writes what the line rate allows every U microseconds (default 1000: a USB
// adapter's frame; 87 at 115,200 baud is one byte at a time, the worst case). Exit status 0
// when every byte arrived once and in order, 1 otherwise, 2 for bad arguments.

#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "adapters/com_thread.h"
#include "platform/loop.h"
#include "platform/pty.h"
#include "platform/serial_port.h"

namespace {

struct Options {
  double seconds = 5;
  int baud = 115200;
  long chunkMicros = 1000;
};

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    char* end = nullptr;
    const double value = std::strtod(argv[i + 1], &end);
    if (*end != '\0' || value <= 0) {
      return false;
    }
    if (name == "--seconds") {
      options.seconds = value;
    } else if (name == "--baud") {
      options.baud = static_cast<int>(value);
    } else if (name == "--chunk-us") {
      options.chunkMicros = static_cast<long>(value);
    } else {
      return false;
    }
  }
  return argc % 2 == 1;
}

// Printable text with line ends, as an ASCII adapter sends: never XON or XOFF, which the
// port's flow control would take.
std::uint8_t textByte(std::uint64_t index) {
  return index % 40 == 39 ? '\r' : static_cast<std::uint8_t>(0x20 + index % 0x5F);
}

double processCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double threadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Writes `total` bytes to the pty's master side at the line rate, a chunk every period.
void feed(platform::PseudoTerminal& pty, std::uint64_t total, const Options& options) {
  const double bytesPerMicro = options.baud / 10.0 / 1e6;  // 8N1: ten bits a byte
  timespec start{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  std::uint64_t sent = 0;
  for (long tick = 1; sent < total; ++tick) {
    const long long dueNs = static_cast<long long>(start.tv_sec) * 1000000000LL + start.tv_nsec +
                            static_cast<long long>(tick) * options.chunkMicros * 1000LL;
    const timespec due{static_cast<time_t>(dueNs / 1000000000LL),
                       static_cast<long>(dueNs % 1000000000LL)};
    ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
    const auto owed = static_cast<std::uint64_t>(
        static_cast<double>(tick) * static_cast<double>(options.chunkMicros) * bytesPerMicro);
    std::vector<std::uint8_t> chunk;
    for (; sent < owed && sent < total; ++sent) {
      chunk.push_back(textByte(sent));
    }
    if (!chunk.empty() && !pty.write(chunk).ok()) {
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: reader_bench [--seconds S] [--baud B] [--chunk-us U]\n");
    return 2;
  }
  platform::PseudoTerminal pty;
  platform::SerialPort port;
  platform::LineSettings settings;
  settings.baud = options.baud;
  if (!pty.status().ok() || !pty.holdSlaveOpen().ok()) {
    std::fprintf(stderr, "reader_bench: no pseudo-terminal: %s\n", pty.status().text().c_str());
    return 1;
  }
  if (const platform::Status opened = port.openPath(pty.slavePath(), settings); !opened) {
    std::fprintf(stderr, "reader_bench: %s\n", opened.text().c_str());
    return 1;
  }

  const auto total = static_cast<std::uint64_t>(options.seconds * options.baud / 10.0);
  std::uint64_t delivered = 0;
  std::uint64_t outOfOrder = 0;
  adapters::TComThread reader(port, [&](std::uint16_t value) {
    if (value != textByte(delivered)) {
      ++outOfOrder;
    }
    ++delivered;
  });

  const double cpuBefore = processCpuSeconds();
  reader.resume();
  double feederCpu = 0;
  std::thread feeder([&] {
    feed(pty, total, options);
    feederCpu = threadCpuSeconds();
  });
  const auto patienceMs = static_cast<platform::Millis>(options.seconds * 1000) + 5000;
  platform::Loop::current().runUntil([&] { return delivered >= total; }, patienceMs);
  feeder.join();
  reader.halt();
  const double cpu = processCpuSeconds() - cpuBefore;
  port.close();

  std::printf("bytes %llu of %llu, out of order %llu\n", static_cast<unsigned long long>(delivered),
              static_cast<unsigned long long>(total), static_cast<unsigned long long>(outOfOrder));
  auto perByte = [delivered](double seconds) {
    return delivered > 0 ? seconds * 1e6 / static_cast<double>(delivered) : 0.0;
  };
  std::printf("at %d baud, a chunk every %ld us\n", options.baud, options.chunkMicros);
  std::printf("process cpu %.3f s, %.2f us per byte\n", cpu, perByte(cpu));
  std::printf("receiving cpu %.3f s, %.2f us per byte\n", cpu - feederCpu,
              perByte(cpu - feederCpu));
  return delivered == total && outOfOrder == 0 ? 0 : 1;
}
