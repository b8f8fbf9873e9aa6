#pragma once
// A frame-based model (Vantor, Vantor D/U, the variable clock model) through the link library's
// exports: each call starts one library operation and runs the loop until the event that ends
// it. The library has one link per process, so one frame-based bus may be open at a time.

#include <cstdint>
#include <memory>
#include <optional>

#include "adapters/library_events.h"
#include "vtbus/bus.h"
#include "vtlink/vtlink.h"

namespace vtbus {

class FrameBus final : public Bus {
 public:
  static Outcome open(const OpenSettings& settings, std::unique_ptr<Bus>& bus);
  ~FrameBus() override;
  void close() override;

  int FirmwareVersion() const { return firmwareVersion_; }

 private:
  explicit FrameBus(const OpenSettings& settings);
  Outcome openLink();
  Outcome runTransfer(std::span<const Message> messages, const TransferEnd& end,
                      std::size_t& completed) override;
  // One library call and its outcome, resent while the adapter is busy.
  Outcome runCall(const FrameCall& call, std::span<const Message> messages, std::size_t& completed);
  std::uint32_t startCall(const FrameCall& call, std::span<const Message> messages);
  void onEvent(std::uint16_t code);
  void takeSlaveMessage();
  void answerSlaveRead();
  // The library is closed already (event 274) or is closed now.
  Outcome loseFrameLink(std::string text);

  // Whether a frame-based bus is open in this process.
  static bool linkTaken_;

  adapters::LibraryEventRoute route_;
  I2CLinkRecord record_{};
  bool libraryOpen_ = false;
  int firmwareVersion_ = 0;
  bool opened_ = false;
  // The event that ended the running master operation.
  std::optional<std::uint16_t> masterEvent_;
  // A transmit-then-receive reports its write with 280 before its data.
  bool awaitingTransmitPart_ = false;
  bool transmitPartDone_ = false;
};

}  // namespace vtbus
