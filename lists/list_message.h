#pragma once
// What a row of a list sends: the message as a sender reads it from the cells, whether it can go
// out at all, how the Message Center shows it going out, and how long the list waits after it.
// The Message Center's sequencer and the bus tools' replay read a row the same way.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lists/message_row.h"

namespace lists {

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

// Reads an occupied row of six cells as the sender does.
OutgoingMessage readOutgoingMessage(std::span<const std::string> cells);

// Why the row at index `row` goes out on no adapter: a direction other than "W" or "R" (only a
// list file can hold one; sending it as a read would overwrite its data with the bytes read),
// more than 999 bytes (counted as the sender walks the data text), or a read of no bytes (the
// library would take it for a read whose first byte gives the length). None when it can go.
std::optional<std::string> unsendableReason(std::span<const std::string> cells,
                                            const OutgoingMessage& message, int row);

// The message as the Message Center's status line shows it going out:
// "[Start][xA0+W][01][02][stoP]", "[Start][xA0+R]...[NO stoP]".
std::string messageText(const OutgoingMessage& message);

// The list waits after a message in ticks of this many milliseconds.
inline constexpr std::uint32_t kDelayTickMs = 100;
// Ticks to wait after the row's message: its delay cell divided by 100, rounded down (a delay
// below 100 ms waits not at all); a cell that is not a number waits none.
std::uint32_t delayTicksOf(std::span<const std::string> cells);

}  // namespace lists
