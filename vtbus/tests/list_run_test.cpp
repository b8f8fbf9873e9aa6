/*
 * Runs message list files through ListRun against a ScriptedBus. The ScriptedBus records each
 * message with its address, bytes, stop, direction and time, and answers from outcomes queued by
 * script, used one per message in order. listOf builds the list text with its header and end lines
 * and parses it. send then runs the rows for a number of passes with an optional handler, returns
 * one overall code and leaves one RunResult per row per pass. The cases cover what goes on the
 * bus, the delays, the read checks, faults, rows that cannot be sent and the list saved after the
 * run.
 */
#include "vtbus/list_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/testing/list_file_texts.h"
#include "platform/testing/case_name.h"
#include "platform/testing/loop_fixture.h"
#include "vtbus/tests/scripted_bus.h"
#include "vtbus/vtbus.h"

namespace vtbus {
namespace {

using Bytes = std::vector<std::uint8_t>;
using lists::testing::crlfLines;
using testing::ScriptedBus;

// A list file of these message lines and options.
ListRun listOf(std::vector<std::string_view> lines) {
  // The header and end lines are added here, so each case lists only its message rows and options.
  lines.insert(lines.begin(), "Orrin I2C Message List File V2");
  lines.push_back("End of Sequence");
  std::string text;
  for (const std::string_view line : lines) {
    // crlfLines ends each line with CR LF, the form in which a list file is stored.
    text += crlfLines({line});
  }
  lists::ListFileReadResult read = lists::parseListFile(text);
  // EXPECT is used because an ASSERT cannot sit in a function that returns a value. The run is
  // still built when the text failed to read.
  EXPECT_EQ(read.Failure, lists::ListFileReadFailure::None);
  return ListRun("test.iml", std::move(read.Contents));
}

// Codes come in the order the results were left: row by row within each pass.
std::vector<int> codesOf(const ListRun& run) {
  std::vector<int> codes;
  for (const RunResult& result : run.Results()) {
    codes.push_back(result.Code);
  }
  return codes;
}

// The fixture's virtual loop lets the cases expect exact millisecond gaps between messages.
class ListRunTest : public platform::testing::VirtualLoopTest {
 protected:
  ScriptedBus bus_;
};

// ---- What goes on the bus --------------------------------------------------------------------

TEST_F(ListRunTest, SendsEachRowAsOneMessageInOrderWithItsStop) {
  // A row gives the address, W or R, Y or N for the stop, a hex delay, then the data bytes. $A0
  // goes out as 0x50, and the FF placeholders of a read give its length. $40 with no data is a
  // write of nothing to 0x20.
  ListRun run = listOf(
      {"$A0,W,Y,$0000,00,48,69,", "$A0,W,N,$0000,00,", "$A0,R,Y,$0000,FF,FF,", "$40,W,Y,$0000,"});
  EXPECT_EQ(run.send(bus_, 1, nullptr), VTBUS_OK);
  const std::vector<ScriptedBus::Sent>& sent = bus_.Messages();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0].Address, 0x50);
  EXPECT_EQ(sent[0].Bytes, (Bytes{0x00, 0x48, 0x69}));
  EXPECT_TRUE(sent[0].Stop);
  EXPECT_EQ(sent[1].Bytes, (Bytes{0x00}));
  EXPECT_FALSE(sent[1].Stop) << "the read after it begins with a repeated start";
  EXPECT_TRUE(sent[2].Read);
  EXPECT_EQ(sent[2].Length, 2u);
  EXPECT_EQ(sent[3].Address, 0x20);
  EXPECT_EQ(sent[3].Length, 0u) << "a write of no bytes";
  EXPECT_EQ(codesOf(run), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(ListRunTest, WaitsEachRowsDelayInWholeTicksAfterItButNotAfterTheLast) {
  // The delays are $03E8 = 1000, $0096 = 150, $0032 = 50 and $07D0 = 2000, each cut down to whole
  // 100 ms ticks.
  ListRun run =
      listOf({"$A0,W,Y,$03E8,00,", "$A0,W,Y,$0096,00,", "$A0,W,Y,$0032,00,", "$A0,W,Y,$07D0,00,"});
  // Only the first message takes 20. So it goes out at 0, the second at 1020, the third at 1120
  // and the fourth also at 1120. The run ends there because the last row's delay is not waited.
  bus_.script({.TakesMs = 20});
  const platform::Millis start = platform::now();
  EXPECT_EQ(run.send(bus_, 1, nullptr), VTBUS_OK);
  const std::vector<ScriptedBus::Sent>& sent = bus_.Messages();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[1].At - sent[0].At, 20 + 1000) << "after the message's outcome";
  EXPECT_EQ(sent[2].At - sent[1].At, 100) << "150 ms is one tick";
  EXPECT_EQ(sent[3].At - sent[2].At, 0) << "50 ms is no tick";
  EXPECT_EQ(platform::now() - start, 1120) << "the last row's 2 s are not waited";
}

TEST_F(ListRunTest, RepeatsTheListAndWaitsTheLastRowsDelayBetweenPasses) {
  // $00C8 is 200, two whole ticks, and it is waited after the last row before the next pass
  // begins.
  ListRun run = listOf({"$A0,W,Y,$0000,00,", "$A0,R,Y,$00C8,FF,"});
  EXPECT_EQ(run.send(bus_, 3, nullptr), VTBUS_OK);
  const std::vector<ScriptedBus::Sent>& sent = bus_.Messages();
  ASSERT_EQ(sent.size(), 6u);
  EXPECT_EQ(sent[2].At - sent[1].At, 200);
  ASSERT_EQ(run.Results().size(), 6u);
  // Row and Repetition count from 0, so index 5 is the second row of the third pass.
  EXPECT_EQ(run.Results()[5].Row, 1);
  EXPECT_EQ(run.Results()[5].Repetition, 2);
}

// ---- Checks ----------------------------------------------------------------------------------

struct CheckCase {
  std::string name;
  std::string line;
  Bytes answer;
  int code;
  std::string detail;
};

// Each case is a read row, the bytes the bus answers, the row's expected code and its detail text.
class ReadCheck : public ListRunTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ReadCheck, ComparesTheBytesReadWithTheListsOnly) {
  const CheckCase& c = GetParam();
  ListRun run = listOf({c.line});
  bus_.script({.Bytes = c.answer});
  // Any failed row makes send return VTBUS_ERR_CHECK, while the row's own code stays in its
  // result.
  EXPECT_EQ(run.send(bus_, 1, nullptr), c.code == 0 ? VTBUS_OK : VTBUS_ERR_CHECK);
  ASSERT_EQ(run.Results().size(), 1u);
  EXPECT_EQ(run.Results()[0].Code, c.code);
  EXPECT_EQ(run.Results()[0].Detail, c.detail);
  // The bytes read are kept whether or not they matched.
  EXPECT_EQ(run.Results()[0].Read, c.answer);
}

