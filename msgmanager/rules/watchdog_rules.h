#pragma once
// The response watchdog `WatchdogTimer` of an ASCII link: its interval at each moment, and what an
// expiry does. It runs while a reply is awaited; when none comes the link is torn down and opened
// again, up to ten times in a row, and then the program gives up with the time-out warning.

#include <string>

#include "platform/clock.h"

namespace msgmanager {

// The watchdog's interval at each moment of a link.
inline constexpr platform::Millis kWatchdogOpenAttemptMs = 1000;  // every ASCII open attempt
inline constexpr platform::Millis kWatchdogHandshakeMs = 2000;    // after the rate is 19,200
inline constexpr platform::Millis kWatchdogOpenLinkMs = 10000;    // after the link opened

// What `WatchdogTimerTimer` does after it has stopped the watchdog and torn the link down.
struct WatchdogExpiry {
  // Open the link again after `EventLine`; false: the attempts are used up, the pending operation
  // is forgotten and the time-out warning shown.
  bool Reopens = false;
  std::string EventLine;
  int NextResyncAttempt = 1;
};
WatchdogExpiry watchdogExpiry(int resyncAttempt);

}  // namespace msgmanager
