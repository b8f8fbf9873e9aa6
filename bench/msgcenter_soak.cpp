// The Message Center's soak: the program itself, without a window, sends a list with Auto
// Repeat to vantor-sim on a pseudo-terminal for thousands of messages while the soak puts the
// simulator's faults on the line and the bus at random moments. It checks from the program's
// console that every message sent ended with exactly one outcome, and from the list the
// program saves that every byte read sits, once and in order, in the row that asked for it.
//
//   msgcenter_soak [--messages N] [--session-messages M] [--seed S] [--model qx|lx|dorrit]
//                  [--keep DIR]
//
// The list reads the simulator's EEPROM in runs of 1 to 12 bytes (every read row a different
// length, each after a write that sets the address) and writes the I/O port. Its last message
// waits 100 ms, so Auto Repeat starts the list again even in an unattended run. A session
// sends about M messages (1000) and ends when the soak turns on the bus time-out fault: the
// list halts, and the unattended run saves it, closes the link and exits with 1. A session
// that ends otherwise (the link lost) is followed by a new one.
//
// The received data are followed from the wire to the row: the k-th "<<I2C Master Rx
// Complete>>" of the console is the k-th "/MRC" line the program's serial trace shows it
// received; it belongs to the read row that the console's last "<<Sending" names (the row
// after the write that set its address), must carry that row's number of bytes, and the saved
// list must hold, in each read row, exactly the bytes of the last reply that belongs to it (its
// placeholders when none did), and every other line as it was loaded.
//
// Exit status: 0 every check held, 1 a check failed, 2 a bad command line or no simulator.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "msgcenter/testing/msgcenter_process.h"
#include "platform/testing/port_folder.h"
#include "platform/testing/serial_trace_reader.h"
#include "platform/testing/temp_dir.h"
#include "sim/testing/sim_process.h"

namespace {

using Clock = std::chrono::steady_clock;
using msgcenter::testing::MsgcenterProcess;
using std::chrono::milliseconds;

constexpr int kPort = 3;
// Group g of the list writes the address 21 g and reads g + 1 bytes.
constexpr int kReadRows = 12;
constexpr int kAddressStep = 21;
// A session whose console shows nothing new for this long has hung.
constexpr milliseconds kQuietLimit{60000};

struct Options {
  long messages = 10000;
  long sessionMessages = 1000;
  unsigned seed = 1;
  std::string model = "qx";
  std::string keep;
};

const std::map<std::string, std::string> kModelWords = {
    {"qx", "VANTOR/QX"}, {"lx", "VANTOR/LX"}, {"dorrit", "DORRIT"}};

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      return false;
    }
    const std::string value = argv[++i];
    char* end = nullptr;
    if (arg == "--messages") {
      options.messages = std::strtol(value.c_str(), &end, 10);
      if (*end != '\0' || options.messages < 1) {
        return false;
      }
    } else if (arg == "--session-messages") {
      options.sessionMessages = std::strtol(value.c_str(), &end, 10);
      if (*end != '\0' || options.sessionMessages < 1) {
        return false;
      }
    } else if (arg == "--seed") {
      options.seed = static_cast<unsigned>(std::strtoul(value.c_str(), &end, 10));
      if (*end != '\0') {
        return false;
      }
    } else if (arg == "--model" && kModelWords.count(value) != 0) {
      options.model = value;
    } else if (arg == "--keep") {
      options.keep = value;
    } else {
      return false;
    }
  }
  return true;
}