// The detail counts bytes from 1. After four differences the rest are only counted. An expected
// list made only of FF is taken as placeholders and not compared, but an FF among other bytes is
// compared like any byte.
INSTANTIATE_TEST_SUITE_P(
    Lists, ReadCheck,
    ::testing::Values(
        CheckCase{"SameBytes", "$A0,R,Y,$0000,48,69,", {0x48, 0x69}, 0, ""},
        CheckCase{"OneByteDiffers",
                  "$A0,R,Y,$0000,48,65,6C,6C,6F,",
                  {0x48, 0x65, 0x6C, 0x58, 0x6F},
                  VTBUS_ERR_MISMATCH,
                  "byte 4 read 58, expected 6C"},
        CheckCase{"ManyDiffer",
                  "$A0,R,Y,$0000,00,00,00,00,00,00,",
                  {1, 2, 3, 4, 5, 6},
                  VTBUS_ERR_MISMATCH,
                  "byte 1 read 01, expected 00; byte 2 read 02, expected 00; byte 3 read 03, "
                  "expected 00; byte 4 read 04, expected 00; 2 more bytes differ"},
        // What an ASCII adapter answered in lower case, the Message Center keeps so.
        CheckCase{"LowerCaseDigitsOfARecording", "$A0,R,Y,$0000,ab,", {0xAB}, 0, ""},
        // The placeholders of a read not yet sent, as the editor stores every read.
        CheckCase{"PlaceholdersAreNotChecked", "$A0,R,Y,$0000,FF,FF,", {0x12, 0x34}, 0, ""},
        // ... and so a read whose bytes were all FF looks the same.
        CheckCase{"AllFfIsNotChecked", "$A0,R,Y,$0000,FF,", {0x00}, 0, ""},
        CheckCase{"SomeFfIsChecked",
                  "$A0,R,Y,$0000,FF,41,",
                  {0xFF, 0x42},
                  VTBUS_ERR_MISMATCH,
                  "byte 2 read 42, expected 41"}),
    platform::testing::caseName);

