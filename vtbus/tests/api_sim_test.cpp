// The C interface against vantor-sim on a pseudo-terminal: one frame-based and two ASCII
// models, the same calls and the same codes.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/pty.h"
#include "platform/testing/case_name.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/port_folder.h"
#include "platform/testing/serial_trace_reader.h"
#include "sim/testing/sim_process.h"
#include "vtbus/vtbus.h"

namespace vtbus {
namespace {

// Every BusSimTest case starts its simulator on this port and opens the bus on the same port, so
// both sides meet on one pseudo-terminal.
constexpr int kPort = 3;
constexpr std::uint8_t kEeprom = 0x50;  // A0 in the simulator's 8-bit form
constexpr std::uint8_t kNobody = 0x28;  // 50: never acknowledges

using Bytes = std::vector<std::uint8_t>;

// One instance of the suite. name is what caseName prints for the case, and model is passed both
// to the simulator and to VTBusOpen.
struct ModelCase {
  std::string name;
  std::string model;
};

// Each test runs once per model in the instantiation below. SetUp starts the simulator, each test
// opens the bus itself so that it can pass options, and TearDown closes the bus.
class BusSimTest : public ::testing::TestWithParam<ModelCase> {
 protected:
  void SetUp() override {
    // A failed start is fatal here, so the test body is skipped and the simulator's own failure
    // text is printed.
    ASSERT_TRUE(sim_.start({.model = GetParam().model, .port = kPort})) << sim_.failure();
  }
  // Expects VTBusClose to return VTBUS_OK whatever state the test left bus_ in. That includes a
  // link that closed itself and a bus_ still nullptr.
  void TearDown() override { EXPECT_EQ(VTBusClose(bus_), VTBUS_OK); }

  // An ASSERT inside this void helper ends only the helper on failure, not the calling test.
  void open(const VTBusOptions* options = nullptr) {
    ASSERT_EQ(VTBusOpen(GetParam().model.c_str(), kPort, options, &bus_), VTBUS_OK)
        << VTBusLastError();
  }
  // Returns the library's code rather than asserting on it, so each caller compares it with the
  // code its case expects.
  int write(std::uint8_t address, const Bytes& bytes) {
    return VTBusWrite(bus_, address, bytes.data(), bytes.size(), 0);
  }