std::string hex2(unsigned value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

// The list: for each read row its length and the line it starts as.
struct SoakList {
  std::vector<std::string> lines;        // every line of the file as written, without CR LF
  std::map<std::size_t, int> readGroup;  // line index of a read row -> its group
};

SoakList makeList() {
  SoakList list;
  list.lines.push_back("Orrin I2C Message List File V2");
  for (int row = 0; row < kReadRows; ++row) {
    const int length = row + 1;
    list.lines.push_back("$A0,W,N,$0000," + hex2(static_cast<unsigned>(row * kAddressStep)) + ",");
    std::string read = "$A0,R,Y,$0000,";
    for (int i = 0; i < length; ++i) {
      read += "FF,";
    }
    list.readGroup[list.lines.size()] = row;
    list.lines.push_back(read);
  }
  list.lines.push_back("$40,W,Y,$0000,5A,");
  list.lines.push_back("$40,W,Y,$0064,A5,");
  list.lines.push_back("AutoRepeat = ON");
  list.lines.push_back("SendOnInt = OFF");
  list.lines.push_back("End of Sequence");
  return list;
}

void writeList(const std::filesystem::path& path, const SoakList& list) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : list.lines) {
    out << line << "\r\n";
  }
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The outcome a status text reports for the message out, or "" for any other text.
std::string outcomeOf(const std::string& text) {
  static const std::vector<std::pair<std::string, std::string>> kOutcomes = {
      {"<<I2C Master Tx Complete>>", "tx complete"},
      {"<<I2C Master Rx Complete>>", "rx complete"},
      {"<<Vantor Busy>>", "busy (sent again)"},
      {"<<I2C Bus Arbitration Loss Detected>>", "arbitration loss (sent again)"},
      {"<<Addressed Slave Not Acknowledging>>", "not acknowledged"},
      {"<<I2C Bus Error Detected>>", "bus error"},
      {"<<I2C Bus TimeOut Detected>>", "bus time-out (list halted)"},
      {"<<Master Tx Msg NOT Acccepted>>", "refused (sent again)"},
      {"<< Master Rx NOT Acccepted >>", "refused (sent again)"},
      {"<< Vantor RS-232 Rx Buffer Overflow", "link lost"},
      {"<< Vantor Not Responding", "link lost"},
      {"<< TIME-OUT:", "link lost"},
  };
  for (const auto& [prefix, name] : kOutcomes) {
    if (startsWith(text, prefix)) {
      return name;
    }
  }
  return "";
}

struct Tally {
  long sent = 0;
  std::map<std::string, long> outcomes;
  std::map<std::string, long> faults;
  std::map<int, long> sessionEnds;
  long resyncs = 0;
  long readRowsChecked = 0;
  long bytesChecked = 0;
  long failed = 0;
  std::vector<std::string> failures;  // the first twenty
  void fail(const std::string& what) {
    if (++failed <= 20) {
      failures.push_back(what);
    }
  }
};

// Walks one session's status texts: every "<<Sending" begins a message, which must end with
// exactly one outcome before the next begins. A resynchronisation while a message is out is
// that message's outcome (it is not sent again); the further attempts of the same recovery
// are not.
void checkOutcomes(const std::vector<std::string>& texts, int session, Tally& tally) {
  long message = 0;
  int outcomes = 0;
  bool resynchronised = false;
  auto close = [&] {
    const int total = outcomes + (resynchronised ? 1 : 0);
    if (message > 0 && total != 1) {
      tally.fail("session " + std::to_string(session) + ", message " + std::to_string(message) +
                 ": " + std::to_string(total) + " outcomes");
    }
  };
  for (const std::string& text : texts) {
    if (startsWith(text, "<<Sending [Start]")) {
      close();
      ++message;
      ++tally.sent;
      outcomes = 0;
      resynchronised = false;
    } else if (startsWith(text, "<< COMMUNICATION TIME-OUT (")) {
      ++tally.resyncs;
      if (message > 0 && outcomes == 0 && !resynchronised) {
        resynchronised = true;
        ++tally.outcomes["resynchronised (skipped)"];
      }
    } else if (const std::string outcome = outcomeOf(text); !outcome.empty()) {
      if (message == 0) {
        if (outcome != "link lost") {
          tally.fail("session " + std::to_string(session) + ": \"" + text +
                     "\" before any message");
        }
        continue;
      }
      ++outcomes;
      ++tally.outcomes[outcome];
    }
  }
  close();
}

// The group (write row and read row) a write's status text names: "<<Sending
// [Start][xA0+W][PP]..." with PP the address it sets, 21 times the group.
int groupOfWrite(const std::string& text) {
  const std::string head = "<<Sending [Start][xA0+W][";
  if (!startsWith(text, head) || text.size() < head.size() + 2) {
    return -1;
  }
  return static_cast<int>(std::stoul(text.substr(head.size(), 2), nullptr, 16) / kAddressStep);
}

// The data text the program stores for a "/MRC" line: each byte's two characters and ",".
std::string dataTextOf(const std::string& reply) {
  std::string text;
  for (std::size_t at = 5; at + 2 <= reply.size(); at += 3) {
    text += reply.substr(at, 2) + ",";
  }
  return text;
}

