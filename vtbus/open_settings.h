#pragma once
// What an open asks of a model, checked against what the model offers and turned into the values
// each transport sends: the link record's fields for the frame-based models, the initialisation
// commands' arguments for the ASCII models. A value a model cannot take is refused with a text
// that names what it does take, never silently replaced.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "adapters/adapter_models.h"
#include "platform/clock.h"
#include "vtbus/outcome.h"

namespace vtbus {

// The caller's wishes, with the defaults of VTBusDefaultOptions.
struct OpenRequest {
  std::uint32_t BitRate = 0;  // Hz; 0: 100 kHz, or the variable clock model's fastest
  std::int32_t BusTimeOut = -1;
  std::uint8_t OwnAddress = kDefaultOwnAddress;  // 7-bit
  bool GeneralCall = false;
  std::uint32_t BaudRate = 0;      // 0: the model's own
  std::uint32_t ReplyTimeOut = 0;  // 0: kDefaultReplyTimeOutMs

  // The address the Message Center gives the adapter (0xFE in its 8-bit form), and the ASCII
  // adapters' own after a reset.
  static constexpr std::uint8_t kDefaultOwnAddress = 0x7F;
};

inline constexpr std::int32_t kDefaultBusTimeOutMs = 1000;
inline constexpr platform::Millis kDefaultReplyTimeOutMs = 4000;
inline constexpr std::uint32_t kDefaultBitRateHz = 100000;

struct OpenSettings {
  adapters::AdapterModel Model = adapters::AdapterModel::Vantor;
  int Port = 0;
  std::uint8_t OwnAddress = 0xFE;  // 8-bit form, as both transports send it
  bool GeneralCall = false;
  std::uint32_t BitRateHz = kDefaultBitRateHz;  // the rate the adapter will run
  platform::Millis BusTimeOutMs = kDefaultBusTimeOutMs;
  platform::Millis ReplyTimeOutMs = kDefaultReplyTimeOutMs;
  // Frame-based models: the record's `MasterBitRate` and `BusTimeOut` (which carries the clock's
  // control value on the variable clock model).
  std::uint8_t MasterBitRate = 2;
  std::uint32_t BusTimeOutField = kDefaultBusTimeOutMs;
  // ASCII models.
  int BaudRate = 19200;
  std::optional<adapters::AsciiClock> Clock;  // none: Vantor/NX takes no clock command
  bool SendsBusTimeOut = false;               // "/U": the models with a clock command
};

Outcome resolveOpenSettings(adapters::AdapterModel model, int port, const OpenRequest& request,
                            OpenSettings& settings);

// How long a step that carries `bytes` bytes waits for the adapter's answer: the reply time-out,
// the bus time-out the adapter may take before it reports a stuck bus, and for each byte what
// the slowest line (19,200 baud, framed or as text) and the bus clock need to carry it.
platform::Millis replyWait(const OpenSettings& settings, std::size_t bytes);

}  // namespace vtbus