// ---- Faults ----------------------------------------------------------------------------------

TEST_F(ListRunTest, BusFaultFailsItsMessageAndTheListGoesOnAfterItsDelay) {
  // $50 goes out as 0x28, which is refused. The row's delay $01F4, which is 500, is still waited
  // before the next row.
  ListRun run = listOf({"$50,W,Y,$01F4,00,", "$A0,R,Y,$0000,48,"});
  bus_.script({.Code = VTBUS_ERR_NOT_ACKNOWLEDGED});
  bus_.script({.Bytes = {0x48}});
  // The second row matches, yet the first row's fault makes the run's code VTBUS_ERR_CHECK.
  EXPECT_EQ(run.send(bus_, 1, nullptr), VTBUS_ERR_CHECK);
  EXPECT_EQ(codesOf(run), (std::vector<int>{VTBUS_ERR_NOT_ACKNOWLEDGED, 0}));
  ASSERT_EQ(bus_.Messages().size(), 2u);
  EXPECT_EQ(bus_.Messages()[1].At - bus_.Messages()[0].At, 500);
}

TEST_F(ListRunTest, FailedReadIsNotCheckedAndKeepsItsRowForTheSave) {
  ListRun run = listOf({"$A0,R,Y,$0000,48,69,"});
  bus_.script({.Code = VTBUS_ERR_BUS_ERROR});
  EXPECT_EQ(run.send(bus_, 1, nullptr), VTBUS_ERR_CHECK);
  EXPECT_EQ(run.Results()[0].Code, VTBUS_ERR_BUS_ERROR);
  // A failed read leaves Read empty, and the saved list keeps the row's bytes as they were.
  EXPECT_TRUE(run.Results()[0].Read.empty());
  EXPECT_NE(run.savedList().Bytes.find("$A0,R,Y,$0000,48,69,\r\n"), std::string::npos);
}

TEST_F(ListRunTest, LostLinkEndsTheRunAndTheRestIsNotRun) {
  ListRun run = listOf({"$A0,W,Y,$0000,00,", "$A0,R,Y,$0000,FF,", "$40,W,Y,$0000,01,"});
  bus_.script({});
  bus_.script({.Code = VTBUS_ERR_NOT_RESPONDING});
  // A lost link returns its own code rather than VTBUS_ERR_CHECK, and no message goes out after
  // it.
  EXPECT_EQ(run.send(bus_, 2, nullptr), VTBUS_ERR_NOT_RESPONDING);
  EXPECT_EQ(bus_.Messages().size(), 2u);
  // Two passes of three rows give six results. The row after the loss and every row of the second
  // pass are NOT_RUN.
  EXPECT_EQ(codesOf(run),
            (std::vector<int>{0, VTBUS_ERR_NOT_RESPONDING, VTBUS_ERR_NOT_RUN, VTBUS_ERR_NOT_RUN,
                              VTBUS_ERR_NOT_RUN, VTBUS_ERR_NOT_RUN}));
  EXPECT_EQ(run.Results()[2].Detail, "the link was lost before");
  EXPECT_EQ(run.Results()[5].Repetition, 1);
}

TEST_F(ListRunTest, HandlerThatSaysStopEndsTheRunAfterItsMessage) {
  ListRun run = listOf({"$A0,W,Y,$0000,00,", "$A0,W,Y,$0000,01,"});
  int told = 0;
  // The handler returns false on its first call. The run therefore stops after the first message
  // with VTBUS_ERR_NOT_RUN, and the second row is left NOT_RUN.
  EXPECT_EQ(run.send(bus_, 1, [&](const RunResult&) { return ++told < 1; }), VTBUS_ERR_NOT_RUN);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(bus_.Messages().size(), 1u);
  EXPECT_EQ(codesOf(run), (std::vector<int>{0, VTBUS_ERR_NOT_RUN}));
}

struct NotSentCase {
  std::string name;
  std::string line;
  std::string detail;
};

class RowNotSent : public ListRunTest, public ::testing::WithParamInterface<NotSentCase> {};

