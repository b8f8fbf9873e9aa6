#pragma once
// What the sequencer sends for one row of the list (`SendWriteMessage`, `SendReadMessage`): the
// message as the sender reads it from the cells, the ASCII command text, the arguments of the
// link library's call, and the status texts of a message going out or being refused.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/adapter_models.h"
#include "lists/list_message.h"
#include "msgcenter/rules/message_row.h"
#include "msgcenter/rules/unattended_run.h"

namespace msgcenter {

// The message a row sends, read as the lists room reads it for every sender.
using lists::OutgoingMessage;

struct PreparedMessage {
  OutgoingMessage Message;
  // The text of a warning box (caption "Warning") when the row must not be sent; the list then
  // halts, as after a refusal of the library.
  std::optional<std::string> Refusal;
};

// Reads the row at index `row` as the sender does and decides whether it may go out. Not sent:
// what goes out on no adapter (lists::unsendableReason), and, on an ASCII model, a write entry
// with a character that cannot travel inside a command (a line feed, an XON or an XOFF would
// change what the adapter hears).
PreparedMessage prepareMessage(std::span<const std::string> cells, int row,
                               adapters::Transport transport);
// The status line while that warning is shown.
std::string notSentStatusText(int row);

// ---- ASCII models ----------------------------------------------------------------------------

// "/D" + address + "\r", then "/T" or "/*T" with "~" and each entry, or "/R" or "/*R" with the
// count; one string, written at once. Every entry goes as it stands: the adapter answers an
// entry that is not hexadecimal itself.
std::string asciiMessageCommand(const OutgoingMessage& message);

// The longest command a message can make: 999 bytes written without a stop. A write is never
// cut or split: a split would make two bus messages of one, and the adapter takes a command of
// any length.
inline constexpr std::size_t kLongestAsciiMessageCommand = 5 + 3 + 3 * kMaxMessageBytes + 1;

// `PendingOperation` while an ASCII message awaits its reply.
inline constexpr std::string_view kPendingWrite = "MTx";
inline constexpr std::string_view kPendingRead = "MRx";
std::string_view pendingOperationOf(const OutgoingMessage& message);

// ---- Both transports -------------------------------------------------------------------------

// "<<Sending [Start][xA0+W][01][02][stoP]>>", "<<Sending [Start][xA0+R]...[NO stoP]>>": shown
// once the message is out (the port write completed, or the library accepted it).
std::string sendingStatusText(const OutgoingMessage& message);

// ---- Frame-based models ----------------------------------------------------------------------

// `I2CMasterRxExt` asks for a not-acknowledge after the last byte received.
inline constexpr std::uint32_t kReceiveNack = 1;

// A message the library did not accept.
struct FrameRefusal {
  std::string StatusText;
  // 802 and 803 (busy, not queued): beep if Beep On Busy is checked, and send the same message
  // again after 100 ms, whatever Stop On Busy says.
  bool RetriesSoon = false;
  // Any other result: this box (caption "Warning"), and the list halts until Stop is pressed.
  std::string BoxText;
  RunReport Report = RunReport::None;
};
FrameRefusal frameRefusal(bool isRead, std::uint32_t result);

// ---- The list --------------------------------------------------------------------------------

inline constexpr std::string_view kNoMessagesToTransmit = "No I2C Messages To Transmit";
// A run that finds nothing to send, or a row it must not send, has not done what its script
// asked (the list may have failed to load): an error report, never a completed run.
inline constexpr RunReport kNotSentReport = RunReport::ErrorReport;

// 100 ms ticks to wait after the row's message.
using lists::delayTicksOf;

}  // namespace msgcenter
