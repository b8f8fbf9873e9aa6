/*
 * Checks the summary, TAP, CSV and JUnit texts made from one ListRun sent over a ScriptedBus. The
 * fixture parses a five-message list, sets the run's wall clock to kStart plus the virtual loop's
 * clock, gives every scripted answer 12 ms, sends the run and returns it. Each test then compares
 * a report with fixed text. TZ is forced to UTC and time comes only from the loop, so every run
 * yields the same bytes, and any change to a report's wording or layout must change these
 * expectations.
 */
#include "vtbus/run_reports.h"

#include <gtest/gtest.h>

#include <time.h>

#include <optional>
#include <string>
#include <vector>

#include "lists/testing/list_file_texts.h"
#include "platform/testing/env_guard.h"
#include "platform/testing/loop_fixture.h"
#include "vtbus/tests/scripted_bus.h"
#include "vtbus/vtbus.h"

namespace vtbus {
namespace {

using lists::testing::crlfLines;
using testing::ScriptedBus;

// 2024-05-02 14:03:07 UTC.
constexpr std::chrono::seconds kStart{1714658587};

// Every report of one run, the same bytes each time: the clock is the test's, the time zone UTC.
class RunReportTest : public platform::testing::VirtualLoopTest {
 protected:
  // zone_ is a member, so TZ is already UTC when this runs; tzset makes the C library read it
  // before any time is formatted.
  void SetUp() override { tzset(); }
  // The order matters: dropping zone_ restores the earlier TZ, tzset makes the library take it up
  // again, and only then does the loop fixture tear down.
  void TearDown() override {
    zone_.reset();
    tzset();
    VirtualLoopTest::TearDown();
  }

  // A write, a write without stop, a read that differs in one byte, a write nobody
  // acknowledges and a read of placeholders, each taking 12 ms.
  ListRun failingRun(std::vector<ScriptedBus::Answer> answers, int repeat = 1) {
    lists::ListFileReadResult read = lists::parseListFile(crlfLines(
        {"Orrin I2C Message List File V2", "$A0,W,Y,$0000,00,48,69,", "$A0,W,N,$0000,00,",
         "$A0,R,Y,$0000,48,69,", "$50,W,Y,$0000,00,", "$40,R,Y,$0000,FF,", "End of Sequence"}));
    ListRun run("lists/report.iml", std::move(read.Contents));
    // A message's time is kStart plus the loop's milliseconds; with each answer taking 12 ms the
    // five messages are stamped .000, .012, .024, .036 and .048.
    run.setWallClock([] { return WallTime(kStart) + std::chrono::milliseconds(platform::now()); });
    // TakesMs is overwritten on every answer, so callers script only codes and bytes; messages
    // past the scripted answers succeed and read zeros.
    for (ScriptedBus::Answer& answer : answers) {
      answer.TakesMs = 12;
      bus_.script(std::move(answer));
    }
    run.send(bus_, repeat, nullptr);
    return run;
  }
  ListRun failingRun() {
    // Rows 1 and 2 succeed, row 3 reads 48 68 against the list's 48 69, row 4 is not acknowledged
    // and row 5 reads 5A.
    return failingRun(
        {{}, {}, {.Bytes = {0x48, 0x68}}, {.Code = VTBUS_ERR_NOT_ACKNOWLEDGED}, {.Bytes = {0x5A}}});
  }

