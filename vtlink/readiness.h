#pragma once
// The readiness driver of the data link: the wait of a caller that wants each answer as soon as
// its last byte is on the line, rather than at the next 50 ms tick.

#include <functional>

#include "platform/clock.h"
#include "vtlink/data_link.h"

namespace vtlink {

// Runs the calling thread's loop until `done` holds or `deadline` (on platform::now()) has
// passed, and hands the link (a LinkDrive::Readiness one) every item of the line as it
// completes. Between the loop's passes it sleeps on the port until the adapter's next byte or
// the loop's next timer, whichever comes first, so the link's tick still counts the time-outs
// and anything else on the loop's timers still runs; posted messages and synchronous calls wait
// for that timer (at most a tick while the link is open). On the virtual clock it moves time to
// the next timer instead of sleeping. Returns done().
bool runUntilReady(DataLink& link, const std::function<bool()>& done, platform::Millis deadline);

}  // namespace vtlink
