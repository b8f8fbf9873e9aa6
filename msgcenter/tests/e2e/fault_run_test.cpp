// Unattended runs that meet the simulator's faults: each ends by itself, with the exit status
// and the status lines the fault calls for. A list of a write with a pause of a second and a
// read gives the test the pause to put the fault on the read; runs whose link never opens (a
// silent adapter, a port named that is not there) need no list of their own.

#include <algorithm>
#include <string>
#include <vector>

#include "msgcenter/tests/e2e/e2e_fixture.h"
#include "platform/testing/case_name.h"
#include "platform/testing/serial_trace_reader.h"
#include "platform/testing/temp_dir.h"

namespace msgcenter::testing {
namespace {

using std::chrono::milliseconds;

// True when `wanted` appear in `lines` in this order (others may come between).
bool inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  auto at = lines.begin();
  for (const std::string& text : wanted) {
    at = std::find(at, lines.end(), text);
    if (at == lines.end()) {
      return false;
    }
    ++at;
  }
  return true;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\n";
  }
  return text;
}

const std::string kRead = "<<Sending [Start][xA0+R]...[stoP]>>";
const std::string kReadUnchanged = "FF,FF,FF,FF,";
const std::string kReadDone = "11,22,33,44,";

struct FaultCase {
  std::string name;
  std::string simModel;
  std::vector<std::string> words;
  std::string fault;  // typed to the simulator once the write has completed
  int exitStatus;
  std::vector<std::string> status;  // in this order among the status lines
  std::string readRow;              // the read message's data in the saved list; "": no list
  std::string box;                  // a warning printed on standard error; "": none
};

void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << c.name;
}

const FaultCase kFaultCases[] = {
    {.name = "qx_busy_is_sent_again",
     .simModel = "qx",
     .words = {"VANTOR/QX", "COM3"},
     .fault = "fault busy once",
     .exitStatus = 0,
     .status = {kRead, "<<Vantor Busy>>", kRead, "<<I2C Master Rx Complete>>"},
     .readRow = kReadDone},
    {.name = "vantor_busy_is_sent_again",
     .simModel = "vantor",
     .words = {"VANTOR", "COM3"},
     .fault = "fault busy once",
     .exitStatus = 0,
     .status = {kRead, "<<Vantor Busy>>", kRead, "<<I2C Master Rx Complete>>"},
     .readRow = kReadDone},
    {.name = "qx_busy_with_stop_on_busy_stops_the_list",
     .simModel = "qx",
     .words = {"VANTOR/QX", "COM3", "STOPONBUSY"},
     .fault = "fault busy once",
     .exitStatus = 1,
     .status = {kRead, "<<Vantor Busy>>", "<<Attempting to Close Link>>", "<<Link Closed>>"},
     .readRow = kReadUnchanged},
    {.name = "qx_nack_ends_in_an_error_report",
     .simModel = "qx",
     .words = {"VANTOR/QX", "COM3"},
     .fault = "fault nack once",
     .exitStatus = 1,
     .status = {kRead, "<<Addressed Slave Not Acknowledging>>", "<<Link Closed>>"},
     .readRow = kReadUnchanged},
    {.name = "vantor_nack_ends_in_an_error_report",
     .simModel = "vantor",
     .words = {"VANTOR", "COM3"},
     .fault = "fault nack once",
     .exitStatus = 1,
     .status = {kRead, "<<Addressed Slave Not Acknowledging>>", "<<Link Closed>>"},
     .readRow = kReadUnchanged},
    {.name = "qx_bus_time_out_halts_and_the_run_ends",
     .simModel = "qx",
     .words = {"VANTOR/QX", "COM3"},
     .fault = "fault timeout once",
     .exitStatus = 1,
     .status = {kRead, "<<I2C Bus TimeOut Detected>>", "<<Link Closed>>"},
     .readRow = kReadUnchanged},
    {.name = "vantor_bus_time_out_halts_and_the_run_ends",
     .simModel = "vantor",
     .words = {"VANTOR", "COM3"},
     .fault = "fault timeout once",
     .exitStatus = 1,
     .status = {kRead, "<<I2C Bus TimeOut Detected>>", "<<Link Closed>>"},
     .readRow = kReadUnchanged},
    // The reply loses its "/": the rest is shown as a line of text, the watchdog reopens the
    // link and the list goes on after the read, whose outcome is unknown.
    {.name = "qx_lost_reply_byte_resynchronises",
     .simModel = "qx",
     .words = {"VANTOR/QX", "COM3"},
     .fault = "fault lose once",
     .exitStatus = 1,
     .status = {kRead, "MRC 11 22 33 44",
                "<< COMMUNICATION TIME-OUT (1 of 10): Attempting to Resynchronize... >>",
                "<<Link Open>>", "<<Attempting to Close Link>>", "<<Link Closed>>"},
     .readRow = kReadUnchanged},
    // The frame link asks again for what it lost; the read completes.
    {.name = "vantor_lost_byte_is_recovered",
     .simModel = "vantor",
     .words = {"VANTOR", "COM3"},
     .fault = "fault lose once",
     .exitStatus = 0,
     .status = {kRead, "<<I2C Master Rx Complete>>", "<<Link Closed>>"},
     .readRow = kReadDone},
    {.name = "qx_adapter_input_overflow_closes_the_link",
     .simModel = "qx",
     .words = {"VANTOR/QX", "COM3"},
     .fault = "fault overflow once",
     .exitStatus = 2,
     .status = {kRead,
                "<< Vantor RS-232 Rx Buffer Overflow. Check Serial Port Flow Control, "
                "Tx FIFO Level >>"},
     .box = "Vantor RS-232 Rx Buffer Overflow. Check Serial Port Flow Control, Tx FIFO Level"},
};

