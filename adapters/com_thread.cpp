#include "adapters/com_thread.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "platform/system.h"

namespace adapters {

// Shared by the object and its thread, so a reader whose object is destroyed inside its own
// hand-over can still finish that hand-over safely.
struct TComThread::State {
  State(platform::SerialPort& p, ByteHandler handler, platform::Millis gather)
      : port(p),
        onByte(std::move(handler)),
        gatherPauseMs(gather),
        mainLoop(platform::Loop::current()) {}

  platform::SerialPort& port;
  const ByteHandler onByte;
  const platform::Millis gatherPauseMs;
  platform::Loop& mainLoop;
  platform::CallCancel cancel;
  std::atomic<bool> stop{false};

  std::mutex pauseMutex;
  std::condition_variable pauseWake;

  // The bytes of the last read and their count: written by the reader, read by the main thread
  // only inside the synchronous hand-over, which orders the two.
  std::array<std::uint8_t, kReadChunk> received{};
  std::size_t bytesRead = 0;

  // Main thread only: how many hand-overs of this reader are on the main thread's stack.
  int deliveryDepth = 0;
};

TComThread::TComThread(platform::SerialPort& port, ByteHandler onByte,
                       platform::Millis gatherPauseMs)
    : state_(std::make_shared<State>(port, std::move(onByte), gatherPauseMs)) {}

TComThread::~TComThread() {
  halt();
  // Still joinable only when destroyed from inside its own hand-over: the thread is waiting for
  // that hand-over to return, sees the stop flag and ends, holding nothing but the state.
  if (thread_.joinable())
    thread_.detach();
}

void TComThread::resume() {
  if (resumed_ || state_->stop)
    return;
  resumed_ = true;
  thread_ = std::thread([state = state_] { Execute(state); });
}

void TComThread::halt() {
  {
    std::lock_guard<std::mutex> lock(state_->pauseMutex);
    state_->stop = true;
  }
  state_->pauseWake.notify_all();
  // Bytes whose hand-over is queued but has not run are withdrawn, and the reader is released.
  state_->cancel.cancel();
  if (thread_.joinable() && state_->deliveryDepth == 0)
    thread_.join();
}

bool TComThread::Running() const {
  return resumed_ && !state_->stop;
}

void TComThread::Execute(const std::shared_ptr<State>& state) {
  platform::setCurrentThreadPriority(platform::ThreadPriority::BelowNormal);
  while (!state->stop) {
    state->bytesRead = 0;
    if (!ReadAvailable(*state, kReadTimeoutMs)) {
      Pause(*state, kFailedReadPauseMs);
      continue;
    }
    if (state->bytesRead == 0)
      continue;
    // A reply whose carriage return has come is complete, and the program waits for it: it
    // goes at once. Bytes without one are a line still on its way, whose rest goes with them if
    // it comes within the pause. A failure of that read shows again on the next one; what was
    // read stays.
    if (!holdsLineEnd(*state) && Pause(*state, state->gatherPauseMs))
      ReadAvailable(*state, 0);
    // The call runs only while this thread waits in it, holding the state: a plain pointer
    // does, and keeps the call's function from allocating.
    if (!state->stop)
      state->mainLoop.callSync([s = state.get()] { DeliverBytes(*s); }, state->cancel);
  }
}

bool TComThread::Pause(State& state, platform::Millis ms) {
  std::unique_lock<std::mutex> lock(state.pauseMutex);
  return !state.pauseWake.wait_for(lock, std::chrono::milliseconds(ms),
                                   [&] { return state.stop.load(); });
}

bool TComThread::holdsLineEnd(const State& state) {
  return std::memchr(state.received.data(), '\r', state.bytesRead) != nullptr;
}

bool TComThread::ReadAvailable(State& state, platform::Millis timeoutMs) {
  const std::size_t room = state.received.size() - state.bytesRead;
  if (room == 0)
    return true;
  const platform::ReadResult result =
      state.port.readTimeout(state.received.data() + state.bytesRead, room, timeoutMs);
  state.bytesRead += result.count;
  return result.status.ok();
}

void TComThread::DeliverBytes(State& state) {
  struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
  } guard(state.deliveryDepth);
  // The stop is looked at before every byte: the halt may have begun after the reader queued
  // this call, or inside the handler of an earlier byte of the same batch (the close on "/CCC").
  for (std::size_t i = 0; i < state.bytesRead && !state.stop; ++i)
    state.onByte(static_cast<std::uint16_t>(state.received[i]));
}

}  // namespace adapters
