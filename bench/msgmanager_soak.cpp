// The Message Manager's soak: the program's own windows without a display (the headless backend,
// on the real clock) against vantor-sim on a pseudo-terminal, worked through its controls by
// their names as a user works them, for thousands of transactions while the soak puts the
// simulator's faults on the line and the bus.
//
//   msgmanager_soak [--transactions N] [--seed S] [--model M]
//
// M is a model vantor-sim plays and the program drives: vantor, vantor-du, varclk, nx, qx
// (default), lx, dorrit. One step at a time, each with at most one fault (busy, arbitration loss,
// bus error, bus time-out, missing acknowledge, slow answers, a lost or corrupted byte of the
// adapter's next transmission, a short silence, and now and then a silence that loses the link):
//
// - master Tx of 1 to 15 bytes to the EEPROM at A0 (its lower half), master TxRx of its pointer
//   and 1 to 16 bytes from its upper half (which nothing writes), master Rx of 1 to 16 bytes from
//   the I/O port at 40 (its pins set by the soak), single or on Auto Repeat, the data typed into
//   the master data dialog; now and then without a stop (a repeated start), and then once more
//   with one, which lets the bus go;
// - the simulator's other master writing to the adapter's address, reading from it (the slave
//   text changed in its dialog now and then), and sending general calls;
// - on Vantor/QX and /LX the /INT output driven by its buttons and the /INT input by the
//   simulator, watched by the monitor.
//
// What it checks, from the program's console (every line of the events pane, with the received
// messages), the panes, the serial trace and the simulator:
// - every master operation ends in exactly one outcome line before the next begins, the one its
//   fault allows (a completion of its own kind, the bus fault's report, a library refusal, or a
//   resynchronisation or loss of the link while it was out);
// - every byte read is the device's (the EEPROM's upper half, the port's pins), every byte
//   written reaches the EEPROM (the simulator's dump, after every step) and nothing else changes
//   there; the other master's messages reach the received pane and its reads get the slave
//   text; the /INT reports follow the line; on the ASCII models every data reply on the wire
//   reaches the received pane as it came (a corrupted byte included, which the protocol cannot
//   notice), in order;
// - no step fails to come to rest within its limit; the panes never hold more than 10,000 lines.
//   A run of 5,000 transactions or more takes them past that limit once, a third of the way in,
//   with one master receive on Auto Repeat until the events pane starts afresh (and the received
//   pane with it); the process's memory at the end must be what it was then (a shorter run
//   compares with its first tenth).
// Links the program gives up (the library's "not responding", the ASCII resynchronisations used
// up) and the bus time-out (which leaves the master buttons to Close and Open) are opened again
// through Open and the setup dialog, as a user does.
//
// Exit status: 0 every check held, 1 a check failed, 2 a bad command line or no simulator.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "msgmanager/data_edit_dialogs.h"
#include "msgmanager/setup_dialog.h"
#include "msgmanager/testing/window_fixture.h"
#include "platform/loop.h"
#include "platform/testing/serial_trace_reader.h"
#include "sim/bus_address.h"
#include "sim/testing/sim_process.h"

