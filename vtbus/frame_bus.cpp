/*
 * Runs a frame-based adapter through the link library's engine and turns the engine's events into
 * Outcomes. open builds the single allowed instance; openLink fills the link record, opens the
 * link and waits for the open-complete event, then reads the firmware version. A transfer is
 * planned by planFrameTransfer from the held bus state and firmware version, then each planned
 * call is started by startCall and waited on in runCall until onEvent records the ending event in
 * masterEvent_. Slave writes and reads are answered from onEvent and queued as slave events. The
 * static linkTaken_ flag covers each instance's whole life.
 */
#include "vtbus/frame_bus.h"

#include <algorithm>
#include <cstdlib>

#include "platform/port_names.h"
#include "vtbus/codes.h"
#include "vtbus/vtbus.h"

namespace vtbus {

namespace {

// Large enough for the longest message the frames' 16-bit lengths carry.
constexpr std::uint32_t kMasterBufferSize = 65535;
constexpr std::uint32_t kSlaveBufferSize = 1024;

// For example, 250 gives "within 250 ms", used in timeout texts.
std::string withinText(platform::Millis ms) {
  return "within " + std::to_string(ms) + " ms";
}

// The write of a transmit-then-receive and what follows it: the message the event is about.
std::size_t messageOfEvent(const FrameCall& call, bool transmitPartDone) {
  // Once the write part of a transmit-then-receive has reported, later events concern the read
  // message that follows. For example, call.Message 2 with the write done names message 3.
  return call.Kind == FrameCallKind::TransmitReceive && transmitPartDone ? call.Message + 1
                                                                         : call.Message;
}

// What the bus is left holding after a call: nothing when it ended with a stop; otherwise the kind
// and address, so the next plan can continue from there. A read that did not NACK its last byte
// leaves an OpenRead.
HeldBus heldAfter(const FrameCall& call, std::span<const Message> messages) {
  if (call.Stop) {
    return {};
  }
  const std::uint8_t address = messages[call.Message].Address;
  switch (call.Kind) {
    case FrameCallKind::Transmit:
      return {HeldKind::Write, address};
    case FrameCallKind::Receive:
    case FrameCallKind::ReceiveNackControl:
      return {call.Nack ? HeldKind::Read : HeldKind::OpenRead, address};
    case FrameCallKind::TransmitReceive:
      return {HeldKind::Read, address};
  }
  return {};
}

}  // namespace

// Only the exact lowercase texts match; anything else fails with its reason in problem.
bool frameDriveFromEnvironment(vtlink::LinkDrive& drive, std::string& problem) {
  const char* value = std::getenv("VANTOR_FRAME_DRIVER");
  const std::string name = value != nullptr ? value : "";
  if (name.empty() || name == "readiness") {
    drive = vtlink::LinkDrive::Readiness;
    return true;
  }
  if (name == "tick") {
    drive = vtlink::LinkDrive::Tick;
    return true;
  }
  problem = "VANTOR_FRAME_DRIVER is \"" + name + "\": it takes readiness (the default) or tick";
  return false;
}

// Set by the constructor and cleared by the destructor, so a failed openLink also frees the slot
// when its FrameBus is destroyed.
bool FrameBus::linkTaken_ = false;

FrameBus::FrameBus(const OpenSettings& settings, vtlink::LinkDrive drive)
    : Bus(settings),
      link_(drive),
      route_(0, adapters::WideEventCode::Masked, [this](std::uint16_t code) { onEvent(code); }) {
  linkTaken_ = true;
}

FrameBus::~FrameBus() {
  close();
  linkTaken_ = false;
}

Outcome FrameBus::open(const OpenSettings& settings, std::unique_ptr<Bus>& bus) {
  if (linkTaken_) {
    return Outcome::failure(VTBUS_ERR_ALREADY_OPEN,
                            "a frame-based bus is open already in this process (one "
                            "frame-based link per process); close it first");
  }
  vtlink::LinkDrive drive = vtlink::LinkDrive::Readiness;
  if (std::string problem; !frameDriveFromEnvironment(drive, problem)) {
    return Outcome::failure(VTBUS_ERR_OPTION, problem);
  }
  // If openLink fails, frame is destroyed on return. That closes the link and clears linkTaken_.
  std::unique_ptr<FrameBus> frame(new FrameBus(settings, drive));
  if (Outcome opened = frame->openLink(); !opened.isOk()) {
    return opened;
  }
  bus = std::move(frame);
  return Outcome::success();
}

Outcome FrameBus::openLink() {
  const OpenSettings& settings = Settings();
  record_.ComPortNo = static_cast<std::uint8_t>(settings.Port);
  record_.WmMsgNo = 0;
  record_.CallBackFunc = adapters::LibraryEventRoute::callBack();
  record_.HostSlaveAddr = settings.OwnAddress;
  record_.BusTimeOut = settings.BusTimeOutField;
  record_.MasterBitRate = settings.MasterBitRate;
  record_.MasterRxBufSize = kMasterBufferSize;
  record_.MasterTxBufSize = kMasterBufferSize;
  record_.SlaveRxGCEnable = settings.GeneralCall ? 1 : 0;
  record_.SlaveRxBufSize = kSlaveBufferSize;
  record_.SlaveTxBufSize = kSlaveBufferSize;
  const std::uint32_t result = link_.open(0, 0, &record_);
  const std::string port = platform::portName(settings.Port);
  // A data-link-open failure gets its own code and portOpenProblem's text; any other result is
  // passed on as its own code with its text.
  if (result != I2C_OK) {
    if (result == I2C_ERR_DATA_LINK_OPEN) {
      return Outcome::failure(VTBUS_ERR_PORT_OPEN, portOpenProblem(settings.Port));
    }
    return Outcome::failure(static_cast<int>(result),
                            port + ": " + std::string(codeText(static_cast<int>(result))));
  }
  linkOpen_ = true;
  // replyWait for 0 bytes. The wait ends on the open-complete event or on any master event, such
  // as not-responding.
  const platform::Millis wait = replyWait(settings, 0);
  waitUntil([this] { return opened_ || masterEvent_.has_value(); }, platform::now() + wait);
  if (opened_) {
    I2CLinkRecord status{};
    link_.getStatus(&status);
    firmwareVersion_ = static_cast<int>(status.FirmwareVersion);
    return Outcome::success();
  }
  // linkOpen_ still true means no event came in time, so the link is closed here. False means
  // onEvent saw not-responding and the link has already shut itself down.
  if (linkOpen_) {
    link_.close();
    linkOpen_ = false;
    return Outcome::failure(VTBUS_ERR_NOT_RESPONDING,
                            "no answer from the adapter on " + port + " " + withinText(wait) +
                                ": is it there, powered, and a " +
                                std::string(adapters::modelInfo(settings.Model).Caption) + "?");
  }
  return Outcome::failure(VTBUS_ERR_NOT_RESPONDING,
                          "the adapter on " + port + " does not answer the link's reset");
}

// Safe to call more than once, because linkOpen_ guards it; the destructor and loseFrameLink both
// call it.
void FrameBus::close() {
  if (linkOpen_) {
    link_.close();
    linkOpen_ = false;
  }
}

bool FrameBus::waitUntil(const std::function<bool()>& done, platform::Millis deadline) {
  return link_.runUntil(done, deadline);
}

// Runs during waitUntil's loop and only records state; runCall and openLink read that state after
// the wait returns.
void FrameBus::onEvent(std::uint16_t code) {
  switch (code) {
    case I2C_EV_OPEN_COMPLETE:
      opened_ = true;
      return;
    case I2C_EV_NOT_RESPONDING:
      // The link shuts itself down right after this event.
      linkOpen_ = false;
      masterEvent_ = code;
      // Lost only once, and only after a completed open; during openLink the failure is reported
      // by openLink itself.
      if (opened_ && !LinkLost()) {
        loseLink("the adapter on " + platform::portName(Settings().Port) +
                 " stopped answering; the link was closed");
      }
      return;
    case I2C_EV_MASTER_TX_COMPLETE:
      // The first TX-complete of a transmit-then-receive only marks the write part as done, and
      // the wait goes on for the read's event.
      if (awaitingTransmitPart_ && !transmitPartDone_) {
        transmitPartDone_ = true;
        return;
      }
      masterEvent_ = code;
      return;
    case I2C_EV_ADAPTER_BUSY:
    case I2C_EV_BUS_ERROR:
    case I2C_EV_SLAVE_NACK:
    case I2C_EV_ARBITRATION_LOST:
    case I2C_EV_BUS_TIMEOUT:
    case I2C_EV_MASTER_RX_COMPLETE:
    case I2C_EV_FRAME_TX_FAILED:
      masterEvent_ = code;
      return;
    case I2C_EV_SLAVE_RX_COMPLETE:
      takeSlaveMessage();
      return;
    case I2C_EV_SLAVE_TX_REQUEST:
      answerSlaveRead();
      return;
    default:
      return;
  }
}

void FrameBus::takeSlaveMessage() {
  I2CLinkRecord status{};
  link_.getStatus(&status);
  SlaveEvent event;
  event.Kind = status.SlaveRxGCDetect != 0 ? VTBUS_SLAVE_GENERAL_CALL : VTBUS_SLAVE_WRITE;
  // A message of no bytes is fetched all the same: until it is, the adapter holds back the next.
  std::vector<std::uint8_t> bytes(std::max<std::uint32_t>(status.SlaveRxMsgSize, 1));
  // Keeping the smaller of the fetched count and the reported size makes a zero-byte message yield
  // empty Bytes despite the one-byte buffer.
  const std::uint32_t n =
      link_.getSlaveRxMsg(static_cast<std::uint32_t>(bytes.size()), bytes.data());
  bytes.resize(std::min<std::size_t>(n, status.SlaveRxMsgSize));
  event.Bytes = std::move(bytes);
  queueSlaveEvent(std::move(event));
}

void FrameBus::answerSlaveRead() {
  // The current slave response answers the master's read, and the event records the bytes sent.
  const std::vector<std::uint8_t>& response = SlaveResponse();
  link_.slaveTx(response.data(), static_cast<std::uint32_t>(response.size()));
  queueSlaveEvent({VTBUS_SLAVE_READ, response});
}

Outcome FrameBus::runTransfer(std::span<const Message> messages, const TransferEnd& end,
                              std::size_t& completed) {
  FramePlan plan;
  if (Outcome planned = planFrameTransfer(messages, end, Held(), firmwareVersion_, plan);
      !planned.isOk()) {
    return planned;
  }
  for (const FrameCall& call : plan.Calls) {
    Outcome outcome = runCall(call, messages, completed);
    if (!outcome.isOk()) {
      // The adapter ends a message on a bus fault; a refused request left the bus as it was.
      if (codeClass(outcome.Code) == CodeClass::Bus) {
        setHeld({});
      }
      return outcome;
    }
    // After each good call the held state is updated, so the next call and the next transfer
    // continue from where this one left the bus.
    setHeld(heldAfter(call, messages));
  }
  return Outcome::success();
}

// Returns the library's start result; only I2C_OK means an event will end the operation. For a
// transmit-then-receive the read length comes from the next message.
std::uint32_t FrameBus::startCall(const FrameCall& call, std::span<const Message> messages) {
  const Message& message = messages[call.Message];
  const auto length = static_cast<std::uint32_t>(message.length());
  switch (call.Kind) {
    case FrameCallKind::Transmit: {
      // The link wants a buffer even for a write of no bytes.
      static const std::uint8_t kNoBytes = 0;
      return link_.masterTx(call.Address,
                            message.Output.empty() ? &kNoBytes : message.Output.data(), length,
                            call.Stop ? 1 : 0);
    }
    case FrameCallKind::Receive:
      return link_.masterRx(call.Address, length, call.Stop ? 1 : 0);
    case FrameCallKind::ReceiveNackControl:
      return link_.masterRxExt(call.Address, length, call.Nack ? 1 : 0, call.Stop ? 1 : 0);
    case FrameCallKind::TransmitReceive:
      return link_.masterTxRx(call.Address, message.Output.data(), length,
                              static_cast<std::uint32_t>(messages[call.Message + 1].length()),
                              call.Stop ? 1 : 0);
  }
  // Reached only if Kind holds a value not listed in the switch.
  return I2C_ERR_SYSTEM;
}

Outcome FrameBus::runCall(const FrameCall& call, std::span<const Message> messages,
                          std::size_t& completed) {
  const bool transmitReceive = call.Kind == FrameCallKind::TransmitReceive;
  std::size_t bytes = messages[call.Message].length();
  if (transmitReceive) {
    bytes += messages[call.Message + 1].length();
  }
  // The wait grows with the bytes moved; a transmit-then-receive counts the write's and the read's
  // bytes together.
  const platform::Millis wait = replyWait(Settings(), bytes);
  const std::string port = platform::portName(Settings().Port);
  for (int resends = 0;; ++resends) {
    // The event state is reset before each start, so an event from an earlier attempt cannot end
    // this one.
    masterEvent_.reset();
    transmitPartDone_ = false;
    awaitingTransmitPart_ = transmitReceive;
    const std::uint32_t result = startCall(call, messages);
    if (result != I2C_OK) {
      awaitingTransmitPart_ = false;
      const int code = static_cast<int>(result);
      return Outcome::failure(
          code, messageLabel(messages[call.Message]) + ": " + std::string(codeText(code)));
    }
    waitUntil([this] { return masterEvent_.has_value(); }, platform::now() + wait);
    awaitingTransmitPart_ = false;
    // The write is counted before the outcome is looked at, so completed includes it even when the
    // read then fails.
    if (transmitPartDone_) {
      ++completed;  // the write of a transmit-then-receive
    }
    const std::string label = messageLabel(messages[messageOfEvent(call, transmitPartDone_)]);
    // No event by the deadline: the link is treated as lost and closed.
    if (!masterEvent_) {
      return loseFrameLink(label + ": no answer from the adapter on " + port + " " +
                           withinText(wait) + "; the link was closed");
    }
    switch (*masterEvent_) {
      case I2C_EV_MASTER_TX_COMPLETE:
        ++completed;
        return Outcome::success();
      case I2C_EV_MASTER_RX_COMPLETE: {
        const Message& read = messages[transmitReceive ? call.Message + 1 : call.Message];
        const std::uint32_t n =
            link_.getMasterRxMsg(static_cast<std::uint32_t>(read.Input.size()), read.Input.data());
        // Fewer bytes than the Input span holds is reported as a short reply.
        if (n != read.Input.size()) {
          return Outcome::failure(VTBUS_ERR_SHORT_REPLY, label + ": " + std::to_string(n) + " of " +
                                                             std::to_string(read.Input.size()) +
                                                             " bytes came");
        }
        ++completed;
        return Outcome::success();
      }
      case I2C_EV_ADAPTER_BUSY:
        // At most kBusyRetries resends, so kBusyRetries plus one starts in all. After each pause
        // the link is checked, so no resend is made on a lost link.
        if (resends < kBusyRetries) {
          pause(kBusyRetryPauseMs);
          if (LinkLost()) {
            return Outcome::failure(
                VTBUS_ERR_NOT_RESPONDING,
                label + ": the adapter on " + port + " stopped answering; the link was closed");
          }
          continue;
        }
        return Outcome::failure(VTBUS_ERR_ADAPTER_BUSY,
                                label + ": the adapter was still busy after " +
                                    std::to_string(kBusyRetries) + " resends");
      case I2C_EV_NOT_RESPONDING:
        return Outcome::failure(
            VTBUS_ERR_NOT_RESPONDING,
            label + ": the adapter on " + port + " stopped answering; the link was closed");
      // Other events, such as a bus error or a slave NACK, come back as their own codes with
      // codeText.
      default: {
        const int code = *masterEvent_;
        return Outcome::failure(code, label + ": " + std::string(codeText(code)));
      }
    }
  }
}

Outcome FrameBus::loseFrameLink(std::string text) {
  // Closing first shuts the library link and clears linkOpen_ before loseLink marks the bus lost.
  close();
  return loseLink(std::move(text));
}

}  // namespace vtbus
