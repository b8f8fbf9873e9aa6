// The record-replay-check cycle as a bench runs it, against vantor-sim on one frame-based and
// two ASCII models: the Message Center itself, unattended, sends a sample list and saves it with
// the bytes read; `vantor run` replays that file and passes, writes the same file again byte for
// byte and a JUnit report that validates; and it fails, naming the row and the byte, where the
// board differs: a stored byte changed, a fault on one message, the EEPROM changed by the bus's
// other master between the list's write and its read.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "msgcenter/testing/msgcenter_process.h"
#include "platform/testing/case_name.h"
#include "platform/testing/child_process.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/poll_until.h"
#include "platform/testing/port_folder.h"
#include "platform/testing/temp_dir.h"
#include "sim/testing/sim_process.h"

namespace tools {
namespace {

using std::chrono::milliseconds;

constexpr int kPort = 3;
constexpr milliseconds kRunWait{45000};

// The sample list's three messages, as the Message Center saves them once sent: the read's row
// holds "Hello, bus".
const std::string kGoodList =
    "Orrin I2C Message List File V2\r\n"
    "$A0,W,Y,$0000,00,48,65,6C,6C,6F,2C,20,62,75,73,\r\n"
    "$A0,W,N,$0000,00,\r\n"
    "$A0,R,Y,$0000,48,65,6C,6C,6F,2C,20,62,75,73,\r\n"
    "AutoRepeat = OFF\r\nSendOnInt = OFF\r\nEnd of Sequence\r\n";

struct ModelCase {
  std::string name;
  std::string simModel;
  std::string keyword;  // the Message Center's
};

void PrintTo(const ModelCase& c, std::ostream* out) {
  *out << c.name;
}

struct ProgramRun {
  int status = -1;
  std::string out;     // standard output
  std::string errors;  // standard error
};

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> runArguments(const std::string& model, int port,
                                      const std::filesystem::path& list,
                                      const std::vector<std::string>& more = {}) {
  std::vector<std::string> arguments = {
      "run", "--model", model, "--port", std::to_string(port), list.string()};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// A vantor started by the test, read to its end.
ProgramRun finish(platform::testing::ChildProcess& child) {
  ProgramRun run;
  for (std::string line = child.line(kRunWait); !line.empty(); line = child.line(kRunWait)) {
    run.out += line + "\n";
  }
  run.status = child.exitCode(kRunWait);
  run.errors = child.errors();
  return run;
}

ProgramRun runVantor(const std::vector<std::string>& arguments) {
  platform::testing::ChildProcess child;
  if (!child.spawn(VANTOR_PROGRAM, arguments)) {
    ADD_FAILURE() << child.failure();
    return {};
  }
  return finish(child);
}

// Waits until the simulator's EEPROM begins with `bytes` ("48 58"): a write of the running list
// has reached it.
void awaitEeprom(sim::testing::SimProcess& sim, const std::string& bytes) {
  ASSERT_TRUE(platform::testing::pollUntil(
      std::chrono::seconds(15),
      [&] { return sim.command("eeprom").rfind("ok eeprom " + bytes + " ", 0) == 0; },
      milliseconds(1)))
      << "the EEPROM never began " << bytes;
}

class RecordReplayTest : public ::testing::TestWithParam<ModelCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.start({.model = GetParam().simModel, .port = kPort})) << sim_.failure();
  }

  std::filesystem::path work(const std::string& file) const { return work_.path() / file; }

  // The Message Center sends the sample list and saves it with the bytes read, as good.iml.
  void record() {
    const std::filesystem::path sample =
        std::filesystem::path(VANTOR_SAMPLE_FOLDER) / "eeprom-write-read.iml";
    ASSERT_TRUE(msgcenter_.start({GetParam().keyword, "COM" + std::to_string(kPort),
                                  "AUTOLOAD=" + sample.string(), "AUTOOPEN", "AUTOSEND",
                                  "AUTOSAVE=" + work("good.iml").string(), "AUTOEXIT"}))
        << msgcenter_.failure();
    ASSERT_EQ(msgcenter_.finish(kRunWait), 0)
        << msgcenter_.console() << msgcenter_.errors() << msgcenter_.failure();
    ASSERT_EQ(readFile(work("good.iml")), kGoodList);
  }

