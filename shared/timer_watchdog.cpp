/*
 * Maps the watchdog calls onto the window's timer: the interval sets its period, start and stop
 * enable it.
 */
#include "shared/timer_watchdog.h"

namespace shared {

void TimerWatchdogHost::setWatchdogInterval(platform::Millis ms) {
  watchdogTimer().setInterval(static_cast<unsigned>(ms));
}

void TimerWatchdogHost::startWatchdog() {
  watchdogTimer().setEnabled(true);
}

void TimerWatchdogHost::stopWatchdog() {
  watchdogTimer().setEnabled(false);
}

}  // namespace shared
