#pragma once
// The Message Manager's ASCII link, as the ordered steps of adapters/link_steps.h that the main
// window carries out: the first phase of the open (the reset handshake with this program's
// pauses, a plan for the open's builder of adapters/), the second phase that a one-second timer
// starts after the adapter's "*" (the initialisation from the setup dialog's choices), the close,
// and the port's part of `TearDownLink`. Each step that can end the open names the line (and box)
// it ends with.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/adapter_models.h"
#include "adapters/ascii_protocol.h"
#include "adapters/link_steps.h"
#include "msgmanager/rules/watchdog_rules.h"
#include "platform/clock.h"

namespace msgmanager {

// What the setup dialog chose for an ASCII open: read from its controls as the user left them at
// "OK" (the time-out as typed), and the own address and general call from the link record.
struct AsciiOpenChoices {
  int BaudRate = 115200;  // the checked "Baud Rate" button
  adapters::AsciiClock Clock = adapters::AsciiClock::k100kHz;
  std::string TimeOutText = "1000";
  bool IntMonitor = false;
  std::uint8_t HostSlaveAddr = 0x6E;
  std::uint8_t SlaveRxGCEnable = 1;
};

// The clock command of the checked bit rate button: 23 kHz, 86 kHz and 100 kHz by their own
// digit, anything else (400 kHz, or 12.5 kHz, which an ASCII model cannot check) the fourth.
adapters::AsciiClock asciiClockOf(bool k23Checked, bool k86Checked, bool k100Checked);

// `OpenLink()`'s first phase, from a port left open by an earlier attempt to the wait for "*".
// `portName` is the device opened, for the failure lines; `userOpen` is false for a
// resynchronisation, which does not say "Opening Link. Please wait." again.
std::vector<adapters::LinkStep> asciiOpenSteps(std::string_view portName, bool userOpen);

// The second phase, run by the one-second timer's tick after "*" while it is still awaited.
std::vector<adapters::LinkStep> asciiInitSteps(adapters::AdapterModel model,
                                               const AsciiOpenChoices& choices);

// "Close" on an ASCII model: "/C\r", then the watchdog runs until "/CCC".
std::vector<adapters::LinkStep> asciiCloseSteps();

// The port's part of `TearDownLink()`: the reset (only to an open port of Vantor/QX, /LX or
// Dorrit), the reader, the port.
std::vector<adapters::LinkStep> tearDownSteps(adapters::AdapterModel model, bool portOpen);

// The lines of the link's life.
inline constexpr std::string_view kOpeningLink = "Opening Link. Please wait.";
inline constexpr std::string_view kLinkOpenFailed = "Link Open Failed";
inline constexpr std::string_view kAttemptingToClose = "**Attempting to Close Link. Please wait.**";
inline constexpr std::string_view kLinkClosed = "**Link Closed**";
inline constexpr std::string_view kErrorWritingToCommPort = "Error Writing to Comm Port";
inline constexpr std::string_view kOpenNotAccepted = "Link Open Not Accepted. Check Comm Port";

}  // namespace msgmanager