class FaultRunTest : public BatchRunFixture, public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultRunTest, EndsByItselfWithTheFaultsOutcome) {
  const FaultCase& c = GetParam();
  ASSERT_TRUE(sim_.start({.model = c.simModel, .port = kPort})) << sim_.failure();
  ASSERT_EQ(sim_.command("eeprom 0 11 22 33 44"), "ok eeprom 00 4");
  const auto list =
      writeList("pause-then-read.iml", {"$A0,W,Y,$03E8,00,", "$A0,R,Y,$0000,FF,FF,FF,FF,"});
  ASSERT_TRUE(program_.start(batchArguments(c.words, list))) << program_.failure();
  ASSERT_TRUE(program_.awaitConsole("<<I2C Master Tx Complete>>", milliseconds(20000)))
      << runReport();
  EXPECT_EQ(sim_.command(c.fault).rfind("ok", 0), 0u);

  ASSERT_EQ(program_.finish(kRunLimit), c.exitStatus) << runReport();
  EXPECT_TRUE(inOrder(program_.statusLines(), c.status)) << "wanted in this order:\n"
                                                         << joined(c.status) << runReport();
  if (!c.readRow.empty()) {
    const std::string saved = platform::testing::readFile(savedList());
    EXPECT_NE(saved.find("\r\n$A0,R,Y,$0000," + c.readRow + "\r\n"), std::string::npos) << saved;
  }
  if (c.box.empty()) {
    EXPECT_EQ(program_.errors(), "");
  } else {
    EXPECT_NE(program_.errors().find(c.box), std::string::npos) << runReport();
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultRunTest, ::testing::ValuesIn(kFaultCases),
                         platform::testing::caseName);

// Runs whose link never opens: they end by themselves with 2, the link's texts in the status
// lines and its warning on standard error.
struct NoLinkCase {
  std::string name;
  std::string simModel;
  std::vector<std::string> words;
  std::vector<std::string> status;
  std::string box;
};

std::vector<std::string> asciiGivingUp() {
  std::vector<std::string> lines;
  for (int attempt = 1; attempt <= 10; ++attempt) {
    lines.push_back("<< COMMUNICATION TIME-OUT (" + std::to_string(attempt) +
                    " of 10): Attempting to Resynchronize... >>");
  }
  lines.push_back(
      "<< TIME-OUT: Check I2C Pull-Ups, Slave Device, Comm Port, Power, Cables, Adapter "
      "Type... >>");
  return lines;
}
const std::string kTimeOutBox = "COMMUNICATION TIME-OUT DETECTED";

const NoLinkCase kNoLinkCases[] = {
    {.name = "qx_silent_adapter",
     .simModel = "qx",
     .words = {"VANTOR/QX", "COM3"},
     .status = asciiGivingUp(),
     .box = kTimeOutBox},
    {.name = "dorrit_silent_adapter",
     .simModel = "dorrit",
     .words = {"DORRIT", "COM3"},
     .status = asciiGivingUp(),
     .box = kTimeOutBox},
    {.name = "nx_silent_adapter",
     .simModel = "nx",
     .words = {"VANTOR/NX", "COM3"},
     .status = asciiGivingUp(),
     .box = kTimeOutBox},
    {.name = "vantor_silent_adapter",
     .simModel = "vantor",
     .words = {"VANTOR", "COM3"},
     .status = {"<<Attempting to Open Vantor Link>>",
                "<< Vantor Not Responding. Check Comm Port, Power, Cables, Slave Device, Vantor "
                "Type... >>"},
     .box = "Vantor Not Responding. Check Comm Port, Power, Cables, Slave Device, Vantor Type..."},
};

void PrintTo(const NoLinkCase& c, std::ostream* out) {
  *out << c.name;
}

class NoLinkRunTest : public BatchRunFixture, public ::testing::TestWithParam<NoLinkCase> {};

TEST_P(NoLinkRunTest, EndsByItselfWithTwo) {
  const NoLinkCase& c = GetParam();
  ASSERT_TRUE(sim_.start({.model = c.simModel, .port = kPort})) << sim_.failure();
  ASSERT_EQ(sim_.command("fault silence on").rfind("ok", 0), 0u);
  ASSERT_TRUE(program_.start(batchArguments(c.words, sample("eeprom-write-read.iml"))))
      << program_.failure();
  ASSERT_EQ(program_.finish(kRunLimit), 2) << runReport();
  EXPECT_TRUE(inOrder(program_.statusLines(), c.status)) << "wanted in this order:\n"
                                                         << joined(c.status) << runReport();
  EXPECT_NE(program_.errors().find(c.box), std::string::npos) << runReport();
  // The list goes out as it came in: nothing was sent, nothing read.
  EXPECT_EQ(platform::testing::readFile(savedList()),
            platform::testing::readFile(sample("eeprom-write-read.iml")));
}

INSTANTIATE_TEST_SUITE_P(Links, NoLinkRunTest, ::testing::ValuesIn(kNoLinkCases),
                         platform::testing::caseName);

// A bench with two adapters, on COM3 and COM5, and a run that names COM9, where there is none:
// it opens no port, so neither adapter gets a byte, and ends with 2 and a line naming COM9.
struct MissingPortCase {
  std::string name;
  std::string simModel;
  std::string word;
};

class MissingPortRunTest : public BatchRunFixture,
                           public ::testing::TestWithParam<MissingPortCase> {
 protected:
  sim::testing::SimProcess other_;
};

TEST_P(MissingPortRunTest, OpensNoOtherPortAndEndsWithTwo) {
  const MissingPortCase& c = GetParam();
  ASSERT_TRUE(sim_.start({.model = c.simModel, .port = kPort})) << sim_.failure();
  ASSERT_TRUE(other_.start({.model = c.simModel, .port = 5})) << other_.failure();
  ASSERT_TRUE(program_.start(batchArguments({c.word, "COM9"}, sample("eeprom-write-read.iml"))))
      << program_.failure();
  ASSERT_EQ(program_.finish(kRunLimit), 2) << runReport();
  EXPECT_EQ(program_.errors(),
            "[Vantor Message Center]\nError: ComPort \"COM9\" NOT Found, Link Not Opened\n");
  // The port search opens and closes every port; nothing else happens on them.
  for (const int port : {kPort, 5}) {
    EXPECT_EQ(platform::testing::hostWireText(program_.trace(), port), "") << "COM" << port;
  }
  // The list goes out as it came in, as after any open that failed.
  EXPECT_EQ(platform::testing::readFile(savedList()),
            platform::testing::readFile(sample("eeprom-write-read.iml")));
  EXPECT_EQ(sim_.command("eeprom").substr(0, 20), "ok eeprom FF FF FF F");
}

INSTANTIATE_TEST_SUITE_P(Links, MissingPortRunTest,
                         ::testing::Values(MissingPortCase{"Vantor", "vantor", "VANTOR"},
                                           MissingPortCase{"VantorQX", "qx", "VANTOR/QX"},
                                           MissingPortCase{"Dorrit", "dorrit", "DORRIT"}),
                         platform::testing::caseName);

}  // namespace
}  // namespace msgcenter::testing
