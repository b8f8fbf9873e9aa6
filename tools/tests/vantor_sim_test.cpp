// The vantor program as a user runs it, against vantor-sim on a pseudo-terminal: one
// frame-based and two ASCII models, every subcommand's output and exit status.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/case_name.h"
#include "platform/testing/child_process.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/port_folder.h"
#include "platform/testing/serial_trace_reader.h"
#include "sim/testing/sim_process.h"

namespace tools {
namespace {

using Lines = std::vector<std::string>;
using std::chrono::milliseconds;

constexpr int kPort = 3;
// A frame-based scan of 112 addresses takes about 12 s.
constexpr milliseconds kRunWait{40000};

struct ProgramRun {
  int status = -1;
  Lines lines;         // standard output
  std::string errors;  // standard error
};

// Runs vantor to its end. Its output has no blank line, except in the help text, whose first
// paragraph is all that is read.
ProgramRun runVantor(const std::vector<std::string>& arguments) {
  platform::testing::ChildProcess child;
  ProgramRun run;
  if (!child.spawn(VANTOR_PROGRAM, arguments)) {
    ADD_FAILURE() << child.failure();
    return run;
  }
  for (std::string line = child.line(kRunWait); !line.empty(); line = child.line(kRunWait)) {
    run.lines.push_back(line);
  }
  run.status = child.exitCode(kRunWait);
  run.errors = child.errors();
  return run;
}

std::vector<std::string> linkArguments(std::string command, const std::string& model,
                                       std::vector<std::string> more = {}) {
  std::vector<std::string> arguments = {std::move(command), "--model", model, "--port",
                                        std::to_string(kPort)};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

struct ModelCase {
  std::string name;
  std::string model;
};

class VantorSimTest : public ::testing::TestWithParam<ModelCase> {
 protected:
  void SetUp() override {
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
  ASSERT_EQ(sim_.command("eeprom 00 48 65 6c 6c 6f"), "ok eeprom 00 5");
  const ProgramRun readBack = run("transfer", {"w1@0x50", "0x00", "r5@0x50"});
  EXPECT_EQ(readBack.status, 0) << readBack.errors;
  EXPECT_EQ(readBack.lines, Lines{"0x48 0x65 0x6c 0x6c 0x6f"});
  EXPECT_EQ(readBack.errors, "");

  const ProgramRun written = run("transfer", {"w3@0x50", "0x10", "0x48", "0x69"});
  EXPECT_EQ(written.status, 0) << written.errors;
  EXPECT_TRUE(written.lines.empty());
  EXPECT_NE(sim_.command("eeprom").find("48 69"), std::string::npos);
}

TEST_P(VantorSimTest, DetectPrintsTheBusDevicesInTheGrid) {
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
  const ProgramRun refused = run("transfer", {"w1@0x28", "0x00"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.errors, "vantor: w1@0x28: addressed slave not acknowledging (code 277)\n");
}

TEST_P(VantorSimTest, ABusFaultStopsTheScan) {
  ASSERT_EQ(sim_.command("fault bus-error on"), "ok fault bus-error on");
  const ProgramRun scan = run("detect", {"--read"});
  EXPECT_EQ(scan.status, 1);
  EXPECT_EQ(scan.lines, (Lines{"     0  1  2  3  4  5  6  7  8  9  a  b  c  d  e  f", "00:"}));
  EXPECT_EQ(scan.errors, "vantor: r1@0x08: bus error (code 276)\n");
}

TEST_P(VantorSimTest, ASilentAdapterExits2) {
  ASSERT_EQ(sim_.command("fault silence on"), "ok fault silence on");
  const ProgramRun silent = run("transfer", {"--timeout", "300", "w1@0x50", "0x00"});
  EXPECT_EQ(silent.status, 2);
  EXPECT_NE(silent.errors.find("no answer from the adapter on COM3"), std::string::npos)
      << silent.errors;
  EXPECT_EQ(std::count(silent.errors.begin(), silent.errors.end(), '\n'), 1) << silent.errors;
}

// A bus fault, here the adapter still busy after every resend, is 1; the link stays usable.
TEST_P(VantorSimTest, AnAdapterThatStaysBusyExits1) {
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
  platform::testing::ChildProcess slave;
  ASSERT_TRUE(
      slave.spawn(VANTOR_PROGRAM, linkArguments("slave", GetParam().model, {"--address", "0x41"})))
      << slave.failure();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (slave.errors().find("listening") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(20));
  }
  ASSERT_NE(slave.errors().find("vantor: listening"), std::string::npos) << slave.errors();
  ASSERT_EQ(sim_.stop(), 0);
  EXPECT_EQ(slave.exitCode(kRunWait), 2) << slave.errors();
  const std::string lost = slave.errors().substr(slave.errors().find('\n') + 1);
  EXPECT_NE(lost.find("COM3"), std::string::npos) << lost;
  EXPECT_EQ(std::count(lost.begin(), lost.end(), '\n'), 1) << lost;
}

TEST_P(VantorSimTest, SlaveAnswersReadsAndPrintsWritesUntilInterrupted) {
  platform::testing::ChildProcess slave;
  ASSERT_TRUE(slave.spawn(
      VANTOR_PROGRAM,
      linkArguments("slave", GetParam().model, {"--address", "0x41", "--respond", "0x5a,0x5b"})))
      << slave.failure();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (slave.errors().find("listening") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(20));
  }
  ASSERT_NE(slave.errors().find("vantor: listening as 0x41 on COM3"), std::string::npos)
      << slave.errors();
  const std::string stamp = R"(\d\d:\d\d:\d\d\.\d\d\d )";

  ASSERT_EQ(sim_.command("write 82 01 02"), "ok write 82 2");
  EXPECT_TRUE(
      std::regex_match(slave.line(milliseconds(5000)), std::regex(stamp + "write 0x01 0x02")));
  ASSERT_EQ(sim_.command("read 82 2"), "ok read 82 2");
  EXPECT_EQ(sim_.lineStartingWith("event read"), "event read 82 5A 5B");
  EXPECT_TRUE(
      std::regex_match(slave.line(milliseconds(5000)), std::regex(stamp + "read 0x5a 0x5b")));
  ASSERT_EQ(sim_.command("gc 06"), "ok gc 1");
  EXPECT_TRUE(
      std::regex_match(slave.line(milliseconds(5000)), std::regex(stamp + "general call 0x06")));

  EXPECT_EQ(slave.stop(SIGINT), 0) << slave.errors();
  // The link was closed: the adapter answers its address no more.
  EXPECT_EQ(sim_.command("write 82 01"), "error: 82 not acknowledged");
}

INSTANTIATE_TEST_SUITE_P(Models, VantorSimTest,
                         ::testing::Values(ModelCase{"Vantor", "vantor"},
                                           ModelCase{"VantorQX", "qx"},
                                           ModelCase{"VantorNX", "nx"}),
                         platform::testing::caseName);

class VantorTest : public ::testing::Test {
 protected:
  platform::testing::LeakGuard guard_;
  platform::testing::PortFolder ports_;
};

TEST_F(VantorTest, AMissingPortExits2WithTheSystemsReason) {
  const ProgramRun missing = runVantor(linkArguments("transfer", "qx", {"w1@0x50", "0x00"}));
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.errors.find("vantor: COM3 ("), std::string::npos) << missing.errors;
  EXPECT_NE(missing.errors.find("No such file or directory"), std::string::npos) << missing.errors;
}

TEST_F(VantorTest, PortsListsTheDevicesAndUsbSerialNumbers) {
  sim::testing::SimProcess lx;
  ASSERT_TRUE(lx.start({.model = "lx", .port = 5, .options = {"--serial", "LX0012"}}))
      << lx.failure();
  const std::regex line("COM5  " + (ports_.portDir() / "COM5").string() +
                        " -> /dev/pts/\\d+  serial LX0012 \\(Vantor/LX\\)");
  const ProgramRun lxPorts = runVantor({"ports", "--model", "lx"});
  EXPECT_EQ(lxPorts.status, 0) << lxPorts.errors;
  ASSERT_EQ(lxPorts.lines.size(), 1u);
  EXPECT_TRUE(std::regex_match(lxPorts.lines[0], line)) << lxPorts.lines[0];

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
  const ProgramRun syntax = runVantor(linkArguments("transfer", "qx", {"w1@0xa0", "0x00"}));
  EXPECT_EQ(syntax.status, 64);
  EXPECT_NE(syntax.errors.find("the 8-bit address 0xa0 is 0x50 here"), std::string::npos)
      << syntax.errors;
  EXPECT_NE(syntax.errors.find("Try 'vantor --help'"), std::string::npos);
  const ProgramRun model = runVantor(linkArguments("detect", "ex"));
  EXPECT_EQ(model.status, 64);
  EXPECT_NE(model.errors.find("no model named \"ex\""), std::string::npos) << model.errors;
}

// What the frame-based models cannot express is refused before anything goes on the bus.
TEST_F(VantorTest, AWriteTooLongBeforeAReadIsRefusedOnTheFrameModels) {
  sim::testing::SimProcess sim;
  ASSERT_TRUE(sim.start({.model = "vantor", .port = kPort})) << sim.failure();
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
  EXPECT_NE(platform::testing::hostWireText(traced.errors, kPort).find(R"(/DA0\r/T~07\r)"),
            std::string::npos)
      << traced.errors;
}

TEST_F(VantorTest, HelpGoesToStandardOutput) {
  const ProgramRun help = runVantor({"--help"});
  EXPECT_EQ(help.status, 0);
  ASSERT_FALSE(help.lines.empty());
  EXPECT_EQ(help.lines[0], "Usage: vantor COMMAND [OPTIONS] [ARGUMENTS]");
  EXPECT_EQ(help.errors, "");
}

}  // namespace
}  // namespace tools
