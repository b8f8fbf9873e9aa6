/*
 * Turns a list of messages and how the last one ends into a plan of adapter calls for one of two
 * transports, and refuses any sequence the model cannot express. Both planners first clear the
 * plan and run checkMessages, which applies the address and length rules shared by both
 * transports. The frame planner pairs writes with the reads after them, picks the receive call for
 * each read from its stop and Nack, and looks at the bus state left by the previous transfer and
 * at the firmware version. The ASCII planner builds one command text per message. When the
 * transfer ends without a stop, both planners record in HeldAfter what the bus is left holding.
 */
#include "vtbus/transfer_plan.h"

#include <cstdio>
#include <vector>

#include "adapters/ascii_protocol.h"
#include "vtbus/vtbus.h"
#include "vtlink/vtlink.h"

namespace vtbus {

namespace {

// Shifts into the 8-bit form with the direction bit clear, so 0x50 becomes 0xA0. Addresses reach
// this only after checkMessages has kept them at 0x7F or below, so the shift loses no bit.
std::uint8_t eightBit(std::uint8_t address) {
  return static_cast<std::uint8_t>(address << 1);
}

// Eight characters hold "0x" and two digits for any address up to 0xff, plus the terminating zero.
std::string hexAddress(unsigned address) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", address);
  return text;
}

// Firmware versions count hundredths: 200 prints as "2.00" and 215 as "2.15".
std::string firmwareText(int version) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%02d", version / 100, version % 100);
  return text;
}

}  // namespace

std::string messageLabel(const Message& message) {
  return (message.Read ? "r" : "w") + std::to_string(message.length()) + "@" +
         hexAddress(message.Address);
}

// Stops at the first message that breaks a rule and reports only that one.
Outcome checkMessages(std::span<const Message> messages, std::size_t maxWrite,
                      std::size_t maxRead) {
  if (messages.empty()) {
    return Outcome::failure(VTBUS_ERR_LENGTH, "a transfer needs at least one message");
  }
  for (const Message& message : messages) {
    // An 8-bit address such as 0xa0 fails here, and the text names its 7-bit form, 0x50.
    if (message.Address > 0x7F) {
      return Outcome::failure(VTBUS_ERR_ADDRESS,
                              hexAddress(message.Address) +
                                  " is not a 7-bit address (0x00 to 0x7f); as an 8-bit " +
                                  "address it is " + hexAddress(message.Address >> 1U) + " here");
    }
    const std::string label = messageLabel(message);
    if (message.Read && message.Address == 0) {
      return Outcome::failure(VTBUS_ERR_ADDRESS,
                              label + ": nobody answers a read of the general call address");
    }
    // A write of zero bytes passes this check; only a read needs a length.
    if (message.Read && message.length() == 0) {
      return Outcome::failure(VTBUS_ERR_LENGTH, label + ": a read needs a length of 1 or more");
    }
    // Each direction has its own limit; the frame planner passes the same limit for both.
    const std::size_t most = message.Read ? maxRead : maxWrite;
    if (message.length() > most) {
      return Outcome::failure(VTBUS_ERR_LENGTH,
                              label + ": this model " + (message.Read ? "reads" : "writes") +
                                  " at most " + std::to_string(most) + " bytes in a message");
    }
  }
  return Outcome::success();
}

