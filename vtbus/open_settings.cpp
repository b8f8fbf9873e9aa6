/*
 * Checks what an open asks for against what the model offers, and fills OpenSettings.
 * resolveOpenSettings clears the settings and checks the port and own address. It then runs the
 * bit rate, bus time-out and baud rate helpers in that order and stops at the first failure. Each
 * helper writes only its own fields, so after a failure the settings hold whatever was set before
 * that step. replyWait later derives each step's wait from the filled settings.
 */
#include "vtbus/open_settings.h"

#include <string>
#include <vector>

#include "adapters/var_clock.h"
#include "platform/port_names.h"
#include "vtbus/vtbus.h"

namespace vtbus {

namespace {

using adapters::AdapterModel;
using adapters::AsciiClock;

// At 19,200 baud a byte takes about 3 ms framed and checksummed on the frame link (65,535 bytes
// in about three and a half minutes) and 3 characters of text on the ASCII link.
constexpr platform::Millis kLinePerByteMs = 4;
// These are the largest bus time-outs each transport accepts, in ms; resolveBusTimeOut refuses
// anything above them.
constexpr std::int32_t kMaxFrameBusTimeOutMs = 65535;
constexpr std::int32_t kMaxAsciiBusTimeOutMs = 32767;
// This is the frame models' slow clock; resolveBitRate turns it into MasterBitRate 1.
constexpr std::uint32_t kFrameSlowRateHz = 12500;

std::uint32_t asciiClockHz(AsciiClock clock) {
  switch (clock) {
    case AsciiClock::k23kHz:
      return 23000;
    case AsciiClock::k86kHz:
      return 86000;
    case AsciiClock::k100kHz:
      return 100000;
    case AsciiClock::k400kHz:
      return 400000;
    case AsciiClock::k1000kHz:
      return 1000000;
  }
  // A value outside the enumerators falls back to 100 kHz.
  return 100000;
}

// Joins with commas and an "or" before the last: {19200, 57600, 115200} gives "19200, 57600 or
// 115200", and a single rate stands alone.
std::string rateList(const std::vector<std::uint32_t>& rates) {
  std::string text;
  for (std::size_t i = 0; i < rates.size(); ++i) {
    if (i > 0) {
      text += i + 1 == rates.size() ? " or " : ", ";
    }
    text += std::to_string(rates[i]);
  }
  return text;
}

std::string captionOf(AdapterModel model) {
  return std::string(adapters::modelInfo(model).Caption);
}

Outcome resolveBitRate(AdapterModel model, std::uint32_t requested, OpenSettings& settings) {
  const adapters::AdapterModelInfo& info = adapters::modelInfo(model);
  // A request of 0 asks for the fastest control value. The control value goes into
  // BusTimeOutField, and BitRateHz becomes the rate that control actually yields, which can differ
  // from the rate asked for.
  if (info.VariableClock) {
    const std::optional<int> control = requested == 0
                                           ? std::optional<int>(adapters::kMaxVarClockControl)
                                           : adapters::varClockControlFor(requested);
    if (!control) {
      return Outcome::failure(VTBUS_ERR_BIT_RATE,
                              "bit rate " + std::to_string(requested) + " Hz: the " +
                                  captionOf(model) + " model runs " +
                                  std::to_string(adapters::kMinVarClockRateHz) + " to " +
                                  std::to_string(adapters::kMaxVarClockRateHz) + " Hz");
    }
    settings.BusTimeOutField = static_cast<std::uint32_t>(*control);
    settings.BitRateHz = adapters::varClockRateHz(*control);
    return Outcome::success();
  }
  // Every model other than the variable clock model reads 0 as 100 kHz.
  const std::uint32_t rate = requested == 0 ? kDefaultBitRateHz : requested;
  std::vector<std::uint32_t> offered;
  // ASCII models list each clock in Hz and set Clock on an exact match. A model with no ASCII
  // clocks leaves Clock empty.
  if (!info.AsciiClocks.empty()) {
    for (const AsciiClock clock : info.AsciiClocks) {
      offered.push_back(asciiClockHz(clock));
      if (asciiClockHz(clock) == rate) {
        settings.Clock = clock;
      }
    }
  } else {
    // The frame-based pair, or Vantor/NX's one 100 kHz.
    for (const adapters::FrameClock clock : info.FrameClocks) {
      offered.push_back(clock == adapters::FrameClock::k12_5kHz ? kFrameSlowRateHz
                                                                : kDefaultBitRateHz);
    }
  }
  // The rate must be offered exactly; nothing is rounded to the nearest rate.
  bool found = false;
  for (const std::uint32_t offer : offered) {
    found = found || offer == rate;
  }
  if (!found) {
    return Outcome::failure(VTBUS_ERR_BIT_RATE, "bit rate " + std::to_string(rate) +
                                                    " Hz: " + captionOf(model) + " offers " +
                                                    rateList(offered) + " Hz");
  }
  settings.BitRateHz = rate;
  // 12500 Hz gives 1 and any other accepted rate gives 2. The ASCII models get the field too but
  // do not send it.
  settings.MasterBitRate = rate == kFrameSlowRateHz ? 1 : 2;
  return Outcome::success();
}

Outcome resolveBusTimeOut(AdapterModel model, std::int32_t requested, OpenSettings& settings) {
  const adapters::AdapterModelInfo& info = adapters::modelInfo(model);
  const bool frame = info.Transport == adapters::Transport::Frame;
  // Only the fixed-clock frame models and the QX group accept a bus time-out.
  const bool takesOne = (frame && !info.VariableClock) || adapters::isQxGroup(model);
  // A negative request means the default of 1000 ms. The record field is set only for fixed-clock
  // frame models, because on the variable clock model it already holds the clock control. "/U" is
  // sent only by the ASCII models in the QX group.
  if (requested < 0) {
    settings.BusTimeOutMs = kDefaultBusTimeOutMs;
    if (frame && !info.VariableClock) {
      settings.BusTimeOutField = kDefaultBusTimeOutMs;
    }
    settings.SendsBusTimeOut = takesOne && !frame;
    return Outcome::success();
  }
  if (!takesOne) {
    return Outcome::failure(
        VTBUS_ERR_OPTION,
        info.VariableClock ? captionOf(model) +
                                 " carries its clock where the others carry the bus time-out: it "
                                 "takes no bus time-out"
                           : captionOf(model) + " takes no bus time-out");
  }
  // Example: an ASCII QX-group model asked for 40000 ms is refused with the range 0 to 32767.
  const std::int32_t most = frame ? kMaxFrameBusTimeOutMs : kMaxAsciiBusTimeOutMs;
  if (requested > most) {
    return Outcome::failure(VTBUS_ERR_OPTION, "bus time-out " + std::to_string(requested) +
                                                  " ms: " + captionOf(model) + " takes 0 to " +
                                                  std::to_string(most) + " ms");
  }
  settings.BusTimeOutMs = requested;
  settings.BusTimeOutField = static_cast<std::uint32_t>(requested);
  settings.SendsBusTimeOut = !frame;
  return Outcome::success();
}

Outcome resolveBaudRate(AdapterModel model, std::uint32_t requested, OpenSettings& settings) {
  const adapters::AdapterModelInfo& info = adapters::modelInfo(model);
  if (requested == 0) {
    settings.BaudRate = info.BaudRate;
    return Outcome::success();
  }
  // The USB models hide the Message Center's baud menu, but their inner serial line takes the
  // same three rates as Vantor/QX.
  std::vector<std::uint32_t> offered = {adapters::kLinkBaud};
  if (adapters::isQxGroup(model)) {
    offered = {19200, 57600, 115200};
  }
  for (const std::uint32_t rate : offered) {
    if (rate == requested) {
      settings.BaudRate = static_cast<int>(rate);
      return Outcome::success();
    }
  }
  return Outcome::failure(VTBUS_ERR_OPTION, "baud rate " + std::to_string(requested) + ": " +
                                                captionOf(model) + " runs at " + rateList(offered) +
                                                " baud");
}

}  // namespace

Outcome resolveOpenSettings(AdapterModel model, int port, const OpenRequest& request,
                            OpenSettings& settings) {
  // Resetting first keeps values from an earlier call out of the result.
  settings = OpenSettings{};
  settings.Model = model;
  if (port < platform::kFirstPort || port > platform::kLastPort) {
    return Outcome::failure(VTBUS_ERR_PORT_NO,
                            "port " + std::to_string(port) + ": ports are numbered 1 to 99");
  }
  settings.Port = port;
  // 0 and anything above 0x7F are refused. The shift stores the 8-bit form, so 0x7F becomes 0xFE.
  if (request.OwnAddress == 0 || request.OwnAddress > 0x7F) {
    return Outcome::failure(VTBUS_ERR_ADDRESS,
                            "own address " + std::to_string(request.OwnAddress) +
                                ": the adapter's own slave address is a 7-bit address 0x01 to "
                                "0x7F");
  }
  settings.OwnAddress = static_cast<std::uint8_t>(request.OwnAddress << 1);
  settings.GeneralCall = request.GeneralCall;
  settings.ReplyTimeOutMs =
      request.ReplyTimeOut == 0 ? kDefaultReplyTimeOutMs : request.ReplyTimeOut;
  // Bit rate must come before bus time-out: the variable clock model writes its control into
  // BusTimeOutField here, and resolveBusTimeOut then leaves that field alone.
  if (Outcome outcome = resolveBitRate(model, request.BitRate, settings); !outcome.isOk()) {
    return outcome;
  }
  if (Outcome outcome = resolveBusTimeOut(model, request.BusTimeOut, settings); !outcome.isOk()) {
    return outcome;
  }
  return resolveBaudRate(model, request.BaudRate, settings);
}

platform::Millis replyWait(const OpenSettings& settings, std::size_t bytes) {
  // This is the bus time per byte, 9 bits at the bit rate, rounded up to whole ms. At 100 kHz,
  // (9000 + 99999) / 100000 = 1 ms. With the defaults and 10 bytes, 4000 + 1000 + 10 × (4 + 1) =
  // 5050 ms.
  const platform::Millis clockPerByteMs =
      (9000 + static_cast<platform::Millis>(settings.BitRateHz) - 1) /
      static_cast<platform::Millis>(settings.BitRateHz);
  return settings.ReplyTimeOutMs + settings.BusTimeOutMs +
         static_cast<platform::Millis>(bytes) * (kLinePerByteMs + clockPerByteMs);
}

}  // namespace vtbus
