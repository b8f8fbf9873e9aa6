// vantor-sim on its pseudo-terminal, talked to with plain termios calls and bytes written from
// the frame protocol's rules.

#include <gtest/gtest.h>

#include <optional>

#include "platform/testing/case_name.h"
#include "platform/testing/env_guard.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/port_folder.h"
#include "platform/usb.h"
#include "sim/line_pace.h"
#include "sim/testing/sim_process.h"
#include "sim/tests/frame_host.h"
#include "sim/tests/host_port.h"

namespace sim::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using platform::testing::caseName;
using sim::testing::SimProcess;
using sim::testing::SimStart;

// Runs the simulator as a child process whose pseudo-terminal is published in a port folder as
// COM3, and plays the host side through HostPort with raw bytes. The fixture holds a leak guard,
// the port folder, the simulator process and the host port. Tests call start(), then openHost(),
// then linkUp() before any frame exchange, in that order. Text commands go to the simulator's
// standard input and its "ok" and "event" lines are read back, interleaved with bytes on the port.
// Parameterised suites cover firmware versions, stopping signals and refused starts.
class SimulatorOnPty : public ::testing::Test {
 protected:
  // ASSERT_TRUE inside a helper returns only from the helper, so the calling test goes on after a
  // failed start; the process's own failure text is added to the message.
  void start(const SimStart& start = {}) { ASSERT_TRUE(sim_.start(start)) << sim_.failure(); }

  // The host side always opens port 3 of the fixture's folder, where start() publishes the
  // simulator.
  void openHost() { ASSERT_TRUE(host_.open(ports_.portPath(3))); }

  // Reset, INIT both ways; the adapter's acknowledgement symbols from here on are its own.
  void linkUp() {
    // Three 0x1B bytes make the reset; the adapter answers with a single 'I'.
    host_.write({0x1B, 0x1B, 0x1B});
    ASSERT_EQ(host_.read(1), Bytes{'I'});
    // The host answers '+' and sends its own 'I'; the single '+' read back completes INIT in both
    // directions.
    host_.write({'+', 'I'});
    ASSERT_EQ(host_.read(1), Bytes{'+'});
  }

  // The adapter's answer to one command frame: its acknowledgement and `frameBytes` more.
  AdapterOutput exchange(const Bytes& payload, std::size_t expected) {
    // `expected` must count every byte the adapter sends back, acknowledgement included, since
    // read() is asked for exactly that many.
    host_.write(hostFrame(payload));
    return splitAdapterOutput(host_.read(expected));
  }

  platform::testing::LeakGuard guard_;
  platform::testing::PortFolder ports_;
  SimProcess sim_;
  HostPort host_;
};

// One firmware case: the test's name, how the simulator starts, and the payload the link open
// reply must carry.
struct VersionCase {
  const char* name;
  SimStart start;
  Bytes reply;
};

class FrameSimulatorOpens : public SimulatorOnPty,
                            public ::testing::WithParamInterface<VersionCase> {};

TEST_P(FrameSimulatorOpens, WithResetInitAndTheLinkOpenReplyOfItsVersion) {
  start(GetParam().start);
  openHost();
  linkUp();
  // ACK "0", then 5B 02 hi lo checksum 5D (no byte of these needs stuffing).
  const auto out = exchange({0x01, 0x70, 0x00, 0x64, 0x01, 0x00, 0x01, 0x02, 0x00}, 7);
  // '[' is 0x5B, the first byte of the reply frame, and it follows the acknowledgement '0'.
  EXPECT_EQ(out.sequence, "0[");
  ASSERT_EQ(out.frames.size(), 1u);
  EXPECT_EQ(out.frames[0], GetParam().reply);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, FrameSimulatorOpens,
    ::testing::Values(VersionCase{"Default", {}, {0x02, 0x00, 0xD5}},
                      VersionCase{"Older",
                                  {.model = "varclk", .options = {"--firmware", "1.50"}},
                                  {0x02, 0x00, 0x96}},
                      VersionCase{"Newer",
                                  {.model = "vantor-du", .options = {"--firmware", "300"}},
                                  {0x02, 0x01, 0x2C}}),
    caseName);