Outcome planFrameTransfer(std::span<const Message> messages, const TransferEnd& end,
                          const HeldBus& held, int firmwareVersion, FramePlan& plan) {
  // Cleared first, so a refused transfer leaves an empty plan rather than a partly filled one.
  plan = FramePlan{};
  if (Outcome checked = checkMessages(messages, kFrameMaxLength, kFrameMaxLength);
      !checked.isOk()) {
    return checked;
  }
  const auto needsNackControl = [&](const std::string& what) {
    return Outcome::failure(VTBUS_ERR_FIRMWARE, what + " needs adapter firmware 2.00 or later; " +
                                                    "this adapter has " +
                                                    firmwareText(firmwareVersion));
  };
  const Message& first = messages.front();
  // While an open read is held, the slave is still sending, so the transfer must start with a read
  // of that same address.
  if (held.Kind == HeldKind::OpenRead && (!first.Read || first.Address != held.Address)) {
    return Outcome::failure(VTBUS_ERR_UNSUPPORTED, "the read of " + hexAddress(held.Address) +
                                                       " was left open (no Nack): only a read of " +
                                                       hexAddress(held.Address) + " can follow it");
  }
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const Message& message = messages[i];
    const bool last = i + 1 == messages.size();
    // A write followed by a read becomes one TransmitReceive call, and the increment below skips
    // the read it carries.
    if (!message.Read && !last && messages[i + 1].Read) {
      const Message& read = messages[i + 1];
      if (read.Address != message.Address || message.length() == 0 ||
          message.length() > kFrameMaxWriteBeforeRead) {
        return Outcome::failure(VTBUS_ERR_UNSUPPORTED,
                                messageLabel(message) + " " + messageLabel(read) +
                                    ": a write right before a read is one transmit-then-receive "
                                    "on the frame-based models, 1 to 12 bytes to the address "
                                    "that is read");
      }
      if (firmwareVersion < kNackControlFirmware) {
        return needsNackControl("a write followed by a read");
      }
      // The transfer's end applies to the pair only when its read is the last message; a pair in
      // the middle gets no stop.
      const bool readLast = i + 2 == messages.size();
      if (readLast && !end.Nack) {
        return Outcome::failure(VTBUS_ERR_UNSUPPORTED,
                                "the read of a transmit-then-receive always ends with a Nack");
      }
      plan.Calls.push_back({.Kind = FrameCallKind::TransmitReceive,
                            .Address = eightBit(message.Address),
                            .Message = i,
                            .Stop = readLast && end.Stop});
      ++i;
      continue;
    }
    if (!message.Read) {
      plan.Calls.push_back({.Kind = FrameCallKind::Transmit,
                            .Address = eightBit(message.Address),
                            .Message = i,
                            .Stop = last && end.Stop});
      continue;
    }
    // Only the first message can continue an open read, and it does so with I2C_CONTINUE_ADDRESS
    // in place of an address.
    const bool continues = i == 0 && held.Kind == HeldKind::OpenRead;
    const std::uint8_t address =
        continues ? std::uint8_t{I2C_CONTINUE_ADDRESS} : eightBit(message.Address);
    const bool stop = last && end.Stop;
    // A read that is followed by another message always Nacks its last byte; only the last read
    // takes end.Nack.
    const bool nack = !last || end.Nack;
    if (stop && !nack) {
      return Outcome::failure(VTBUS_ERR_NACK_STOP,
                              messageLabel(message) +
                                  ": a read that ends with a stop answers its last byte with a "
                                  "Nack");
    }
    // Stop with Nack, or no Nack (stop with no Nack was refused above), gives a plain receive;
    // only Nack without a stop needs the extended call.
    if (stop || !nack) {
      // The plain receive: with a stop, or held open for a continuation; any firmware.
      plan.Calls.push_back({.Kind = FrameCallKind::Receive,
                            .Address = address,
                            .Message = i,
                            .Stop = stop,
                            .Nack = nack});
      continue;
    }
    if (firmwareVersion < kNackControlFirmware) {
      return needsNackControl("a read followed by a repeated start");
    }
    plan.Calls.push_back({.Kind = FrameCallKind::ReceiveNackControl,
                          .Address = address,
                          .Message = i,
                          .Stop = false,
                          .Nack = true});
  }
  const Message& lastMessage = messages.back();
  // With a stop, HeldAfter stays None from the reset. Otherwise a write is held as Write, a Nacked
  // read as Read, and an un-Nacked read as OpenRead.
  if (!end.Stop) {
    const HeldKind kind = !lastMessage.Read ? HeldKind::Write
                          : end.Nack        ? HeldKind::Read
                                            : HeldKind::OpenRead;
    plan.HeldAfter = {kind, lastMessage.Address};
  }
  return Outcome::success();
}

Outcome planAsciiTransfer(std::span<const Message> messages, const TransferEnd& end,
                          AsciiPlan& plan) {
  plan = AsciiPlan{};
  if (Outcome checked = checkMessages(messages, kAsciiMaxWrite, kAsciiMaxRead); !checked.isOk()) {
    return checked;
  }
  // Only the last message takes end.Nack, so only the last message needs this check.
  if (messages.back().Read && !end.Nack) {
    return Outcome::failure(VTBUS_ERR_UNSUPPORTED,
                            "the ASCII models answer every read's last byte with a Nack");
  }
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const Message& message = messages[i];
    // Only the last message can carry a stop; every earlier one is followed by a repeated start.
    const bool stop = i + 1 == messages.size() && end.Stop;
    const std::uint8_t address = eightBit(message.Address);
    // A read command carries its length, and a write command carries its bytes encoded as text,
    // copied into a vector for the encoder.
    const std::string command =
        message.Read
            ? adapters::masterReceiveMessage(address, static_cast<unsigned>(message.length()), stop)
            : adapters::masterTransmitMessage(address,
                                              adapters::encodeDataText(std::vector<std::uint8_t>(
                                                  message.Output.begin(), message.Output.end())),
                                              stop);
    plan.Calls.push_back({command, i});
  }
  // HeldAfter is never OpenRead here, because a last read without a Nack was refused above.
  if (!end.Stop) {
    plan.HeldAfter = {messages.back().Read ? HeldKind::Read : HeldKind::Write,
                      messages.back().Address};
  }
  return Outcome::success();
}

}  // namespace vtbus
