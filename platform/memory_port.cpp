/*
 * Provides an in-process serial line. A published MemoryPort's Shared state is registered by port
 * number in a process-wide map of weak pointers, and openMemoryLine gives a host-side MemoryLine
 * over that same state. The host reads what the far side queued in toHost and appends its writes
 * to fromHostRuns, grouped by baud rate. The far side takes those writes with read or readRuns.
 * The Shared mutex guards every field, and arrived wakes blocked host reads.
 */
#include "platform/memory_port.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

#include "platform/line.h"
#include "platform/port_names.h"

namespace platform {

// Both the MemoryPort and an open MemoryLine hold this state, so a host still reading after the
// port is destroyed finds it valid, with farSideGone set.
struct MemoryPort::Shared {
  std::mutex m;
  std::condition_variable arrived;  // bytes for the host, or the far side went away
  std::deque<std::uint8_t> toHost;
  std::vector<MemoryPort::Run> fromHostRuns;  // what the host wrote, at the rates it wrote at
  bool farSideGone = false;
  bool writesFail = false;
  bool hostOpen = false;
  LineSettings settings;
  bool dtr = false;
  bool rts = false;
  std::uint32_t modemBits = 0;
};

namespace {

struct Published {
  std::mutex m;
  // Weak pointers keep the map from holding a port alive; an expired entry counts as unpublished
  // and is replaced by the next publish of that number.
  std::map<int, std::weak_ptr<MemoryPort::Shared>> ports;
};

Published& published() {
  static Published* p = new Published;
  return *p;
}

// Counted up on each successful open and down in close, which counts down at most once per line
// because it clears shared_.
std::atomic<std::size_t> openHosts{0};

class MemoryLine final : public detail::Line {
 public:
  explicit MemoryLine(std::shared_ptr<MemoryPort::Shared> shared) : shared_(std::move(shared)) {}
  ~MemoryLine() override { close(); }

  Status apply(const LineSettings& settings) override {
    std::lock_guard lock(shared_->m);
    shared_->settings = settings;
    return Status::success();
  }

  ReadResult read(std::uint8_t* buf, std::size_t n, Millis timeoutMs) override {
    std::unique_lock lock(shared_->m);
    auto ready = [this] { return !shared_->toHost.empty() || shared_->farSideGone; };
    // A read that does not wait only looks: a wait of no time is a futex call, and its timer
    // slack costs tens of microseconds of real time on every empty read of a test on the
    // virtual clock.
    if (timeoutMs < 0) {
      shared_->arrived.wait(lock, ready);
    } else if (timeoutMs > 0) {
      // The predicate ends the wait as soon as bytes arrive or the far side goes; after a
      // time-out, whatever is queued is still taken below.
      shared_->arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }
    std::size_t count = 0;
    while (count < n && !shared_->toHost.empty()) {
      buf[count++] = shared_->toHost.front();
      shared_->toHost.pop_front();
    }
    // Queued bytes are delivered before the loss is reported: only an empty read on a gone port
    // fails with EIO.
    if (count == 0 && shared_->farSideGone) {
      return {Status::failure(EIO, "read"), 0};
    }
    return {Status::success(), count};
  }

  Status write(const std::uint8_t* data, std::size_t n, Millis) override {
    std::lock_guard lock(shared_->m);
    if (shared_->farSideGone || shared_->writesFail) {
      return Status::failure(EIO, "write");
    }
    std::vector<MemoryPort::Run>& runs = shared_->fromHostRuns;
    // A new run starts only when the rate changes; e.g. writes at 9600, 9600, then 19200 give two
    // runs, the first holding both 9600 writes.
    if (runs.empty() || runs.back().baud != shared_->settings.baud) {
      runs.push_back({shared_->settings.baud, {}});
    }
    runs.back().bytes.insert(runs.back().bytes.end(), data, data + n);
    return Status::success();
  }

  Status setModemLine(bool dtr, bool on) override {
    std::lock_guard lock(shared_->m);
    (dtr ? shared_->dtr : shared_->rts) = on;
    return Status::success();
  }

  Status modemStatus(std::uint32_t& bits) override {
    std::lock_guard lock(shared_->m);
    bits = shared_->modemBits;
    return Status::success();
  }

  Status close() override {
    if (!shared_) {
      return Status::success();
    }
    {
      std::lock_guard lock(shared_->m);
      shared_->hostOpen = false;
    }
    shared_.reset();
    --openHosts;
    return Status::success();
  }

