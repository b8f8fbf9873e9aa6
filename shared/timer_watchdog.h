#pragma once
// The watchdog of an ASCII link's steps as a timer of the program's main window: the window
// derives from this instead of from adapters::LinkStepHost and names its timer.

#include "adapters/ascii_link.h"
#include "ui/timer.h"

namespace shared {

class TimerWatchdogHost : public adapters::LinkStepHost {
 public:
  void setWatchdogInterval(platform::Millis ms) final;
  // A running watchdog keeps its period, as the system's timers do: a command written while an
  // earlier one is still awaited does not put the expiry off.
  void startWatchdog() final;
  void stopWatchdog() final;

 protected:
  ~TimerWatchdogHost() = default;
  virtual ui::TTimer& watchdogTimer() = 0;
};

}  // namespace shared
