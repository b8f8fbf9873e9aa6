// Unattended runs of the Message Center against vantor-sim, one row per model and list: what
// the program writes to the adapter, byte for byte from its serial trace (the ASCII models'
// commands with every change of the line's rate; the frame models' command frames, unstuffed),
// the status lines of its console, its exit status, and the list it saves with the bytes read.

#include <string>
#include <vector>

#include "msgcenter/tests/e2e/e2e_fixture.h"
#include "platform/testing/case_name.h"
#include "platform/testing/serial_trace_reader.h"

namespace msgcenter::testing {
namespace {

using platform::testing::hostFrames;
using platform::testing::hostWireText;

struct BatchCase {
  std::string name;
  std::string simModel;
  std::vector<std::string> words;  // the model, its options and the port
  std::string list;                // in samples/
  bool frames;                     // a frame model: compare command frames, not text
  std::string wire;
  std::vector<std::string> status;  // from the open attempt on
  int exitStatus;
  std::string saved;
};

void PrintTo(const BatchCase& c, std::ostream* out) {
  *out << c.name;
}

// The status lines from the first that begins with `first` on.
std::vector<std::string> statusFrom(const std::vector<std::string>& lines,
                                    const std::string& first) {
  for (auto at = lines.begin(); at != lines.end(); ++at) {
    if (at->rfind(first, 0) == 0) {
      return {at, lines.end()};
    }
  }
  return {};
}

// eeprom-write-read.iml: "Hello, bus" written at 00, the address set back without a stop, ten
// bytes read.
const std::string kHelloSaved =
    "Orrin I2C Message List File V2\r\n"
    "$A0,W,Y,$0000,00,48,65,6C,6C,6F,2C,20,62,75,73,\r\n"
    "$A0,W,N,$0000,00,\r\n"
    "$A0,R,Y,$0000,48,65,6C,6C,6F,2C,20,62,75,73,\r\n"
    "AutoRepeat = OFF\r\nSendOnInt = OFF\r\nEnd of Sequence\r\n";
const std::string kHelloAscii =
    R"(/DA0\r/T~00~48~65~6C~6C~6F~2C~20~62~75~73\r/DA0\r/*T~00\r/DA0\r/R10\r)";
const std::vector<std::string> kHelloSending = {
    "<<Sending [Start][xA0+W][00][48][65][6C][6C][6F][2C][20][62][75][73][stoP]>>",
    "<<I2C Master Tx Complete>>",
    "<<Sending [Start][xA0+W][00][NO stoP]>>",
    "<<I2C Master Tx Complete>>",
    "<<Sending [Start][xA0+R]...[stoP]>>",
    "<<I2C Master Rx Complete>>",
};

// eeprom-page-and-nak.iml: 17 bytes to the page at 10, read back, a write nobody acknowledges,
// and a read after it.
const std::string kPageSaved =
    "Orrin I2C Message List File V2\r\n"
    "$A0,W,Y,$0000,10,00,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F,\r\n"
    "$A0,W,N,$0000,10,\r\n"
    "$A0,R,Y,$0000,00,01,02,03,04,05,06,07,08,09,0A,0B,0C,0D,0E,0F,\r\n"
    "$50,W,Y,$0000,00,\r\n"
    "$A0,W,N,$0000,10,\r\n"
    "$A0,R,Y,$0000,00,01,02,03,\r\n"
    "AutoRepeat = OFF\r\nSendOnInt = OFF\r\nEnd of Sequence\r\n";
const std::string kPageAscii =
    R"(/DA0\r/T~10~00~01~02~03~04~05~06~07~08~09~0A~0B~0C~0D~0E~0F\r/DA0\r/*T~10\r/DA0\r/R16\r)"
    R"(/D50\r/T~00\r/DA0\r/*T~10\r/DA0\r/R4\r)";
const std::vector<std::string> kPageSending = {
    "<<Sending [Start][xA0+W][10][00][01][02][03][04][05][06][07][08][09][0A][0B][0C][0D][0E]"
    "[0F][stoP]>>",
    "<<I2C Master Tx Complete>>",
    "<<Sending [Start][xA0+W][10][NO stoP]>>",
    "<<I2C Master Tx Complete>>",
    "<<Sending [Start][xA0+R]...[stoP]>>",
    "<<I2C Master Rx Complete>>",
    "<<Sending [Start][x50+W][00][stoP]>>",
    "<<Addressed Slave Not Acknowledging>>",
    "<<Sending [Start][xA0+W][10][NO stoP]>>",
    "<<I2C Master Tx Complete>>",
    "<<Sending [Start][xA0+R]...[stoP]>>",
    "<<I2C Master Rx Complete>>",
};

// The ASCII open at the three rates, the initialisation up to "/O" for the given rate command,
// clock and monitor, and the close with its reset.
std::string asciiOpen(const std::string& rateSwitch, const std::string& models) {
  return R"({115200}\x12\x12\x12{57600}\x12\x12\x12{19200}\x12\x12\x12)" + rateSwitch +
         R"(/F0\r/E0\r)" + models + R"(/IFE\r/O\r)";
}
const std::string kAsciiClose = R"(/C\r\x12\x12\x12)";

std::vector<std::string> asciiStatus(const std::vector<std::string>& sending) {
  std::vector<std::string> lines{"<<Attempting to Open Link>>", "<<Link Open>>"};
  lines.insert(lines.end(), sending.begin(), sending.end());
  lines.insert(lines.end(), {"<<Attempting to Close Link>>", "<<Link Closed>>"});
  return lines;
}
std::vector<std::string> frameStatus(const std::vector<std::string>& sending) {
  std::vector<std::string> lines{"<<Attempting to Open Vantor Link>>", "<<Link Open>>"};
  lines.insert(lines.end(), sending.begin(), sending.end());
  lines.insert(lines.end(), {"Attempting to Close Link", "<<Link Closed>>"});
  return lines;
}

// The link open frame: own address FE, bus time-out 1000 ms, 100 kHz, no general calls, no
// log, 100 bytes of slave buffer.
const std::string kFrameOpen = "[01 FE 03 E8 02 00 00 00 64]";

const BatchCase kCases[] = {
    {.name = "vantor_hello",
     .simModel = "vantor",
     .words = {"VANTOR", "COM3"},
     .list = "eeprom-write-read.iml",
     .frames = true,
     .wire =
         kFrameOpen + "[11 A1 00 48 65 6C 6C 6F 2C 20 62 75 73][15 A0 00][23 A0 00 0A 01 01][51]",
     .status = frameStatus(kHelloSending),
     .exitStatus = 0,
     .saved = kHelloSaved},
    {.name = "vantor_page_in_two_blocks_and_a_nak",
     .simModel = "vantor",
     .words = {"VANTOR", "COM3"},
     .list = "eeprom-page-and-nak.iml",
     .frames = true,
     .wire = kFrameOpen +
             "[11 A0 10 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E][12 01 0F][15 A0 10]"
             "[23 A0 00 10 01 01][11 51 00][15 A0 10][23 A0 00 04 01 01][51]",
     .status = frameStatus(kPageSending),
     .exitStatus = 1,
     .saved = kPageSaved},
    {.name = "qx_hello_at_115200",
     .simModel = "qx",
     .words = {"VANTOR/QX", "COM3"},
     .list = "eeprom-write-read.iml",
     .frames = false,
     .wire =
         asciiOpen(R"(/B2\r{115200})", R"(/A1\r/K2\r/U1000\r/N0\r)") + kHelloAscii + kAsciiClose,
     .status = asciiStatus(kHelloSending),
     .exitStatus = 0,
     .saved = kHelloSaved},
    {.name = "qx_page_at_57600_400kHz_monitor_on",
     .simModel = "qx",
     .words = {"VANTOR/QX", "COM3", "BAUD57600", "CLOCK400K", "MONITOR/INT"},
     .list = "eeprom-page-and-nak.iml",
     .frames = false,
     .wire = asciiOpen(R"(/B1\r{57600})", R"(/A1\r/K3\r/U1000\r/N1\r)") + kPageAscii + kAsciiClose,
     .status = asciiStatus(kPageSending),
     .exitStatus = 1,
     .saved = kPageSaved},
    {.name = "qx_hello_at_19200_23kHz",
     .simModel = "qx",
     .words = {"VANTOR/QX", "COM3", "BAUD19200", "CLOCK23K"},
     .list = "eeprom-write-read.iml",
     .frames = false,
     .wire = asciiOpen("", R"(/A1\r/K0\r/U1000\r/N0\r)") + kHelloAscii + kAsciiClose,
     .status = asciiStatus(kHelloSending),
     .exitStatus = 0,
     .saved = kHelloSaved},
    {.name = "dorrit_hello",
     .simModel = "dorrit",
     .words = {"DORRIT", "COM3"},
     .list = "eeprom-write-read.iml",
     .frames = false,
     .wire =
         asciiOpen(R"(/B2\r{115200})", R"(/A1\r/K2\r/U1000\r/N0\r)") + kHelloAscii + kAsciiClose,
     .status = asciiStatus(kHelloSending),
     .exitStatus = 0,
     .saved = kHelloSaved},
};

class BatchRunTest : public BatchRunFixture, public ::testing::TestWithParam<BatchCase> {};

TEST_P(BatchRunTest, WritesTheCommandsAndSavesTheBytesRead) {
  const BatchCase& c = GetParam();
  ASSERT_TRUE(sim_.start({.model = c.simModel, .port = kPort})) << sim_.failure();
  ASSERT_TRUE(program_.start(batchArguments(c.words, sample(c.list)))) << program_.failure();
  ASSERT_EQ(program_.finish(kRunLimit), c.exitStatus) << runReport();

  const std::string trace = program_.trace();
  EXPECT_EQ(c.frames ? hostFrames(trace, kPort) : hostWireText(trace, kPort), c.wire)
      << runReport();
  EXPECT_EQ(statusFrom(program_.statusLines(), "<<Attempting to Open"), c.status) << runReport();
  EXPECT_EQ(platform::testing::readFile(savedList()), c.saved);
  EXPECT_EQ(program_.errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Lists, BatchRunTest, ::testing::ValuesIn(kCases),
                         platform::testing::caseName);

// AUTOOPEN and AUTOEXIT without AUTOSEND: without a window no one is there to send, so the run
// saves its list, closes the link and ends.
TEST(OpenOnly, EndsByItselfWithZero) {
  struct Run : BatchRunFixture {
    void check() {
      ASSERT_TRUE(sim_.start({.model = "vantor", .port = kPort})) << sim_.failure();
      ASSERT_TRUE(
          program_.start({"VANTOR", "COM3", "AUTOLOAD=" + sample("eeprom-write-read.iml").string(),
                          "AUTOOPEN", "AUTOSAVE=" + savedList().string(), "AUTOEXIT"}))
          << program_.failure();
      ASSERT_EQ(program_.finish(kRunLimit), 0) << runReport();
      EXPECT_EQ(statusFrom(program_.statusLines(), "<<Attempting to Open"), frameStatus({}));
      EXPECT_EQ(platform::testing::readFile(savedList()),
                platform::testing::readFile(sample("eeprom-write-read.iml")));
    }
  } run;
  run.check();
}

// A write without data asks whether a device answers at an address: on a frame model its first
// block carries the address alone, on an ASCII model "/T" has no data.
struct EmptyWriteCase {
  std::string name;
  std::string simModel;
  std::string model;
  bool frames;
  std::string wire;  // the messages only
};

void PrintTo(const EmptyWriteCase& c, std::ostream* out) {
  *out << c.name;
}

class EmptyWriteTest : public BatchRunFixture, public ::testing::TestWithParam<EmptyWriteCase> {};

TEST_P(EmptyWriteTest, GoesOutAndCompletes) {
  const EmptyWriteCase& c = GetParam();
  ASSERT_TRUE(sim_.start({.model = c.simModel, .port = kPort})) << sim_.failure();
  const auto list = writeList("probe.iml", {"$A0,W,Y,$0000,", "$50,W,Y,$0000,"});
  ASSERT_TRUE(program_.start(batchArguments({c.model, "COM3"}, list))) << program_.failure();
  // The device at 50 never answers: the list runs to its end, with one error report.
  ASSERT_EQ(program_.finish(kRunLimit), 1) << runReport();

  const std::string trace = program_.trace();
  const std::string wire = c.frames ? hostFrames(trace, kPort) : hostWireText(trace, kPort);
  EXPECT_NE(wire.find(c.wire), std::string::npos) << wire;
  const std::vector<std::string> sending = {
      "<<Sending [Start][xA0+W][stoP]>>", "<<I2C Master Tx Complete>>",
      "<<Sending [Start][x50+W][stoP]>>", "<<Addressed Slave Not Acknowledging>>"};
  const std::vector<std::string> status = c.frames ? frameStatus(sending) : asciiStatus(sending);
  EXPECT_EQ(statusFrom(program_.statusLines(), "<<Attempting to Open"), status) << runReport();
}

INSTANTIATE_TEST_SUITE_P(
    Lists, EmptyWriteTest,
    ::testing::Values(EmptyWriteCase{"vantor", "vantor", "VANTOR", true, "[11 A1][11 51]"},
                      EmptyWriteCase{"qx", "qx", "VANTOR/QX", false, R"(/DA0\r/T\r/D50\r/T\r)"}),
    platform::testing::caseName);

}  // namespace
}  // namespace msgcenter::testing