  std::optional<platform::testing::EnvGuard> zone_{std::in_place, "TZ", "UTC"};
  ScriptedBus bus_;
};

// Row 5 passes without a check because its list bytes are placeholders, so 2 of the 5 messages
// fail and 3 pass.
TEST_F(RunReportTest, SummaryNamesEachFailedRowWithItsDiffThenTheTotals) {
  EXPECT_EQ(summaryReport(failingRun()),
            "report.iml on vantor at COM3: 5 messages\n"
            "row 3: [Start][xA0+R]...[stoP]\n"
            "  bytes read differ from the list's (code 910): byte 2 read 68, expected 69\n"
            "  expected 48 69\n"
            "  read     48 68\n"
            "              ^^\n"
            "row 4: [Start][x50+W][00][stoP]\n"
            "  addressed slave not acknowledging (code 277): the script says 277\n"
            "not checked: the reads of row 5, whose list holds only the FF placeholders of a read "
            "not yet sent\n"
            "FAILED: 2 of 5 messages failed, 3 passed\n");
}

// The link is lost at row 2 of the first pass: row 1 passed, row 2 failed, and rows 3 to 5 plus
// the whole second pass, 3 + 5 = 8 messages, count as not run, 10 in all.
TEST_F(RunReportTest, SummaryOfALostLinkCountsWhatDidNotRun) {
  const ListRun run = failingRun({{}, {.Code = VTBUS_ERR_NOT_RESPONDING}}, 2);
  EXPECT_EQ(summaryReport(run),
            "report.iml on vantor at COM3: 5 messages, 2 repetitions\n"
            "row 2, repetition 1: [Start][xA0+W][00][NO stoP]\n"
            "  adapter not responding, link closed (code 274): no answer from the adapter\n"
            "not checked: the reads of row 5, whose list holds only the FF placeholders of a read "
            "not yet sent\n"
            "8 messages not run: the link was lost before\n"
            "FAILED: 1 of 10 messages failed, 8 not run, 1 passed\n");
}

// Row 3 now reads what the list holds and row 4 is acknowledged, so only the placeholder note
// remains before the pass line.
TEST_F(RunReportTest, SummaryOfAPassingRun) {
  const ListRun run = failingRun({{}, {}, {.Bytes = {0x48, 0x69}}, {}, {}});
  EXPECT_EQ(summaryReport(run),
            "report.iml on vantor at COM3: 5 messages\n"
            "not checked: the reads of row 5, whose list holds only the FF placeholders of a read "
            "not yet sent\n"
            "passed: 5 messages, every check held\n");
}

// Each message is a TAP test point; a failure carries a YAML block between --- and ..., with
// single quotes doubled inside quoted strings, as in list''s.
TEST_F(RunReportTest, TapHasAPointPerMessageAndTheFailuresInYaml) {
  EXPECT_EQ(tapReport(failingRun()),
            "TAP version 13\n"
            "1..5\n"
            "ok 1 - row 1: [Start][xA0+W][00][48][69][stoP]\n"
            "ok 2 - row 2: [Start][xA0+W][00][NO stoP]\n"
            "not ok 3 - row 3: [Start][xA0+R]...[stoP]\n"
            "  ---\n"
            "  code: 910\n"
            "  message: 'bytes read differ from the list''s (code 910): byte 2 read 68, expected "
            "69'\n"
            "  expected: '48 69'\n"
            "  read: '48 68'\n"
            "  ...\n"
            "not ok 4 - row 4: [Start][x50+W][00][stoP]\n"
            "  ---\n"
            "  code: 277\n"
            "  message: 'addressed slave not acknowledging (code 277): the script says 277'\n"
            "  sent: '00'\n"
            "  ...\n"
            "ok 5 - row 5: [Start][x40+R]...[stoP] (read, not checked)\n");
}

// A message after the lost link is still an ok point, marked with the SKIP directive.
TEST_F(RunReportTest, TapSkipsWhatDidNotRun) {
  const std::string tap = tapReport(failingRun({{}, {.Code = VTBUS_ERR_NOT_RESPONDING}}));
  EXPECT_NE(tap.find("ok 3 - row 3: [Start][xA0+R]...[stoP] # SKIP not run: the link was lost "
                     "before\n"),
            std::string::npos)
      << tap;
}

// Lines end in CRLF; the detail holding a comma is quoted, row 5's read goes in the read column
// with expected left empty, and each time stamp carries milliseconds.
TEST_F(RunReportTest, CsvHasAHeaderAndALinePerMessage) {
  EXPECT_EQ(csvReport(failingRun()),
            "time,repetition,row,address,direction,sent,read,expected,code,outcome,detail\r\n"
            "2024-05-02T14:03:07.000,1,1,A0,W,00 48 69,,,0,ok,\r\n"
            "2024-05-02T14:03:07.012,1,2,A0,W,00,,,0,ok,\r\n"
            "2024-05-02T14:03:07.024,1,3,A0,R,,48 68,48 69,910,bytes read differ from the "
            "list's,\"byte 2 read 68, expected 69\"\r\n"
            "2024-05-02T14:03:07.036,1,4,50,W,00,,,277,addressed slave not acknowledging,the "
            "script says 277\r\n"
            "2024-05-02T14:03:07.048,1,5,40,R,,5A,,0,ok,\r\n");
}

// The suite time 0.060 is five messages at 0.012 each, and the apostrophe in a message becomes
// &apos;.
TEST_F(RunReportTest, JunitHasASuitePerPassAndACasePerMessage) {
  EXPECT_EQ(
      junitReport(failingRun()),
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<testsuites name=\"vantor run report.iml\" tests=\"5\" failures=\"2\" errors=\"0\" "
      "skipped=\"0\" time=\"0.060\">\n"
      "  <testsuite name=\"report.iml\" tests=\"5\" failures=\"2\" errors=\"0\" skipped=\"0\" "
      "time=\"0.060\" timestamp=\"2024-05-02T14:03:07\">\n"
      "    <properties>\n"
      "      <property name=\"list\" value=\"lists/report.iml\"/>\n"
      "      <property name=\"model\" value=\"vantor\"/>\n"
      "      <property name=\"port\" value=\"COM3\"/>\n"
      "    </properties>\n"
      "    <testcase name=\"row 1: [Start][xA0+W][00][48][69][stoP]\" classname=\"report\" "
      "time=\"0.012\">\n"
      "      <system-out>sent     00 48 69\n</system-out>\n"
      "    </testcase>\n"
      "    <testcase name=\"row 2: [Start][xA0+W][00][NO stoP]\" classname=\"report\" "
      "time=\"0.012\">\n"
      "      <system-out>sent     00\n</system-out>\n"
      "    </testcase>\n"
      "    <testcase name=\"row 3: [Start][xA0+R]...[stoP]\" classname=\"report\" "
      "time=\"0.012\">\n"
      "      <failure message=\"bytes read differ from the list&apos;s (code 910): byte 2 read "
      "68, expected 69\" type=\"910\"/>\n"
      "      <system-out>expected 48 69\nread     48 68\n</system-out>\n"
      "    </testcase>\n"
      "    <testcase name=\"row 4: [Start][x50+W][00][stoP]\" classname=\"report\" "
      "time=\"0.012\">\n"
      "      <failure message=\"addressed slave not acknowledging (code 277): the script says "
      "277\" type=\"277\"/>\n"
      "      <system-out>sent     00\n</system-out>\n"
      "    </testcase>\n"
      "    <testcase name=\"row 5: [Start][x40+R]...[stoP]\" classname=\"report\" "
      "time=\"0.012\">\n"
      "      <system-out>read     5A\n</system-out>\n"
      "    </testcase>\n"
      "  </testsuite>\n"
      "</testsuites>\n");
}

// With two repetitions each pass is its own suite; the lost link counts as an error rather than a
// failure, the total time 0.024 covers the two messages that ran, and skipped=8 matches the
// summary's count.
TEST_F(RunReportTest, JunitGivesALostLinkAsAnErrorAndWhatDidNotRunAsSkipped) {
  const std::string junit = junitReport(failingRun({{}, {.Code = VTBUS_ERR_NOT_RESPONDING}}, 2));
  EXPECT_NE(junit.find("<testsuites name=\"vantor run report.iml\" tests=\"10\" failures=\"0\" "
                       "errors=\"1\" skipped=\"8\" time=\"0.024\">"),
            std::string::npos)
      << junit;
  EXPECT_NE(junit.find("  <testsuite name=\"report.iml, repetition 2\" tests=\"5\" failures=\"0\" "
                       "errors=\"0\" skipped=\"5\" time=\"0.000\">\n"),
            std::string::npos)
      << "a pass that sent nothing has no time stamp\n"
      << junit;
  EXPECT_NE(junit.find("<testcase name=\"row 2, repetition 1: [Start][xA0+W][00][NO stoP]\" "
                       "classname=\"report.repetition1\" time=\"0.012\">\n"
                       "      <error message=\"adapter not responding, link closed (code 274): "
                       "no answer from the adapter\" type=\"274\"/>\n"),
            std::string::npos)
      << junit;
  // A skipped case has time 0.000 and a classname naming its repetition.
  EXPECT_NE(junit.find("<testcase name=\"row 1, repetition 2: [Start][xA0+W][00][48][69][stoP]\" "
                       "classname=\"report.repetition2\" time=\"0.000\">\n"
                       "      <skipped message=\"not run: the link was lost before\"/>\n"),
            std::string::npos)
      << junit;
}

// The name mixes XML markup characters, a control byte, a lone invalid byte and a valid UTF-8
// letter: the markup is escaped, the two unusable bytes each become ?, and the UTF-8 pair is kept.
TEST_F(RunReportTest, JunitEscapesWhatXmlCannotHoldAsItStands) {
  lists::ListFileReadResult read = lists::parseListFile(
      crlfLines({"Orrin I2C Message List File V2", "$A0,W,Y,$0000,00,", "End of Sequence"}));
  ListRun run(std::string("a&b<\"c\x01\xff\xc3\xa9.iml"), std::move(read.Contents));
  // No answer is scripted, so the single write succeeds.
  run.send(bus_, 1, nullptr);
  const std::string junit = junitReport(run);
  EXPECT_NE(junit.find("<testsuite name=\"a&amp;b&lt;&quot;c??\xc3\xa9.iml\""), std::string::npos)
      << junit;
}

// A data byte that is not hexadecimal makes the row unsendable (code 911); the summary shows the
// escape byte as \x1B, and the TAP text must not hold it raw.
TEST_F(RunReportTest, SummaryAndTapWriteControlCharactersAsHex) {
  lists::ListFileReadResult read = lists::parseListFile(
      crlfLines({"Orrin I2C Message List File V2", "$A0,W,Y,$0000,\x1b[,", "End of Sequence"}));
  ListRun run("escape.iml", std::move(read.Contents));
  run.send(bus_, 1, nullptr);
  EXPECT_NE(summaryReport(run).find("row 1: [Start][xA0+W][\\x1B[][stoP]\n  row is no message "
                                    "that can be sent (code 911): data byte 1 (\"\\x1B[\") is "
                                    "not hexadecimal\n"),
            std::string::npos)
      << summaryReport(run);
  EXPECT_EQ(tapReport(run).find('\x1b'), std::string::npos) << tapReport(run);
}

}  // namespace
}  // namespace vtbus
