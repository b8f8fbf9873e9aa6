// The fault soak: libvtlink against the simulator's engine (the engine of vantor-sim) in this
// process, on the virtual clock, for thousands of mixed master and slave operations, each with
// at most one of the simulator's faults. After every operation it checks that the operation
// ended exactly once (a read after its pointer reports the pointer first), that every byte read
// is the simulated bus's, that every write reached the bus exactly once and as sent, and that
// no request was refused for a reason other than a fault. The link is the library's, through
// its exports on its tick, or (--driver readiness) a link of the same engine driven by the
// line's readiness, as the bus API drives it.
//
//   vtlink_fault_soak [--ops N] [--seed S] [--driver tick|readiness] [--log FILE] [--trace]
//
// Exit status: 0 every check held, 1 a check failed, 2 a bad command line.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/recording_memory.h"
#include "bench/soak_link.h"
#include "platform/clock.h"
#include "platform/loop.h"
#include "sim/adapter.h"
#include "sim/bus_address.h"
#include "sim/devices.h"
#include "sim/hex_words.h"
#include "sim/memory_transport.h"
#include "vtlink/vtlink.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using platform::Millis;

constexpr int kPort = 44;
constexpr std::uint8_t kMemory = 0xB0;  // the soak's recording memory
constexpr std::uint8_t kEeprom = 0xA0;
constexpr std::uint8_t kAbsent = 0x50;  // nobody answers there
constexpr std::uint8_t kOwnAddress = 0x70;
// How the simulator's commands and events name it: in 7-bit form.
const std::string kOwnAddressText = sim::busAddressText(sim::sevenBitAddress(kOwnAddress));
constexpr std::uint32_t kBusTimeOutMs = 1000;
// The library's silence limit: the bus time-out plus 10 s.
constexpr Millis kSilenceLimitMs = kBusTimeOutMs + 10000;
constexpr Millis kTickMs = 50;
// Longer than any operation can take on a working line, slow faults included.
constexpr Millis kOperationLimitMs = 120000;
// The data link's whole resend schedule: a refusal for a frame still in flight after a line
// fault cannot last longer.
constexpr Millis kResendScheduleMs = 9000;

// A bit error that turns a data byte into a line symbol (0x48 into INIT, 0x53 into RACK, ...)
// breaks the exchange on the line itself, where no frame checksum can help. The corrupt fault
// flips bit 0, so the soak's data leaves out the bytes one such flip away from a symbol: every
// corruption it injects is one the protocol can notice.
bool forgesASymbol(std::uint8_t b) {
  switch (b ^ 0x01) {
    case '$':
    case '+':
    case '-':
    case 'I':
    case 'N':
    case 'R':
    case '[':
    case ']':
      return true;
    default:
      return false;
  }
}

std::string eventName(std::uint32_t event) {
  switch (event) {
    case 0:
      return "none (never ended)";
    case I2C_EV_NOT_RESPONDING:
      return "274 link lost";
    case I2C_EV_ADAPTER_BUSY:
      return "275 adapter busy";
    case I2C_EV_BUS_ERROR:
      return "276 bus error";
    case I2C_EV_SLAVE_NACK:
      return "277 not acknowledged";
    case I2C_EV_ARBITRATION_LOST:
      return "278 arbitration lost";
    case I2C_EV_BUS_TIMEOUT:
      return "279 bus time-out";
    case I2C_EV_MASTER_TX_COMPLETE:
      return "280 written";
    case I2C_EV_MASTER_RX_COMPLETE:
      return "281 read";
    case I2C_EV_SLAVE_RX_COMPLETE:
      return "529 slave received";
    case I2C_EV_SLAVE_TX_REQUEST:
      return "530 slave data asked";
    case I2C_EV_SLAVE_GC_CHANGED:
      return "532 general call set";
    default:
      return std::to_string(event);
  }
}

std::vector<std::uint32_t> gEvents;
// The link the callback reads the record of.
soak::SoakLink* gLink = nullptr;
// MasterTxByteCount as the callback of the last 280 saw it: the record is updated first.
std::uint32_t gTxCountAt280 = 0;
void collectEvent(std::uint32_t event) {
  if (event == I2C_EV_MASTER_TX_COMPLETE) {
    I2CLinkRecord record{};
    gLink->getStatus(&record);
    gTxCountAt280 = record.MasterTxByteCount;
  }
  gEvents.push_back(event);
}

enum class Op {
  Write,
  WriteInTwoParts,
  ReadWithPointer,
  ReadEeprom,
  BlockRead,
  WriteToAbsent,
  GeneralCallChange,
  SlaveReceive,
  SlaveTransmit,
  SlaveTransmitLoaded,
};

