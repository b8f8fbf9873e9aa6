/*
 * Turns library results into the program's outcomes: a failure carrying the library's own detail,
 * an exit status chosen by the code's class, and a report as a line on standard error or as JSON.
 * It also opens the link with the command line's settings laid over base options. sendMessages
 * builds the library's message records over buffers it owns, so the bytes read stay in the
 * returned Exchange.
 */
#include "tools/bus_session.h"

#include <cstdio>

namespace tools {

Failure lastFailure(int code) {
  // The library's text for the calling thread's last failure wins; when it is empty, the generic
  // text for the code takes its place.
  std::string detail = VTBusLastError();
  if (detail.empty()) {
    detail = VTBusCodeText(code);
  }
  return {code, std::move(detail)};
}

int exitStatusOf(int code) {
  switch (VTBusCodeClass(code)) {
    case VTBUS_CLASS_OK:
      return kExitOk;
    case VTBUS_CLASS_BUS:
      return kExitBusFault;
    case VTBUS_CLASS_REQUEST:
      return kExitUsage;
    // Any class other than OK, bus and request exits with 2, the link fault status.
    default:
      return kExitLinkFault;
  }
}

int report(const Failure& failure) {
  std::fprintf(stderr, "vantor: %s (code %d)\n", failure.Detail.c_str(), failure.Code);
  return exitStatusOf(failure.Code);
}

Json failureJson(const Failure& failure) {
  if (failure.Code == VTBUS_OK) {
    return kJsonNull;
  }
  return jsonObject({{"code", jsonNumber(failure.Code)},
                     {"text", jsonString(VTBusCodeText(failure.Code))},
                     {"detail", jsonString(failure.Detail)}});
}

// Only the settings given on the command line replace the base options; runSlave passes its own
// address settings as that base.
int openBus(const CommandLine& line, VTBus** bus, const VTBusOptions* ownOptions) {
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

Exchange sendMessages(VTBus* bus, std::span<const TransferMessage> messages) {
  Exchange result;
  std::vector<VTBusMessage> records;
  for (const TransferMessage& message : messages) {
    // Every buffer is made before any pointer is taken, since a later push_back could reallocate
    // Data and leave the records pointing at freed memory. A read gets Length zeroed bytes to
    // fill; a write keeps a copy of its own bytes.
    result.Data.push_back(message.Read ? std::vector<std::uint8_t>(message.Length) : message.Bytes);
  }
  for (std::size_t i = 0; i < messages.size(); ++i) {
    records.push_back(
        VTBusMessage{.Address = messages[i].Address,
                     .Flags = static_cast<std::uint8_t>(messages[i].Read ? VTBUS_MSG_READ : 0),
                     .Length = static_cast<std::uint32_t>(messages[i].Length),
                     .Data = result.Data[i].data()});
  }
  // Completed is set by the library and counts the finished messages, even when the transfer
  // fails.
  if (const int code = VTBusTransfer(bus, records.data(), records.size(), &result.Completed)) {
    result.Outcome = lastFailure(code);
  }
  return result;
}

std::size_t byteCount(std::span<const TransferMessage> messages) {
  std::size_t count = 0;
  for (const TransferMessage& message : messages) {
    count += message.Length;
  }
  return count;
}

}  // namespace tools
