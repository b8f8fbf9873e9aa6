#pragma once
// The response watchdog `Timer2` of an ASCII link: its interval at each moment, and what an
// expiry does. It runs while a reply is awaited; when none comes it closes the port and opens
// the link again, up to ten times in a row, and then gives up with a warning. The frame-based
// transport never starts it: the link library supervises its own link.

#include <string>
#include <string_view>

#include "msgcenter/rules/unattended_run.h"
#include "platform/clock.h"

namespace msgcenter {

// As the window is designed, and whenever the port has been closed (not running).
inline constexpr platform::Millis kWatchdogIdleMs = 10000;
// The port could not be opened: the expiry tries again.
inline constexpr platform::Millis kWatchdogPortRetryMs = 1000;
// The final reset characters are written; "*" is awaited.
inline constexpr platform::Millis kWatchdogPromptMs = 1000;
// "*" came: the initialisation commands and "/O\r" are written, "/OCC" is awaited.
inline constexpr platform::Millis kWatchdogInitialisationMs = 10000;
// Set (not started) by the link-open reply; every message written starts it with this.
inline constexpr platform::Millis kWatchdogMessageMs = 5000;
// A message could not be written: the expiry resynchronises the link soon.
inline constexpr platform::Millis kWatchdogWriteFailedMs = 1000;

// Close Link and Stop set `ResyncAttempt` to adapters::kResyncGivenUp, so a later expiry gives up
// at once.

enum class WatchdogEnding {
  InvalidCommand,  // the adapter refused a command: the wrong model is probably selected
  Resynchronize,   // open the link again and count the attempt
  TimeOut,         // the attempts are used up
};

// What `Timer2Timer` does after it has stopped the watchdog and closed the port.
struct WatchdogExpiry {
  WatchdogEnding Ending = WatchdogEnding::TimeOut;
  // Resynchronize: run Open Link first, then show StatusText (it replaces the open's text).
  // The two endings: show the box (caption "Warning"), then StatusText.
  std::string StatusText;
  std::string BoxText;  // empty: no box
  int NextResyncAttempt = 1;
  bool ClearsPendingOperation = false;
  RunReport Report = RunReport::None;
};

// `statusLine` is what the status line shows at the expiry: the two "Invalid Command" texts that
// "/I89" and "/I8F" leave there turn the expiry into the invalid command ending.
// `messageOutstanding` is whether `PendingOperation` names a message: a resynchronised link
// goes on after that message, whose outcome is then unknown.
WatchdogExpiry watchdogExpiry(std::string_view statusLine, int resyncAttempt,
                              bool messageOutstanding);

}  // namespace msgcenter
