/*
 * Tests formatListFile, which turns message rows and the two option flags into version 2 list file
 * text. It also tests messageLine, which builds the line for one row, and writeListFile, which
 * puts bytes on disk. The expected text is the header, the message lines up to the first free row,
 * the AutoRepeat and SendOnInt lines and End of Sequence, each ending in CR LF, along with counts
 * of messages written and left out. Round-trip cases parse the written text again and expect the
 * same cells and options back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "lists/list_file.h"
#include "lists/testing/list_file_texts.h"
#include "platform/testing/case_name.h"
#include "platform/testing/temp_dir.h"

namespace lists {
namespace {

using testing::crlfLines;
using ::testing::ElementsAreArray;
using testing::row;
using testing::rowTexts;

// ---- The bytes the writer produces -------------------------------------------------------

TEST(ListFileWriter, WritesHeaderMessagesOptionsAndEndWithCrLf) {
  const std::vector<MessageRow> rows = {row("A0", "W", "01,02,", "Y", "100"),
                                        row("A0", "R", "FF,FF,FF,", "N", "0"),
                                        row("40", "W", "", "Y", "60000")};
  // The first flag is AutoRepeat and the second is SendOnInt, so false, true writes OFF then ON.
  // Delays are written as four hex digits: 100 becomes $0064 and 60000 becomes $EA60.
  const ListFileText text = formatListFile(rows, false, true);
  EXPECT_EQ(text.Bytes,
            "Orrin I2C Message List File V2\r\n"
            "$A0,W,Y,$0064,01,02,\r\n"
            "$A0,R,N,$0000,FF,FF,FF,\r\n"
            "$40,W,Y,$EA60,\r\n"
            "AutoRepeat = OFF\r\n"
            "SendOnInt = ON\r\n"
            "End of Sequence\r\n");
  EXPECT_EQ(text.MessageCount, 3);
  EXPECT_EQ(text.MessagesLeftOut, 0);
}

TEST(ListFileWriter, EmptyListIsHeaderOptionsAndEnd) {
  // Fifty default rows are all free, so no message line is written.
  const std::vector<MessageRow> rows(50);
  EXPECT_EQ(formatListFile(rows, true, false).Bytes,
            "Orrin I2C Message List File V2\r\nAutoRepeat = ON\r\nSendOnInt = OFF\r\n"
            "End of Sequence\r\n");
}

struct LineCase {
  std::string name;
  MessageRow cells;
  std::string line;
};

class MessageLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(MessageLine, IsBuiltFromTheRowsCells) {
  EXPECT_EQ(messageLine(GetParam().cells), GetParam().line);
}

// Only the address and delay are rewritten, as upper-case hex with 0 for text that does not parse.
// Direction, stop and data are copied as they stand.
INSTANTIATE_TEST_SUITE_P(
    ListFileWriter, MessageLine,
    ::testing::Values(
        LineCase{"ReceivedBytesAreSavedAsTheyStand", row("A1", "R", "3C,00,7F,", "N", "0"),
                 "$A1,R,N,$0000,3C,00,7F,"},
        LineCase{"LowerCaseAddressIsWrittenUpperCase", row("a0", "W", "", "Y", "0"),
                 "$A0,W,Y,$0000,"},
        LineCase{"AddressThatIsNotHexIsZero", row("Q7", "W", "", "Y", "0"), "$00,W,Y,$0000,"},
        LineCase{"DelayThatIsNotANumberIsZero", row("A0", "W", "", "Y", "soon"), "$A0,W,Y,$0000,"},
        LineCase{"LargestDelayFromAFile", row("A0", "W", "", "Y", "65535"), "$A0,W,Y,$FFFF,"},
        LineCase{"OddCellsAreCopiedUnchanged", row("A0", "x", "zz,", "q", "1"),
                 "$A0,x,q,$0001,zz,"},
        // A file line cut short leaves these cells empty; a blank keeps the fields in place.
        LineCase{"EmptyDirectionAndStopKeepTheirPlaces", row("A0", "", "01,", "", "5"),
                 "$A0, , ,$0005,01,"}),
    platform::testing::caseName);

// A default MessageRow counts as free and ends the list. The row after it is not saved, even
// though it has content.
TEST(ListFileWriter, StopsAtTheFirstFreeRow) {
  const std::vector<MessageRow> rows = {row("A0", "W", "", "Y", "0"), MessageRow{},
                                        row("A2", "W", "", "Y", "0")};
  const ListFileText text = formatListFile(rows, false, false);
  EXPECT_EQ(text.MessageCount, 1);
  EXPECT_EQ(text.Bytes.find("$A2"), std::string::npos);
}

TEST(ListFileWriter, CarriesAtMost65536MessagesAndSaysSo) {
  // Two rows past the cap are left out, and parsing the text gives all 65536 written rows back. A
  // list of exactly 65536 gives no warning.
  const std::vector<MessageRow> rows(kMaxListFileMessages + 2, row("A0", "W", "01,", "Y", "0"));
  const ListFileText text = formatListFile(rows, false, false);
  EXPECT_EQ(text.MessageCount, 65536);
  EXPECT_EQ(text.MessagesLeftOut, 2);
  EXPECT_EQ(parseListFile(text.Bytes).Contents.Rows.size(), 65536u);
  EXPECT_EQ(leftOutWarning(text),
            "Only the first 65536 messages were saved: a list file carries at most 65536. The "
            "other 2 are still in the list.");
  EXPECT_EQ(leftOutWarning(formatListFile(std::span(rows).first(65536), false, false)),
            std::nullopt);
}

// ---- Saving and loading again -------------------------------------------------------------

struct RoundTripCase {
  std::string name;
  std::vector<MessageRow> rows;
  bool autoRepeat;
  bool sendOnInt;
};

class ListFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ListFileRoundTrip, LoadsTheSameCellsAndOptions) {
  const RoundTripCase& c = GetParam();
  const ListFileReadResult read =
      parseListFile(formatListFile(c.rows, c.autoRepeat, c.sendOnInt).Bytes);
  ASSERT_EQ(read.Failure, ListFileReadFailure::None);
  EXPECT_EQ(read.Contents.Version, ListFileVersion::V2);
  EXPECT_THAT(rowTexts(read.Contents.Rows), ElementsAreArray(rowTexts(c.rows)));
  using enum ListFileOption;
  // Options come back in the order the writer puts them: AutoRepeat first, then SendOnInt.
  EXPECT_THAT(read.Contents.Options, ElementsAreArray({c.autoRepeat ? AutoRepeatOn : AutoRepeatOff,
                                                       c.sendOnInt ? SendOnIntOn : SendOnIntOff}));
  EXPECT_TRUE(read.Contents.EndOfSequence);
}

INSTANTIATE_TEST_SUITE_P(ListFileWriter, ListFileRoundTrip,
                         ::testing::Values(RoundTripCase{"Empty", {}, false, false},
                                           RoundTripCase{
                                               "WritesAndReads",
                                               {row("A0", "W", "00,10,48,65,6C,6C,6F,", "Y", "0"),
                                                row("A0", "W", "00,10,", "N", "500"),
                                                row("A1", "R", "FF,FF,FF,FF,FF,", "Y", "60000"),
                                                row("00", "W", "06,", "Y", "1500")},
                                               true,
                                               true},
                                           RoundTripCase{"LargestMessage",
                                                         {row(
                                                             "FE", "W",
                                                             [] {
                                                               // 999 entries of "5A," is the largest data a message
                                                               // carries. That is 2997 characters, within the 9999
                                                               // a line may carry.
                                                               std::string data;
                                                               for (int i = 0; i < 999; ++i)
                                                                 data += "5A,";
                                                               return data;
                                                             }(),
                                                             "N", "100")},
                                                         false,
                                                         true}),
                         platform::testing::caseName);

// The reader filled the missing stop field of the version 1 line with Y, so the row saves as a
// version 2 line with that field.
TEST(ListFileWriter, Version1FileIsSavedAsVersion2) {
  const ListFileReadResult v1 =
      parseListFile(crlfLines({kListFileHeaderV1, "$A0,W,$01F4,10,20,", kEndOfSequence}));
  EXPECT_EQ(formatListFile(v1.Contents.Rows, false, false).Bytes,
            crlfLines({kListFileHeaderV2, "$A0,W,Y,$01F4,10,20,", "AutoRepeat = OFF",
                       "SendOnInt = OFF", kEndOfSequence}));
}

// A message line cut short still saves and loads again as the same cells, the empty ones now
// blanks that mean the same.
TEST(ListFileWriter, ShortLineSurvivesTwoRoundTrips) {
  const ListFileReadResult first =
      parseListFile(crlfLines({kListFileHeaderV2, "$B0", kEndOfSequence}));
  const ListFileReadResult second =
      parseListFile(formatListFile(first.Contents.Rows, false, false).Bytes);
  const ListFileReadResult third =
      parseListFile(formatListFile(second.Contents.Rows, false, false).Bytes);
  // The first save writes the empty direction and stop as blanks, so the second load holds blanks
  // and the third load matches it.
  EXPECT_THAT(rowTexts(second.Contents.Rows), ElementsAreArray({"B0| || |0"}));
  EXPECT_EQ(rowTexts(third.Contents.Rows), rowTexts(second.Contents.Rows));
}

// ---- Files ------------------------------------------------------------------------------

TEST(ListFileWriter, WritesTheBytesAndReplacesAnOlderFile) {
  platform::testing::TempDir folder;
  const std::string path = (folder.path() / "list.iml").string();
  // The 500 x's are longer than the list text written next, so the equality check shows that the
  // old file is replaced and none of it is left after the new bytes.
  ASSERT_EQ(writeListFile(path, std::string(500, 'x')).Failure, ListFileWriteFailure::None);
  const std::string bytes =
      formatListFile(std::vector{row("A0", "W", "01,", "Y", "0")}, false, false).Bytes;
  const ListFileWriteResult result = writeListFile(path, bytes);
  EXPECT_EQ(result.Failure, ListFileWriteFailure::None);
  EXPECT_EQ(platform::testing::readFile(path), bytes);
}

TEST(ListFileWriter, FileInAMissingFolderCannotBeOpened) {
  platform::testing::TempDir folder;
  const ListFileWriteResult result =
      writeListFile((folder.path() / "none" / "list.iml").string(), "x");
  EXPECT_EQ(result.Failure, ListFileWriteFailure::CannotOpen);
  EXPECT_EQ(result.Status.error, ENOENT);
  EXPECT_EQ(writeFailureMessage(result.Failure), "Cannot Open File");
}

TEST(ListFileWriter, FullDeviceCannotBeWritten) {
  // /dev/full opens but fails every write with ENOSPC. The skip covers machines that lack it.
  if (!std::filesystem::exists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full on this machine";
  }
  const ListFileWriteResult result =
      writeListFile("/dev/full", "Orrin I2C Message List File V2\r\n");
  EXPECT_EQ(result.Failure, ListFileWriteFailure::CannotWrite);
  EXPECT_EQ(result.Status.error, ENOSPC);
  EXPECT_EQ(writeFailureMessage(result.Failure), "Cannot Write File!");
}

}  // namespace
}  // namespace lists
