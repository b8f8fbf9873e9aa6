/*
 * Builds one simulated adapter and runs it. The constructor looks up the model, attaches the
 * standard devices to the bus and picks ASCII or frame firmware. It then wires the firmware's
 * output through the line faults into a queue of answers, each stamped with the time it is due.
 * Host bytes enter through `fromHost()`. `poll()` advances time: first the firmware's work, then
 * every queued answer that is due, in order, to `toHost`. `execute()` parses one text command. It
 * acts on the bus as the other master, sets faults, or reads and changes the EEPROM and I/O port.
 * Anything it does not recognise goes to the firmware.
 */
#include "sim/adapter.h"

#include <cstdio>
#include <stdexcept>

#include "sim/ascii_firmware.h"
#include "sim/bus_address.h"
#include "sim/devices.h"
#include "sim/frame_firmware.h"
#include "sim/hex_words.h"

namespace sim {

namespace {

// Pairs a fault's command name with the bus outcome it forces; one table serves both lookups so
// names and outcomes stay matched.
struct BusFaultName {
  const char* name;
  BusOutcome outcome;
};

constexpr BusFaultName kBusFaults[] = {
    {"busy", BusOutcome::Busy},          {"arbitration", BusOutcome::ArbitrationLost},
    {"bus-error", BusOutcome::BusError}, {"timeout", BusOutcome::Timeout},
    {"nack", BusOutcome::AddressNack},
};

// Returns nullopt for any name that is not a bus fault, which sends `fault()` on to the line and
// firmware faults.
std::optional<BusOutcome> busOutcomeFromFaultName(const std::string& name) {
  for (const auto& fault : kBusFaults) {
    if (name == fault.name) {
      return fault.outcome;
    }
  }
  return std::nullopt;
}

std::string faultNameOf(BusOutcome outcome) {
  for (const auto& fault : kBusFaults) {
    if (fault.outcome == outcome) {
      return fault.name;
    }
  }
  // Reached only for an outcome the table lacks.
  return "?";
}

}  // namespace

Adapter::Adapter(const AdapterOptions& options) : replyDelayMs_(options.replyDelayMs) {
  const ModelInfo* info = findModel(options.model);
  if (info == nullptr) {
    // The message quotes the name as given, so a caller can show it unchanged.
    throw std::invalid_argument("unknown adapter model \"" + options.model + "\"");
  }
  model_ = *info;
  // Devices go on the bus before the firmware is made, because the firmware is given the bus.
  attachStandardDevices(bus_);
  if (model_.ascii) {
    firmware_ = makeAsciiFirmware(*model_.ascii, bus_,
                                  options.slaveAddress.value_or(kAsciiDefaultOwnAddress));
  } else {
    FrameFirmwareOptions frame;
    frame.version = options.firmwareVersion;
    // Without an address option, the frame firmware keeps its options' own default.
    frame.slaveAddress = options.slaveAddress.value_or(frame.slaveAddress);
    firmware_ = makeFrameFirmware(bus_, frame);
  }
  firmware_->sendDelay = [this] { return faults_.slowMs; };
  firmware_->notice = [this](const std::string& line) { notice(line); };
  firmware_->send = [this](const std::vector<std::uint8_t>& bytes) {
    // The line faults may turn the firmware's bytes into nothing; then no answer is queued. The
    // due time adds both delays to the last `poll()` time: at 1000 with the default delay of 2 and
    // no slow fault, it is 1002.
    auto onLine = faults_.apply(bytes);
    if (!onLine.empty()) {
      output_.push_back({now_ + replyDelayMs_ + faults_.slowMs, std::move(onLine)});
    }
  };
  // The notice names the address as the user gave it to "read"; with no data it ends at the
  // address, with no trailing space.
  bus_.onOtherMasterReadDone = [this](const std::vector<std::uint8_t>& data) {
    notice("event read " + busAddressText(lastSlaveReadAddress_) + (data.empty() ? "" : " ") +
           hexBytes(data));
  };
}

Adapter::~Adapter() {
  // The bus hook captures `this`, so it is cleared before any member goes away.
  bus_.onOtherMasterReadDone = nullptr;
  firmware_.reset();  // before the bus it is attached to
}

void Adapter::fromHost(const std::uint8_t* data, std::size_t n, int hostBaud) {
  // Empty writes and bytes the line faults drop never reach the firmware.
  if (n == 0 || faults_.inputDropped()) {
    return;
  }
  firmware_->receive(data, n, hostBaud);
}

void Adapter::poll(platform::Millis now) {
  // Recorded first, so answers the firmware sends during this poll are stamped from the current
  // time. With both delays 0, they are due at once and leave in this same pass.
  now_ = now;
  firmware_->poll(now);
  while (!output_.empty() && output_.front().due <= now) {
    // Popped before `toHost` runs, so the queue is already consistent if the callback re-enters
    // the adapter.
    auto bytes = std::move(output_.front().bytes);
    output_.pop_front();
    if (toHost) {
      toHost(bytes);
    }
  }
}

std::optional<platform::Millis> Adapter::nextDeadline() const {
  // Answers leave in order, so only the first one's time counts.
  std::optional<platform::Millis> next = firmware_->nextDeadline();
  // Takes the earlier of the firmware's own deadline and the first queued answer.
  if (!output_.empty() && (!next || output_.front().due < *next)) {
    next = output_.front().due;
  }
  return next;
}

std::string Adapter::execute(const std::string& line) {
  const std::vector<std::string> words = splitWords(line);
  if (words.empty()) {
    return "error: empty command";
  }
  const std::string& verb = words[0];
  std::vector<std::uint8_t> bytes;
  std::string error;

  // "write ADDR HH..": the address is checked before the bytes, and each gets its own error. A
  // write the bus does not acknowledge reports the address, and success reports the byte count.
  if (verb == "write") {
    if (words.size() < 2) {
      return "error: usage: write ADDR [HH ...]";
    }
    const std::optional<std::uint8_t> address = parseBusAddress(words[1], error);
    if (!address) {
      return "error: " + error;
    }
    if (!parseHexBytes(words, 2, bytes)) {
      return "error: usage: write ADDR [HH ...]";
    }
    if (!bus_.otherMasterWrite(wireAddress(*address), bytes)) {
      return "error: " + busAddressText(*address) + " not acknowledged";
    }
    return "ok write " + busAddressText(*address) + " " + std::to_string(bytes.size());
  }
  // General call: the other master writes to bus address 0x00, with no address word.
  if (verb == "gc") {
    if (!parseHexBytes(words, 1, bytes)) {
      return "error: usage: gc [HH ...]";
    }
    if (!bus_.otherMasterWrite(0x00, bytes)) {
      return "error: general call not acknowledged";
    }
    return "ok gc " + std::to_string(bytes.size());
  }
  // Needs exactly three words and a count from 1 to 65535. Only one read may wait for the adapter
  // to serve it, so a second is refused while the first is outstanding.
  if (verb == "read") {
    long count = 0;
    if (words.size() != 3) {
      return "error: usage: read ADDR N (N 1 to 65535)";
    }
    const std::optional<std::uint8_t> address = parseBusAddress(words[1], error);
    if (!address) {
      return "error: " + error;
    }
    if (!parseDecimal(words[2], 1, 65535, count)) {
      return "error: usage: read ADDR N (N 1 to 65535)";
    }
    if (bus_.slaveReadOutstanding() > 0) {
      return "error: the read of " + busAddressText(lastSlaveReadAddress_) + " is not served yet";
    }
    // Stored before the read starts, so the done notice names this address even if the bus
    // finishes the read at once.
    lastSlaveReadAddress_ = *address;
    if (!bus_.otherMasterRead(wireAddress(*address), static_cast<std::size_t>(count))) {
      return "error: " + busAddressText(*address) + " not acknowledged";
    }
    return "ok read " + busAddressText(*address) + " " + std::to_string(count);
  }
  if (verb == "int") {
    if (words.size() != 2 || (words[1] != "on" && words[1] != "off")) {
      return "error: usage: int on|off";
    }
    bus_.setInterrupt(words[1] == "on");
    return "ok int " + words[1];
  }
  if (verb == "fault") {
    return fault(words);
  }
  if (verb == "faults") {
    return "ok faults " + faultList();
  }
  if (verb == "eeprom") {
    return eeprom(words);
  }
  if (verb == "io") {
    return ioPort(words);
  }
  if (verb == "quit") {
    quit_ = true;
    return "ok quit";
  }
  if (verb == "help") {
    return "ok commands (ADDR 7-bit, 0x00 to 0x7f): write ADDR HH..; read ADDR N; gc HH..; "
           "int on|off; fault NAME on|off|once; faults; eeprom [AT HH..]; io [in HH]; log TEXT; "
           "quit";
  }
  // Any other verb is offered to the firmware; if it takes it, the whole line is echoed after
  // "ok".
  if (firmware_->command(words)) {
    return "ok " + line;
  }
  return "error: unknown command \"" + verb + "\"";
}

// "fault NAME" alone is "fault NAME once". Faults of the line and the bus are the engine's;
// the rest go to the firmware as the whole command, "fault NAME [STATE]".
std::string Adapter::fault(const std::vector<std::string>& words) {
  if (words.size() < 2) {
    return "error: usage: fault NAME [on|off|once]";
  }
  std::vector<std::string> line = words;
  long ms = 0;
  // "fault slow 300" becomes "fault slow on 300". Then the state is "on", the 300 is parsed from
  // the fourth word, and `slowMs` is 300.
  if (line.size() == 3 && line[1] == "slow" && parseDecimal(line[2], 1, 60000, ms)) {
    line.insert(line.begin() + 2, "on");  // "fault slow MS" is "fault slow on MS"
  }
  const std::string& name = line[1];
  // With no state word, "fault NAME" means once.
  const std::string state = line.size() > 2 ? line[2] : "once";
  if (state != "on" && state != "off" && state != "once") {
    return "error: fault state must be on, off or once";
  }
  const FaultState wanted =
      state == "on" ? FaultState::On : (state == "once" ? FaultState::Once : FaultState::Off);
  const std::string done = "ok fault " + name + " " + state;

  if (name == "silence") {
    if (wanted == FaultState::Once) {
      return "error: silence is on or off";
    }
    faults_.silence = wanted == FaultState::On;
    if (faults_.silence) {
      // Switching silence on also drops every queued answer.
      output_.clear();  // what was still on its way is lost with the adapter
    }
    return done;
  }
  if (name == "lose" || name == "corrupt") {
    (name == "lose" ? faults_.lose : faults_.corrupt) = wanted;
    return done;
  }
  if (name == "slow") {
    // Without a fourth word, "on" uses the default delay, and "off" always sets 0. Once is refused
    // because a delay has no single-use form.
    ms = LineFaults::kDefaultSlowMs;
    if (wanted == FaultState::Once || (line.size() > 3 && !parseDecimal(line[3], 1, 60000, ms))) {
      return "error: usage: fault slow on [MS 1 to 60000] | fault slow off";
    }
    faults_.slowMs = wanted == FaultState::On ? ms : 0;
    return done;
  }
  if (auto outcome = busOutcomeFromFaultName(name)) {
    if (wanted == FaultState::Once) {
      bus_.failNext(*outcome);
    } else if (wanted == FaultState::On) {
      bus_.holdFault(*outcome);
    } else if (!bus_.heldFault() || bus_.heldFault() == outcome) {
      bus_.holdFault(std::nullopt);  // also drops a pending once
    }
    return done;
  }
  std::vector<std::string> forFirmware{"fault", name};
  // Once is passed as "fault NAME" with no state, as the firmware takes it.
  if (wanted != FaultState::Once) {
    forFirmware.push_back(state);
  }
  if (firmware_->command(forFirmware)) {
    // Only faults set on are remembered for the fault list; a once fault is never recorded.
    if (wanted == FaultState::Off) {
      firmwareFaults_.erase(name);
    } else if (wanted == FaultState::On) {
      firmwareFaults_.insert(name);
    }
    return done;
  }
  return "error: fault \"" + name + "\" is not known to the " + model_.title + " model";
}

std::string Adapter::faultList() const {
  std::string out = faults_.describe();
  // "none" from the line faults is blanked, so it cannot sit among the bus and firmware names.
  if (out == "none") {
    out.clear();
  }
  auto add = [&out](const std::string& item) { out += (out.empty() ? "" : " ") + item; };
  if (auto held = bus_.heldFault()) {
    add(faultNameOf(*held));
  }
  // The set keeps the firmware fault names sorted, so the list's order does not depend on the
  // order they were set in.
  for (const auto& held : firmwareFaults_) {
    add(held);
  }
  return out.empty() ? "none" : out;
}

std::string Adapter::eeprom(const std::vector<std::string>& words) {
  // The cast also rejects any device at that address that is not a 256-byte EEPROM.
  auto* memory = dynamic_cast<Eeprom256*>(bus_.device(kEepromAddress));
  if (memory == nullptr) {
    return "error: no EEPROM at " + busAddressText(sevenBitAddress(kEepromAddress));
  }
  if (words.size() == 1) {
    const auto& contents = memory->contents();
    return "ok eeprom " + hexBytes(std::vector<std::uint8_t>(contents.begin(), contents.end()));
  }
  std::uint8_t at = 0;
  std::vector<std::uint8_t> bytes;
  // "eeprom AT HH..." needs at least one data byte; "eeprom" alone dumps the whole contents.
  if (!parseHexByte(words[1], at) || !parseHexBytes(words, 2, bytes) || bytes.empty()) {
    return "error: usage: eeprom [AT HH ...]";
  }
  memory->poke(at, bytes);
  return "ok eeprom " + hexByte(at) + " " + std::to_string(bytes.size());
}

std::string Adapter::ioPort(const std::vector<std::string>& words) {
  auto* port = dynamic_cast<IoPort*>(bus_.device(kIoPortAddress));
  if (port == nullptr) {
    return "error: no I/O port at " + busAddressText(sevenBitAddress(kIoPortAddress));
  }
  std::uint8_t levels = 0;
  // "io in HH" sets the input levels first; a malformed value with three words falls through to
  // the usage error. Both valid forms end by reporting the latch.
  if (words.size() == 3 && words[1] == "in" && parseHexByte(words[2], levels)) {
    port->setInputs(levels);
  } else if (words.size() != 1) {
    return "error: usage: io [in HH]";
  }
  return "ok io latch " + hexByte(port->latch());
}

}  // namespace sim
