#pragma once
// A frame-based model (Vantor, Vantor D/U, the variable clock model) through a link of the link
// library's engine of its own: each call starts one operation and waits for the event that ends
// it. The link is driven by the line's readiness, so each answer is taken as soon as its last
// byte has arrived; VANTOR_FRAME_DRIVER=tick drives it by the library's 50 ms tick instead, as the
// programs' link runs. The engine's events reach the bus through the callback route, which has
// one receiver, so one frame-based bus may be open at a time.

#include <cstdint>
#include <memory>
#include <optional>

#include "adapters/library_events.h"
#include "vtbus/bus.h"
#include "vtlink/i2c_link.h"

namespace vtbus {

class FrameBus final : public Bus {
 public:
  static Outcome open(const OpenSettings& settings, std::unique_ptr<Bus>& bus);
  ~FrameBus() override;
  void close() override;

  int FirmwareVersion() const { return firmwareVersion_; }

 private:
  FrameBus(const OpenSettings& settings, vtlink::LinkDrive drive);
  Outcome openLink();
  Outcome runTransfer(std::span<const Message> messages, const TransferEnd& end,
                      std::size_t& completed) override;
  bool waitUntil(const std::function<bool()>& done, platform::Millis deadline) override;
  // One link operation and its outcome, resent while the adapter is busy.
  Outcome runCall(const FrameCall& call, std::span<const Message> messages, std::size_t& completed);
  std::uint32_t startCall(const FrameCall& call, std::span<const Message> messages);
  void onEvent(std::uint16_t code);
  void takeSlaveMessage();
  void answerSlaveRead();
  // The link is closed already (event 274) or is closed now.
  Outcome loseFrameLink(std::string text);

  // Whether a frame-based bus is open in this process.
  static bool linkTaken_;

  vtlink::I2CLink link_;
  adapters::LibraryEventRoute route_;
  I2CLinkRecord record_{};
  bool linkOpen_ = false;
  int firmwareVersion_ = 0;
  bool opened_ = false;
  // The event that ended the running master operation.
  std::optional<std::uint16_t> masterEvent_;
  // A transmit-then-receive reports its write with 280 before its data.
  bool awaitingTransmitPart_ = false;
  bool transmitPartDone_ = false;
};

// The drive VANTOR_FRAME_DRIVER asks for: unset, empty or "readiness" the line's readiness,
// "tick" the library's tick; anything else is refused with its reason in `problem`.
bool frameDriveFromEnvironment(vtlink::LinkDrive& drive, std::string& problem);

}  // namespace vtbus
