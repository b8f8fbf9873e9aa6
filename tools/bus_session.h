#pragma once
// What every command of `vantor` shares on its way to the bus and back: the open with the
// command line's options, messages sent as one transfer, a failure told in one line and as JSON,
// and the exit status each outcome ends the program with.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/command_line.h"
#include "tools/json.h"
#include "vtbus/vtbus.h"

namespace tools {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBusFault = 1;  // also: the output could not be written
inline constexpr int kExitLinkFault = 2;
inline constexpr int kExitUsage = 64;

// A call of the library that failed: its code and what the library said about this failure.
struct Failure {
  int Code = VTBUS_OK;
  std::string Detail;
};

// The calling thread's last failure, with `code`.
Failure lastFailure(int code);
// The exit status for a code: by its class (bus fault 1, link 2, refused 64).
int exitStatusOf(int code);
// "vantor: DETAIL (code N)" on standard error; the exit status for it.
int report(const Failure& failure);
// {"code":277,"text":"addressed slave not acknowledging","detail":"w1@0x28: ..."}, or null.
Json failureJson(const Failure& failure);

// Opens the link the command line names; `options` default to the library's.
int openBus(const CommandLine& line, VTBus** bus, const VTBusOptions* options = nullptr);

// Messages sent as one transfer, and what came of them.
struct Exchange {
  Failure Outcome;  // Code VTBUS_OK when every message completed
  std::size_t Completed = 0;
  std::vector<std::vector<std::uint8_t>> Data;  // per message: a read's bytes, a write's own
};

Exchange sendMessages(VTBus* bus, std::span<const TransferMessage> messages);

// The bytes of all the messages, for the progress of a transfer.
std::size_t byteCount(std::span<const TransferMessage> messages);

}  // namespace tools