TEST_F(SimulatorOnPty, PassesWhatAnotherMasterWritesOnStandardInputToTheHost) {
  start();
  openHost();
  linkUp();
  exchange({0x01, 0x70, 0x00, 0x64, 0x01, 0x00, 0x01, 0x02, 0x00}, 7);
  host_.write({'0'});  // the link open reply taken

  // A command on standard input has the adapter report a write of two bytes to 0x38; the answer
  // line counts those bytes.
  sim_.type("write 0x38 01 02\n");
  EXPECT_EQ(sim_.line(), "ok write 0x38 2");
  // 7 bytes: the four payload bytes 0x32 0x00 0x01 0x02, plus 5B, the checksum and 5D around them.
  const auto out = splitAdapterOutput(host_.read(7));
  EXPECT_EQ(out.frames, std::vector<Bytes>{(Bytes{0x32, 0x00, 0x01, 0x02})});

  sim_.type("read 0x38 1\n");
  EXPECT_EQ(sim_.line(), "ok read 0x38 1");
  // The host's next acknowledgement symbol is '1', after the '0' it sent earlier. The 4 bytes read
  // next are the one-byte payload 0x41 with 5B, the checksum and 5D.
  host_.write({'1'});
  EXPECT_EQ(splitAdapterOutput(host_.read(4)).frames, std::vector<Bytes>{Bytes{0x41}});
  host_.write({'0'});
  // The host acknowledges and then answers with a frame carrying 0x5A, which the simulator reports
  // as the byte read at 0x38.
  host_.write(hostFrame({0x43, 0x5A}));
  EXPECT_EQ(sim_.line(), "event read 0x38 5A");

  sim_.type("quit\n");
  EXPECT_EQ(sim_.line(), "ok quit");
  EXPECT_EQ(sim_.exitCode(), 0);
  // symlink_status looks at the link itself, so even a link whose target is gone would still count
  // as existing here.
  EXPECT_FALSE(fs::exists(fs::symlink_status(ports_.portPath(3))));
}

// Paced, the host's bytes reach the adapter at the line's rate: behind 957 bytes of idle line
// the reset takes half a second to arrive, and only then can the adapter answer it.
TEST_F(SimulatorOnPty, PacedTakesTheHostsBytesAtTheLinesRate) {
  // --reply-delay 0 keeps the simulator's own answer delay out of the time measured, so only the
  // pacing counts.
  start({.options = {"--pace", "--reply-delay", "0"}});
  openHost();
  // 957 zero bytes ahead of the reset make 960 characters that the line must carry before 'I' can
  // come back.
  Bytes bytes(957, 0x00);
  bytes.insert(bytes.end(), {0x1B, 0x1B, 0x1B});
  const auto written = HostPort::Clock::now();
  host_.write(bytes);
  ASSERT_EQ(host_.read(1), Bytes{'I'});
  // The bound is 960 character times at 19200 baud; the cast turns the byte count into a signed
  // number for the product with the duration.
  EXPECT_GE(HostPort::Clock::now() - written,
            static_cast<long>(bytes.size()) * LinePace::characterTime(19200));
}

// Paced, the adapter's bytes reach the host at the rate the host has set: a log frame of 21
// characters at 1,200 baud takes 175 ms.
TEST_F(SimulatorOnPty, PacedSendsTheAdaptersBytesAtTheRateTheHostSet) {
  start({.options = {"--pace", "--reply-delay", "0"}});
  openHost();
  linkUp();
  // The rate is set after linkUp, so only the log frame travels at 1200 baud.
  ASSERT_TRUE(host_.setSpeed(1200));
  const auto asked = HostPort::Clock::now();
  // The clock starts before the command is sent, so all 21 character times of the frame fall
  // within the measurement.
  EXPECT_EQ(sim_.command("log abcdefghjklmopqst"), "ok log abcdefghjklmopqst");
  const Bytes frame = host_.read(21);
  EXPECT_EQ(frame.size(), 21u);
  EXPECT_GE(HostPort::Clock::now() - asked, 21 * LinePace::characterTime(1200));
}

TEST_F(SimulatorOnPty, RunsItsScheduleAfterItIsReady) {
  // The entry marked 100 runs before the one marked 300, although it is written second. The io
  // line therefore comes first and still shows FF, before the write of 77 to 0x20.
  start({.options = {"--schedule", "300:write 0x20 77;100:io"}});
  EXPECT_EQ(sim_.line(), "ok io latch FF");
  EXPECT_EQ(sim_.line(), "ok write 0x20 1");
  // After the scheduled write, an io typed on standard input shows the 77 that was written.
  sim_.type("io\n");
  EXPECT_EQ(sim_.line(), "ok io latch 77");
}

TEST_F(SimulatorOnPty, KeepsServingAfterStandardInputEndsAndBetweenClients) {
  start();
  sim_.type("faults");  // a last line without its line feed
  sim_.endInput();
  // A last line still counts when input ends without its line feed, and the simulator keeps
  // running afterwards.
  EXPECT_EQ(sim_.line(), "ok faults none");
  // A client that opened and closed the port before does not hang up the adapter's side.
  openHost();
  host_.close();
  // Opening the port again after a close must still reach a live adapter: the reset gets its 'I'.
  openHost();
  host_.write({0x1B, 0x1B, 0x1B});
  EXPECT_EQ(host_.read(1), Bytes{'I'});
}