std::vector<std::string> savedLines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    lines.push_back(line);
  }
  return lines;
}

// Follows every reply from the wire to its row (see the head of this file).
void checkReceivedData(const std::vector<std::string>& texts,
                       const std::vector<std::string>& received, const SoakList& list,
                       const std::filesystem::path& savedPath, int session, Tally& tally) {
  const std::string where = "session " + std::to_string(session);
  std::vector<std::string> replies;
  for (const std::string& line : received) {
    if (startsWith(line, "/MRC")) {
      replies.push_back(line);
    }
  }
  std::map<int, std::string> lastData;  // group -> the data text of its last reply
  std::size_t completions = 0;
  int group = -1;
  int readGroup = -1;
  for (const std::string& text : texts) {
    if (const int written = groupOfWrite(text); written >= 0) {
      group = written;
    } else if (startsWith(text, "<<Sending [Start][xA0+R]")) {
      readGroup = group;
    } else if (text == "<<I2C Master Rx Complete>>") {
      if (completions >= replies.size() || readGroup < 0) {
        tally.fail(where + ": a read completed without its reply on the wire");
        ++completions;
        continue;
      }
      const std::string data = dataTextOf(replies[completions++]);
      const int length = static_cast<int>(data.size() / 3);
      if (length != readGroup + 1) {
        tally.fail(where + ": the read of group " + std::to_string(readGroup) + " got " +
                   std::to_string(length) + " bytes");
      }
      lastData[readGroup] = data;
      tally.bytesChecked += length;
    }
  }
  if (completions != replies.size()) {
    tally.fail(where + ": " + std::to_string(replies.size()) + " replies on the wire, " +
               std::to_string(completions) + " reads completed");
  }

  const std::vector<std::string> saved = savedLines(savedPath);
  if (saved.size() != list.lines.size()) {
    tally.fail(where + ", saved list: " + std::to_string(saved.size()) + " lines instead of " +
               std::to_string(list.lines.size()));
    return;
  }
  for (std::size_t i = 0; i < saved.size(); ++i) {
    std::string expected = list.lines[i];
    if (const auto read = list.readGroup.find(i); read != list.readGroup.end()) {
      ++tally.readRowsChecked;
      if (const auto data = lastData.find(read->second); data != lastData.end()) {
        expected = "$A0,R,Y,$0000," + data->second;
      }
    }
    if (saved[i] != expected) {
      tally.fail(where + ", saved list line " + std::to_string(i + 1) + ": \"" + saved[i] +
                 "\" instead of \"" + expected + "\"");
    }
  }
}

std::string eepromImage() {
  std::string command = "eeprom 00";
  for (unsigned at = 0; at < 256; ++at) {
    command += " " + hex2(at);
  }
  return command;
}

