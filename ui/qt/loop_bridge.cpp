#include "ui/qt/loop_bridge.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <algorithm>
#include <limits>

#include "platform/loop.h"

namespace ui::qt {

LoopBridge::LoopBridge(platform::Loop& loop, QObject* parent)
    : QObject(parent), loop_(loop), wake_(loop.wakeFd(), QSocketNotifier::Read) {
  deadline_.setSingleShot(false);
  // A coarse timer may fire up to 5 % early: the platform timer would not be due yet, and the
  // pass would be wasted and followed by a second wake-up for the same tick.
  deadline_.setTimerType(Qt::PreciseTimer);
  connect(&wake_, &QSocketNotifier::activated, this, &LoopBridge::serve);
  connect(&deadline_, &QTimer::timeout, this, &LoopBridge::timerFired);
  if (auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread())) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &LoopBridge::rearm);
  }
  rearm();
}

LoopBridge::~LoopBridge() = default;

void LoopBridge::timerFired() {
  // Qt keeps a precise repeating timer's period from its previous deadline, as the platform
  // loop does; it fires next one interval on.
  if (armedFor_) {
    *armedFor_ += deadline_.interval();
  }
  // The wake-up descriptor is left to Qt, which watches it: a wake-up it holds brings the
  // notifier's pass, which empties it.
  firing_ = true;
  loop_.processPendingForTimer();
  firing_ = false;
  rearm();
}

void LoopBridge::serve() {
  loop_.processPending();
  rearm();
}

void LoopBridge::rearm() {
  const auto next = loop_.nextDeadline();
  if (!next) {
    deadline_.stop();
    armedFor_.reset();
    return;
  }
  // Set already: Qt is about to block more often than the deadline moves. Not while the
  // timer's own slot runs a nested loop, though: Qt delivers no event of a timer whose slot is
  // still running, so the timer is registered anew for the loops inside.
  if (deadline_.isActive() && armedFor_ == next && !firing_) {
    return;
  }
  // Qt's clock is read after ours and is finer, so the timer fires at the deadline or a little
  // after it, never before, when a pass would find nothing due.
  const platform::Millis wait =
      std::clamp<platform::Millis>(*next - platform::now(), 0, std::numeric_limits<int>::max());
  deadline_.start(static_cast<int>(wait));
  armedFor_ = next;
  firing_ = false;  // a new registration, whose slot is not running
}

}  // namespace ui::qt