 private:
  std::shared_ptr<MemoryPort::Shared> shared_;
};

}  // namespace

namespace detail {

std::unique_ptr<Line> openMemoryLine(int portNumber, Status& status) {
  std::shared_ptr<MemoryPort::Shared> shared;
  {
    Published& p = published();
    std::lock_guard lock(p.m);
    auto it = p.ports.find(portNumber);
    if (it != p.ports.end()) {
      shared = it->second.lock();
    }
  }
  status = Status::success();
  // No live port under this number leaves status at success, which tells SerialPort::open to go on
  // to a device.
  if (!shared) {
    return nullptr;
  }
  std::lock_guard lock(shared->m);
  // A second host is refused with EBUSY while the first still holds the line.
  if (shared->hostOpen) {
    status = Status::failure(EBUSY, "open");
    return nullptr;
  }
  shared->hostOpen = true;
  ++openHosts;
  return std::make_unique<MemoryLine>(shared);
}

}  // namespace detail

std::shared_ptr<MemoryPort> MemoryPort::publish(int portNumber) {
  if (portNumber < kFirstPort || portNumber > kLastPort) {
    return nullptr;
  }
  Published& p = published();
  std::lock_guard lock(p.m);
  auto it = p.ports.find(portNumber);
  if (it != p.ports.end() && !it->second.expired()) {
    return nullptr;
  }
  std::shared_ptr<MemoryPort> port(new MemoryPort(portNumber));
  p.ports[portNumber] = port->shared_;
  return port;
}

std::size_t MemoryPort::publishedCount() {
  Published& p = published();
  std::lock_guard lock(p.m);
  std::size_t count = 0;
  for (const auto& entry : p.ports) {
    count += entry.second.expired() ? 0 : 1;
  }
  return count;
}

std::size_t MemoryPort::openHostCount() {
  return openHosts;
}

MemoryPort::MemoryPort(int portNumber) : shared_(std::make_shared<Shared>()), port_(portNumber) {}

MemoryPort::~MemoryPort() {
  {
    Published& p = published();
    std::lock_guard lock(p.m);
    auto it = p.ports.find(port_);
    // The entry is erased here because an open host line keeps Shared alive, so the weak pointer
    // would not expire and the number would stay taken.
    if (it != p.ports.end() && it->second.lock() == shared_) {
      p.ports.erase(it);
    }
  }
  // A host still holding the line sees it fail, as with an adapter pulled from the socket.
  std::lock_guard lock(shared_->m);
  shared_->farSideGone = true;
  shared_->arrived.notify_all();
}

void MemoryPort::setWritesFail(bool fail) {
  std::lock_guard lock(shared_->m);
  shared_->writesFail = fail;
}

void MemoryPort::write(const std::uint8_t* data, std::size_t n) {
  std::lock_guard lock(shared_->m);
  shared_->toHost.insert(shared_->toHost.end(), data, data + n);
  shared_->arrived.notify_all();
}

std::vector<std::uint8_t> MemoryPort::read() {
  std::vector<std::uint8_t> taken;
  for (const Run& run : readRuns()) {
    taken.insert(taken.end(), run.bytes.begin(), run.bytes.end());
  }
  return taken;
}

std::vector<MemoryPort::Run> MemoryPort::readRuns() {
  std::lock_guard lock(shared_->m);
  std::vector<Run> taken;
  // The swap leaves fromHostRuns empty, so each byte is handed to the far side once.
  taken.swap(shared_->fromHostRuns);
  return taken;
}

bool MemoryPort::hostOpen() const {
  std::lock_guard lock(shared_->m);
  return shared_->hostOpen;
}

LineSettings MemoryPort::hostSettings() const {
  std::lock_guard lock(shared_->m);
  return shared_->settings;
}

bool MemoryPort::dtr() const {
  std::lock_guard lock(shared_->m);
  return shared_->dtr;
}

bool MemoryPort::rts() const {
  std::lock_guard lock(shared_->m);
  return shared_->rts;
}

void MemoryPort::setModemLines(std::uint32_t bits) {
  std::lock_guard lock(shared_->m);
  shared_->modemBits = bits;
}

int MemoryPort::portNumber() const {
  return port_;
}

std::shared_ptr<MemoryPort::Shared> MemoryPort::shared() const {
  return shared_;
}

}  // namespace platform