struct OpKind {
  Op op;
  const char* name;
  int weight;
  bool master;   // uses the bus as master, so a bus fault and a long silence apply
  bool request;  // starts with a request of the library (the others with the other master)
};

constexpr OpKind kOps[] = {
    {Op::Write, "write", 15, true, true},
    {Op::WriteInTwoParts, "write in two parts", 8, true, true},
    {Op::ReadWithPointer, "read", 15, true, true},
    {Op::ReadEeprom, "read EEPROM", 8, true, true},
    {Op::BlockRead, "block read", 6, true, true},
    {Op::WriteToAbsent, "write to nobody", 4, true, true},
    {Op::GeneralCallChange, "general call change", 4, false, true},
    {Op::SlaveReceive, "slave receive", 15, false, false},
    {Op::SlaveTransmit, "slave transmit", 15, false, false},
    {Op::SlaveTransmitLoaded, "slave transmit, loaded", 10, false, false},
};

enum class Fault {
  None,
  Corrupt,
  Lose,
  DoubleAck,
  RepeatAck,
  Slow,
  ShortSilence,
  LongSilence,
  Busy,
  Arbitration,
  BusError,
  Timeout,
  Nack,
};

struct FaultKind {
  Fault fault;
  const char* name;  // as the simulator's fault command names it
  int weight;
  std::uint32_t event;  // a bus fault's event; 0 for the others
};

constexpr FaultKind kFaults[] = {
    {Fault::None, "none", 40, 0},
    {Fault::Corrupt, "corrupt", 7, 0},
    {Fault::Lose, "lose", 7, 0},
    {Fault::DoubleAck, "double-ack", 7, 0},
    {Fault::RepeatAck, "repeat-ack", 7, 0},
    {Fault::Slow, "slow", 7, 0},
    {Fault::ShortSilence, "silence", 7, 0},
    {Fault::LongSilence, "long silence", 2, 0},
    {Fault::Busy, "busy", 3, I2C_EV_ADAPTER_BUSY},
    {Fault::Arbitration, "arbitration", 3, I2C_EV_ARBITRATION_LOST},
    {Fault::BusError, "bus-error", 3, I2C_EV_BUS_ERROR},
    {Fault::Timeout, "timeout", 3, I2C_EV_BUS_TIMEOUT},
    {Fault::Nack, "nack", 3, I2C_EV_SLAVE_NACK},
};

const FaultKind& kindOf(Fault fault) {
  return *std::find_if(std::begin(kFaults), std::end(kFaults),
                       [fault](const FaultKind& k) { return k.fault == fault; });
}

bool isLineFault(Fault f) {
  return f != Fault::None && kindOf(f).event == 0;
}

// What the recording memory must have seen of a write: the message once and whole, nothing (a
// bus fault refused it), or at most a start of it (the link was lost on the way).
enum class Reached { Whole, Nothing, AtMostAStart };

