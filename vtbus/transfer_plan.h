#pragma once
// How a sequence of messages goes on each transport. A transfer is a list of writes and reads
// with a repeated start between two messages and a stop at the end (or none, when the caller
// holds the bus for its next call). The frame-based models express it through the link
// library's calls, the ASCII models through their "/T", "/*T", "/R" and "/*R" commands. What a
// model cannot express is refused with a text that says why; nothing else is sent instead.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vtbus/outcome.h"

namespace vtbus {

struct Message {
  std::uint8_t Address = 0;  // 7-bit
  bool Read = false;
  std::span<const std::uint8_t> Output;  // a write's bytes
  std::span<std::uint8_t> Input;         // where a read's bytes go; its size is the length

  std::size_t length() const { return Read ? Input.size() : Output.size(); }
};

// How the last message ends.
struct TransferEnd {
  bool Stop = true;
  // A read's last byte is answered with a Nack, which tells the slave to stop sending. Without
  // it (and without a stop) the slave goes on, and the next read continues the message.
  bool Nack = true;
};

// What the bus is left holding between two calls.
enum class HeldKind {
  None,      // released by a stop
  Write,     // a write without a stop
  Read,      // a read without a stop, its last byte answered with a Nack
  OpenRead,  // a read without a stop or Nack: only a read of the same address continues it
};

struct HeldBus {
  HeldKind Kind = HeldKind::None;
  std::uint8_t Address = 0;  // 7-bit
  bool operator==(const HeldBus&) const = default;
};

// The longest messages each transport carries.
inline constexpr std::size_t kFrameMaxLength = 65535;  // the frames' 16-bit lengths
inline constexpr std::size_t kFrameMaxWriteBeforeRead = 12;
inline constexpr std::size_t kAsciiMaxWrite = 1024;
// The longest "/MRC" line the shared line assembler keeps is 3001 characters: 999 bytes.
inline constexpr std::size_t kAsciiMaxRead = 999;
inline constexpr int kNackControlFirmware = 200;

// Addresses, lengths and the general call, the same on both transports.
Outcome checkMessages(std::span<const Message> messages, std::size_t maxWrite, std::size_t maxRead);

// ---- Frame-based models -------------------------------------------------------------------

enum class FrameCallKind {
  Transmit,            // I2CMasterTx
  Receive,             // I2CMasterRx
  ReceiveNackControl,  // I2CMasterRxExt
  TransmitReceive,     // I2CMasterTxRx: message `Message` and the read after it
};

struct FrameCall {
  FrameCallKind Kind = FrameCallKind::Transmit;
  std::uint8_t Address = 0;  // 8-bit form, or I2C_CONTINUE_ADDRESS
  std::size_t Message = 0;   // index of the message it carries (the write of a TransmitReceive)
  bool Stop = true;
  bool Nack = true;
  bool operator==(const FrameCall&) const = default;
};

struct FramePlan {
  std::vector<FrameCall> Calls;
  HeldBus HeldAfter;
};

// A write right before a read is one transmit-then-receive (1 to 12 bytes to the same address);
// a read before another message Nacks its last byte without a stop; a read after an open read
// of the same address continues it.
Outcome planFrameTransfer(std::span<const Message> messages, const TransferEnd& end,
                          const HeldBus& held, int firmwareVersion, FramePlan& plan);

// ---- ASCII models -------------------------------------------------------------------------

struct AsciiCall {
  std::string Command;  // "/D" + address and the transfer, written at once
  std::size_t Message = 0;
  bool operator==(const AsciiCall&) const = default;
};

struct AsciiPlan {
  std::vector<AsciiCall> Calls;
  HeldBus HeldAfter;
};

Outcome planAsciiTransfer(std::span<const Message> messages, const TransferEnd& end,
                          AsciiPlan& plan);

// "w3@0x50", "r2@0x50": a message as the transfer syntax writes it, for texts.
std::string messageLabel(const Message& message);

}  // namespace vtbus