namespace msgmanager::testing {
namespace {

using adapters::AdapterModel;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// ---- The command line ---------------------------------------------------------------------

struct SoakModel {
  const char* name;  // --model, and vantor-sim's
  AdapterModel model;
  bool frames;
  bool intLines;  // the /INT output and its monitor
};

constexpr SoakModel kModels[] = {
    {"vantor", AdapterModel::Vantor, true, false},
    {"vantor-du", AdapterModel::VantorDU, true, false},
    {"varclk", AdapterModel::VarClk, true, false},
    {"nx", AdapterModel::VantorNX, false, false},
    {"qx", AdapterModel::VantorQX, false, true},
    {"lx", AdapterModel::VantorLX, false, true},
    {"dorrit", AdapterModel::Dorrit, false, false},
};

struct Options {
  long transactions = 10000;
  unsigned seed = 1;
  const SoakModel* model = &kModels[4];
};

Options options;
// Set when the soak could not run at all, for the exit status.
bool noSimulator = false;

bool parseOptions(int argc, char** argv, Options& parsed) {
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    if (i + 1 >= argc) {
      return false;
    }
    const std::string value = argv[i + 1];
    char* end = nullptr;
    if (name == "--transactions") {
      parsed.transactions = std::strtol(value.c_str(), &end, 10);
      if (*end != '\0' || parsed.transactions < 1) {
        return false;
      }
    } else if (name == "--seed") {
      parsed.seed = static_cast<unsigned>(std::strtoul(value.c_str(), &end, 10));
      if (*end != '\0' || value.empty()) {
        return false;
      }
    } else if (name == "--model") {
      const auto* found = std::find_if(std::begin(kModels), std::end(kModels),
                                       [&](const SoakModel& m) { return value == m.name; });
      if (found == std::end(kModels)) {
        return false;
      }
      parsed.model = found;
    } else {
      return false;
    }
  }
  return true;
}

// ---- Texts --------------------------------------------------------------------------------

constexpr std::uint8_t kEeprom = 0xA0;
constexpr std::uint8_t kIoPort = 0x40;
constexpr std::uint8_t kOwnAddress = 0x6E;  // the setup dialog's default
// How the simulator's commands and events name it: in 7-bit form.
const std::string kOwnAddressText = sim::busAddressText(sim::sevenBitAddress(kOwnAddress));
constexpr std::size_t kUpperHalf = 0x80;
constexpr int kPaneLimit = 10000;
// The longest a step may take to come to rest: an ASCII link that stops answering costs the
// watchdog's 10 s and ten reopening attempts before the program gives it up.
constexpr platform::Millis kStepLimitMs = 120000;

std::string hex2(unsigned value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

std::string hexWords(const Bytes& bytes) {
  std::string text;
  for (const std::uint8_t b : bytes) {
    text += (text.empty() ? "" : " ") + hex2(b);
  }
  return text;
}

// The received pane's text of some bytes with "Hex Display" checked.
std::string displayOf(const Bytes& bytes) {
  std::string text;
  for (const std::uint8_t b : bytes) {
    text += "~" + hex2(b);
  }
  return text;
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The number between the last "(" and ")" of a line, -1 when there is none.
long countIn(const std::string& line) {
  const auto open = line.rfind('(');
  if (open == std::string::npos) {
    return -1;
  }
  return std::strtol(line.c_str() + open + 1, nullptr, 10);
}

// "~41", or the character itself when it may stand for itself: the rule of the data dialogs.
std::string dataTextOf(const Bytes& bytes, std::mt19937& random) {
  std::string text;
  for (const std::uint8_t b : bytes) {
    if (b >= 0x20 && b <= 0x7D && (random() & 1) != 0) {
      text.push_back(static_cast<char>(b));
    } else {
      text += "~" + hex2(b);
    }
  }
  return text;
}

Bytes bytesOfReply(const std::string& line) {
  // The groups after the token: " HH" each; digits that are not hexadecimal give 0.
  Bytes bytes;
  for (std::size_t at = 5; at + 2 <= line.size(); at += 3) {
    const std::string digits = line.substr(at, 2);
    char* end = nullptr;
    const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
    bytes.push_back(end == digits.c_str() + 2 && std::isxdigit(digits[0]) != 0
                        ? static_cast<std::uint8_t>(value)
                        : 0);
  }
  return bytes;
}

std::size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  std::size_t resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// ---- The program's console ----------------------------------------------------------------

// Each line the program writes to its console, as it is written, without its time stamp.
class ConsoleLines : public std::streambuf {
 public:
  explicit ConsoleLines(std::function<void(const std::string&)> onLine)
      : onLine_(std::move(onLine)) {}

 protected:
  int overflow(int c) override {
    if (c != traits_type::eof()) {
      take(static_cast<char>(c));
    }
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize n) override {
    for (std::streamsize i = 0; i < n; ++i) {
      take(text[i]);
    }
    return n;
  }

 private:
  void take(char c) {
    if (c != '\n') {
      line_.push_back(c);
      return;
    }
    constexpr std::size_t kStamp = 13;  // "hh:mm:ss.mmm "
    onLine_(line_.size() >= kStamp ? line_.substr(kStamp) : "?" + line_);
    line_.clear();
  }

  std::function<void(const std::string&)> onLine_;
  std::string line_;
};

// ---- What the soak saw --------------------------------------------------------------------

struct Tally {
  long transactions = 0;
  long steps = 0;
  std::map<std::string, long> outcomes;  // of master operations
  std::map<std::string, long> others;    // the other master's messages, /INT
  std::map<std::string, long> faults;
  long resyncAttempts = 0;
  long linksReopened = 0;
  long bytesRead = 0;
  long bytesWritten = 0;
  long slaveBytes = 0;
  long wireReplies = 0;
  int largestPane = 0;
  long paneClears = 0;
  double slowestStep = 0;
  std::string slowestStepWas;
  long paneLines = 0;
  long failed = 0;
  std::vector<std::string> failures;  // the first twenty

  void fail(const std::string& what) {
    if (++failed <= 20) {
      failures.push_back(what);
    }
  }
};

enum class OpKind { Tx, Rx, TxRx };

const char* nameOf(OpKind kind) {
  return kind == OpKind::Tx ? "Master Tx" : kind == OpKind::Rx ? "Master Rx" : "Master TxRx";
}

// What the soak set up for the master operations; Auto Repeat and a resynchronised link issue
// the last one again with the same controls.
struct MasterSetup {
  OpKind kind = OpKind::Tx;
  std::uint8_t address = kEeprom;
  Bytes transmit;         // pointer first, for the EEPROM
  std::size_t count = 1;  // bytes to read
  Bytes expected;         // what a read must bring
};

// Lines that end a master operation, and what they are counted as.
const std::map<std::string, std::string>& outcomeLines() {
  static const std::map<std::string, std::string> kLines = {
      {"** Master Tx Transfer Complete **", "Master Tx complete"},
      {"** Master Rx Transfer Complete **", "Master Rx complete"},
      {"** Master TxRx Transfer Complete **", "Master TxRx complete"},
      {"** Host Adapter Busy **", "busy"},
      {"** I2C Bus Error Detected **", "bus error"},
      {"** Addressed Slave Not Acknowledging **", "not acknowledged"},
      {"** I2C Master Bus Arbitration Loss Detected **", "arbitration loss"},
      {"** I2C Bus TimeOut Detected **", "bus time-out"},
      {"**Invalid Command Argument**", "invalid argument"},
      {"I2C Link Operation in Progress", "refused"},
      {"Operation Not Accepted", "refused"},
      {"I2C Link Not Open", "refused"},
      {"System Failure, See Log File", "refused"},
  };
  return kLines;
}

const std::string kResyncPrefix = "<< COMMUNICATION TIME-OUT (";
const std::string kTimeOutPrefix = "<< TIME-OUT:";

// The master operations as the console shows them: each begins with its lines of bytes to write
// and read and must end with one outcome before the next begins.
class OperationLedger {
 public:
  struct Operation {
    long number = 0;
    OpKind kind = OpKind::Tx;
    std::string outcome;  // "" while it is out
    std::optional<std::string> received;
    long receivedCount = -1;
    long acknowledged = -1;
  };

  OperationLedger(Tally& tally, bool frames, std::function<void(const Operation&)> ended)
      : tally_(tally), frames_(frames), ended_(std::move(ended)) {}

  void take(const std::string& line) {
    const std::string before = std::exchange(last_, line);
    if (startsWith(line, "Master Tx bytes to write (")) {
      begin(OpKind::Tx);
    } else if (startsWith(line, "Master Rx bytes to read (")) {
      if (startsWith(before, "Master Tx bytes to write (") && open() && !op_.outcome.size()) {
        op_.kind = OpKind::TxRx;  // both lines come from one click
      } else {
        begin(OpKind::Rx);
      }
    } else if (startsWith(line, "Master Tx bytes acknowledged (")) {
      if (open()) {
        op_.acknowledged = countIn(line);
      }
    } else if (startsWith(line, "Master Rx bytes received (")) {
      if (open()) {
        op_.receivedCount = countIn(line);
      } else if (std::exchange(receiveTrails_, false)) {
        ++tally_.outcomes["receive reply after a failed transmit"];
      } else {
        tally_.fail("\"" + line + "\" with no master operation out");
      }
    } else if (startsWith(line, "Received: ") && startsWith(before, "Master Rx bytes received (") &&
               open()) {
      op_.received = line.substr(10);
    } else if (const auto found = outcomeLines().find(line); found != outcomeLines().end()) {
      end(line, found->second);
    } else if (startsWith(line, kResyncPrefix)) {
      ++tally_.resyncAttempts;
      if (open()) {
        end(line, "link resynchronised");  // issued again once the link is back
      }
    } else if (startsWith(line, kTimeOutPrefix)) {
      if (open()) {
        end(line, "link lost");
      }
    }
  }

  bool open() const { return started_ && op_.outcome.empty(); }
  long started() const { return op_.number; }

 private:
  void begin(OpKind kind) {
    if (open()) {
      tally_.fail("master operation " + std::to_string(op_.number) + " (" + nameOf(op_.kind) +
                  ") ended without an outcome");
    }
    started_ = true;
    op_ = Operation{.number = op_.number + 1, .kind = kind};
    ++tally_.transactions;
  }

  void end(const std::string& line, const std::string& outcome) {
    if (!open()) {
      tally_.fail("\"" + line + "\" after master operation " + std::to_string(op_.number) +
                  " had ended with \"" + op_.outcome + "\"");
      return;
    }
    if (outcome.ends_with(" complete") && outcome != std::string(nameOf(op_.kind)) + " complete") {
      tally_.fail("master operation " + std::to_string(op_.number) + " (" + nameOf(op_.kind) +
                  ") ended with \"" + line + "\"");
    }
    op_.outcome = outcome;
    ++tally_.outcomes[outcome];
    // An ASCII transmit-then-receive is answered once for each part: after a failed transmit
    // the receive's reply still brings its data, and nothing more.
    receiveTrails_ = !frames_ && op_.kind == OpKind::TxRx && kBusFaults.contains(outcome);
    ended_(op_);
  }

  inline static const std::set<std::string> kBusFaults = {"busy", "bus error", "not acknowledged",
                                                          "arbitration loss", "bus time-out"};

  Tally& tally_;
  bool frames_;
  std::function<void(const Operation&)> ended_;
  Operation op_;
  bool started_ = false;
  bool receiveTrails_ = false;
  std::string last_;
};

// ---- The steps ----------------------------------------------------------------------------

enum class Action { Tx, Rx, TxRx, SlaveWrite, SlaveRead, GeneralCall, IntOutput, IntInput };

enum class FaultKind { None, Bus, Slow, LineOnce, ShortSilence, LinkLoss };

struct Fault {
  FaultKind kind = FaultKind::None;
  std::string name;  // as vantor-sim names it
  std::string line;  // a bus fault's report
  platform::Millis ms = 0;
};

class MsgmanagerSoak : public WindowTest {
 public:
  MsgmanagerSoak() : WindowTest(ui::testing::TestClock::Real) {}

 protected:
  void TearDown() override {
    WindowTest::TearDown();
    windows_.reset();  // before the console stream it writes to
  }

  void run();

 private:
  // ---- the program ------------------------------------------------------------------------
  TMain& w() { return main(); }
  void onConsoleLine(const std::string& line);
  void onOperationEnded(const OperationLedger::Operation& op);
  void reopen();
  bool atRest();
  bool settle(platform::Millis limitMs);
  // Runs the program until the simulator prints a line beginning with `prefix`; "" at the limit.
  std::string awaitSimEvent(const std::string& prefix, platform::Millis limitMs);
  void drainSimEvents();
  int randomIn(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }

  // ---- a step -------------------------------------------------------------------------------
  Action pickAction();
  Fault pickFault(Action action);
  void runStep();
  void setUpMaster(Action action);
  void typeMasterData(const Bytes& bytes);
  void runMaster(Action action, const Fault& fault);
  void runSlaveWrite(bool generalCall, const Fault& fault);
  void runSlaveRead(const Fault& fault);
  void takeSlaveMessage(const std::string& shown);
  void runIntOutput(const Fault& fault);
  void runIntInput(const Fault& fault);
  void checkIntReport(bool lineBefore, const Fault& fault, const char* changed);
  // A short silence lasts its time from the step's first traffic on.
  void endShortSilence(const Fault& fault) {
    if (fault.kind == FaultKind::ShortSilence) {
      pass(fault.ms);
      sim_.command("fault silence off");
    }
  }
  bool lineFault(const Fault& fault) const {
    return fault.kind == FaultKind::LineOnce || fault.kind == FaultKind::ShortSilence ||
           fault.kind == FaultKind::LinkLoss;
  }

  // One master receive on Auto Repeat until the events pane has reached its limit and both
  // panes have started afresh.
  void fillPanes();

  // ---- the checks ---------------------------------------------------------------------------
  void checkEeprom();
  void matchWireReplies(bool all);
  void checkPanes();
  std::string recentLines() const;

  sim::testing::SimProcess sim_;
  platform::testing::SerialTraceCapture trace_;
  Tally tally_;
  ConsoleLines consoleLines_{[this](const std::string& line) { onConsoleLine(line); }};
  std::ostream console_{&consoleLines_};
  OperationLedger ledger_{tally_, options.model->frames,
                          [this](const OperationLedger::Operation& op) { onOperationEnded(op); }};
  std::mt19937 random_{options.seed};

  MasterSetup master_;
  std::optional<std::uint8_t> target_;  // the destination chosen in its list
  Bytes eeprom_;                        // what the simulator's EEPROM must hold
  std::uint8_t pins_ = 0xFF;
  Bytes slaveText_ = {0x00, 0x01, 0x02};  // the slave text's bytes
  bool intOutput_ = false;                // the adapter drives /INT low
  bool intInput_ = false;                 // the simulator's other device does

  // The step in progress.
  std::vector<std::string> stepLines_;
  std::vector<OperationLedger::Operation> stepOps_;
  bool stepCorrupts_ = false;  // an ASCII reply may carry a changed byte
  bool busTimeOut_ = false;

  // ASCII: the data replies on the wire and in the received pane, matched in order.
  std::string traceTail_;
  std::string traceSinceCut_;
  std::vector<std::string> wireReplies_;
  std::vector<std::string> paneReplies_;
  std::string lastCountLine_;

  // The other master's messages not yet shown, in the order it sent them.
  struct SentMessage {
    std::string title;
    std::string display;
    bool mayBeLost = false;
    long number = 0;
  };
  std::deque<SentMessage> sentSlaveMessages_;
  long slaveMessagesSent_ = 0;
  std::string lastSlaveTitle_;
  std::vector<std::string> recent_;
};

void MsgmanagerSoak::onConsoleLine(const std::string& line) {
  stepLines_.push_back(line);
  recent_.push_back(line);
  if (recent_.size() > 12) {
    recent_.erase(recent_.begin());
  }
  ++tally_.paneLines;
  if (startsWith(line, "** I2C Bus TimeOut Detected **")) {
    busTimeOut_ = true;
  }
  // Every received message, master or slave, in the order it was shown.
  if (line == "** I2C General Call Recieved **" || line == "** I2C Slave Message Received **") {
    lastSlaveTitle_ = line;
  }
  if (startsWith(line, "Received: ") && (startsWith(lastCountLine_, "Master Rx bytes received (") ||
                                         startsWith(lastCountLine_, "Slave Rx Bytes Received ("))) {
    paneReplies_.push_back(line.substr(10));
    if (startsWith(lastCountLine_, "Slave Rx Bytes Received (")) {
      takeSlaveMessage(line.substr(10));
    }
  }
  lastCountLine_ = line;
  ledger_.take(line);
}

void MsgmanagerSoak::onOperationEnded(const OperationLedger::Operation& op) {
  stepOps_.push_back(op);
  const bool read = op.kind != OpKind::Tx;
  if (op.outcome == std::string(nameOf(op.kind)) + " complete" && read) {
    if (op.receivedCount != static_cast<long>(master_.count)) {
      tally_.fail("master operation " + std::to_string(op.number) + " read " +
                  std::to_string(op.receivedCount) + " bytes of " + std::to_string(master_.count));
    } else if (!op.received || (*op.received != displayOf(master_.expected) && !stepCorrupts_)) {
      tally_.fail("master operation " + std::to_string(op.number) + " (" + nameOf(op.kind) +
                  " of " + hex2(master_.address) + ") showed \"" + op.received.value_or("") +
                  "\", the device holds \"" + displayOf(master_.expected) + "\"");
    } else {
      tally_.bytesRead += op.receivedCount;
    }
  }
  if (op.kind != OpKind::Rx && options.model->frames && op.acknowledged >= 0 &&
      op.acknowledged != static_cast<long>(master_.transmit.size())) {
    tally_.fail("master operation " + std::to_string(op.number) + ": " +
                std::to_string(op.acknowledged) + " bytes acknowledged of " +
                std::to_string(master_.transmit.size()));
  }
}

bool MsgmanagerSoak::atRest() {
  TMain& m = w();
  const bool closed = m.OpenButton.Enabled();
  const bool idle = m.MasterTxButton.Enabled() || busTimeOut_;
  return (closed || idle) && !m.AutoRepeatTimer.Enabled() && !m.WatchdogTimer.Enabled() &&
         !m.VantorNXOpenP2Timer.Enabled();
}

bool MsgmanagerSoak::settle(platform::Millis limitMs) {
  return passUntil([this] { return atRest(); }, limitMs);
}

std::string MsgmanagerSoak::awaitSimEvent(const std::string& prefix, platform::Millis limitMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
  while (Clock::now() < deadline) {
    for (std::string line = sim_.line(std::chrono::milliseconds(0)); !line.empty();
         line = sim_.line(std::chrono::milliseconds(0))) {
      if (startsWith(line, prefix)) {
        return line;
      }
    }
    pass(5);
  }
  return "";
}

void MsgmanagerSoak::drainSimEvents() {
  while (!sim_.line(std::chrono::milliseconds(0)).empty()) {
  }
}

void MsgmanagerSoak::reopen() {
  for (int attempt = 1; attempt <= 3; ++attempt) {
    openLink([](TForm4& dialog) {
      if (dialog.IntMonitor.Enabled()) {
        dialog.IntMonitor.setChecked(true);
      }
    });
    if (passUntil([this] { return w().CloseButton.Enabled() || w().OpenButton.Enabled(); },
                  kStepLimitMs) &&
        w().CloseButton.Enabled()) {
      settle(kStepLimitMs);
      intOutput_ = false;  // the open resets the adapter, which lets /INT go
      drainSimEvents();
      return;
    }
  }
  tally_.fail("the link did not open again: " + recentLines());
}

std::string MsgmanagerSoak::recentLines() const {
  std::string text;
  for (const std::string& line : recent_) {
    text += "\n    " + line;
  }
  return text;
}

// ---- Choosing a step ----------------------------------------------------------------------

Action MsgmanagerSoak::pickAction() {
  for (;;) {
    const int draw = randomIn(0, 99);
    const Action action = draw < 25   ? Action::TxRx
                          : draw < 45 ? Action::Tx
                          : draw < 58 ? Action::Rx
                          : draw < 72 ? Action::SlaveWrite
                          : draw < 82 ? Action::SlaveRead
                          : draw < 90 ? Action::GeneralCall
                          : draw < 95 ? Action::IntOutput
                                      : Action::IntInput;
    const bool intStep = action == Action::IntOutput || action == Action::IntInput;
    if (!intStep || options.model->intLines) {
      return action;
    }
  }
}

// About a third of the steps get a fault: a quarter of the master operations a bus fault (the
// bus time-out, which costs a Close and an open, the least often), 3 % of the steps slow
// answers. A lost or corrupted reply, or a silence, costs an ASCII link its 10 s watchdog and a
// reopen; the frame link's data link recovers within a second or two, so those come more often
// there.
Fault MsgmanagerSoak::pickFault(Action action) {
  const bool master = action == Action::Tx || action == Action::Rx || action == Action::TxRx;
  static const struct {
    const char* name;
    const char* line;
    int weight;  // of 100
  } kBusFaults[] = {
      {"busy", "** Host Adapter Busy **", 30},
      {"nack", "** Addressed Slave Not Acknowledging **", 25},
      {"arbitration", "** I2C Master Bus Arbitration Loss Detected **", 20},
      {"bus-error", "** I2C Bus Error Detected **", 15},
      {"timeout", "** I2C Bus TimeOut Detected **", 10},
  };
  if (master && chance(0.25)) {
    int draw = randomIn(0, 99);
    for (const auto& bus : kBusFaults) {
      if (draw < bus.weight) {
        return {FaultKind::Bus, bus.name, bus.line, 0};
      }
      draw -= bus.weight;
    }
  }
  if (chance(0.03)) {
    return {FaultKind::Slow, "slow", "", randomIn(20, 800)};
  }
  const double lineRate = options.model->frames ? 0.02 : 0.002;
  const double line = std::uniform_real_distribution<double>(0, 1)(random_);
  if (line < lineRate) {
    return {FaultKind::LineOnce, chance(0.5) ? "lose" : "corrupt", "", 0};
  }
  if (line < lineRate * 1.5) {
    return {FaultKind::ShortSilence, "silence", "", randomIn(200, 1500)};
  }
  // Only an operation that awaits a reply finds a silent link out.
  if (master && line < lineRate * 1.5 + 0.0005) {
    return {FaultKind::LinkLoss, "silence", "", 0};
  }
  return {};
}

const char* nameOf(Action action) {
  switch (action) {
    case Action::Tx:
      return "master Tx";
    case Action::Rx:
      return "master Rx";
    case Action::TxRx:
      return "master TxRx";
    case Action::SlaveWrite:
      return "slave write";
    case Action::SlaveRead:
      return "slave read";
    case Action::GeneralCall:
      return "general call";
    case Action::IntOutput:
      return "/INT output";
    case Action::IntInput:
      return "/INT input";
  }
  return "?";
}

void MsgmanagerSoak::runStep() {
  const auto stepStarted = Clock::now();
  ++tally_.steps;
  stepLines_.clear();
  stepOps_.clear();
  busTimeOut_ = false;
  const Action action = pickAction();
  const Fault fault = pickFault(action);
  stepCorrupts_ = !options.model->frames && fault.kind != FaultKind::None &&
                  fault.kind != FaultKind::Bus && fault.kind != FaultKind::Slow;
  if (fault.kind != FaultKind::None) {
    ++tally_.faults[fault.kind == FaultKind::LinkLoss ? "silence losing the link" : fault.name];
  }
  switch (fault.kind) {
    case FaultKind::None:
      break;
    case FaultKind::Bus:
    case FaultKind::LineOnce:
      sim_.command("fault " + fault.name + " once");
      break;
    case FaultKind::Slow:
      sim_.command("fault slow " + std::to_string(fault.ms));
      break;
    case FaultKind::ShortSilence:
    case FaultKind::LinkLoss:
      sim_.command("fault silence on");
      break;
  }

  switch (action) {
    case Action::Tx:
    case Action::Rx:
    case Action::TxRx:
      runMaster(action, fault);
      break;
    case Action::SlaveWrite:
      runSlaveWrite(false, fault);
      break;
    case Action::GeneralCall:
      runSlaveWrite(true, fault);
      break;
    case Action::SlaveRead:
      runSlaveRead(fault);
      break;
    case Action::IntOutput:
      runIntOutput(fault);
      break;
    case Action::IntInput:
      runIntInput(fault);
      break;
  }

  if (fault.kind == FaultKind::LinkLoss) {
    // The link has gone quiet for good: the program gives it up by itself.
    if (!passUntil([this] { return w().OpenButton.Enabled() && atRest(); }, kStepLimitMs)) {
      tally_.fail("a silent adapter's link was never given up: " + recentLines());
    }
  }
  if (fault.kind != FaultKind::None) {
    sim_.command("fault " + fault.name + " off");
  }
  if (!settle(kStepLimitMs)) {
    tally_.fail("step " + std::to_string(tally_.steps) + " did not come to rest within " +
                std::to_string(kStepLimitMs / 1000) + " s: " + recentLines());
    return;
  }
  if (busTimeOut_ && w().CloseButton.Enabled()) {
    w().CloseButton.click();  // only Close and a new open give the master buttons back
    settle(kStepLimitMs);
  }
  if (w().OpenButton.Enabled()) {
    ++tally_.linksReopened;
    reopen();
  }
  if (std::count(stepLines_.begin(), stepLines_.end(), "** Open Successful **") > 0) {
    intOutput_ = false;
  }
  checkEeprom();
  checkPanes();
  matchWireReplies(false);
  const double seconds = std::chrono::duration<double>(Clock::now() - stepStarted).count();
  if (seconds > tally_.slowestStep) {
    tally_.slowestStep = seconds;
    tally_.slowestStepWas =
        std::string(nameOf(action)) + (fault.kind == FaultKind::None ? "" : " under " + fault.name);
  }
}

// ---- Master operations ----------------------------------------------------------------------

void MsgmanagerSoak::typeMasterData(const Bytes& bytes) {
  const std::string text = dataTextOf(bytes, random_);
  headless().expectModal<TForm9>([&text](TForm9& dialog) {
    dialog.SendData2.setText(text);
    dialog.OKBitBtn.click();
    return ui::mrNone;
  });
  w().SendDataMouseDown();
}

void MsgmanagerSoak::setUpMaster(Action action) {
  MasterSetup setup;
  if (action == Action::Tx) {
    setup.kind = OpKind::Tx;
    const int length = randomIn(1, 15);
    const int page = randomIn(0, 7);
    const int start = randomIn(0, 16 - length);
    setup.transmit.push_back(static_cast<std::uint8_t>(page * 16 + start));
    for (int i = 0; i < length; ++i) {
      setup.transmit.push_back(static_cast<std::uint8_t>(randomIn(0, 255)));
    }
  } else if (action == Action::TxRx) {
    setup.kind = OpKind::TxRx;
    setup.count = static_cast<std::size_t>(randomIn(1, 16));
    const auto pointer = static_cast<std::size_t>(randomIn(kUpperHalf, 0xFF));
    setup.transmit = {static_cast<std::uint8_t>(pointer)};
    for (std::size_t i = 0; i < setup.count; ++i) {
      setup.expected.push_back(eeprom_[(pointer + i) & 0xFF]);
    }
  } else {
    setup.kind = OpKind::Rx;
    setup.address = kIoPort;
    setup.count = static_cast<std::size_t>(randomIn(1, 16));
    pins_ = static_cast<std::uint8_t>(randomIn(0, 255));
    sim_.command("io in " + hex2(pins_));
    setup.expected.assign(setup.count, pins_);
  }
  if (setup.address != target_) {
    w().TargetAddrBox.userClickItem(setup.address / 2);
    target_ = setup.address;
  }
  if (setup.kind != OpKind::Rx) {
    typeMasterData(setup.transmit);
  }
  w().MRCntEdit.setText(std::to_string(setup.count));
  w().TxStopCheckBox.setChecked(chance(0.8));
  w().RxStopCheckBox.setChecked(chance(0.8));
  master_ = setup;
}

void MsgmanagerSoak::runMaster(Action action, const Fault& fault) {
  setUpMaster(action);
  ui::TButton& button = action == Action::Tx   ? w().MasterTxButton
                        : action == Action::Rx ? w().MasterRxButton
                                               : w().MTxRxButton;
  const long first = ledger_.started() + 1;
  const bool repeat = chance(0.15);
  const long repeats = repeat ? randomIn(2, 8) : 1;
  w().AutoRepeat.setChecked(repeat);
  button.click();
  endShortSilence(fault);
  if (repeat) {
    // A bus error or a bus time-out ends the repetition before its count.
    passUntil(
        [this, first, repeats] {
          return (ledger_.started() >= first + repeats - 1 && !ledger_.open()) || atRest();
        },
        kStepLimitMs);
    w().AutoRepeat.setChecked(false);
  }
  if (!settle(kStepLimitMs)) {
    return;  // the step reports it
  }
  // An operation without a stop holds the bus for the next, as a repeated start: the other
  // master cannot have the bus until it is released. The step ends with the stop.
  ui::TCheckBox& stopBox = action == Action::Tx ? w().TxStopCheckBox : w().RxStopCheckBox;
  if (!stopBox.Checked() && w().MasterTxButton.Enabled()) {
    stopBox.setChecked(true);
    button.click();
    if (!settle(kStepLimitMs)) {
      return;
    }
  }
  // A bus fault meets the step's first operation that reaches the bus (a library refusal never
  // does); without a fault of the line every other operation completes or is refused.
  const OperationLedger::Operation* faulted = nullptr;
  if (fault.kind == FaultKind::Bus) {
    const auto onTheBus = std::find_if(stepOps_.begin(), stepOps_.end(),
                                       [](const auto& op) { return op.outcome != "refused"; });
    if (onTheBus != stepOps_.end()) {
      faulted = &*onTheBus;
      if (onTheBus->outcome != outcomeLines().at(fault.line)) {
        tally_.fail("master operation " + std::to_string(onTheBus->number) + " under " +
                    fault.name + " ended with \"" + onTheBus->outcome + "\"" + recentLines());
      }
    }
  }
  if (!lineFault(fault)) {
    for (const auto& op : stepOps_) {
      const bool completed = op.outcome == std::string(nameOf(op.kind)) + " complete";
      if (!completed && &op != faulted && op.outcome != "refused") {
        tally_.fail("master operation " + std::to_string(op.number) + " (" + nameOf(op.kind) +
                    ") ended with \"" + op.outcome + "\" with no fault on the line" +
                    (fault.kind == FaultKind::None ? "" : " (" + fault.name + ")") + recentLines());
      }
    }
  }
}

// ---- The other master -----------------------------------------------------------------------

void MsgmanagerSoak::runSlaveWrite(bool generalCall, const Fault& fault) {
  Bytes bytes(static_cast<std::size_t>(randomIn(1, 16)));
  for (std::uint8_t& b : bytes) {
    b = static_cast<std::uint8_t>(randomIn(0, 255));
  }
  const std::string answer = sim_.command(
      generalCall ? "gc " + hexWords(bytes) : "write " + kOwnAddressText + " " + hexWords(bytes));
  ++tally_.transactions;
  ++tally_.others[generalCall ? "general call" : "slave write"];
  if (!startsWith(answer, "ok")) {
    tally_.fail("the other master's " + std::string(generalCall ? "general call" : "write") +
                " was not taken: " + answer);
    return;
  }
  endShortSilence(fault);
  // The frame link delivers every message, if need be again after a fault of the line; an
  // ASCII reply lost or changed on the line is gone.
  const bool mayBeLost = !options.model->frames && lineFault(fault);
  sentSlaveMessages_.push_back({generalCall && !options.model->frames
                                    ? "** I2C General Call Recieved **"
                                    : "** I2C Slave Message Received **",
                                displayOf(bytes), mayBeLost, ++slaveMessagesSent_});
  const long sent = slaveMessagesSent_;
  const auto taken = [this, sent] {
    return sentSlaveMessages_.empty() || sentSlaveMessages_.back().number != sent;
  };
  if (!passUntil(taken, mayBeLost ? 3000 : 10000) && !mayBeLost) {
    tally_.fail(std::string(generalCall ? "general call " : "slave write ") + hexWords(bytes) +
                " not shown within 10 s" + recentLines());
    sentSlaveMessages_.pop_back();
  }
}

// A message the received pane shows for the other master: the next one it sent, unless an
// ASCII line lost that one (then a later one) or changed it (the wire check holds the pane to
// what came).
void MsgmanagerSoak::takeSlaveMessage(const std::string& shown) {
  while (!sentSlaveMessages_.empty()) {
    const SentMessage next = sentSlaveMessages_.front();
    sentSlaveMessages_.pop_front();
    if (next.display == shown && next.title == lastSlaveTitle_) {
      tally_.slaveBytes += static_cast<long>(shown.size() / 3);
      return;
    }
    if (!next.mayBeLost) {
      tally_.fail("\"" + lastSlaveTitle_ + "\" with " + shown + " where the other master sent " +
                  next.display + recentLines());
      return;
    }
    const bool lost = !sentSlaveMessages_.empty() && sentSlaveMessages_.front().display == shown;
    if (!lost) {
      return;  // this one, changed on the line
    }
  }
  tally_.fail("\"" + lastSlaveTitle_ + "\" with " + shown + ", which the other master never sent");
}

void MsgmanagerSoak::runSlaveRead(const Fault& fault) {
  if (chance(0.2)) {
    Bytes text(static_cast<std::size_t>(randomIn(1, 12)));
    for (std::uint8_t& b : text) {
      b = static_cast<std::uint8_t>(randomIn(0, 255));
    }
    const std::string typed = dataTextOf(text, random_);
    headless().expectModal<TForm8>([&typed](TForm8& dialog) {
      dialog.SlaveDataEdit2.setText(typed);
      dialog.OKBitBtn.click();
      return ui::mrNone;
    });
    w().SlaveDataEditMouseDown();
    slaveText_ = text;
  }
  const auto count = static_cast<std::size_t>(randomIn(1, 12));
  drainSimEvents();
  const std::string answer = sim_.command("read " + kOwnAddressText + " " + std::to_string(count));
  ++tally_.transactions;
  ++tally_.others["slave read"];
  if (!startsWith(answer, "ok")) {
    tally_.fail("the other master's read was not taken: " + answer);
    return;
  }
  endShortSilence(fault);
  // An ASCII "/STR" lost on the line leaves nothing for the program to notice (a line of three
  // characters is dropped, and no reply is awaited): the other master waits, its clock
  // stretched, until the adapter's link closes, which ends its read with FF bytes. A user who
  // finds the other side stuck closes the link; so does the soak, and opens it again.
  const bool mayBeLost = !options.model->frames && lineFault(fault);
  std::string event = awaitSimEvent("event read", mayBeLost ? 15000 : kStepLimitMs);
  if (event.empty() && mayBeLost && w().CloseButton.Enabled()) {
    ++tally_.others["slave read lost, link closed"];
    w().CloseButton.click();
    event = awaitSimEvent("event read", 10000);
  }
  Bytes expected(slaveText_.begin(), slaveText_.begin() + std::min(count, slaveText_.size()));
  expected.resize(count, 0xFF);  // what the text does not give reads as the idle line
  const std::string wanted = "event read " + kOwnAddressText + " " + hexWords(expected);
  if (event == wanted) {
    tally_.slaveBytes += static_cast<long>(count);
  } else if (!lineFault(fault) || event.empty()) {
    tally_.fail("the other master read \"" + event + "\", not \"" + wanted + "\"" + recentLines());
  }
}

// ---- /INT ---------------------------------------------------------------------------------

void MsgmanagerSoak::runIntOutput(const Fault& fault) {
  const bool assert = !intOutput_;
  const bool lineBefore = intOutput_ || intInput_;
  drainSimEvents();
  (assert ? w().AssertIntBtn : w().ReleaseIntBtn).click();
  endShortSilence(fault);
  ++tally_.transactions;
  ++tally_.others[assert ? "/INT asserted" : "/INT released"];
  const std::string wanted = assert ? "event int asserted" : "event int released";
  const std::string event = awaitSimEvent("event int", lineFault(fault) ? 1000 : 5000);
  if (event == wanted) {
    intOutput_ = assert;
  } else if (!lineFault(fault)) {  // a silent adapter does not hear the command
    tally_.fail("\"" + std::string(assert ? "Assert" : "Release") + " /INT\" gave \"" + event +
                "\"");
  }
  checkIntReport(lineBefore, fault, "output");
}

void MsgmanagerSoak::runIntInput(const Fault& fault) {
  const bool lineBefore = intOutput_ || intInput_;
  intInput_ = !intInput_;
  sim_.command(intInput_ ? "int on" : "int off");
  endShortSilence(fault);
  ++tally_.transactions;
  ++tally_.others[intInput_ ? "/INT input low" : "/INT input high"];
  checkIntReport(lineBefore, fault, "input");
}

// The monitor reports each change of the line, which is low while either side pulls it low, and
// nothing when it stays as it was.
void MsgmanagerSoak::checkIntReport(bool lineBefore, const Fault& fault, const char* changed) {
  const bool lineAfter = intOutput_ || intInput_;
  const std::string report =
      lineAfter ? "**Interrupt Signal Assert Detected**" : "**Interrupt Signal Release Detected**";
  passUntil([this, &report] { return std::count(stepLines_.begin(), stepLines_.end(), report); },
            lineBefore != lineAfter ? 3000 : 100);
  const auto reports = std::count(stepLines_.begin(), stepLines_.end(), report);
  if (reports != (lineBefore != lineAfter ? 1 : 0) && !lineFault(fault)) {
    tally_.fail(std::to_string(reports) + " \"" + report + "\" after the " + changed + " changed");
  }
}

void MsgmanagerSoak::fillPanes() {
  stepLines_.clear();
  stepOps_.clear();
  setUpMaster(Action::Rx);
  w().RxStopCheckBox.setChecked(true);
  w().AutoRepeat.setChecked(true);
  w().MasterRxButton.click();
  int last = w().StatusMemo.Lines().Count();
  bool cleared = false;
  int receivedAtClear = 0;
  int eventsAtClear = 0;
  constexpr platform::Millis kFillLimitMs = 30 * 60 * 1000;
  passUntil(
      [&] {
        const int lines = w().StatusMemo.Lines().Count();
        tally_.largestPane = std::max(tally_.largestPane, lines);
        if (!cleared && lines < last) {
          cleared = true;
          receivedAtClear = w().RecMemo.Lines().Count();
          eventsAtClear = lines;
        }
        last = lines;
        return cleared || !w().AutoRepeat.Checked() || atRest();
      },
      kFillLimitMs);
  w().AutoRepeat.setChecked(false);
  settle(kStepLimitMs);
  // Each received line comes with lines of its own in the events pane: a received pane that
  // started afresh with the events pane holds fewer.
  if (!cleared) {
    tally_.fail("the events pane was never cleared at its limit: " + recentLines());
  } else if (receivedAtClear > eventsAtClear) {
    tally_.fail("the received pane held " + std::to_string(receivedAtClear) +
                " lines when the events pane had started afresh with " +
                std::to_string(eventsAtClear));
  }
  // No fault is put on here, so every repetition completes; one the library turns away (the
  // data link still busy with the one before, as on a loaded machine) is tried again by the
  // program, so it may be refused as long as another follows it.
  for (std::size_t i = 0; i < stepOps_.size(); ++i) {
    const auto& op = stepOps_[i];
    const bool retried = op.outcome == "refused" && i + 1 < stepOps_.size();
    if (op.outcome != "Master Rx complete" && !retried) {
      tally_.fail("master operation " + std::to_string(op.number) +
                  " of the long repetition ended with \"" + op.outcome + "\"");
    }
  }
  ++tally_.paneClears;
  checkPanes();
  matchWireReplies(false);
}

// ---- Checks after each step -----------------------------------------------------------------

void MsgmanagerSoak::checkEeprom() {
  const std::string answer = sim_.command("eeprom");
  std::istringstream words(answer.substr(std::min<std::size_t>(answer.size(), 10)));
  Bytes actual;
  for (std::string word; words >> word;) {
    actual.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
  }
  if (actual.size() != 256) {
    tally_.fail("the simulator's EEPROM dump: " + answer);
    return;
  }
  Bytes written = eeprom_;
  bool completed = false;
  bool maybe = false;
  for (const auto& op : stepOps_) {
    if (op.kind == OpKind::Tx) {
      completed = completed || op.outcome == "Master Tx complete";
      maybe = maybe || op.outcome == "link resynchronised" || op.outcome == "link lost";
    }
  }
  if (completed || maybe) {
    const std::size_t pointer = master_.transmit.front();
    for (std::size_t i = 1; i < master_.transmit.size(); ++i) {
      written[pointer + i - 1] = master_.transmit[i];
    }
  }
  if (actual == written && (completed || maybe)) {
    tally_.bytesWritten += completed ? static_cast<long>(master_.transmit.size() - 1) : 0;
    eeprom_ = actual;
  } else if (actual != eeprom_ || completed) {
    std::string where;
    for (std::size_t i = 0; i < 256; ++i) {
      if (actual[i] != (completed ? written[i] : eeprom_[i])) {
        where += " " + hex2(static_cast<unsigned>(i)) + ":" + hex2(actual[i]);
      }
    }
    tally_.fail("after step " + std::to_string(tally_.steps) + " the EEPROM differs at" + where);
    eeprom_ = actual;
  }
}

void MsgmanagerSoak::checkPanes() {
  const int events = w().StatusMemo.Lines().Count();
  const int received = w().RecMemo.Lines().Count();
  tally_.largestPane = std::max({tally_.largestPane, events, received});
  if (events > kPaneLimit || received > kPaneLimit) {
    tally_.fail("a pane holds " + std::to_string(std::max(events, received)) + " lines");
  }
}

// The data replies the trace shows the program received, matched in order with what the received
// pane showed. `all`: the run has ended, and both sides must be used up.
void MsgmanagerSoak::matchWireReplies(bool all) {
  if (options.model->frames) {
    return;
  }
  traceTail_ += trace_.newText();
  const auto complete = traceTail_.rfind('\n');
  if (complete != std::string::npos) {
    traceSinceCut_ += traceTail_.substr(0, complete + 1);
    traceTail_.erase(0, complete + 1);
  }
  // Only where the program's line assembler holds nothing is the trace cut: a reply across the
  // cut would be read as two.
  std::string lastByte;
  for (const auto& record : platform::testing::traceRecords(traceSinceCut_, kSimPort)) {
    if (record.Operation == "open") {
      lastByte = "\r";
    } else if (record.Operation == "read" && record.Result == "ok") {
      const std::string bytes = platform::testing::transferredBytes(record.Details);
      lastByte = bytes.empty() ? lastByte : bytes.substr(bytes.size() - 1);
    }
  }
  if (!all && !lastByte.empty() && lastByte != "\r") {
    return;
  }
  for (const std::string& line : platform::testing::hostReceivedLines(traceSinceCut_, kSimPort)) {
    const std::string token = line.substr(0, 4);
    if (token == "/MRC" || token == "/SRC" || token == "/GRC") {
      wireReplies_.push_back(line);
    }
  }
  traceSinceCut_.clear();
  const std::size_t pairs = std::min(wireReplies_.size(), paneReplies_.size());
  for (std::size_t i = 0; i < pairs; ++i) {
    if (paneReplies_[i] != displayOf(bytesOfReply(wireReplies_[i]))) {
      tally_.fail("the wire's \"" + wireReplies_[i] + "\" showed as \"" + paneReplies_[i] + "\"");
    }
  }
  tally_.wireReplies += static_cast<long>(pairs);
  wireReplies_.erase(wireReplies_.begin(), wireReplies_.begin() + static_cast<long>(pairs));
  paneReplies_.erase(paneReplies_.begin(), paneReplies_.begin() + static_cast<long>(pairs));
  if (all && (!wireReplies_.empty() || !paneReplies_.empty())) {
    tally_.fail(std::to_string(wireReplies_.size()) + " data replies on the wire and " +
                std::to_string(paneReplies_.size()) + " in the received pane left unmatched");
  }
}

// ---- The run --------------------------------------------------------------------------------

void MsgmanagerSoak::run() {
  if (!sim_.start({.model = options.model->name, .port = kSimPort})) {
    std::fprintf(stderr, "msgmanager_soak: %s\n", sim_.failure().c_str());
    noSimulator = true;
    return;
  }
  eeprom_.resize(256);
  std::string image = "eeprom 00";
  for (std::size_t i = 0; i < 256; ++i) {
    eeprom_[i] = static_cast<std::uint8_t>(i * 37 + 11);
    image += " " + hex2(eeprom_[i]);
  }
  sim_.command(image);
  start(options.model->model);
  w().runUnattended(console_);
  reopen();

  const auto started = Clock::now();
  // A long run takes the panes past their line limit once, a third of the way in, and its
  // memory is measured once they have been full; a short one measures after its first tenth.
  constexpr long kLongRun = 5000;
  const bool fills = options.transactions >= kLongRun;
  std::size_t memoryAfterWarmUp = 0;
  long nextReport = 1000;
  while (tally_.transactions < options.transactions && tally_.failed < 20) {
    runStep();
    if (fills && tally_.paneClears == 0 && tally_.transactions >= options.transactions / 3) {
      fillPanes();
      memoryAfterWarmUp = residentBytes();
    }
    if (!fills && memoryAfterWarmUp == 0 && tally_.transactions >= options.transactions / 10) {
      memoryAfterWarmUp = residentBytes();
    }
    if (tally_.transactions >= nextReport) {
      std::fprintf(stderr, "msgmanager_soak: %ld of %ld transactions, %.0f s\n",
                   tally_.transactions, options.transactions,
                   std::chrono::duration<double>(Clock::now() - started).count());
      nextReport = (tally_.transactions / 1000 + 1) * 1000;
    }
  }
  const std::size_t memoryAtEnd = residentBytes();
  if (w().CloseButton.Enabled()) {
    w().CloseButton.click();
    settle(kStepLimitMs);
  }
  w().flushConsole();
  matchWireReplies(true);
  if (ledger_.open()) {
    tally_.fail("the last master operation never ended");
  }
  for (const SentMessage& message : sentSlaveMessages_) {
    if (!message.mayBeLost) {
      tally_.fail("the other master's message " + message.display + " was never shown");
    }
  }
  constexpr std::size_t kMemoryGrowthLimit = 4 << 20;
  if (memoryAtEnd > memoryAfterWarmUp + kMemoryGrowthLimit) {
    tally_.fail("memory grew from " + std::to_string(memoryAfterWarmUp >> 20) + " MiB to " +
                std::to_string(memoryAtEnd >> 20) + " MiB");
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

  std::printf("model %s, seed %u: %ld transactions in %ld steps, %.1f s\n", options.model->name,
              options.seed, tally_.transactions, tally_.steps, seconds);
  std::printf("master operations by outcome:");
  for (const auto& [name, count] : tally_.outcomes) {
    std::printf(" %s %ld;", name.c_str(), count);
  }
  std::printf("\nthe other master and /INT:");
  for (const auto& [name, count] : tally_.others) {
    std::printf(" %s %ld;", name.c_str(), count);
  }
  std::printf("\nfaults put on:");
  for (const auto& [name, count] : tally_.faults) {
    std::printf(" %s %ld;", name.c_str(), count);
  }
  std::printf("\nresynchronisation attempts: %ld; links opened again: %ld\n", tally_.resyncAttempts,
              tally_.linksReopened);
  std::printf(
      "bytes read and checked: %ld; written and found in the EEPROM: %ld; the other master's: "
      "%ld; data replies followed from the wire to the pane: %ld\n",
      tally_.bytesRead, tally_.bytesWritten, tally_.slaveBytes, tally_.wireReplies);
  std::printf("console lines: %ld; the fullest pane: %d lines; the longest step: %.1f s (%s)\n",
              tally_.paneLines, tally_.largestPane, tally_.slowestStep,
              tally_.slowestStepWas.c_str());
  std::printf("panes cleared at their limit: %ld\n", tally_.paneClears);
  std::printf("memory: %.1f MiB %s, %.1f MiB at the end\n", memoryAfterWarmUp / 1048576.0,
              fills ? "once the panes had been full" : "after the first tenth",
              memoryAtEnd / 1048576.0);
  std::printf("failed checks: %ld\n", tally_.failed);
  for (const std::string& failure : tally_.failures) {
    std::printf("  %s\n", failure.c_str());
    ADD_FAILURE() << failure;
  }
}

TEST_F(MsgmanagerSoak, EveryOperationEndsOnceAndEveryByteReachesItsPane) {
  run();
}

}  // namespace
}  // namespace msgmanager::testing

int main(int argc, char** argv) {
  if (!msgmanager::testing::parseOptions(argc, argv, msgmanager::testing::options)) {
    std::fprintf(stderr,
                 "usage: msgmanager_soak [--transactions N] [--seed S] "
                 "[--model vantor|vantor-du|varclk|nx|qx|lx|dorrit]\n");
    return 2;
  }
  int gtestArguments = 1;
  ::testing::InitGoogleTest(&gtestArguments, argv);
  GTEST_FLAG_SET(brief, true);
  const int status = RUN_ALL_TESTS();
  return msgmanager::testing::noSimulator ? 2 : status;
}
