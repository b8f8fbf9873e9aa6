#pragma once
// The bus's link sequences for the ASCII models, as the ordered steps of adapters/link_steps.h
// that adapters::AsciiLink carries out: the reset handshake at the three rates, the
// initialisation with the open's settings, the close. The watchdog the steps start is the bus's
// wait for the adapter's answer (see ascii_bus.h).

#include <vector>

#include "adapters/link_steps.h"
#include "platform/clock.h"
#include "vtbus/open_settings.h"

namespace vtbus {

// How long the handshake waits for the adapter's "*" before it tries again.
inline constexpr platform::Millis kPromptWaitMs = 1000;
// How long the close waits for "/CCC" before it closes the port all the same.
inline constexpr platform::Millis kCloseWaitMs = 1000;

// From the port's opening to the wait for "*": resets at 115,200, 57,600 and 19,200 baud reach
// an adapter that an earlier link left at a higher rate; the last one is answered with "*".
std::vector<adapters::LinkStep> asciiOpenSteps();

// Run on "*": the rate switch, the fixed steps, the model's clock, bus time-out and /INT monitor
// (off: nothing here would hear its reports), the own slave address, general calls, then "/O\r",
// whose "/OCC" opens the link within the reply wait.
std::vector<adapters::LinkStep> asciiInitSteps(const OpenSettings& settings);

// "/C\r", answered by "/CCC" within kCloseWaitMs. A failed write closes the port at once.
std::vector<adapters::LinkStep> asciiCloseSteps();

// The port's part of the close (the reset before close for the models that take one, the
// reader, the port), with the watchdog stopped.
std::vector<adapters::LinkStep> asciiClosePortSteps(adapters::AdapterModel model);

}  // namespace vtbus
