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
#include "msgcenter/rules/message_row.h"
#include "msgcenter/rules/unattended_run.h"

namespace msgcenter {

struct OutgoingMessage {
  std::uint8_t Address = 0;  // column 1 read as hexadecimal, 0 when it is not
  bool IsRead = false;       // column 2 is "R" (anything but "W" and "R" is not sent)
  bool DoStop = false;       // column 4 is "Y"
  // The byte entries of the data text: the two characters at positions 1, 4, 7, ... (counted
  // from 1) for every position before the end of the text, as they stand in the cell.
  std::vector<std::string> Entries;
  // Each entry read as hexadecimal; 0xFF for an entry that is not (only a list file can hold
  // one). A read message sends none of them: its entries only count the bytes to read.
  std::vector<std::uint8_t> TransmitBytes;

  std::uint32_t ByteCount() const { return static_cast<std::uint32_t>(Entries.size()); }
};

struct PreparedMessage {
  OutgoingMessage Message;
  // The text of a warning box (caption "Warning") when the row must not be sent; the list then
  // halts, as after a refusal of the library.
  std::optional<std::string> Refusal;
};

// Reads the row at index `row` as the sender does and decides whether it may go out. Not sent:
// a direction other than "W" or "R" (only a list file can hold one; sending it as a read would
// overwrite its data with the bytes read), more than 999 bytes (counted as the sender walks the
// data text), a read of no bytes (the library would take it for a read whose first byte gives
// the length), and, on an ASCII model, a write entry with a character that cannot travel inside
// a command (a line feed, an XON or an XOFF would change what the adapter hears).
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

// 100 ms ticks to wait after the row's message: its delay cell divided by 100, rounded down
// (a delay below 100 ms waits not at all); a cell that is not a number waits none.
std::uint32_t delayTicksOf(std::span<const std::string> cells);

}  // namespace msgcenter
