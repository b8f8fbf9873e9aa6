// vantor: the bus of any Vantor adapter model from the shell, on libvtbus.so alone. Each
// subcommand opens the link, does its work, closes the link and says by its exit status how it
// went; every failure is one line on standard error.

#include <signal.h>
#include <time.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/command_line.h"
#include "tools/output.h"
#include "tools/run_command.h"
#include "vtbus/vtbus.h"

namespace {

using tools::CommandLine;

constexpr int kExitOk = 0;
constexpr int kExitBusFault = 1;
constexpr int kExitLinkFault = 2;
constexpr int kExitUsage = 64;
// The slave waits in slices this long, so an interruption is seen at once.
constexpr int kSlaveWaitSliceMs = 100;
constexpr std::size_t kMaxPorts = 99;
constexpr std::size_t kSlaveBufferSize = 4096;

volatile sig_atomic_t interrupted = 0;

void onInterrupt(int) {
  interrupted = 1;
}

int exitStatusOf(int code) {
  switch (VTBusCodeClass(code)) {
    case VTBUS_CLASS_OK:
      return kExitOk;
    case VTBUS_CLASS_BUS:
      return kExitBusFault;
    case VTBUS_CLASS_REQUEST:
      return kExitUsage;
    default:
      return kExitLinkFault;
  }
}

// One line for a failed call: what the library said about it, and the code.
int fail(int code) {
  std::string text = VTBusLastError();
  if (text.empty()) {
    text = VTBusCodeText(code);
  }
  std::fprintf(stderr, "vantor: %s (code %d)\n", text.c_str(), code);
  return exitStatusOf(code);
}

int usageError(const std::string& text) {
  std::fprintf(stderr, "vantor: %s\nTry 'vantor --help'.\n", text.c_str());
  return kExitUsage;
}

// The model's name as the library knows it, for the port list.
std::string captionOf(const std::string& name) {
  VTBusModelInfo info{};
  for (std::size_t i = 0; VTBusGetModel(i, &info) == VTBUS_OK; ++i) {
    if (name == info.Name) {
      return info.Caption;
    }
  }
  return name;
}

int runPorts(const CommandLine& line) {
  std::vector<VTBusPort> ports(kMaxPorts);
  std::size_t count = 0;
  const char* model = line.Link.Model.empty() ? nullptr : line.Link.Model.c_str();
  if (const int code = VTBusFindPorts(model, ports.data(), ports.size(), &count)) {
    return fail(code);
  }
  if (count == 0) {
    std::string text = "no port found";
    if (model != nullptr) {
      text += " for " + line.Link.Model;
    }
    if (const char* folder = std::getenv("VANTOR_PORT_DIR"); folder != nullptr && *folder) {
      text += std::string(" (ports are the entries COMn in VANTOR_PORT_DIR=") + folder + ")";
    }
    std::fprintf(stderr, "vantor: %s\n", text.c_str());
    return kExitLinkFault;
  }
  for (std::size_t i = 0; i < count && i < ports.size(); ++i) {
    const VTBusPort& port = ports[i];
    const std::string caption = port.Model[0] != '\0' ? captionOf(port.Model) : std::string();
    std::printf(
        "%s\n",
        tools::portLine(port.Number, port.Device, port.Target, port.SerialNumber, caption).c_str());
  }
  return kExitOk;
}

int openBus(const CommandLine& line, VTBus** bus, const VTBusOptions* ownOptions = nullptr) {
  VTBusOptions options;
  if (ownOptions != nullptr) {
    options = *ownOptions;
  } else {
    VTBusDefaultOptions(&options);
  }
  if (line.Link.BitRate) {
    options.BitRate = *line.Link.BitRate;
  }
  if (line.Link.BusTimeOut) {
    options.BusTimeOut = *line.Link.BusTimeOut;
  }
  if (line.Link.BaudRate) {
    options.BaudRate = *line.Link.BaudRate;
  }
  if (line.Link.ReplyTimeOut) {
    options.ReplyTimeOut = *line.Link.ReplyTimeOut;
  }
  return VTBusOpen(line.Link.Model.c_str(), line.Link.Port, &options, bus);
}

int runDetect(const CommandLine& line) {
  VTBus* bus = nullptr;
  if (const int code = openBus(line, &bus)) {
    return fail(code);
  }
  std::printf("%s\n", tools::detectHeader().c_str());
  int status = kExitOk;
  for (unsigned rowStart = 0; rowStart < 0x80 && status == kExitOk; rowStart += 16) {
    std::array<tools::ProbeResult, 16> results{};
    for (unsigned column = 0; column < 16; ++column) {
      const unsigned address = rowStart + column;
      if (address < tools::kFirstProbed || address > tools::kLastProbed) {
        continue;
      }
      std::uint8_t byte = 0;
      const int code = line.ReadProbe
                           ? VTBusRead(bus, static_cast<std::uint8_t>(address), &byte, 1, 0)
                           : VTBusWrite(bus, static_cast<std::uint8_t>(address), nullptr, 0, 0);
      if (code == VTBUS_OK || code == VTBUS_ERR_NOT_ACKNOWLEDGED) {
        results[column] =
            code == VTBUS_OK ? tools::ProbeResult::Present : tools::ProbeResult::Absent;
        continue;
      }
      // Any other fault would make the grid say something the bus did not: the scan stops.
      std::printf("%s\n", tools::detectRow(static_cast<std::uint8_t>(rowStart), results).c_str());
      std::fflush(stdout);
      status = fail(code);
      break;
    }
    if (status == kExitOk) {
      std::printf("%s\n", tools::detectRow(static_cast<std::uint8_t>(rowStart), results).c_str());
      std::fflush(stdout);
    }
  }
  VTBusClose(bus);
  return status;
}

int runTransfer(const CommandLine& line) {
  std::vector<std::vector<std::uint8_t>> buffers;
  std::vector<VTBusMessage> messages;
  for (const tools::TransferMessage& message : line.Messages) {
    buffers.push_back(message.Read ? std::vector<std::uint8_t>(message.Length) : message.Bytes);
  }
  for (std::size_t i = 0; i < line.Messages.size(); ++i) {
    const tools::TransferMessage& message = line.Messages[i];
    messages.push_back(
        VTBusMessage{.Address = message.Address,
                     .Flags = static_cast<std::uint8_t>(message.Read ? VTBUS_MSG_READ : 0),
                     .Length = static_cast<std::uint32_t>(message.Length),
                     .Data = buffers[i].data()});
  }
  VTBus* bus = nullptr;
  if (const int code = openBus(line, &bus)) {
    return fail(code);
  }
  std::size_t completed = 0;
  const int code = VTBusTransfer(bus, messages.data(), messages.size(), &completed);
  // What was read before a failure is printed all the same.
  for (std::size_t i = 0; i < completed && i < messages.size(); ++i) {
    if (line.Messages[i].Read) {
      std::printf("%s\n", tools::byteLine(buffers[i]).c_str());
    }
  }
  std::fflush(stdout);
  const int status = code == VTBUS_OK ? kExitOk : fail(code);
  VTBusClose(bus);
  return status;
}

int runSlave(const CommandLine& line) {
  VTBusOptions options;
  VTBusDefaultOptions(&options);
  options.OwnAddress = line.SlaveAddress;
  options.GeneralCall = line.GeneralCall ? 1 : 0;
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  VTBus* bus = nullptr;
  if (const int code = openBus(line, &bus, &options)) {
    return fail(code);
  }
  if (!line.SlaveResponse.empty()) {
    if (const int code =
            VTBusSetSlaveResponse(bus, line.SlaveResponse.data(), line.SlaveResponse.size())) {
      const int status = fail(code);
      VTBusClose(bus);
      return status;
    }
  }
  std::fprintf(stderr, "vantor: listening as 0x%02x on COM%d%s; Ctrl-C ends\n", line.SlaveAddress,
               line.Link.Port, line.GeneralCall ? " and to general calls" : "");
  std::vector<std::uint8_t> data(kSlaveBufferSize);
  int status = kExitOk;
  while (!interrupted) {
    VTBusSlaveEvent event{};
    const int code = VTBusWaitSlave(bus, kSlaveWaitSliceMs, &event, data.data(), data.size());
    if (code != VTBUS_OK) {
      status = fail(code);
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
    const std::size_t shown = event.Length < data.size() ? event.Length : data.size();
    std::printf(
        "%s\n",
        tools::slaveEventLine(tools::timeOfDay(now), what, std::span(data.data(), shown)).c_str());
    std::fflush(stdout);
  }
  VTBusClose(bus);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const tools::ParsedCommandLine parsed = tools::parseCommandLine(arguments);
  if (!parsed.Error.empty()) {
    return usageError(parsed.Error);
  }
  const CommandLine& line = parsed.Line;
  if (line.Trace) {
    // The serial trace is made from the environment when the first port opens.
    setenv("VANTOR_TRACE", "1", 1);
  }
  switch (line.Command) {
    case tools::Subcommand::Help:
      std::fputs(tools::usageText().data(), stdout);
      return kExitOk;
    case tools::Subcommand::Version:
      std::printf("vantor %s\n", VANTOR_VERSION);
      return kExitOk;
    case tools::Subcommand::Ports:
      return runPorts(line);
    case tools::Subcommand::Detect:
      return runDetect(line);
    case tools::Subcommand::Transfer:
      return runTransfer(line);
    case tools::Subcommand::Slave:
      return runSlave(line);
    case tools::Subcommand::Run:
      return tools::runList(
          line.Run, [&line](VTBus** bus) { return openBus(line, bus); }, fail);
  }
  return kExitUsage;
}
