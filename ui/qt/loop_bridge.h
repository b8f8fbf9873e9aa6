#pragma once
// Runs the calling thread's platform loop inside Qt's event loop, so that posted messages,
// synchronous calls from the reader thread and thread timers are served while Qt waits for
// input, including inside a modal form's nested loop. There is no second loop beside Qt's.

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <optional>

#include "platform/clock.h"

namespace platform {
class Loop;
}

namespace ui::qt {

class LoopBridge : public QObject {
 public:
  explicit LoopBridge(platform::Loop& loop, QObject* parent = nullptr);
  ~LoopBridge() override;

  LoopBridge(const LoopBridge&) = delete;
  LoopBridge& operator=(const LoopBridge&) = delete;

  // One pass of the platform loop, then the timer re-armed for its next deadline.
  void serve();

 private:
  void timerFired();
  // Qt calls this before it sleeps: a timer started from a widget's handler must not wait for
  // some unrelated event before its deadline is seen.
  void rearm();

  platform::Loop& loop_;
  QSocketNotifier wake_;
  // Repeating: a platform timer that keeps its period (the library's 50 ms tick) finds it
  // already set for its next deadline, and Qt is not asked to drop and register a timer on
  // every tick.
  QTimer deadline_;
  // The platform loop's deadline that deadline_ fires at (a fraction of a millisecond after it,
  // never before), while it runs.
  std::optional<platform::Millis> armedFor_;
  // deadline_ as now registered is inside its own slot (a platform timer's nested loop).
  bool firing_ = false;
};

}  // namespace ui::qt
