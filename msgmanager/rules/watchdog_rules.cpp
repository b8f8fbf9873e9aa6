/*
 * Turns a resync attempt into the watchdog's next step: resyncStep decides whether to reopen and
 * what the next attempt is, and only a reopen gets an event line.
 */
#include "msgmanager/rules/watchdog_rules.h"

#include "adapters/resync.h"

namespace msgmanager {

WatchdogExpiry watchdogExpiry(int resyncAttempt) {
  const adapters::ResyncStep step = adapters::resyncStep(resyncAttempt);
  if (!step.Reopen) {
    return {.Reopens = false, .NextResyncAttempt = step.NextAttempt};
  }
  return {.Reopens = true,
          .EventLine = adapters::resyncAttemptLine(resyncAttempt),
          .NextResyncAttempt = step.NextAttempt};
}

}  // namespace msgmanager
