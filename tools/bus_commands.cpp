// vantor detect, transfer and slave: the bus scan, messages as one transfer, and the adapter's
// slave side.

#include <signal.h>
#include <time.h>

#include <array>
#include <cstdio>
#include <vector>

#include "tools/bus_session.h"
#include "tools/commands.h"
#include "tools/output.h"
#include "tools/progress.h"

namespace tools {

namespace {

// The slave waits in slices this long, so an interruption is seen at once.
constexpr int kSlaveWaitSliceMs = 100;
// Room for the bytes of one slave event; a longer event is printed cut to its first 4096 bytes.
constexpr std::size_t kSlaveBufferSize = 4096;

// Written only by onInterrupt and read by runSlave's loop; volatile sig_atomic_t is the type a
// signal handler may write.
volatile sig_atomic_t interrupted = 0;

void onInterrupt(int) {
  interrupted = 1;
}

// The progress of a long command, unless the serial trace already shows every step.
std::FILE* progressTerminalFor(const CommandLine& line) {
  return line.Trace ? nullptr : progressTerminal();
}

}  // namespace

// Probes in rows of 16 from 0x00 to 0x7F, which gives eight grid rows. Addresses outside
// kFirstProbed..kLastProbed keep the default result in their row. A probe is a zero-length write,
// or a one-byte read with --read, and only "not acknowledged" counts as absent.
int runDetect(const CommandLine& line, Printer& out) {
  VTBus* bus = nullptr;
  if (const int code = openBus(line, &bus)) {
    return report(lastFailure(code));
  }
  if (!line.Json) {
    out.line(detectHeader());
  }
  std::vector<Json> present;
  Failure failure;
  // Both loops stop on the first failure, but the row it happened in is still printed, with its
  // unprobed columns left at the default.
  for (unsigned rowStart = 0; rowStart < 0x80 && failure.Code == VTBUS_OK; rowStart += 16) {
    std::array<ProbeResult, 16> results{};
    for (unsigned column = 0; column < 16 && failure.Code == VTBUS_OK; ++column) {
      const unsigned address = rowStart + column;
      if (address < kFirstProbed || address > kLastProbed) {
        continue;
      }
      std::uint8_t byte = 0;
      const int code = line.ReadProbe
                           ? VTBusRead(bus, static_cast<std::uint8_t>(address), &byte, 1, 0)
                           : VTBusWrite(bus, static_cast<std::uint8_t>(address), nullptr, 0, 0);
      if (code == VTBUS_OK) {
        results[column] = ProbeResult::Present;
        present.push_back(jsonNumber(address));
      } else if (code == VTBUS_ERR_NOT_ACKNOWLEDGED) {
        results[column] = ProbeResult::Absent;
      } else {
        // Any other fault would make the grid say something the bus did not: the scan stops.
        failure = lastFailure(code);
      }
    }
    // A line or flush that fails stops the scan. With --json no rows are printed, and only the
    // final object is written.
    if (!line.Json &&
        !(out.line(detectRow(static_cast<std::uint8_t>(rowStart), results)) && out.flush())) {
      break;
    }
  }
  VTBusClose(bus);
  if (line.Json) {
    // With no failure, error is null, and present lists each acknowledged address in ascending
    // order.
    out.line(jsonObject({{"present", jsonArray(present)}, {"error", failureJson(failure)}}).Text);
  }
  return failure.Code == VTBUS_OK ? kExitOk : report(failure);
}

int runTransfer(const CommandLine& line, Printer& out) {
  VTBus* bus = nullptr;
  if (const int code = openBus(line, &bus)) {
    return report(lastFailure(code));
  }
  Exchange result;
  {
    // Counts the Length of every message, reads and writes alike: a total of 1 reads "transfer of
    // 1 byte".
    const std::size_t bytes = byteCount(line.Messages);
    // The braces end the progress line right after the transfer, before anything is printed.
    const ProgressLine progress(
        ProgressMeter("transfer of " + std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes"), 0,
                      ""),
        progressTerminalFor(line));
    result = sendMessages(bus, line.Messages);
  }
  VTBusClose(bus);
  if (line.Json) {
    std::vector<Json> messages;
    for (std::size_t i = 0; i < line.Messages.size(); ++i) {
      const TransferMessage& message = line.Messages[i];
      // Messages from index Completed on did not finish; a read's data is given only when it
      // finished, and is null otherwise.
      const bool done = i < result.Completed;
      messages.push_back(
          jsonObject({{"address", jsonNumber(message.Address)},
                      {"read", jsonBool(message.Read)},
                      {"length", jsonNumber(static_cast<long long>(message.Length))},
                      {"done", jsonBool(done)},
                      {"data", message.Read && done ? jsonBytes(result.Data[i]) : kJsonNull}}));
    }
    out.line(jsonObject({{"messages", jsonArray(messages)}, {"error", failureJson(result.Outcome)}})
                 .Text);
  } else {
    // What was read before a failure is printed all the same.
    for (std::size_t i = 0; i < result.Completed && i < line.Messages.size(); ++i) {
      if (line.Messages[i].Read) {
        out.line(byteLine(result.Data[i]));
      }
    }
  }
  out.flush();
  return result.Outcome.Code == VTBUS_OK ? kExitOk : report(result.Outcome);
}

int runSlave(const CommandLine& line, Printer& out) {
  VTBusOptions options;
  VTBusDefaultOptions(&options);
  // value_or(0) is only a fallback: the slave command is refused during parsing without --address.
  options.OwnAddress = line.SlaveAddress.value_or(0);
  options.GeneralCall = line.GeneralCall ? 1 : 0;
  // The handlers are installed before the link opens. From here on, SIGINT or SIGTERM sets the
  // flag instead of ending the process, so the loop can exit and close the link.
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  VTBus* bus = nullptr;
  if (const int code = openBus(line, &bus, &options)) {
    return report(lastFailure(code));
  }
  if (!line.SlaveResponse.empty()) {
    if (const int code =
            VTBusSetSlaveResponse(bus, line.SlaveResponse.data(), line.SlaveResponse.size())) {
      // The failure is taken before VTBusClose, which could replace the thread's last error.
      const Failure failure = lastFailure(code);
      VTBusClose(bus);
      return report(failure);
    }
  }
  // This goes to standard error, so standard output carries only the event lines.
  std::fprintf(stderr, "vantor: listening as 0x%02x on COM%d%s; Ctrl-C ends\n", options.OwnAddress,
               line.Link.Port, line.GeneralCall ? " and to general calls" : "");
  std::vector<std::uint8_t> data(kSlaveBufferSize);
  Failure failure;
  // Output that cannot be written ends the watch: nobody would see what comes.
  while (!interrupted && !out.failed()) {
    VTBusSlaveEvent event{};
    // Each wait lasts at most one slice. VTBUS_SLAVE_NONE means the slice passed with no event,
    // and the loop checks the flag again.
    const int code = VTBusWaitSlave(bus, kSlaveWaitSliceMs, &event, data.data(), data.size());
    if (code != VTBUS_OK) {
      failure = lastFailure(code);
      break;
    }
    if (event.Kind == VTBUS_SLAVE_NONE) {
      continue;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const char* what = event.Kind == VTBUS_SLAVE_WRITE          ? "write"
                       : event.Kind == VTBUS_SLAVE_GENERAL_CALL ? "general call"
                                                                : "read";
    // An event can be longer than the buffer: a write of 5000 bytes prints its first 4096.
    const std::size_t shown = event.Length < data.size() ? event.Length : data.size();
    out.line(slaveEventLine(timeOfDay(now), what, std::span(data.data(), shown)));
    // Flushing after each line makes every event visible at once, and a failed write shows up in
    // out.failed() at the next check.
    out.flush();
  }
  VTBusClose(bus);
  return failure.Code == VTBUS_OK ? kExitOk : report(failure);
}

}  // namespace tools
