// The vantor program as a user runs it, against vantor-sim on a pseudo-terminal: one
// frame-based and two ASCII models, every command's output and exit status, its JSON, its
// progress on a terminal, output lost to a full disk, and a user who may not open the port.

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "platform/pty.h"
#include "platform/testing/case_name.h"
#include "platform/testing/child_process.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/poll_until.h"
#include "platform/testing/port_folder.h"
#include "platform/testing/serial_trace_reader.h"
#include "sim/testing/sim_process.h"

namespace tools {
namespace {

using Lines = std::vector<std::string>;
using std::chrono::milliseconds;

// Port number of the simulator and of every vantor run here; the program names it COM3 in its
// messages, as the expected texts show.
constexpr int kPort = 3;
// A frame-based scan of 112 addresses takes about 12 s.
constexpr milliseconds kRunWait{40000};

// What one run of a program left behind; status stays -1 when the program could not be started.
struct ProgramRun {
  int status = -1;
  Lines lines;         // standard output
  std::string errors;  // standard error
};

// Runs `program` with `arguments` to its end. Its output has no blank line, except in the help
// text, whose first paragraph is all that is read.
ProgramRun runToTheEnd(const std::string& program, const std::vector<std::string>& arguments) {
  platform::testing::ChildProcess child;
  ProgramRun run;
  // A failed spawn is recorded as a test failure and returns the empty run, so the caller's
  // expectations fail on status -1 instead of waiting.
  if (!child.spawn(program, arguments)) {
    ADD_FAILURE() << child.failure();
    return run;
  }
  // Each line waits up to kRunWait, and the first empty string ends the read; that is how the help
  // text's blank line cuts it to its first paragraph.
  for (std::string line = child.line(kRunWait); !line.empty(); line = child.line(kRunWait)) {
    run.lines.push_back(line);
  }
  // The status is taken only after standard output is drained, and standard error after the exit,
  // so errors holds all of it.
  run.status = child.exitCode(kRunWait);
  run.errors = child.errors();
  return run;
}

// VANTOR_PROGRAM is the path of the program under test, given by the build.
ProgramRun runVantor(const std::vector<std::string>& arguments) {
  return runToTheEnd(VANTOR_PROGRAM, arguments);
}

// Runs vantor with a stream sent elsewhere by the shell: ">/dev/full", "2>/dev/pts/3".
ProgramRun runVantorRedirected(const std::string& redirection,
                               const std::vector<std::string>& arguments) {
  // Under sh -c, "$0" becomes VANTOR_PROGRAM and "$@" the arguments. exec puts vantor in the
  // shell's place, so vantor's own exit status is reported and the redirection applies to its
  // stream. For ">/dev/full" the script reads: exec "$0" "$@" >/dev/full.
  std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" " + redirection, VANTOR_PROGRAM};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  return runToTheEnd("/bin/sh", shell);
}

// Builds a command that needs a link: linkArguments("get", "qx", {"0x50", "0"}) gives get --model
// qx --port 3 0x50 0.
std::vector<std::string> linkArguments(std::string command, const std::string& model,
                                       std::vector<std::string> more = {}) {
  std::vector<std::string> arguments = {std::move(command), "--model", model, "--port",
                                        std::to_string(kPort)};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// name labels the test case; model goes both to the simulator and to vantor's --model.
struct ModelCase {
  std::string name;
  std::string model;
};

// Runs every test once per model against a simulator that SetUp starts. Members are destroyed in
// reverse order, so sim_ ends before the port folder and the leak guard.
class VantorSimTest : public ::testing::TestWithParam<ModelCase> {
 protected:
  void SetUp() override {
    // An ASSERT in SetUp ends the test before its body when the simulator does not start.
    ASSERT_TRUE(sim_.start({.model = GetParam().model, .port = kPort})) << sim_.failure();
  }
  ProgramRun run(const std::string& command, std::vector<std::string> more = {}) {
    return runVantor(linkArguments(command, GetParam().model, std::move(more)));
  }

  platform::testing::LeakGuard guard_;
  platform::testing::PortFolder ports_;
  sim::testing::SimProcess sim_;
};

TEST_P(VantorSimTest, TransferPrintsTheBytesReadFromTheEeprom) {
  // The simulator loads 48 65 6c 6c 6f at EEPROM offset 00 and confirms 5 bytes. Writing the
  // single byte 0x00 sets the read position, and r5 then reads the five bytes back.
  ASSERT_EQ(sim_.command("eeprom 00 48 65 6c 6c 6f"), "ok eeprom 00 5");
  const ProgramRun readBack = run("transfer", {"w1@0x50", "0x00", "r5@0x50"});
  EXPECT_EQ(readBack.status, 0) << readBack.errors;
  EXPECT_EQ(readBack.lines, Lines{"0x48 0x65 0x6c 0x6c 0x6f"});
  EXPECT_EQ(readBack.errors, "");

  // The first data byte, 0x10, is the EEPROM offset, and the other two bytes land there; a
  // transfer without reads prints no line.
  const ProgramRun written = run("transfer", {"w3@0x50", "0x10", "0x48", "0x69"});
  EXPECT_EQ(written.status, 0) << written.errors;
  EXPECT_TRUE(written.lines.empty());
  EXPECT_NE(sim_.command("eeprom").find("48 69"), std::string::npos);
}

TEST_P(VantorSimTest, RegistersAreWrittenReadAndDumpedAsTheLinuxToolsDoIt) {
  // Mode i writes the five bytes as one block from register 0x00, and mode w writes the word
  // 0x6948 at register 0x10.
  const ProgramRun block =
      run("set", {"0x50", "0x00", "0x48", "0x65", "0x6c", "0x6c", "0x6f", "i"});
  EXPECT_EQ(block.status, 0) << block.errors;
  EXPECT_TRUE(block.lines.empty());
  const ProgramRun word = run("set", {"0x50", "0x10", "0x6948", "w"});
  EXPECT_EQ(word.status, 0) << word.errors;
  // "ok eeprom FF FF ...": the 256 bytes, three characters each.
  EXPECT_EQ(sim_.command("eeprom").substr(std::string("ok eeprom ").size() + 0x10 * 3, 5), "48 69")
      << "a word goes low byte first";

  // Register 0x01 holds the second byte written, 0x65. Read in mode w, register 0x10 gives back
  // 0x6948, built from 48 at 0x10 and 69 at 0x11.
  EXPECT_EQ(run("get", {"0x50", "0x01"}).lines, Lines{"0x65"});
  EXPECT_EQ(run("get", {"0x50", "0x10", "w"}).lines, Lines{"0x6948"});
  // The range 0x00-0x05 prints only those six cells; 0x05 was never written, so it shows 0xff,
  // printed as a dot.
  const ProgramRun dump = run("dump", {"--range", "0x00-0x05", "0x50"});
  EXPECT_EQ(dump.status, 0) << dump.errors;
  EXPECT_EQ(dump.lines,
            (Lines{"     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f    0123456789abcdef",
                   "00: 48 65 6c 6c 6f ff                                  Hello."}));
  // The range 0x0e-0x11 crosses a row: 0x0e and 0x0f sit at the end of row 00, and 0x10 and 0x11
  // open row 10. Each row's text column holds only its own cells.
  const ProgramRun oneRead = run("dump", {"-r", "0x0e-0x11", "0x50", "i"});
  EXPECT_EQ(oneRead.status, 0) << oneRead.errors;
  EXPECT_EQ(oneRead.lines,
            (Lines{"     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f    0123456789abcdef",
                   "00:                                           ff ff                  ..",
                   "10: 48 69                                              Hi"}));
}

TEST_P(VantorSimTest, DetectPrintsTheBusDevicesInTheGrid) {
  // The grid spans 0x08 to 0x77, the 112 addresses of a scan. The simulator answers at 0x20 and
  // 0x50, which print their own address, and every other cell shows --.
  const ProgramRun scan = run("detect");
  EXPECT_EQ(scan.status, 0) << scan.errors;
  EXPECT_EQ(scan.lines, (Lines{"     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f",
                               "00:                         -- -- -- -- -- -- -- --",
                               "10: -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --",
                               "20: 20 -- -- -- -- -- -- -- -- -- -- -- -- -- -- --",
                               "30: -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --",
                               "40: -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --",
                               "50: 50 -- -- -- -- -- -- -- -- -- -- -- -- -- -- --",
                               "60: -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --",
                               "70: -- -- -- -- -- -- -- --"}));
}

TEST_P(VantorSimTest, AWriteNobodyAnswersExits1AndSaysSo) {
  // No device answers at 0x28, so the run gives status 1 and one line holding the message, the
  // text and the error code.
  const ProgramRun refused = run("transfer", {"w1@0x28", "0x00"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.errors, "vantor: w1@0x28: addressed slave not acknowledging (code 277)\n");
}

TEST_P(VantorSimTest, ABusFaultStopsTheScan) {
  // With the bus fault on, the scan stops at its first address, 0x08, once the row label 00: has
  // been printed; --read makes the probe a one-byte read, as r1@0x08 shows.
  ASSERT_EQ(sim_.command("fault bus-error on"), "ok fault bus-error on");
  const ProgramRun scan = run("detect", {"--read"});
  EXPECT_EQ(scan.status, 1);
  EXPECT_EQ(scan.lines, (Lines{"     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f", "00:"}));
  EXPECT_EQ(scan.errors, "vantor: r1@0x08: bus error (code 276)\n");
}

TEST_P(VantorSimTest, ASilentAdapterExits2) {
  ASSERT_EQ(sim_.command("fault silence on"), "ok fault silence on");
  // A silent adapter gives status 2, unlike the bus faults that give 1; the short --timeout keeps
  // the wait brief, and the error is a single line naming the port.
  const ProgramRun silent = run("transfer", {"--timeout", "300", "w1@0x50", "0x00"});
  EXPECT_EQ(silent.status, 2);
  EXPECT_NE(silent.errors.find("no answer from the adapter on COM3"), std::string::npos)
      << silent.errors;
  EXPECT_EQ(std::count(silent.errors.begin(), silent.errors.end(), '\n'), 1) << silent.errors;
}

// A bus fault, here the adapter still busy after every resend, is 1; the link stays usable.
TEST_P(VantorSimTest, AnAdapterThatStaysBusyExits1) {
  // Turning the fault off and then completing a transfer shows that the busy run left the adapter
  // usable.
  ASSERT_EQ(sim_.command("fault busy on"), "ok fault busy on");
  const ProgramRun busy = run("transfer", {"w1@0x50", "0x00"});
  EXPECT_EQ(busy.status, 1);
  EXPECT_EQ(busy.errors,
            "vantor: w1@0x50: the adapter was still busy after 20 resends (code 275)\n");
  ASSERT_EQ(sim_.command("fault busy off"), "ok fault busy off");
  EXPECT_EQ(run("transfer", {"w1@0x50", "0x00"}).status, 0);
}

// An adapter unplugged while the slave waits, here the simulator ended: a lost link, not a
// normal end.
TEST_P(VantorSimTest, SlaveExits2WhenTheLinkIsLost) {
  // The slave runs on its own, so its standard error is polled for the listening line before the
  // simulator is stopped under it.
  platform::testing::ChildProcess slave;
  ASSERT_TRUE(
      slave.spawn(VANTOR_PROGRAM, linkArguments("slave", GetParam().model, {"--address", "0x41"})))
      << slave.failure();
  // pollUntil gives up after 10 s without failing the test; the ASSERT that follows decides.
  platform::testing::pollUntil(std::chrono::seconds(10), [&] {
    return slave.errors().find("listening") != std::string::npos;
  });
  ASSERT_NE(slave.errors().find("vantor: listening"), std::string::npos) << slave.errors();
  ASSERT_EQ(sim_.stop(), 0);
  EXPECT_EQ(slave.exitCode(kRunWait), 2) << slave.errors();
  // The first line of standard error is the listening notice; what follows must be one line naming
  // COM3.
  const std::string lost = slave.errors().substr(slave.errors().find('\n') + 1);
  EXPECT_NE(lost.find("COM3"), std::string::npos) << lost;
  EXPECT_EQ(std::count(lost.begin(), lost.end(), '\n'), 1) << lost;
}

TEST_P(VantorSimTest, SlaveAnswersReadsAndPrintsWritesUntilInterrupted) {
  platform::testing::ChildProcess slave;
  // --respond gives the bytes the slave hands back to a read of its address 0x41.
  ASSERT_TRUE(slave.spawn(
      VANTOR_PROGRAM,
      linkArguments("slave", GetParam().model, {"--address", "0x41", "--respond", "0x5a,0x5b"})))
      << slave.failure();
  platform::testing::pollUntil(std::chrono::seconds(10), [&] {
    return slave.errors().find("listening") != std::string::npos;
  });
  ASSERT_NE(slave.errors().find("vantor: listening as 0x41 on COM3"), std::string::npos)
      << slave.errors();
  // Every printed event starts with a time of day to the millisecond, as in 12:34:56.789.
  const std::string stamp = R"(\d\d:\d\d:\d\d\.\d\d\d )";

  // The simulator plays the bus master: a write of two bytes, a read of two that gets 5A 5B back,
  // and a general call with the byte 06. Each one is awaited as one printed line of the slave.
  ASSERT_EQ(sim_.command("write 0x41 01 02"), "ok write 0x41 2");
  EXPECT_TRUE(
      std::regex_match(slave.line(milliseconds(5000)), std::regex(stamp + "write 0x01 0x02")));
  ASSERT_EQ(sim_.command("read 0x41 2"), "ok read 0x41 2");
  EXPECT_EQ(sim_.lineStartingWith("event read"), "event read 0x41 5A 5B");
  EXPECT_TRUE(
      std::regex_match(slave.line(milliseconds(5000)), std::regex(stamp + "read 0x5a 0x5b")));
  ASSERT_EQ(sim_.command("gc 06"), "ok gc 1");
  EXPECT_TRUE(
      std::regex_match(slave.line(milliseconds(5000)), std::regex(stamp + "general call 0x06")));

  // SIGINT is the normal way to end the slave, and it must give status 0.
  EXPECT_EQ(slave.stop(SIGINT), 0) << slave.errors();
  // The link was closed: the adapter answers its address no more.
  EXPECT_EQ(sim_.command("write 0x41 01"), "error: 0x41 not acknowledged");
}

// vantor is the frame-based model; qx and nx are the two ASCII ones.
INSTANTIATE_TEST_SUITE_P(Models, VantorSimTest,
                         ::testing::Values(ModelCase{"Vantor", "vantor"},
                                           ModelCase{"VantorQX", "qx"},
                                           ModelCase{"VantorNX", "nx"}),
                         platform::testing::caseName);

// Holds the tests that start their own simulator, with other options or with none at all.
class VantorTest : public ::testing::Test {
 protected:
  platform::testing::LeakGuard guard_;
  platform::testing::PortFolder ports_;
};

TEST_F(VantorTest, AMissingPortExits2WithTheSystemsReason) {
  // No simulator is started, so the port device does not exist; the message names COM3 and the
  // system's reason for the failed open.
  const ProgramRun missing = runVantor(linkArguments("transfer", "qx", {"w1@0x50", "0x00"}));
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.errors.find("vantor: COM3 ("), std::string::npos) << missing.errors;
  EXPECT_NE(missing.errors.find("No such file or directory"), std::string::npos) << missing.errors;
}

TEST_F(VantorTest, PortsListsTheDevicesAndUsbSerialNumbers) {
  sim::testing::SimProcess lx;
  // An lx simulator on port 5 carries a USB serial number. Its line shows the name, the device
  // path, the link target, and the serial with the model.
  ASSERT_TRUE(lx.start({.model = "lx", .port = 5, .options = {"--serial", "LX0012"}}))
      << lx.failure();
  const std::regex line("COM5  " + (ports_.portDir() / "COM5").string() +
                        " -> /dev/pts/\\d+  serial LX0012 \\(Vantor/LX\\)");
  const ProgramRun lxPorts = runVantor({"ports", "--model", "lx"});
  EXPECT_EQ(lxPorts.status, 0) << lxPorts.errors;
  ASSERT_EQ(lxPorts.lines.size(), 1u);
  EXPECT_TRUE(std::regex_match(lxPorts.lines[0], line)) << lxPorts.lines[0];

  // Without --model the same single port is listed, while a model with no port, dorrit, gives
  // status 2 and no lines.
  const ProgramRun all = runVantor({"ports"});
  EXPECT_EQ(all.status, 0) << all.errors;
  ASSERT_EQ(all.lines.size(), 1u);
  EXPECT_TRUE(std::regex_match(all.lines[0], line)) << all.lines[0];

  const ProgramRun none = runVantor({"ports", "--model", "dorrit"});
  EXPECT_EQ(none.status, 2);
  EXPECT_TRUE(none.lines.empty());
  EXPECT_NE(none.errors.find("vantor: no port found for dorrit"), std::string::npos) << none.errors;
}

TEST_F(VantorTest, UsageErrorsExit64) {
  // Status 64 is the sysexits code for a usage error, and each such message is followed by a hint
  // to the command's help.
  const ProgramRun syntax = runVantor(linkArguments("transfer", "qx", {"w1@0xa0", "0x00"}));
  EXPECT_EQ(syntax.status, 64);
  EXPECT_NE(syntax.errors.find("the 8-bit address 0xa0 is 0x50 here"), std::string::npos)
      << syntax.errors;
  EXPECT_NE(syntax.errors.find("Try 'vantor transfer --help'"), std::string::npos);
  // ports takes no --port, and the message names the command the option was given to.
  const ProgramRun misplaced = runVantor({"ports", "--port", "4"});
  EXPECT_EQ(misplaced.status, 64);
  EXPECT_EQ(misplaced.errors,
            "vantor: ports: --port is not an option of ports\nTry 'vantor ports --help'.\n");
  const ProgramRun model = runVantor(linkArguments("detect", "ex"));
  EXPECT_EQ(model.status, 64);
  EXPECT_NE(model.errors.find("no model named \"ex\""), std::string::npos) << model.errors;
}

// What the frame-based models cannot express is refused before anything goes on the bus.
TEST_F(VantorTest, AWriteTooLongBeforeAReadIsRefusedOnTheFrameModels) {
  sim::testing::SimProcess sim;
  ASSERT_TRUE(sim.start({.model = "vantor", .port = kPort})) << sim.failure();
  // Thirteen bytes written before a read, 0x00 filled to all 13, are refused on a frame model with
  // status 64 and a message about transmit-then-receive.
  const ProgramRun refused =
      runVantor(linkArguments("transfer", "vantor", {"w13@0x50", "0x00=", "r1@0x50"}));
  EXPECT_EQ(refused.status, 64);
  EXPECT_NE(refused.errors.find("transmit-then-receive"), std::string::npos) << refused.errors;
}

TEST_F(VantorTest, TraceShowsTheWireOnStandardError) {
  sim::testing::SimProcess sim;
  ASSERT_TRUE(sim.start({.model = "qx", .port = kPort})) << sim.failure();
  const ProgramRun traced =
      runVantor(linkArguments("transfer", "qx", {"--trace", "w1@0x50", "0x07"}));
  EXPECT_EQ(traced.status, 0) << traced.errors;
  // hostWireText turns the trace of port 3 into text, which must hold the bytes of this one-byte
  // write to 0x50.
  EXPECT_NE(platform::testing::hostWireText(traced.errors, kPort).find(R"(/DA0\r/T~07\r)"),
            std::string::npos)
      << traced.errors;
}

TEST_F(VantorTest, HelpGoesToStandardOutput) {
  // Help is a normal result: it goes to standard output with status 0 and an empty standard error,
  // and runToTheEnd keeps only its first paragraph.
  const ProgramRun help = runVantor({"--help"});
  EXPECT_EQ(help.status, 0);
  ASSERT_FALSE(help.lines.empty());
  EXPECT_EQ(help.lines[0], "Usage: vantor COMMAND [OPTIONS] [ARGUMENTS]");
  EXPECT_EQ(help.errors, "");
  const ProgramRun transfer = runVantor({"transfer", "--help"});
  EXPECT_EQ(transfer.status, 0);
  ASSERT_FALSE(transfer.lines.empty());
  EXPECT_EQ(transfer.lines[0], "Usage: vantor transfer --model M --port N [--json] MESSAGE...");
  // help transfer and transfer --help must print the same text.
  EXPECT_EQ(runVantor({"help", "transfer"}).lines, transfer.lines);
}

// Each command prints one JSON object on one line, also when the bus refuses a message.
TEST_F(VantorTest, JsonOutputIsOneObjectOnOneLine) {
  sim::testing::SimProcess sim;
  ASSERT_TRUE(sim.start({.model = "qx", .port = kPort})) << sim.failure();
  ASSERT_EQ(sim.command("eeprom 00 48 69"), "ok eeprom 00 2");
  // Puts --json right after the link options of each command.
  const auto json = [](const std::string& command, std::vector<std::string> more) {
    more.insert(more.begin(), "--json");
    return runVantor(linkArguments(command, "qx", std::move(more)));
  };
  // 32 and 80 are 0x20 and 0x50. In mode w, register 0 gives 26952, which is 0x6948, built from
  // the low byte 0x48 and the high byte 0x69.
  EXPECT_EQ(json("detect", {}).lines, Lines{R"({"present":[32,80],"error":null})"});
  EXPECT_EQ(json("transfer", {"w1@0x50", "0x00", "r2@0x50"}).lines,
            Lines{R"({"messages":[{"address":80,"read":false,"length":1,"done":true,"data":null},)"
                  R"({"address":80,"read":true,"length":2,"done":true,"data":[72,105]}],)"
                  R"("error":null})"});
  EXPECT_EQ(json("get", {"0x50", "0x00", "w"}).lines,
            Lines{R"({"address":80,"register":0,"mode":"w","value":26952,"error":null})"});
  // values holds registers 0 to 2: the two loaded bytes and an unwritten 0xff.
  EXPECT_EQ(json("dump", {"-r", "0-2", "0x50"}).lines,
            Lines{R"({"address":80,"mode":"b","first":0,"last":2,"values":[72,105,255],)"
                  R"("error":null})"});

  // A refused message still gives one object: done is false, and error carries the code, the text,
  // and a detail that names the message.
  const ProgramRun refused = json("transfer", {"w1@0x28", "0x00"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(
      refused.lines,
      Lines{R"({"messages":[{"address":40,"read":false,"length":1,"done":false,"data":null}],)"
            R"("error":{"code":277,"text":"addressed slave not acknowledging",)"
            R"("detail":"w1@0x28: addressed slave not acknowledging"}})"});

  // The simulator's port has no USB serial, so serial and model are null; the whole list is a JSON
  // array on one line.
  const ProgramRun ports = runVantor({"ports", "--json"});
  EXPECT_EQ(ports.status, 0) << ports.errors;
  ASSERT_EQ(ports.lines.size(), 1u);
  EXPECT_TRUE(std::regex_match(
      ports.lines[0],
      std::regex(R"(\[\{"port":3,"name":"COM3","device":")" + (ports_.portDir() / "COM3").string() +
                 R"(","target":"/dev/pts/\d+","serial":null,"model":null,"usable":true,)"
                 R"("errno":null,"reason":null,"hint":null\}\])")))
      << ports.lines[0];
}

// As the Linux dump does: a register whose read ends in a bus fault is marked, the others are
// still read, and the exit status says that not all of them were.
TEST_F(VantorTest, ADumpGoesPastARegisterThatDoesNotRead) {
  sim::testing::SimProcess sim;
  ASSERT_TRUE(sim.start({.model = "qx", .port = kPort})) << sim.failure();
  ASSERT_EQ(sim.command("eeprom 00 48 69 21"), "ok eeprom 00 3");
  // The once fault fails only the next read, so register 0x00 shows XX while 0x01 and 0x02 are
  // still read. The run gives status 1, and the error counts the registers missed and names the
  // first.
  ASSERT_EQ(sim.command("fault bus-error once"), "ok fault bus-error once");
  const ProgramRun dump = runVantor(linkArguments("dump", "qx", {"-r", "0-2", "0x50"}));
  EXPECT_EQ(dump.status, 1);
  EXPECT_EQ(dump.lines,
            (Lines{"     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f    0123456789abcdef",
                   "00: XX 69 21                                           Xi!"}));
  EXPECT_EQ(dump.errors,
            "vantor: 1 of 3 registers of 0x50 could not be read; the first: 0x00, w1@0x50: bus "
            "error (code 276)\n");
}

// A script's output that cannot be written is a failure, not a success.
TEST_F(VantorTest, OutputLostToAFullDiskExits1) {
  sim::testing::SimProcess sim;
  ASSERT_TRUE(sim.start({.model = "qx", .port = kPort})) << sim.failure();
  // /dev/full takes no bytes, so writing standard output fails with ENOSPC; both the one-line get
  // and the detect grid must report it with status 1.
  const ProgramRun full =
      runVantorRedirected(">/dev/full", linkArguments("get", "qx", {"0x50", "0"}));
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.errors, "vantor: standard output: No space left on device\n");
  const ProgramRun scan = runVantorRedirected(">/dev/full", linkArguments("detect", "qx"));
  EXPECT_EQ(scan.status, 1);
  EXPECT_EQ(scan.errors, "vantor: standard output: No space left on device\n");
}

// A command of more than a second shows how far it came while a person watches, and leaves
// nothing of it behind; a pipe never gets it.
TEST_F(VantorTest, ALongCommandShowsItsProgressOnATerminal) {
  sim::testing::SimProcess sim;
  // Two answers of at least 5 ms for each of 256 registers: the dump takes more than a second
  // on any machine.
  ASSERT_TRUE(sim.start({.model = "qx", .port = kPort, .options = {"--reply-delay", "5"}}))
      << sim.failure();
  // The shell sends standard error to the terminal's slave side, so vantor finds a terminal there,
  // while shown reads what reached it.
  platform::PseudoTerminal terminal;
  ASSERT_TRUE(terminal.status().ok()) << terminal.status().text();
  const std::string toTerminal = "2>" + terminal.slavePath();
  // Reads the terminal with read(200) until a read returns nothing, so each call collects only
  // what the last run wrote.
  const auto shown = [&terminal] {
    std::string text;
    for (std::vector<std::uint8_t> bytes = terminal.read(200); !bytes.empty();
         bytes = terminal.read(200)) {
      text.append(bytes.begin(), bytes.end());
    }
    return text;
  };

  const ProgramRun dump = runVantorRedirected(toTerminal, linkArguments("dump", "qx", {"0x50"}));
  EXPECT_EQ(dump.status, 0);
  // A header plus 16 rows make up the full 256-register dump.
  EXPECT_EQ(dump.lines.size(), 17u);
  const std::string dumpProgress = shown();
  EXPECT_TRUE(std::regex_search(
      dumpProgress, std::regex(R"(\rvantor: dump of 0x50: \d+ of 256 registers, \d s)")))
      << dumpProgress;
  // Each update starts with \r to redraw the line, and a final \r is left once the line has been
  // blanked out.
  EXPECT_TRUE(dumpProgress.ends_with("\r")) << "the line is wiped: " << dumpProgress;

  // The adapter stays busy: the transfer is asked again for two seconds before it gives up.
  ASSERT_EQ(sim.command("fault busy on"), "ok fault busy on");
  const std::vector<std::string> busy = linkArguments("transfer", "qx", {"w1@0x50", "0x00"});
  const ProgramRun watched = runVantorRedirected(toTerminal, busy);
  EXPECT_EQ(watched.status, 1);
  const std::string transferProgress = shown();
  // The progress line is blanked with spaces and the cursor returns to the start, where the error
  // line begins.
  EXPECT_TRUE(std::regex_search(
      transferProgress, std::regex(R"(\rvantor: transfer of 1 byte: \d s *\r *\rvantor: )")))
      << transferProgress;
  // runVantor reads standard error through a pipe, so the run leaves one error line with no
  // carriage return and no progress.
  const ProgramRun piped = runVantor(busy);
  EXPECT_EQ(piped.status, 1);
  EXPECT_EQ(std::count(piped.errors.begin(), piped.errors.end(), '\n'), 1) << piped.errors;
  EXPECT_EQ(piped.errors.find("\r"), std::string::npos) << piped.errors;
}

// A user outside the serial ports' group sees the port, why it does not open and the way in,
// in the port list and in the error of a command; root plays such a user through setpriv.
TEST_F(VantorTest, APortTheUserMayNotOpenIsListedWithTheWayIn) {
  platform::PseudoTerminal& pty = ports_.addPty(kPort);
  const std::string device = pty.slavePath();
  std::vector<std::string> asUser;
  // As root, the device goes to group dialout with mode 0660, and vantor runs through setpriv as
  // nobody with no supplementary groups.
  if (::geteuid() == 0) {
    const group* dialout = ::getgrnam("dialout");
    ASSERT_NE(dialout, nullptr) << "no group dialout on this machine";
    ASSERT_EQ(::chown(device.c_str(), 0, dialout->gr_gid), 0);
    // The user must reach the port folder, as one does a folder of one's own.
    for (const auto& folder : {ports_.portDir().parent_path(), ports_.portDir()}) {
      ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    }
    asUser = {"--reuid=nobody", "--regid=nogroup", "--clear-groups", VANTOR_PROGRAM};
  }
  // For a user other than root, mode 0 alone keeps the device from opening, even for its owner.
  ASSERT_EQ(::chmod(device.c_str(), ::geteuid() == 0 ? 0660 : 0), 0);
  // Puts the setpriv options and the program path in front when running as root; otherwise vantor
  // runs directly.
  const auto runAsUser = [&asUser](std::vector<std::string> arguments) {
    if (asUser.empty()) {
      return runVantor(arguments);
    }
    arguments.insert(arguments.begin(), asUser.begin(), asUser.end());
    return runToTheEnd("/usr/bin/setpriv", arguments);
  };

  // The port that cannot be opened is still listed with its reason, and the run gives status 2
  // with the group hint because no port can be opened.
  const ProgramRun list = runAsUser({"ports"});
  EXPECT_EQ(list.status, 2);
  EXPECT_EQ(list.lines, Lines{"COM3  " + ports_.portPath(kPort).string() + " -> " + device +
                              "  cannot be opened: Permission denied"});
  EXPECT_NE(list.errors.find("vantor: COM3: "), std::string::npos) << list.errors;
  EXPECT_NE(list.errors.find("sudo adduser $USER dialout"), std::string::npos) << list.errors;
  EXPECT_NE(list.errors.find("vantor: no port can be opened"), std::string::npos) << list.errors;

  // A command on that port fails with 2 and one line that holds the open error with errno 13 and
  // the same hint.
  const ProgramRun get = runAsUser(linkArguments("get", "qx", {"0x50", "0"}));
  EXPECT_EQ(get.status, 2);
  EXPECT_NE(get.errors.find("cannot be opened: open: Permission denied (13); "), std::string::npos)
      << get.errors;
  EXPECT_NE(get.errors.find("sudo adduser $USER dialout"), std::string::npos) << get.errors;
  EXPECT_EQ(std::count(get.errors.begin(), get.errors.end(), '\n'), 1) << get.errors;
}

}  // namespace
}  // namespace tools
