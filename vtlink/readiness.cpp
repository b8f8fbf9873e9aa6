#include "vtlink/readiness.h"

#include <algorithm>

#include "platform/loop.h"

namespace vtlink {

bool runUntilReady(DataLink& link, const std::function<bool()>& done, platform::Millis deadline) {
  platform::Loop& loop = platform::Loop::current();
  for (;;) {
    loop.processPending();
    link.serviceLine();
    if (done()) {
      return true;
    }
    const platform::Millis now = platform::now();
    if (now >= deadline) {
      return false;
    }
    const platform::Millis until = std::min(deadline, loop.nextDeadline().value_or(deadline));
    if (until <= now) {
      continue;
    }
    // On the virtual clock the adapter's bytes come from the loop's own timers (the in-process
    // simulator), and the line was just read empty: time moves on to the next timer.
    if (platform::virtualClockActive()) {
      platform::sleep(until - now);
    } else {
      link.waitForByte(until - now);
    }
  }
}

}  // namespace vtlink