  // `vantor run` to its end.
  ProgramRun replay(const std::string& list, const std::vector<std::string>& more = {}) {
    return runVantor(runArguments(GetParam().simModel, kPort, work(list), more));
  }

  // xmllint's verdict on a report against the JUnit schema: "" when it validates.
  static std::string schemaProblems(const std::filesystem::path& report) {
    platform::testing::ChildProcess xmllint;
    if (!xmllint.spawn("/usr/bin/xmllint",
                       {"--noout", "--schema", VANTOR_JUNIT_SCHEMA, report.string()})) {
      return "xmllint cannot be started (apt-get install libxml2-utils): " + xmllint.failure();
    }
    const int status = xmllint.exitCode(milliseconds(20000));
    return status == 0 ? "" : "xmllint exit " + std::to_string(status) + ": " + xmllint.errors();
  }

  platform::testing::LeakGuard guard_;
  platform::testing::PortFolder ports_;
  platform::testing::TempDir work_;
  sim::testing::SimProcess sim_;
  msgcenter::testing::MsgcenterProcess msgcenter_{work_.path()};
};

TEST_P(RecordReplayTest, ReplayOfTheMessageCentersListPassesAndSavesTheSameFile) {
  ASSERT_NO_FATAL_FAILURE(record());
  const ProgramRun run =
      replay("good.iml", {"--junit", work("report.xml").string(), "--save",
                          work("again.iml").string(), "--csv", work("run.csv").string()});
  EXPECT_EQ(run.status, 0) << run.out << run.errors;
  EXPECT_EQ(run.out, "good.iml on " + GetParam().simModel +
                         " at COM3: 3 messages\npassed: 3 messages, every check held\n");
  EXPECT_EQ(readFile(work("again.iml")), readFile(work("good.iml")))
      << "--save writes what the Message Center's AUTOSAVE wrote";
  // From the sample itself, whose read holds placeholders, too.
  const std::filesystem::path sample =
      std::filesystem::path(VANTOR_SAMPLE_FOLDER) / "eeprom-write-read.iml";
  std::filesystem::copy_file(sample, work("sample.iml"));
  EXPECT_EQ(replay("sample.iml", {"--save", work("from-sample.iml").string()}).status, 0);
  EXPECT_EQ(readFile(work("from-sample.iml")), readFile(work("good.iml")));

  const std::string junit = readFile(work("report.xml"));
  EXPECT_EQ(schemaProblems(work("report.xml")), "") << junit;
  EXPECT_NE(junit.find("<testsuite name=\"good.iml\" tests=\"3\" failures=\"0\" errors=\"0\" "
                       "skipped=\"0\""),
            std::string::npos)
      << junit;
  for (const std::string name :
       {"row 1: [Start][xA0+W][00][48][65][6C][6C][6F][2C][20][62][75][73][stoP]",
        "row 2: [Start][xA0+W][00][NO stoP]", "row 3: [Start][xA0+R]...[stoP]"}) {
    EXPECT_NE(junit.find("<testcase name=\"" + name + "\" classname=\"good\""), std::string::npos)
        << name << "\n"
        << junit;
  }

  std::istringstream csv(readFile(work("run.csv")));
  std::vector<std::string> lines;
  for (std::string line; std::getline(csv, line);) {
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NE(lines[3].find(",1,3,A0,R,,48 65 6C 6C 6F 2C 20 62 75 73,48 65 6C 6C 6F 2C 20 62 75 "
                          "73,0,ok,\r"),
            std::string::npos)
      << lines[3];
}

TEST_P(RecordReplayTest, ReplayFailsOnTheRowWhereTheBoardDiffers) {
  ASSERT_NO_FATAL_FAILURE(record());

  // One stored byte changed: that row alone fails, with the diff.
  std::string changed = kGoodList;
  const std::string row3 = "$A0,R,Y,$0000,48,65,6C,";
  changed.replace(changed.find(row3), row3.size(), "$A0,R,Y,$0000,48,65,6D,");
  writeFile(work("changed.iml"), changed);
  ProgramRun run = replay("changed.iml", {"--tap"});
  EXPECT_EQ(run.status, 1) << run.out << run.errors;
  EXPECT_NE(run.out.find("ok 1 - row 1: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ok 2 - row 2: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("not ok 3 - row 3: [Start][xA0+R]...[stoP]\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.errors.find("row 3: [Start][xA0+R]...[stoP]\n"
                            "  bytes read differ from the list's (code 910): byte 3 read 6C, "
                            "expected 6D\n"
                            "  expected 48 65 6D 6C 6F 2C 20 62 75 73\n"
                            "  read     48 65 6C 6C 6F 2C 20 62 75 73\n"
                            "                 ^^\n"),
            std::string::npos)
      << "with --tap the summary goes to standard error\n"
      << run.errors;

  // A fault on one message fails that message with its code, and the list goes on.
  EXPECT_EQ(sim_.command("fault bus-error once"), "ok fault bus-error once");
  run = replay("good.iml", {"--junit", work("fault.xml").string()});
  EXPECT_EQ(run.status, 1) << run.out << run.errors;
  EXPECT_NE(run.out.find("row 1: [Start][xA0+W][00][48]"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  bus error (code 276)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("FAILED: 1 of 3 messages failed, 2 passed\n"), std::string::npos)
      << run.out;
  const std::string junit = readFile(work("fault.xml"));
  EXPECT_EQ(schemaProblems(work("fault.xml")), "") << junit;
  EXPECT_NE(junit.find("type=\"276\""), std::string::npos) << junit;

  // The bus's other master changes a byte after the list's write, before its read: the
  // adapter's answers are slowed so that the change lands while the write's answer is on its
  // way (less than the second the ASCII open waits for the adapter's prompt).
  EXPECT_EQ(sim_.command("eeprom 00 00"), "ok eeprom 00 1");
  EXPECT_EQ(sim_.command("fault slow on 500"), "ok fault slow on");
  platform::testing::ChildProcess child;
  ASSERT_TRUE(
      child.spawn(VANTOR_PROGRAM, runArguments(GetParam().simModel, kPort, work("good.iml"))))
      << child.failure();
  ASSERT_NO_FATAL_FAILURE(awaitEeprom(sim_, "48"));
  EXPECT_EQ(sim_.command("write 0x50 04 58"), "ok write 0x50 2");
  run = finish(child);
  EXPECT_EQ(run.status, 1) << run.out << run.errors;
  EXPECT_NE(run.out.find("row 3: [Start][xA0+R]...[stoP]\n"
                         "  bytes read differ from the list's (code 910): byte 5 read 58, "
                         "expected 6F\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(sim_.command("fault slow off"), "ok fault slow off");
}

INSTANTIATE_TEST_SUITE_P(Models, RecordReplayTest,
                         ::testing::Values(ModelCase{"Vantor", "vantor", "VANTOR"},
                                           ModelCase{"VantorQX", "qx", "VANTOR/QX"},
                                           ModelCase{"VantorNX", "nx", "VANTOR/NX"}),
                         platform::testing::caseName);

// ---- How a run ends ---------------------------------------------------------------------------

struct EndingCase {
  std::string name;
  std::string list;  // empty: no such file
  std::vector<std::string> more;
  int port;
  int status;
  std::string error;  // a part of standard error
};

void PrintTo(const EndingCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string kOneWrite =
    "Orrin I2C Message List File V2\r\n$A0,W,Y,$0000,00,\r\nEnd of Sequence\r\n";

class RunEnding : public ::testing::TestWithParam<EndingCase> {
 protected:
  platform::testing::LeakGuard guard_;
  platform::testing::PortFolder ports_;
  platform::testing::TempDir work_;
  sim::testing::SimProcess sim_;
};

TEST_P(RunEnding, SaysWhyOnStandardErrorAndByItsExitStatus) {
  const EndingCase& c = GetParam();
  ASSERT_TRUE(sim_.start({.model = "vantor", .port = kPort})) << sim_.failure();
  const std::filesystem::path list = work_.path() / "list.iml";
  if (!c.list.empty()) {
    writeFile(list, c.list);
  }
  const ProgramRun run = runVantor(runArguments("vantor", c.port, list, c.more));
  EXPECT_EQ(run.status, c.status) << run.out << run.errors;
  EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunEnding,
    ::testing::Values(
        EndingCase{
            "MissingList", "", {}, kPort, 64, "Cannot Open Message List File: open: No such file"},
        EndingCase{"NotAList",
                   "Orrin I2C Message List File V3\r\n",
                   {},
                   kPort,
                   64,
                   "Invalid I2C Message List File (code 913)"},
        EndingCase{"EmptyList",
                   "Orrin I2C Message List File V2\r\nEnd of Sequence\r\n",
                   {},
                   kPort,
                   64,
                   "holds no messages (No I2C Messages To Transmit)"},
        EndingCase{"ListWithoutItsEnd",
                   "Orrin I2C Message List File V2\r\n$A0,W,Y,$0000,00,\r\n",
                   {},
                   kPort,
                   0,
                   "The file ends before \"End of Sequence\""},
        EndingCase{"VersionOneList",
                   "Orrin I2C Message List File V1\r\n$A0,W,$0000,00,\r\nEnd of Sequence\r\n",
                   {},
                   kPort,
                   0,
                   ""},
        EndingCase{"NoAdapter", kOneWrite, {}, 9, 2, "COM9"},
        EndingCase{"ReportThatCannotBeWritten",
                   kOneWrite,
                   {"--junit", "/nonexistent/report.xml"},
                   kPort,
                   1,
                   "/nonexistent/report.xml: Cannot Open File: open: No such file"}),
    platform::testing::caseName);

TEST(RunEnding, LostLinkEndsTheRunWithWhatDidNotRunReported) {
  platform::testing::LeakGuard guard;
  platform::testing::PortFolder ports;
  platform::testing::TempDir work;
  sim::testing::SimProcess sim;
  ASSERT_TRUE(sim.start({.model = "vantor", .port = kPort})) << sim.failure();
  EXPECT_EQ(sim.command("eeprom 00 00 00"), "ok eeprom 00 2");
  writeFile(work.path() / "list.iml",
            "Orrin I2C Message List File V2\r\n$A0,W,Y,$0000,00,48,\r\n$A0,W,Y,$0000,01,58,\r\n"
            "$A0,R,Y,$0000,48,\r\nEnd of Sequence\r\n");
  // The adapter's answers are slowed, so that it goes silent while the second row's is on its
  // way.
  EXPECT_EQ(sim.command("fault slow on 500"), "ok fault slow on");
  platform::testing::ChildProcess child;
  ASSERT_TRUE(child.spawn(VANTOR_PROGRAM,
                          runArguments("vantor", kPort, work.path() / "list.iml", {"--tap"})))
      << child.failure();
  ASSERT_NO_FATAL_FAILURE(awaitEeprom(sim, "48 58"));
  EXPECT_EQ(sim.command("fault silence on"), "ok fault silence on");
  const ProgramRun run = finish(child);
  EXPECT_EQ(run.status, 2) << run.out << run.errors;
  EXPECT_NE(run.out.find("ok 1 - row 1: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("not ok 2 - row 2: [Start][xA0+W][01][58][stoP]\n  ---\n  code: 274\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("ok 3 - row 3: [Start][xA0+R]...[stoP] # SKIP not run: the link was "
                         "lost before\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.errors.find("FAILED: 1 of 3 messages failed, 1 not run, 1 passed"),
            std::string::npos)
      << run.errors;
}

}  // namespace
}  // namespace tools