// A row that cannot be sent fails with NOT_SENT and has no SentAt. Only the second row reaches the
// bus.
TEST_P(RowNotSent, FailsWithoutGoingOnTheBusAndTheListGoesOn) {
  ListRun run = listOf({GetParam().line, "$A0,W,Y,$0000,00,"});
  EXPECT_EQ(run.send(bus_, 1, nullptr), VTBUS_ERR_CHECK);
  EXPECT_EQ(codesOf(run), (std::vector<int>{VTBUS_ERR_NOT_SENT, 0}));
  EXPECT_EQ(run.Results()[0].Detail, GetParam().detail);
  EXPECT_FALSE(run.Results()[0].SentAt);
  EXPECT_EQ(bus_.Messages().size(), 1u);
}

// The detail texts number messages and data bytes from 1 and quote the faulty entry as written.
INSTANTIATE_TEST_SUITE_P(
    Lists, RowNotSent,
    ::testing::Values(
        NotSentCase{"NeitherWriteNorRead", "$A0,X,Y,$0000,00,",
                    "Message 1 is neither a write (W) nor a read (R): open it in the editor and "
                    "choose."},
        NotSentCase{"ReadOfNoBytes", "$A0,R,Y,$0000,",
                    "Message 1 reads no bytes. A read message reads 1 to 999 bytes: open it in "
                    "the editor and choose how many."},
        NotSentCase{"OddAddress", "$A1,W,Y,$0000,00,",
                    "the address A1 has its read/write bit set: a list gives 8-bit addresses "
                    "with bit 0 clear"},
        NotSentCase{"WriteEntryThatIsNotHex", "$A0,W,Y,$0000,00,ZZ,",
                    "data byte 2 (\"ZZ\") is not hexadecimal"},
        NotSentCase{"ReadEntryThatIsNotHex", "$A0,R,Y,$0000,48,g0,",
                    "data byte 2 (\"g0\") is not hexadecimal"}),
    platform::testing::caseName);

// ---- The list saved after the run ------------------------------------------------------------

TEST_F(ListRunTest, SavedListHoldsTheBytesReadLastAsTheMessageCenterSavesIt) {
  // There are two passes, and the read answers 01 02 in the first and 48 69 in the second. Only
  // the bytes of the last pass are saved.
  ListRun run = listOf({"$A0,W,N,$0000,00,", "$A0,R,Y,$0064,FF,FF,", "AutoRepeat = ON"});
  bus_.script({});
  bus_.script({.Bytes = {0x01, 0x02}});
  bus_.script({});
  bus_.script({.Bytes = {0x48, 0x69}});
  EXPECT_EQ(run.send(bus_, 2, nullptr), VTBUS_OK);
  // The saved list adds SendOnInt = OFF after AutoRepeat, although the list did not give it.
  EXPECT_EQ(run.savedList().Bytes, crlfLines({"Orrin I2C Message List File V2", "$A0,W,N,$0000,00,",
                                              "$A0,R,Y,$0064,48,69,", "AutoRepeat = ON",
                                              "SendOnInt = OFF", "End of Sequence"}));
}

struct SendOnIntCase {
  std::string name;
  adapters::AdapterModel model;
  std::string saved;
};

class SendOnIntSaved : public platform::testing::VirtualLoopTest,
                       public ::testing::WithParamInterface<SendOnIntCase> {};

// The model comes from the ScriptedBus. Of the three cases, only the QX keeps SendOnInt = ON in
// the saved list.
TEST_P(SendOnIntSaved, StaysOnlyOnAModelWithAnInterruptInput) {
  ListRun run = listOf({"$40,W,Y,$0000,01,", "SendOnInt = ON"});
  ScriptedBus bus(GetParam().model);
  EXPECT_EQ(run.send(bus, 1, nullptr), VTBUS_OK);
  EXPECT_NE(run.savedList().Bytes.find(GetParam().saved), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SendOnIntSaved,
    ::testing::Values(
        SendOnIntCase{"Vantor", adapters::AdapterModel::Vantor, "SendOnInt = OFF"},
        SendOnIntCase{"VantorNX", adapters::AdapterModel::VantorNX, "SendOnInt = OFF"},
        SendOnIntCase{"VantorQX", adapters::AdapterModel::VantorQX, "SendOnInt = ON"}),
    platform::testing::caseName);

}  // namespace
}  // namespace vtbus