struct SignalCase {
  const char* name;
  int signal;
};

class SimulatorSignalled : public SimulatorOnPty,
                           public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SimulatorSignalled, WithdrawsItsPortAndEndsCleanly) {
  start();
  // start() has published COM3 as a symbolic link.
  EXPECT_TRUE(fs::is_symlink(ports_.portPath(3)));
  // Each of SIGTERM, SIGINT and SIGHUP must end the process with exit code 0.
  EXPECT_EQ(sim_.stop(GetParam().signal), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(ports_.portPath(3))));
}

INSTANTIATE_TEST_SUITE_P(Signals, SimulatorSignalled,
                         ::testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Int", SIGINT},
                                           SignalCase{"Hup", SIGHUP}),
                         caseName);

TEST_F(SimulatorOnPty, ReplacesAPortLeftBehindButNotOneInUse) {
  // COM3 starts as a link whose target is missing; start() must succeed over it.
  ports_.addDanglingLink(3);
  start();

  SimProcess second;
  // A second simulator asks for the port the first one holds. It must exit with 1 and name the
  // reason, and the first port stays in place.
  ASSERT_TRUE(second.spawn({"--port", "3"})) << second.failure();
  EXPECT_EQ(second.exitCode(), 1);
  EXPECT_NE(second.errors().find("COM3 already exists"), std::string::npos);
  EXPECT_TRUE(fs::exists(ports_.portPath(3))) << "the first simulator's port stays";
}

TEST_F(SimulatorOnPty, DescribesAUsbModelForTheUsbSearch) {
  start({.model = "lx", .options = {"--serial", "LX123"}});
  // The lx model with serial LX123 is described for the USB search. The search for 0x0204 must
  // find it on port 3, and the search for 0x0207 must find nothing.
  const auto found = platform::findUsbAdapters(0x0204);
  const auto otherProduct = platform::findUsbAdapters(0x0207);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].port, 3);
  EXPECT_EQ(found[0].instance, "LX123");
  EXPECT_TRUE(otherProduct.empty());

  sim_.stop(SIGINT);
  // After SIGINT, the class/tty folder under the sysfs root must be empty again.
  EXPECT_TRUE(fs::is_empty(ports_.sysfsRoot() / "class" / "tty")) << "the description is withdrawn";
}

struct RefusalCase {
  const char* name;
  std::vector<std::string> args;
  bool portDir;
  const char* message;
};

// Not built on SimulatorOnPty: each case spawns the process on its own and expects it to exit at
// once.
class SimulatorRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SimulatorRefuses, WithTheUsageExitCodeAndAReason) {
  platform::testing::PortFolder ports;
  // The optional makes the guard exist only when a case has no port folder, and keeps it alive
  // until the test ends, with VANTOR_PORT_DIR set to nullopt.
  std::optional<platform::testing::EnvGuard> noPortDir;
  if (!GetParam().portDir) {
    noPortDir.emplace("VANTOR_PORT_DIR", std::nullopt);
  }
  SimProcess sim;
  ASSERT_TRUE(sim.spawn(GetParam().args)) << sim.failure();
  // 64 is the usage exit code, and standard error must hold exactly one line: the program's name
  // and the reason.
  EXPECT_EQ(sim.exitCode(), 64);
  EXPECT_EQ(sim.errors(), "vantor-sim: " + std::string(GetParam().message) + "\n");
  // A refused start leaves no port in the folder.
  EXPECT_TRUE(fs::is_empty(ports.portDir()));
}

// In EightBitSlaveAddress, 0xe0 shifted right by one is 0x70, the 7-bit form the message names.
// FE, written without 0x, gets only the range in its message.
INSTANTIATE_TEST_SUITE_P(
    BadStarts, SimulatorRefuses,
    ::testing::Values(
        RefusalCase{"NoPortFolder",
                    {"--port", "3"},
                    false,
                    "VANTOR_PORT_DIR is not set; it names the folder in which the simulator "
                    "publishes its port as COMn"},
        RefusalCase{"BadOption",
                    {"--port", "3", "--speed", "9600"},
                    true,
                    "unknown option \"--speed\" (see --help)"},
        RefusalCase{"EightBitSlaveAddress",
                    {"--port", "3", "--slave-address", "0xe0"},
                    true,
                    "--slave-address takes the adapter's own 7-bit address, 0x01 to 0x7f; the "
                    "8-bit address 0xe0 is 0x70 here"},
        RefusalCase{"SlaveAddressInTheOldHexForm",
                    {"--port", "3", "--slave-address=FE"},
                    true,
                    "--slave-address takes the adapter's own 7-bit address, 0x01 to 0x7f"}),
    caseName);

}  // namespace
}  // namespace sim::test