  // Declared first, so it checks after everything else has gone.
  platform::testing::LeakGuard guard_;
  platform::testing::PortFolder ports_;
  sim::testing::SimProcess sim_;
  // Set by open(), and nullptr until then.
  VTBus* bus_ = nullptr;
};

TEST_P(BusSimTest, WritesTheEepromAndReadsItBack) {
  open();
  // The first byte, 0x10, sets the EEPROM's pointer, and the two bytes after it are stored from
  // there.
  ASSERT_EQ(write(kEeprom, {0x10, 'H', 'i'}), VTBUS_OK) << VTBusLastError();
  const Bytes pointer = {0x10};
  Bytes read(2);
  // The pointer write and the two-byte read go in one call, which reads back what was stored at
  // 0x10.
  ASSERT_EQ(VTBusWriteRead(bus_, kEeprom, pointer.data(), 1, read.data(), 2), VTBUS_OK)
      << VTBusLastError();
  EXPECT_EQ(read, (Bytes{'H', 'i'}));
  // The EEPROM's pointer goes on after what was read.
  Bytes next(1);
  ASSERT_EQ(VTBusRead(bus_, kEeprom, next.data(), 1, 0), VTBUS_OK) << VTBusLastError();
  // The byte after the two that were written was never written, and the simulator returns FF for
  // it.
  EXPECT_EQ(next, Bytes{0xFF});
  // 48 69 are 'H' and 'i' in hex, as the simulator's eeprom dump prints them.
  EXPECT_NE(sim_.command("eeprom").find("48 69"), std::string::npos);
}

TEST_P(BusSimTest, ATransferOfSeveralMessagesReportsWhatCompleted) {
  open();
  // Preloads 'A', 'B' and 'C' from 0x20 on the simulator's side, and the reply counts the three
  // bytes.
  ASSERT_EQ(sim_.command("eeprom 20 41 42 43"), "ok eeprom 20 3");
  Bytes latch = {0x5A};
  Bytes pointer = {0x20};
  Bytes read(3);
  // A one-byte write to 0x20, then the pointer write, then the three-byte read from the EEPROM,
  // all in one transfer.
  VTBusMessage messages[] = {
      {.Address = 0x20, .Flags = 0, .Length = 1, .Data = latch.data()},
      {.Address = kEeprom, .Flags = 0, .Length = 1, .Data = pointer.data()},
      {.Address = kEeprom, .Flags = VTBUS_MSG_READ, .Length = 3, .Data = read.data()},
  };
  std::size_t completed = 0;
  ASSERT_EQ(VTBusTransfer(bus_, messages, 3, &completed), VTBUS_OK) << VTBusLastError();
  EXPECT_EQ(completed, 3u);
  EXPECT_EQ(read, (Bytes{'A', 'B', 'C'}));

  // Only the first message still goes to a slave that answers. The transfer therefore stops at the
  // second message and reports 1 completed.
  messages[1].Address = messages[2].Address = kNobody;
  EXPECT_EQ(VTBusTransfer(bus_, messages, 3, &completed), VTBUS_ERR_NOT_ACKNOWLEDGED);
  EXPECT_EQ(completed, 1u);
}

TEST_P(BusSimTest, ASlaveThatDoesNotAcknowledgeLeavesTheLinkOpen) {
  open();
  EXPECT_EQ(write(kNobody, {0x00}), VTBUS_ERR_NOT_ACKNOWLEDGED);
  // The error text names the refused message with its address in 7-bit form.
  EXPECT_NE(std::string(VTBusLastError()).find("w1@0x28"), std::string::npos) << VTBusLastError();
  // A write to the EEPROM on the same handle succeeds, so the NACK did not close the link.
  EXPECT_EQ(write(kEeprom, {0x00}), VTBUS_OK) << VTBusLastError();
}

TEST_P(BusSimTest, BusFaultsEndTheCallAndABusyAdapterIsAskedAgain) {
  open();
  // Each fault is set for one write only. busy maps to VTBUS_OK because the library asks the
  // adapter again and the second try goes through.
  const struct {
    const char* fault;
    int code;
  } faults[] = {{"arbitration", VTBUS_ERR_ARBITRATION_LOST},
                {"bus-error", VTBUS_ERR_BUS_ERROR},
                {"timeout", VTBUS_ERR_BUS_TIMEOUT},
                {"nack", VTBUS_ERR_NOT_ACKNOWLEDGED},
                {"busy", VTBUS_OK}};
  for (const auto& fault : faults) {
    // rfind from position 0 checks only that the reply begins with "ok".
    ASSERT_EQ(sim_.command(std::string("fault ") + fault.fault + " once").rfind("ok", 0), 0u);
    EXPECT_EQ(write(kEeprom, {0x00}), fault.code) << fault.fault << ": " << VTBusLastError();
    // A fault of the bus leaves the link open: the caller may go on.
    EXPECT_EQ(VTBusCodeClass(fault.code), fault.code == VTBUS_OK ? VTBUS_CLASS_OK : VTBUS_CLASS_BUS)
        << fault.fault;
  }
}

// Busy is asked again 20 times, no more, and is then a fault of the bus: the link stays open.
TEST_P(BusSimTest, AnAdapterStillBusyAfterTheResendsIsABusFault) {
  platform::testing::SerialTraceCapture trace;  // before the port opens, which keeps its trace
  open();
  ASSERT_EQ(sim_.command("fault busy on"), "ok fault busy on");
  // With busy held on, every resend is refused as well.
  EXPECT_EQ(write(kEeprom, {0x00}), VTBUS_ERR_ADAPTER_BUSY);
  EXPECT_NE(std::string(VTBusLastError()).find("still busy after 20 resends"), std::string::npos)
      << VTBusLastError();
  EXPECT_EQ(VTBusCodeClass(VTBUS_ERR_ADAPTER_BUSY), VTBUS_CLASS_BUS);
  // Only the vantor model uses frames; the qx and nx traces are read back as ASCII text.
  const bool frames = GetParam().model == "vantor";
  const std::string wire = frames ? platform::testing::hostFrames(trace.text(), kPort)
                                  : platform::testing::hostWireText(trace.text(), kPort);
  // The write of byte 00 to the EEPROM as each form puts it on the wire. Every send of that write
  // repeats this text exactly.
  const std::string sent = frames ? "[11 A1 00]" : R"(/DA0\r/T~00\r)";
  std::size_t sends = 0;
  // Counts every occurrence, searching on from one past the previous hit.
  for (std::size_t at = wire.find(sent); at != std::string::npos; at = wire.find(sent, at + 1)) {
    ++sends;
  }
  // 21 is the first send plus the 20 resends named in the error.
  EXPECT_EQ(sends, 21u) << wire;
  ASSERT_EQ(sim_.command("fault busy off"), "ok fault busy off");
  // Once busy is cleared, the next write succeeds on the same handle, so the link stayed open.
  EXPECT_EQ(write(kEeprom, {0x00}), VTBUS_OK) << VTBusLastError();
}

TEST_P(BusSimTest, TheSlaveSideReportsWritesAndAnswersReads) {
  VTBusOptions options;
  VTBusDefaultOptions(&options);
  options.OwnAddress = 0x41;  // 82 in the simulator's form
  // With general calls taken, the gc command below reaches this slave as an event.
  options.GeneralCall = 1;
  open(&options);
  const Bytes response = {0x5A, 0x5B};
  // The bytes this slave answers with when a master reads from it.
  ASSERT_EQ(VTBusSetSlaveResponse(bus_, response.data(), response.size()), VTBUS_OK);

  // Waits up to 3000 for one event into a 16-byte buffer, which is cut to the event's Length
  // before comparing. An ASSERT in here ends only the lambda, not the test.
  const auto waitFor = [this](std::uint32_t kind, const Bytes& bytes) {
    VTBusSlaveEvent event{};
    Bytes data(16);
    ASSERT_EQ(VTBusWaitSlave(bus_, 3000, &event, data.data(), data.size()), VTBUS_OK)
        << VTBusLastError();
    EXPECT_EQ(event.Kind, kind);
    data.resize(event.Length);
    EXPECT_EQ(data, bytes);
  };
  ASSERT_EQ(sim_.command("write 0x41 01 02"), "ok write 0x41 2");
  waitFor(VTBUS_SLAVE_WRITE, {0x01, 0x02});
  ASSERT_EQ(sim_.command("read 0x41 2"), "ok read 0x41 2");
  // The simulator, acting as master, read two bytes and got the response set above, which it also
  // prints as an event line.
  waitFor(VTBUS_SLAVE_READ, response);
  EXPECT_EQ(sim_.lineStartingWith("event read"), "event read 0x41 5A 5B");
  // The simulator's reply counts the one byte sent with the general call.
  ASSERT_EQ(sim_.command("gc 06"), "ok gc 1");
  waitFor(VTBUS_SLAVE_GENERAL_CALL, {0x06});

  VTBusSlaveEvent event{};
  // A wait of 0 with nothing pending returns VTBUS_OK with kind NONE rather than an error, so it
  // can be used to poll.
  EXPECT_EQ(VTBusWaitSlave(bus_, 0, &event, nullptr, 0), VTBUS_OK);
  EXPECT_EQ(event.Kind, static_cast<std::uint32_t>(VTBUS_SLAVE_NONE));
}

TEST_P(BusSimTest, ASilentAdapterEndsTheCallWithTheLinkClosed) {
  VTBusOptions options;
  VTBusDefaultOptions(&options);
  // A short reply wait, so the silent adapter is given up on well inside the 5-second bound
  // checked below.
  options.ReplyTimeOut = 300;
  open(&options);
  ASSERT_EQ(sim_.command("fault silence on"), "ok fault silence on");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(write(kEeprom, {0x00}), VTBUS_ERR_NOT_RESPONDING);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_NE(std::string(VTBusLastError()).find("no answer"), std::string::npos) << VTBusLastError();
  // The failure closed the link, so a later call on the handle reports NOT_OPEN. The handle is
  // still closed in TearDown.
  EXPECT_EQ(write(kEeprom, {0x00}), VTBUS_ERR_NOT_OPEN);
}

// An unplugged adapter, here the simulator ended, while a slave waits for messages.
TEST_P(BusSimTest, APortThatGoesAwayEndsTheSlaveWait) {
  open();
  // The simulator is expected to stop with 0 before the wait begins.
  ASSERT_EQ(sim_.stop(), 0);
  VTBusSlaveEvent event{};
  // The loss of the port ends the wait with NOT_RESPONDING, and the text names port 3 as COM3.
  EXPECT_EQ(VTBusWaitSlave(bus_, 5000, &event, nullptr, 0), VTBUS_ERR_NOT_RESPONDING);
  EXPECT_NE(std::string(VTBusLastError()).find("COM3"), std::string::npos) << VTBusLastError();
  // As after a silent adapter, the lost port leaves the link closed.
  EXPECT_EQ(VTBusWaitSlave(bus_, 0, &event, nullptr, 0), VTBUS_ERR_NOT_OPEN);
}

INSTANTIATE_TEST_SUITE_P(Models, BusSimTest,
                         ::testing::Values(ModelCase{"Vantor", "vantor"},
                                           ModelCase{"VantorQX", "qx"},
                                           ModelCase{"VantorNX", "nx"}),
                         platform::testing::caseName);

// Cases that open the bus by hand or not at all, so no simulator is started for them.
class BusOpenTest : public ::testing::Test {
 protected:
  platform::testing::LeakGuard guard_;
  platform::testing::PortFolder ports_;
};

TEST_F(BusOpenTest, AMissingPortIsNamedWithTheSystemsReason) {
  // A frame model and an ASCII model both name the port in the same way.
  for (const char* model : {"vantor", "qx"}) {
    VTBus* bus = nullptr;
    // No pseudo-terminal exists for port 9. The open fails, leaves bus at nullptr, and its text
    // carries the port's name and the system's reason.
    EXPECT_EQ(VTBusOpen(model, 9, nullptr, &bus), VTBUS_ERR_PORT_OPEN) << model;
    EXPECT_EQ(bus, nullptr);
    const std::string text = VTBusLastError();
    EXPECT_NE(text.find("COM9"), std::string::npos) << text;
    EXPECT_NE(text.find("No such file or directory"), std::string::npos) << text;
  }
}

// An adapter that answers a read with more bytes than were asked for (here played on the port
// by the test): the call fails, and nothing lands beyond the caller's buffer.
TEST_F(BusOpenTest, AReplyLongerThanTheReadIsRefused) {
  // Port 3 is served by a pseudo-terminal that this test plays itself, not by the simulator.
  platform::PseudoTerminal& adapter = ports_.addPty(3);
  ASSERT_TRUE(adapter.holdSlaveOpen().ok());
  std::atomic<bool> done{false};
  // Plays the adapter on its own thread while the main thread opens, reads and closes.
  std::thread playing([&adapter, &done] {
    std::string heard;
    int resets = 0;
    const auto answer = [&adapter](const std::string& reply) {
      adapter.write(std::vector<std::uint8_t>(reply.begin(), reply.end()));
    };
    // done is set only after VTBusClose, so the thread is still there to answer the close command.
    while (!done) {
      for (const std::uint8_t byte : adapter.read(20)) {
        // Reset bytes are counted but never added to a command line. With three bytes per reset,
        // the ninth byte ends the third reset, and the open then awaits the prompt.
        if (byte == 0x12) {
          if (++resets == 9) {  // the third reset of the handshake
            answer("*");
          }
          continue;
        }
        heard.push_back(static_cast<char>(byte));
        // Commands end in a carriage return, and bytes collect in heard until one arrives.
        if (byte != '\r') {
          continue;
        }
        if (heard == "/O\r") {
          answer("/OCC\r");
        } else if (heard == "/R2\r") {
          // Three data bytes, where the read asks for two.
          answer("/MRC 01 02 03\r");
        } else if (heard == "/C\r") {
          answer("/CCC\r");
        }
        // heard is cleared after every complete line, answered or not, so one unknown command does
        // not spoil the next.
        heard.clear();
      }
    }
  });
  VTBus* bus = nullptr;
  ASSERT_EQ(VTBusOpen("nx", 3, nullptr, &bus), VTBUS_OK) << VTBusLastError();
  // Four bytes of EE, of which only the first two are handed to the read. The last two show
  // whether anything was written beyond the buffer.
  Bytes read = {0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(VTBusRead(bus, kEeprom, read.data(), 2, 0), VTBUS_ERR_SHORT_REPLY);
  EXPECT_NE(std::string(VTBusLastError()).find("returned 3 bytes"), std::string::npos)
      << VTBusLastError();
  EXPECT_EQ(read[2], 0xEE);
  EXPECT_EQ(read[3], 0xEE);
  // Closing first lets the playing thread answer /C before done stops it, and join then waits for
  // its loop to end.
  EXPECT_EQ(VTBusClose(bus), VTBUS_OK);
  done = true;
  playing.join();
}

// Two simulators run on ports 3 and 4. While one bus is open, an open on the other port is refused
// with nothing handed back, and it succeeds once the first bus is closed.
TEST_F(BusOpenTest, TheLinkLibraryHasOneLinkPerProcess) {
  sim::testing::SimProcess first;
  sim::testing::SimProcess second;
  ASSERT_TRUE(first.start({.model = "vantor", .port = 3})) << first.failure();
  ASSERT_TRUE(second.start({.model = "vantor", .port = 4})) << second.failure();
  VTBus* bus = nullptr;
  ASSERT_EQ(VTBusOpen("vantor", 3, nullptr, &bus), VTBUS_OK) << VTBusLastError();
  VTBus* another = nullptr;
  EXPECT_EQ(VTBusOpen("vantor", 4, nullptr, &another), VTBUS_ERR_ALREADY_OPEN);
  EXPECT_EQ(another, nullptr);
  EXPECT_EQ(VTBusClose(bus), VTBUS_OK);
  ASSERT_EQ(VTBusOpen("vantor", 4, nullptr, &another), VTBUS_OK) << VTBusLastError();
  EXPECT_EQ(VTBusClose(another), VTBUS_OK);
}

TEST_F(BusOpenTest, ABusIsUsedOnTheThreadThatOpenedIt) {
  sim::testing::SimProcess sim;
  ASSERT_TRUE(sim.start({.model = "qx", .port = 3})) << sim.failure();
  VTBus* bus = nullptr;
  ASSERT_EQ(VTBusOpen("qx", 3, nullptr, &bus), VTBUS_OK) << VTBusLastError();
  int code = 0;
  std::thread other([&] { code = VTBusWrite(bus, kEeprom, "\0", 1, 0); });
  // join comes before code is read, so the write on the other thread has finished.
  other.join();
  // The bus was opened on this thread, so the write from another thread is refused while the
  // handle still closes here.
  EXPECT_EQ(code, VTBUS_ERR_THREAD);
  EXPECT_EQ(VTBusClose(bus), VTBUS_OK);
}

}  // namespace
}  // namespace vtbus