struct Options {
  long ops = 10000;
  std::uint32_t seed = 1;
  bool readiness = false;  // the engine's link on the line's readiness, not the exports' tick
  std::string log;
  bool trace = false;  // one line per operation on standard error
};

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--trace") {
      options.trace = true;
      continue;
    }
    if (i + 1 >= argc) {
      return false;
    }
    char* end = nullptr;
    if (arg == "--ops") {
      options.ops = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || options.ops < 1) {
        return false;
      }
    } else if (arg == "--seed") {
      options.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], &end, 10));
      if (*end != '\0') {
        return false;
      }
    } else if (arg == "--driver") {
      const std::string driver = argv[++i];
      if (driver != "tick" && driver != "readiness") {
        return false;
      }
      options.readiness = driver == "readiness";
    } else if (arg == "--log") {
      options.log = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

class Soak {
 public:
  explicit Soak(const Options& options)
      : options_(options),
        link_(options.readiness ? std::unique_ptr<soak::SoakLink>(new soak::ReadinessLink)
                                : std::unique_ptr<soak::SoakLink>(new soak::ExportedLink)),
        adapter_(sim::AdapterOptions{}),
        line_(adapter_, kPort),
        rng_(options.seed),
        // On the line's readiness an operation takes milliseconds, not ticks: the world moves
        // in finer steps, and a fault meant for the middle of an operation must come sooner
        // to land in it.
        stepMs_(options.readiness ? 1 : 10),
        faultMomentMs_(options.readiness ? 12 : 300) {
    auto memory = std::make_unique<soak::RecordingMemory>(kMemory);
    memory_ = memory.get();
    adapter_.bus().attach(std::move(memory));
    for (std::uint8_t& b : memory_->contents()) {
      b = randomByte();
    }
    Bytes contents(sim::Eeprom256::kSize);
    for (std::uint8_t& b : contents) {
      b = randomByte();
    }
    eeprom().poke(0, contents);
    adapter_.onNotice = [this](const std::string& line) { notices_.push_back(line); };
    gLink = link_.get();
  }
  ~Soak() {
    link_->close();
    adapter_.onNotice = nullptr;
    gLink = nullptr;
  }

  int run();

 private:
  struct Failure {
    long op;
    std::string what;  // the operation and its fault
    std::string text;
  };

  // The world and the clock.
  void step() {
    link_->pass(clock_, stepMs_);
    while (!scheduled_.empty() && scheduled_.front().first <= clock_.now()) {
      const std::string command = scheduled_.front().second;
      scheduled_.erase(scheduled_.begin());
      simulator(command);
      if (command == "fault silence on") {
        silentSince_ = clock_.now();
      }
    }
  }
  bool runUntil(const std::function<bool()>& done, Millis limitMs) {
    const Millis end = clock_.now() + limitMs;
    while (!done()) {
      if (clock_.now() >= end) {
        return false;
      }
      step();
    }
    return true;
  }
  void simulator(const std::string& command) {
    const std::string answer = adapter_.execute(command);
    if (answer.rfind("ok", 0) != 0) {
      fail("the simulator refused \"" + command + "\": " + answer);
    }
  }
  sim::Eeprom256& eeprom() {
    return *dynamic_cast<sim::Eeprom256*>(adapter_.bus().device(kEeprom));
  }

  std::uint8_t randomByte() {
    for (;;) {
      const auto b = static_cast<std::uint8_t>(rng_());
      if (!forgesASymbol(b)) {
        return b;
      }
    }
  }
  Bytes randomBytes(std::size_t n) {
    Bytes out(n);
    for (std::uint8_t& b : out) {
      b = randomByte();
    }
    return out;
  }
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

  // The link.
  bool open();
  I2CLinkRecord status() {
    I2CLinkRecord record{};
    link_->getStatus(&record);
    return record;
  }
  // Issues a request; a refusal that a recent line fault explains (a frame of the last
  // operation still waiting for its acknowledgement) is retried at the next tick, where a
  // retry is possible. The operation's fault starts once its first request is taken.
  bool request(const char* what, const std::function<std::uint32_t()>& call, bool retry = true);
  // The next event, or 0 when none came in time.
  std::uint32_t awaitEvent(Millis limitMs = kOperationLimitMs);

  // One operation.
  void runOperation();
  const OpKind& pickOp();
  Fault pickFault(const OpKind& kind);
  void startFault(Fault fault);
  void endFault(Fault fault);
  bool perform(Op op, Fault fault);
  std::uint32_t expectedEnd(Op op, Fault fault) const;
  bool masterWrite(Fault fault, bool inTwoParts);
  void checkWrite(const Bytes& message, std::size_t writesBefore, Reached reached);
  bool masterRead(Fault fault, std::uint8_t device);
  bool blockRead(Fault fault);
  bool simpleRequest(Op op, Fault fault, const char* what,
                     const std::function<std::uint32_t()>& call);
  bool slaveReceive();
  bool slaveTransmit(bool loaded);
  bool endedAs(Fault fault, std::uint32_t end, std::uint32_t normal);

  void fail(const std::string& text) { failures_.push_back({index_, doing_, text}); }
  void report(Millis virtualMs, double cpuSeconds) const;

  Options options_;
  platform::VirtualClock clock_;
  std::unique_ptr<soak::SoakLink> link_;
  sim::Adapter adapter_;
  sim::MemoryTransport line_;
  soak::RecordingMemory* memory_ = nullptr;
  std::mt19937 rng_;
  const Millis stepMs_;
  const Millis faultMomentMs_;  // the latest moment into an operation a fault is planned for

  std::vector<std::pair<Millis, std::string>> scheduled_;  // simulator commands due later
  std::vector<std::string> notices_;
  std::optional<Millis> lastLineFault_;
  std::optional<Fault> armed_;  // the operation's fault, waiting for its first request
  std::optional<Millis> silentSince_;
  Millis lastSlowMs_ = 0;
  bool generalCall_ = false;
  bool linkLost_ = false;

  long index_ = 0;
  std::string doing_;
  std::vector<Failure> failures_;
  std::map<std::string, long> opCounts_;
  std::map<std::string, long> faultCounts_;
  std::map<std::uint32_t, long> endCounts_;
  long reopened_ = 0;
  long explainedRefusals_ = 0;  // requests refused at first, taken later
  Millis longestRefusalMs_ = 0;
  Millis longestSilenceMs_ = 0;  // from the adapter's silence to 274
  long bytesCompared_ = 0;
  long faultsTooLate_ = 0;  // planned for a moment after the operation had ended: not injected
  long transmitParts_ = 0;  // 280 for a read's pointer, before its data
};

bool Soak::open() {
  I2CLinkRecord record{};
  record.ComPortNo = kPort;
  record.CallBackFunc = collectEvent;
  record.LogFileName = options_.log.empty() ? nullptr : options_.log.c_str();
  record.LogFileLevel = options_.log.empty() ? 0 : 4;
  record.LogFileSize = 1000000;
  record.HostSlaveAddr = kOwnAddress;
  record.BusTimeOut = kBusTimeOutMs;
  record.MasterBitRate = 1;
  record.SlaveRxBufSize = 64;
  generalCall_ = false;
  gEvents.clear();
  if (link_->open(record) != I2C_OK || awaitEvent(15000) != I2C_EV_OPEN_COMPLETE) {
    fail("the link did not open");
    return false;
  }
  gEvents.clear();
  return true;
}

bool Soak::request(const char* what, const std::function<std::uint32_t()>& call, bool retry) {
  const Millis start = clock_.now();
  for (;;) {
    const std::uint32_t result = call();
    if (result == I2C_OK) {
      if (armed_) {
        startFault(*armed_);
        armed_.reset();
      }
      return true;
    }
    const bool explained = retry && result == I2C_ERR_FRAME_TX && lastLineFault_ &&
                           clock_.now() - *lastLineFault_ <= kResendScheduleMs + 1000 &&
                           clock_.now() - start <= kResendScheduleMs;
    if (!explained) {
      fail(std::string(what) + " refused with " + std::to_string(result));
      return false;
    }
    if (clock_.now() == start) {
      ++explainedRefusals_;
    }
    longestRefusalMs_ = std::max(longestRefusalMs_, clock_.now() - start);
    runUntil([] { return false; }, kTickMs);
  }
}

std::uint32_t Soak::awaitEvent(Millis limitMs) {
  if (!runUntil([] { return !gEvents.empty(); }, limitMs)) {
    return 0;
  }
  const std::uint32_t event = gEvents.front();
  gEvents.erase(gEvents.begin());
  return event;
}

const OpKind& Soak::pickOp() {
  int total = 0;
  for (const OpKind& k : kOps) {
    total += k.weight;
  }
  int pick = between(1, total);
  for (const OpKind& k : kOps) {
    if ((pick -= k.weight) <= 0) {
      return k;
    }
  }
  return kOps[0];
}

Fault Soak::pickFault(const OpKind& kind) {
  int total = 0;
  for (const FaultKind& k : kFaults) {
    total += k.weight;
  }
  int pick = between(1, total);
  Fault fault = Fault::None;
  for (const FaultKind& k : kFaults) {
    if ((pick -= k.weight) <= 0) {
      fault = k.fault;
      break;
    }
  }
  // Bus faults hit the adapter's next transfer as master, and a long silence ends the link:
  // both only where an operation uses the bus. Faults of the host's next frame need a frame.
  const bool hostFrame = kind.op != Op::SlaveReceive;
  if ((!kind.master && (kindOf(fault).event != 0 || fault == Fault::LongSilence)) ||
      (!hostFrame && (fault == Fault::DoubleAck || fault == Fault::RepeatAck))) {
    return Fault::None;
  }
  return fault;
}

// Faults of the adapter's next transmission go in before the operation or at a random moment
// in it; faults of the host's next frame and of the bus before it; slowness for the whole
// operation; a silence from a random moment in it, for a short while or until the link is lost.
void Soak::startFault(Fault fault) {
  const std::string name = kindOf(fault).name;
  const Millis now = clock_.now();
  switch (fault) {
    case Fault::None:
      return;
    case Fault::Corrupt:
    case Fault::Lose:
      if (between(0, 1) == 0) {
        simulator("fault " + name + " once");
      } else {
        scheduled_.push_back({now + between(1, faultMomentMs_), "fault " + name + " once"});
      }
      break;
    case Fault::Slow:
      lastSlowMs_ = between(50, 3000);
      simulator("fault slow " + std::to_string(lastSlowMs_));
      break;
    case Fault::ShortSilence: {
      const Millis on = now + between(0, faultMomentMs_);
      scheduled_.push_back({on, "fault silence on"});
      scheduled_.push_back({on + between(300, 4000), "fault silence off"});
      break;
    }
    case Fault::LongSilence:
      scheduled_.push_back({now + between(0, faultMomentMs_), "fault silence on"});
      break;
    default:
      simulator("fault " + name + " once");
      break;
  }
  if (isLineFault(fault)) {
    lastLineFault_ = now;
  }
}

void Soak::endFault(Fault fault) {
  // A fault still to come when the operation ended would land in the next one.
  for (const auto& [at, command] : scheduled_) {
    if (command.ends_with(" once") || command.ends_with(" on")) {
      ++faultsTooLate_;
    }
  }
  scheduled_.clear();
  silentSince_.reset();
  if (fault == Fault::Slow) {
    simulator("fault slow off");
  }
  if (fault == Fault::ShortSilence || fault == Fault::LongSilence) {
    simulator("fault silence off");
  }
  if (isLineFault(fault)) {
    lastLineFault_ = clock_.now();
  }
}

std::uint32_t Soak::expectedEnd(Op op, Fault fault) const {
  if (const std::uint32_t busEvent = kindOf(fault).event) {
    return busEvent;
  }
  switch (op) {
    case Op::Write:
    case Op::WriteInTwoParts:
      return I2C_EV_MASTER_TX_COMPLETE;
    case Op::WriteToAbsent:
      return I2C_EV_SLAVE_NACK;
    case Op::GeneralCallChange:
      return I2C_EV_SLAVE_GC_CHANGED;
    default:
      return I2C_EV_MASTER_RX_COMPLETE;
  }
}

// The operation's ending event against what its fault allows: the normal end, the bus fault's
// event, or, under a long silence, the loss of the link.
bool Soak::endedAs(Fault fault, std::uint32_t end, std::uint32_t normal) {
  ++endCounts_[end];
  if (end == 0) {
    fail("never ended");
    return false;
  }
  if (end == I2C_EV_NOT_RESPONDING && fault == Fault::LongSilence) {
    linkLost_ = true;
    // The limit counts from the last tick that read a byte. The adapter's last bytes left at
    // the silence's start at the latest, and the library reads what was already on the line
    // one item a tick: an acknowledgement and a frame at most, since the adapter sends its
    // next frame only once the host has acknowledged the last.
    const Millis after = clock_.now() - silentSince_.value_or(clock_.now());
    longestSilenceMs_ = std::max(longestSilenceMs_, after);
    if (after > kSilenceLimitMs + 3 * kTickMs) {
      fail("274 came " + std::to_string(after) + " ms into the silence, beyond the limit");
    }
    return false;
  }
  if (end != normal) {
    fail("ended with " + std::to_string(end) + " instead of " + std::to_string(normal));
    if (end == I2C_EV_NOT_RESPONDING) {
      linkLost_ = true;
    }
    return false;
  }
  return true;
}

void Soak::checkWrite(const Bytes& message, std::size_t writesBefore, Reached reached) {
  const auto& writes = memory_->writes();
  const std::size_t added = writes.size() - writesBefore;
  const bool startOfIt = added == 1 && writes.back().size() <= message.size() &&
                         std::equal(writes.back().begin(), writes.back().end(), message.begin());
  const bool right = reached == Reached::Whole     ? added == 1 && writes.back() == message
                     : reached == Reached::Nothing ? added == 0
                                                   : added == 0 || startOfIt;
  if (reached == Reached::Whole) {
    bytesCompared_ += static_cast<long>(message.size());
  }
  if (!right) {
    fail("the bus saw " + std::to_string(added) + " messages" +
         (added > 0 ? ", the last " + sim::hexBytes(writes.back()) : std::string()) +
         ", for the write of " + sim::hexBytes(message));
  }
}

// A pointer byte and data; in two parts, the second a continuation (address 0xFF) of the
// first, sent without a stop: the bus must see one message.
bool Soak::masterWrite(Fault fault, bool inTwoParts) {
  Bytes first{randomByte()};
  const Bytes data = randomBytes(static_cast<std::size_t>(between(1, inTwoParts ? 20 : 40)));
  first.insert(first.end(), data.begin(), data.end());
  const Bytes second = inTwoParts ? randomBytes(static_cast<std::size_t>(between(1, 30))) : Bytes{};
  Bytes message = first;
  message.insert(message.end(), second.begin(), second.end());
  const std::size_t writesBefore = memory_->writes().size();

  const std::uint32_t end = expectedEnd(Op::Write, fault);
  if (!request("write", [&] {
        return link_->masterTx(kMemory, first.data(), static_cast<std::uint32_t>(first.size()),
                               inTwoParts ? 0 : 1);
      })) {
    return false;
  }
  if (!endedAs(fault, awaitEvent(), end)) {
    checkWrite(message, writesBefore, Reached::AtMostAStart);
    return false;
  }
  if (end != I2C_EV_MASTER_TX_COMPLETE) {
    checkWrite(message, writesBefore, Reached::Nothing);
    return true;
  }
  if (status().MasterTxByteCount != first.size()) {
    fail("MasterTxByteCount " + std::to_string(status().MasterTxByteCount) + " for " +
         std::to_string(first.size()) + " bytes");
  }
  if (inTwoParts) {
    if (!request("continued write", [&] {
          return link_->masterTx(0xFF, second.data(), static_cast<std::uint32_t>(second.size()), 1);
        })) {
      return false;
    }
    if (!endedAs(fault, awaitEvent(), I2C_EV_MASTER_TX_COMPLETE)) {
      checkWrite(message, writesBefore, Reached::AtMostAStart);
      return false;
    }
  }
  checkWrite(message, writesBefore, Reached::Whole);
  return true;
}

bool Soak::masterRead(Fault fault, std::uint8_t device) {
  const std::uint8_t pointer = randomByte();
  const std::size_t n = static_cast<std::size_t>(between(1, 64));
  Bytes expected(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto at = static_cast<std::uint8_t>(pointer + i);
    expected[i] = device == kMemory ? memory_->contents()[at] : eeprom().contents()[at];
  }
  const std::size_t readsBefore = memory_->reads().size();
  if (!request("read", [&] {
        return link_->masterTxRx(device, &pointer, 1, static_cast<std::uint32_t>(n), 1);
      })) {
    return false;
  }
  // The pointer's write is reported on its own, with its count, before the data; a bus fault
  // refuses the write, and so the whole transfer, at once.
  std::uint32_t end = awaitEvent();
  if (end == I2C_EV_MASTER_TX_COMPLETE) {
    ++transmitParts_;
    if (kindOf(fault).event != 0) {
      fail("280 for a pointer the bus refused");
    }
    if (gTxCountAt280 != 1) {
      fail("MasterTxByteCount " + std::to_string(gTxCountAt280) + " at 280 for a 1-byte pointer");
    }
    end = awaitEvent();
  } else if (end == I2C_EV_MASTER_RX_COMPLETE) {
    fail("281 without a 280 for the pointer before it");
  }
  if (!endedAs(fault, end, expectedEnd(Op::ReadWithPointer, fault))) {
    return false;
  }
  if (kindOf(fault).event != 0) {
    return true;
  }
  Bytes got(n + 1);
  const std::uint32_t fetched =
      link_->getMasterRxMsg(static_cast<std::uint32_t>(got.size()), got.data());
  got.resize(fetched);
  bytesCompared_ += static_cast<long>(expected.size());
  if (got != expected) {
    fail("read " + sim::hexBytes(got) + " where the bus holds " + sim::hexBytes(expected));
  }
  if (device == kMemory && memory_->reads().size() != readsBefore + 1) {
    fail("the bus was read " + std::to_string(memory_->reads().size() - readsBefore) + " times");
  }
  return true;
}

// The pointer first, then a read whose first byte says how many follow.
bool Soak::blockRead(Fault fault) {
  const std::uint8_t pointer = randomByte();
  const std::size_t n = memory_->contents()[pointer] + 1u;
  Bytes expected(n);
  for (std::size_t i = 0; i < n; ++i) {
    expected[i] = memory_->contents()[static_cast<std::uint8_t>(pointer + i)];
  }
  if (!request("pointer", [&] { return link_->masterTx(kMemory, &pointer, 1, 1); }) ||
      !endedAs(fault, awaitEvent(), expectedEnd(Op::Write, fault))) {
    return false;
  }
  if (kindOf(fault).event != 0) {
    return true;
  }
  if (!request("block read", [this] { return link_->masterRxExt(kMemory, 0, 1, 1); }) ||
      !endedAs(fault, awaitEvent(), I2C_EV_MASTER_RX_COMPLETE)) {
    return false;
  }
  Bytes got(300);
  got.resize(link_->getMasterRxMsg(static_cast<std::uint32_t>(got.size()), got.data()));
  bytesCompared_ += static_cast<long>(expected.size());
  if (got != expected) {
    fail("block read " + sim::hexBytes(got) + " where the bus holds " + sim::hexBytes(expected));
  }
  return true;
}

bool Soak::simpleRequest(Op op, Fault fault, const char* what,
                         const std::function<std::uint32_t()>& call) {
  return request(what, call) && endedAs(fault, awaitEvent(), expectedEnd(op, fault));
}

bool Soak::slaveReceive() {
  const Bytes data = randomBytes(static_cast<std::size_t>(between(3, 40)));
  simulator("write " + kOwnAddressText + " " + sim::hexBytes(data));
  const std::uint32_t end = awaitEvent();
  ++endCounts_[end];
  if (end != I2C_EV_SLAVE_RX_COMPLETE) {
    fail("slave receive ended with " + std::to_string(end));
    return false;
  }
  Bytes got(80);
  got.resize(link_->getSlaveRxMsg(static_cast<std::uint32_t>(got.size()), got.data()));
  bytesCompared_ += static_cast<long>(data.size());
  if (got != data) {
    fail("slave receive " + sim::hexBytes(got) + " where the other master wrote " +
         sim::hexBytes(data));
  }
  return true;
}

// The other master reads n bytes of the adapter; the host gives m <= n of them, and the rest
// read as the idle line.
bool Soak::slaveTransmit(bool loaded) {
  const std::size_t n = static_cast<std::size_t>(between(1, 40));
  const std::size_t m =
      between(0, 4) == 0 ? static_cast<std::size_t>(between(1, static_cast<int>(n))) : n;
  const Bytes data = randomBytes(m);
  Bytes expected = data;
  expected.resize(n, 0xFF);
  // Not retried: refused while the adapter waits, it would leave the data loaded all the same.
  auto give = [&] {
    return request(
        "slave data", [&] { return link_->slaveTx(data.data(), static_cast<std::uint32_t>(m)); },
        false);
  };
  notices_.clear();
  if (loaded && !give()) {
    return false;
  }
  simulator("read " + kOwnAddressText + " " + std::to_string(n));
  if (!loaded) {
    const std::uint32_t end = awaitEvent();
    ++endCounts_[end];
    if (end != I2C_EV_SLAVE_TX_REQUEST) {
      fail("slave transmit request ended with " + std::to_string(end));
      return false;
    }
    if (!give()) {
      return false;
    }
  }
  if (!runUntil([&] { return !notices_.empty(); }, kOperationLimitMs)) {
    fail("the other master's read was never served");
    return false;
  }
  const std::string wanted = "event read " + kOwnAddressText + " " + sim::hexBytes(expected);
  bytesCompared_ += static_cast<long>(n);
  if (notices_.front() != wanted) {
    fail("\"" + notices_.front() + "\" instead of \"" + wanted + "\"");
  }
  return true;
}

bool Soak::perform(Op op, Fault fault) {
  switch (op) {
    case Op::Write:
      return masterWrite(fault, false);
    case Op::WriteInTwoParts:
      return masterWrite(fault, true);
    case Op::ReadWithPointer:
      return masterRead(fault, kMemory);
    case Op::ReadEeprom:
      return masterRead(fault, kEeprom);
    case Op::BlockRead:
      return blockRead(fault);
    case Op::WriteToAbsent: {
      const std::uint8_t byte = randomByte();
      return simpleRequest(op, fault, "write to nobody",
                           [this, byte] { return link_->masterTx(kAbsent, &byte, 1, 1); });
    }
    case Op::GeneralCallChange: {
      const bool enable = !generalCall_;
      const bool done = simpleRequest(op, fault, "general call change", [this, enable] {
        return link_->changeSlaveGCEnable(enable ? 1 : 0);
      });
      if (done) {
        generalCall_ = enable;
      }
      return done;
    }
    case Op::SlaveReceive:
      return slaveReceive();
    case Op::SlaveTransmit:
      return slaveTransmit(false);
    case Op::SlaveTransmitLoaded:
      return slaveTransmit(true);
  }
  return false;
}

void Soak::runOperation() {
  const OpKind& kind = pickOp();
  // A fault of the adapter's next transmission may still wait from the last operation; it
  // then belongs to this one, which gets no other.
  const bool pending = adapter_.execute("faults") != "ok faults none";
  const Fault fault = pending ? Fault::None : pickFault(kind);
  ++opCounts_[kind.name];
  ++faultCounts_[pending ? "carried over" : kindOf(fault).name];
  doing_ = std::string(kind.name) + " (" + (pending ? "carried over" : kindOf(fault).name) +
           ") at " + std::to_string(clock_.now()) + " ms";
  if (!gEvents.empty()) {
    fail("event " + std::to_string(gEvents.front()) + " with no operation running");
    gEvents.clear();
  }
  if (options_.trace) {
    std::fprintf(stderr, "%ld %s\n", index_, doing_.c_str());
  }
  // One fault at a time: a fault goes in only once the last operation's faults are over. A
  // first request taken shows that the library has settled the last frame; an operation that
  // the other master starts waits out the longest recovery instead (a lost acknowledgement of
  // slave data is chased for up to 9 s, a slow answer arrives late).
  if (kind.request) {
    armed_ = fault;
  } else {
    if (lastLineFault_ && clock_.now() - *lastLineFault_ < kResendScheduleMs + lastSlowMs_) {
      runUntil([] { return false; }, kResendScheduleMs + lastSlowMs_ + 500);
    }
    startFault(fault);
  }
  const std::size_t failuresBefore = failures_.size();
  perform(kind.op, fault);
  armed_.reset();
  endFault(fault);
  // A slave transmit ends with the other master's read; the host still has to hear the
  // acknowledgement of its last data. Then nothing more may arrive for this operation.
  runUntil([] { return false; }, 3 * kTickMs);
  if (!gEvents.empty()) {
    fail("ended again with " + std::to_string(gEvents.front()));
    gEvents.clear();
  }
  if (linkLost_) {
    ++reopened_;
    if (status().LinkStatus != 0) {
      fail("274 left the link open");
    }
  }
  // A lost link is opened anew; so is one after a failed check, so that one fault of the
  // library shows once and not in every operation after it.
  if (linkLost_ || failures_.size() > failuresBefore) {
    linkLost_ = false;
    link_->close();
    gEvents.clear();
    open();
  }
}

int Soak::run() {
  if (!open()) {
    report(0, 0);
    return 1;
  }
  const std::clock_t cpuStart = std::clock();
  const Millis virtualStart = clock_.now();
  for (index_ = 1; index_ <= options_.ops; ++index_) {
    runOperation();
    if (index_ % 1000 == 0) {
      std::fprintf(stderr, "%ld of %ld operations, %zu failures\n", index_, options_.ops,
                   failures_.size());
    }
    if (failures_.size() > 100) {
      break;
    }
  }
  link_->close();
  const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  report(clock_.now() - virtualStart, cpu);
  return failures_.empty() ? 0 : 1;
}

void Soak::report(Millis virtualMs, double cpuSeconds) const {
  std::printf("vtlink fault soak: seed %u, %ld operations, %s\n", options_.seed, options_.ops,
              options_.readiness ? "the engine's link on the line's readiness"
                                 : "the library's exports on its tick");
  std::printf("operations:\n");
  for (const auto& [name, count] : opCounts_) {
    std::printf("  %-24s %6ld\n", name.c_str(), count);
  }
  std::printf("faults:\n");
  for (const auto& [name, count] : faultCounts_) {
    std::printf("  %-24s %6ld\n", name.c_str(), count);
  }
  std::printf("ending events:\n");
  for (const auto& [event, count] : endCounts_) {
    std::printf("  %-24s %6ld\n", eventName(event).c_str(), count);
  }
  std::printf("links reopened after 274:   %6ld (274 at most %.2f s into the silence)\n", reopened_,
              static_cast<double>(longestSilenceMs_) / 1000);
  std::printf(
      "requests refused while the link recovered from a line fault: %ld, the longest "
      "for %.2f s\n",
      explainedRefusals_, static_cast<double>(longestRefusalMs_) / 1000);
  std::printf("reads whose pointer was reported first (280): %ld\n", transmitParts_);
  std::printf("faults planned for after their operation had ended (not injected): %ld\n",
              faultsTooLate_);
  std::printf("bytes compared with the bus: %ld\n", bytesCompared_);
  std::printf("failed checks:              %6zu\n", failures_.size());
  for (std::size_t i = 0; i < failures_.size() && i < 20; ++i) {
    std::printf("  operation %ld, %s: %s\n", failures_[i].op, failures_[i].what.c_str(),
                failures_[i].text.c_str());
  }
  std::printf("virtual time %.1f s, CPU time %.2f s\n", static_cast<double>(virtualMs) / 1000,
              cpuSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const bool help = argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h");
  if (help || !parseOptions(argc, argv, options)) {
    std::fprintf(help ? stdout : stderr,
                 "usage: %s [--ops N] [--seed S] [--driver tick|readiness] [--log FILE] "
                 "[--trace]\n"
                 "  --ops N     operations to run (default 10000)\n"
                 "  --seed S    seed of the random choices (default 1); a run is repeatable\n"
                 "  --driver D  tick: the library through its exports (default); readiness:\n"
                 "              a link of the library's engine on the line's readiness\n"
                 "  --log FILE  the link's log at level 4\n"
                 "  --trace     each operation and its fault on standard error\n"
                 "exit status: 0 every check held, 1 a check failed, 2 a bad command line\n",
                 argv[0]);
    return help ? 0 : 2;
  }
  int status = 1;
  {
    Soak soak(options);
    status = soak.run();
  }
  if (platform::Loop::current().timerCount() != 0) {
    std::fprintf(stderr, "a timer was left behind\n");
    return 1;
  }
  return status;
}