// One program run: sends until `target` messages have gone out (or the run ends by itself),
// putting faults on at random moments, then halts the list with the bus time-out fault.
void runSession(int session, long target, const Options& options, const SoakList& list,
                const std::filesystem::path& folder, sim::testing::SimProcess& simulator,
                std::mt19937& random, Tally& tally) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path listPath = folder / "soak.iml";
  const std::filesystem::path savedPath = folder / "saved.iml";
  writeList(listPath, list);
  MsgcenterProcess program(folder);
  if (!program.start({kModelWords.at(options.model), "COM" + std::to_string(kPort),
                      "AUTOLOAD=" + listPath.string(), "AUTOOPEN", "AUTOSEND",
                      "AUTOSAVE=" + savedPath.string(), "AUTOEXIT"})) {
    tally.fail(program.failure());
    return;
  }
  long sent = 0;
  bool halting = false;
  auto lastProgress = Clock::now();
  Clock::time_point slowEnds{};
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  auto inject = [&](const std::string& fault) {
    simulator.command("fault " + fault);
    ++tally.faults[fault.substr(0, fault.find(' '))];
  };
  while (!program.ended()) {
    std::this_thread::sleep_for(milliseconds(pick(10, 150)));
    for (const std::string& line : program.newConsoleLines()) {
      lastProgress = Clock::now();
      sent += line.find(" <<Sending [Start]") != std::string::npos ? 1 : 0;
    }
    if (Clock::now() - lastProgress > kQuietLimit) {
      tally.fail("session " + std::to_string(session) + ": no status change for " +
                 std::to_string(kQuietLimit.count()) + " ms");
      break;
    }
    if (slowEnds != Clock::time_point{} && Clock::now() >= slowEnds) {
      simulator.command("fault slow off");
      slowEnds = {};
    }
    if (sent >= target) {
      if (!halting) {
        simulator.command("fault slow off");
        simulator.command("fault timeout on");
        halting = true;
      }
      continue;
    }
    const int draw = pick(0, 999);
    if (draw < 250) {
      inject("busy once");
    } else if (draw < 350) {
      inject("arbitration once");
    } else if (draw < 500) {
      inject("nack once");
    } else if (draw < 580) {
      inject("bus-error once");
    } else if (draw < 586) {
      inject("lose once");
    } else if (draw < 590) {
      inject("silence on");
      std::this_thread::sleep_for(milliseconds(pick(200, 1500)));
      simulator.command("fault silence off");
    } else if (draw < 600 && slowEnds == Clock::time_point{}) {
      inject("slow " + std::to_string(pick(20, 800)));
      slowEnds = Clock::now() + milliseconds(pick(100, 2000));
    }
  }
  const int status = program.finish(milliseconds(30000));
  simulator.command("fault timeout off");
  simulator.command("fault slow off");
  ++tally.sessionEnds[status];
  if (!program.failure().empty()) {
    tally.fail("session " + std::to_string(session) + ": " + program.failure());
  }
  const std::vector<std::string> texts = program.statusLines();
  checkOutcomes(texts, session, tally);
  if (status == 1) {
    checkReceivedData(texts, platform::testing::hostReceivedLines(program.trace(), kPort), list,
                      savedPath, session, tally);
  } else if (status != 2) {
    tally.fail("session " + std::to_string(session) + " ended with " + std::to_string(status));
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: msgcenter_soak [--messages N] [--session-messages M] [--seed S] "
                 "[--model qx|lx|dorrit] [--keep DIR]\n");
    return 2;
  }
  platform::testing::PortFolder ports;
  platform::testing::TempDir work;
  const std::filesystem::path folder =
      options.keep.empty() ? work.path() : std::filesystem::path(options.keep);
  sim::testing::SimProcess simulator;
  if (!simulator.start({.model = options.model, .port = kPort})) {
    std::fprintf(stderr, "msgcenter_soak: %s\n", simulator.failure().c_str());
    return 2;
  }
  if (!startsWith(simulator.command(eepromImage()), "ok")) {
    std::fprintf(stderr, "msgcenter_soak: the simulator did not take the EEPROM image\n");
    return 2;
  }
  const SoakList list = makeList();
  std::mt19937 random(options.seed);
  Tally tally;
  const auto started = Clock::now();
  for (int session = 1; tally.sent < options.messages && tally.failures.empty(); ++session) {
    const std::filesystem::path sessionFolder = folder / ("session-" + std::to_string(session));
    runSession(session, std::min(options.messages - tally.sent, options.sessionMessages), options,
               list, sessionFolder, simulator, random, tally);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();

  std::printf("model %s, seed %u: %ld messages sent in %.1f s\n", options.model.c_str(),
              options.seed, tally.sent, seconds);
  std::printf("sessions by exit status:");
  for (const auto& [status, count] : tally.sessionEnds) {
    std::printf(" %d: %ld", status, count);
  }
  std::printf("\noutcomes:");
  for (const auto& [name, count] : tally.outcomes) {
    std::printf(" %s %ld;", name.c_str(), count);
  }
  std::printf("\nfaults put on:");
  for (const auto& [name, count] : tally.faults) {
    std::printf(" %s %ld;", name.c_str(), count);
  }
  std::printf("\nresynchronisation attempts: %ld\n", tally.resyncs);
  std::printf(
      "received bytes followed from the wire to their rows: %ld; read rows checked in "
      "the saved lists: %ld\n",
      tally.bytesChecked, tally.readRowsChecked);
  std::printf("failed checks: %ld\n", tally.failed);
  for (const std::string& failure : tally.failures) {
    std::printf("  %s\n", failure.c_str());
  }
  return tally.failures.empty() ? 0 : 1;
}
