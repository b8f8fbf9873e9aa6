/*
 * Tests how list file bytes become message rows, options and flags, and how reading behaves over
 * chunked sources, read errors and real files. Cases give raw bytes, built mostly with crlfLines,
 * and the expected rows in the address|direction|data|stop|delay form that rowTexts makes, so each
 * case reads as the cells a user would see. Header cases show which files are refused outright.
 * ScriptedSource feeds readListFile in fixed chunks and can fail partway through. The last tests
 * fix the text of the warning built from a loaded file's faults.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "lists/list_file.h"
#include "lists/testing/list_file_texts.h"
#include "platform/testing/case_name.h"
#include "platform/testing/temp_dir.h"

namespace lists {
namespace {

using testing::crlfLines;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using testing::rowTexts;

constexpr std::string_view kV1 = kListFileHeaderV1;
constexpr std::string_view kV2 = kListFileHeaderV2;
constexpr std::string_view kEnd = kEndOfSequence;

// ---- What the reader makes of a file ------------------------------------------------------

struct ReadCase {
  std::string name;
  std::string bytes;
  std::vector<std::string> rows;  // "address|direction|data|stop|delay"
  // Options appear in the order their lines occur in the file, with repeats kept.
  std::vector<ListFileOption> options = {};
  // False when the file ends before its End of Sequence line, whether through end of input or
  // Ctrl-Z.
  bool endOfSequence = true;
  // Zero-based indexes of rows whose data was cut at the version's length limit.
  std::vector<int> cutRows = {};
};

class ListFileReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ListFileReading, FillsTheCellsOfEveryMessage) {
  const ListFileReadResult result = parseListFile(GetParam().bytes);
  ASSERT_EQ(result.Failure, ListFileReadFailure::None);
  EXPECT_THAT(rowTexts(result.Contents.Rows), ElementsAreArray(GetParam().rows));
  EXPECT_THAT(result.Contents.Options, ElementsAreArray(GetParam().options));
  EXPECT_EQ(result.Contents.EndOfSequence, GetParam().endOfSequence);
  EXPECT_THAT(result.Contents.CutRows, ElementsAreArray(GetParam().cutRows));
}

using enum ListFileOption;

// One character more than this is cut in a version 2 file. The 128 below is the version 1 limit.
const std::string kData9999 = std::string(9999, '7');
const std::string kData128 = std::string(128, '5');

INSTANTIATE_TEST_SUITE_P(
    ListFile, ListFileReading,
    ::testing::Values(
        ReadCase{"Version2",
                 crlfLines({kV2, "$A0,W,Y,$0064,01,02,", "$A0,R,N,$0000,FF,FF,FF,",
                            "AutoRepeat = OFF", "SendOnInt = ON", kEnd}),
                 {"A0|W|01,02,|Y|100", "A0|R|FF,FF,FF,|N|0"},
                 {AutoRepeatOff, SendOnIntOn}},
        ReadCase{"Version1HasNoStopFieldAndAlwaysStops",
                 crlfLines({kV1, "$A0,W,$01F4,10,20,", "$42,R,$0000,FF,", kEnd}),
                 {"A0|W|10,20,|Y|500", "42|R|FF,|Y|0"}},
        ReadCase{"EmptyList",
                 crlfLines({kV2, "AutoRepeat = OFF", "SendOnInt = OFF", kEnd}),
                 {},
                 {AutoRepeatOff, SendOnIntOff}},
        ReadCase{"EmptyAndCommentLinesBeforeTheHeader",
                 crlfLines({"", "; saved by hand", ";", kV2, "$10,W,Y,$0000,", kEnd}),
                 {"10|W||Y|0"}},
        ReadCase{"CommentRightAfterTheHeader",
                 crlfLines({"Orrin I2C Message List File V2;edited", kEnd}),
                 {}},
        ReadCase{"CommentsAndEmptyLinesAmongMessages",
                 crlfLines({kV2, "; first the EEPROM", "$A0,W,Y,$0000,00,11,;address 0", "",
                            "End of Sequence; done"}),
                 {"A0|W|00,11,|Y|0"}},
        ReadCase{"OptionLinesAnywhereInFileOrder",
                 crlfLines({kV2, "SendOnInt = ON", "$A0,W,Y,$0000,", "AutoRepeat = ON",
                            "$A2,W,Y,$0000,", "AutoRepeat = OFF", kEnd}),
                 {"A0|W||Y|0", "A2|W||Y|0"},
                 {SendOnIntOn, AutoRepeatOn, AutoRepeatOff}},
        ReadCase{"OptionLineMustMatchExactly",
                 crlfLines({kV2, "AutoRepeat=ON", "AutoRepeat = ON ", kEnd}),
                 {"00|R||p|0", "00|R|N |p|0"}},
        ReadCase{"NoFieldIsChecked",
                 crlfLines({kV2, "$G0,x,q,$12G4,zz,", "A0,W,Y,$0000,01,", "$a0,w,y,$ffff,0a,"}),
                 {"00|x|zz,|q|0", "00|,|1,|,|0", "A0|w|0a,|y|65535"},
                 {},
                 false},
        ReadCase{"FieldsBeyondTheEndOfTheLineAreEmpty",
                 crlfLines({kV2, "$A0", "$B0,W,Y,$01", kEnd}),
                 {"A0||||0", "B0|W||Y|1"}},
        ReadCase{"CarriageReturnAloneEndsALine",
                 std::string(kV2) + "\r$A0,W,Y,$0000,01,\r" + std::string(kEnd) + "\r",
                 {"A0|W|01,|Y|0"}},
        ReadCase{"LineFeedAloneStaysInTheLine",
                 std::string(kV2) + "\r\n$A0,W,Y,$0000,01,\n02,\r\n" + std::string(kEnd) + "\r\n",
                 {"A0|W|01,\n02,|Y|0"}},
        ReadCase{"OnlyOneLineFeedAfterACarriageReturnIsSkipped",
                 std::string(kV2) + "\r\n\n" + std::string(kEnd) + "\r\n",
                 {"00| |ce|f|0"},
                 {},
                 false},
        ReadCase{
            "CtrlZEndsTheFile",
            crlfLines({kV2, "$A0,W,Y,$0000,01,"}) + "\x1A" + crlfLines({"$A2,W,Y,$0000,", kEnd}),
            {"A0|W|01,|Y|0"},
            {},
            false},
        ReadCase{"CtrlZInsideALineKeepsWhatCameBefore",
                 crlfLines({kV2}) + "$A0,W,Y,$0000,01,\x1A" + "02,\r\n",
                 {"A0|W|01,|Y|0"},
                 {},
                 false},
        ReadCase{"EndOfFileBeforeEndOfSequenceKeepsTheMessages",
                 crlfLines({kV2, "$A0,W,Y,$0000,01,", "AutoRepeat = ON"}),
                 {"A0|W|01,|Y|0"},
                 {AutoRepeatOn},
                 false},
        ReadCase{"LastLineNeedsNoLineEnd",
                 crlfLines({kV2, "$A0,W,Y,$0000,"}) + std::string(kEnd),
                 {"A0|W||Y|0"}},
        ReadCase{"NothingAfterEndOfSequenceIsRead",
                 crlfLines({kV2, "$A0,W,Y,$0000,", kEnd, "$A2,W,Y,$0000,", "AutoRepeat = ON"}),
                 {"A0|W||Y|0"}},
        ReadCase{"Version2DataUpTo9999Characters",
                 crlfLines({kV2, "$A0,W,Y,$0000," + kData9999, kEnd}),
                 {"A0|W|" + kData9999 + "|Y|0"}},
        ReadCase{"Version2DataBeyond9999IsCut",
                 crlfLines({kV2, "$A0,W,Y,$0000,", "$A0,W,Y,$0000," + kData9999 + "89", kEnd}),
                 {"A0|W||Y|0", "A0|W|" + kData9999 + "|Y|0"},
                 {},
                 true,
                 {1}},
        ReadCase{
            "CommentAfterLongDataIsNotACut",
            crlfLines({kV2, "$A0,W,Y,$0000," + kData9999 + ";" + std::string(20000, 'c'), kEnd}),
            {"A0|W|" + kData9999 + "|Y|0"}},
        ReadCase{"Version1DataUpTo128Characters",
                 crlfLines({kV1, "$A0,W,$0000," + kData128, "$A0,W,$0000," + kData128 + "6", kEnd}),
                 {"A0|W|" + kData128 + "|Y|0", "A0|W|" + kData128 + "|Y|0"},
                 {},
                 true,
                 {1}}),
    platform::testing::caseName);

// ---- Files that are not list files -------------------------------------------------------

struct HeaderCase {
  std::string name;
  std::string bytes;
};

class ListFileHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ListFileHeader, IsRefusedAndNothingIsRead) {
  const ListFileReadResult result = parseListFile(GetParam().bytes);
  EXPECT_EQ(result.Failure, ListFileReadFailure::InvalidHeader);
  EXPECT_EQ(result.Contents.Version, std::nullopt);
  EXPECT_TRUE(result.Contents.Rows.empty());
  EXPECT_TRUE(result.Contents.Options.empty());
}

// Each of these yields InvalidHeader with no version, rows or options. The header must be the
// first line that is neither empty nor a comment, and it must match exactly in case, blanks and
// version, with a comment allowed only directly after it.
INSTANTIATE_TEST_SUITE_P(
    ListFile, ListFileHeader,
    ::testing::Values(
        HeaderCase{"EmptyFile", ""},
        HeaderCase{"OnlyCommentsAndEmptyLines", crlfLines({"", "; nothing", ""})},
        HeaderCase{"CtrlZBeforeTheHeader", "\r\n\x1A" + crlfLines({kV2, kEnd})},
        HeaderCase{"TrailingCommentAfterASpace",
                   crlfLines({"Orrin I2C Message List File V2 ; edited", kEnd})},
        HeaderCase{"LeadingBlank", crlfLines({" Orrin I2C Message List File V2", kEnd})},
        HeaderCase{"OtherVersion", crlfLines({"Orrin I2C Message List File V3", kEnd})},
        HeaderCase{"LowerCase", crlfLines({"orrin i2c message list file v2", kEnd})},
        // A file saved with line feeds alone is one long line.
        HeaderCase{"LineFeedsOnly",
                   std::string(kV2) + "\n$A0,W,Y,$0000,\n" + std::string(kEnd) + "\n"},
        HeaderCase{"MessageFirst", crlfLines({"$A0,W,Y,$0000,", kV2, kEnd})}),
    platform::testing::caseName);

// ---- Reading from a source: chunks, errors, files ----------------------------------------

// Hands out the bytes `chunk` at a time; after `failAfter` bytes, a read error.
class ScriptedSource {
 public:
  // failAfter defaults to npos, which means the source never fails.
  ScriptedSource(std::string bytes, std::size_t chunk, std::size_t failAfter = std::string::npos)
      : bytes_(std::move(bytes)), chunk_(chunk), failAfter_(failAfter) {}

  // Works like a read call. It returns the number of bytes copied, returns 0 once the bytes are
  // used up, and returns -1 with errno set to EIO on any call made after failAfter bytes have gone
  // out.
  long operator()(std::span<char> buffer) {
    if (offset_ >= failAfter_) {
      errno = EIO;
      return -1;
    }
    // The last term stops a chunk at failAfter, so every byte before the error is delivered first.
    // With chunk 5 and failAfter 10, two reads give 5 bytes each and the third fails.
    const std::size_t count =
        std::min({chunk_, buffer.size(), bytes_.size() - offset_, failAfter_ - offset_});
    std::copy_n(bytes_.data() + offset_, count, buffer.data());
    offset_ += count;
    return static_cast<long>(count);
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t failAfter_;
  std::size_t offset_ = 0;
};

const std::string kThreeMessages =
    crlfLines({kV2, "$A0,W,Y,$0064,01,02,", "SendOnInt = ON", "$A0,R,N,$0000,FF,FF,FF,",
               "$40,W,Y,$03E8,FE,", kEnd});

TEST(ListFile, ChunkBoundariesDoNotMatter) {
  const ListFileReadResult whole = parseListFile(kThreeMessages);
  for (std::size_t chunk : {1u, 2u, 7u}) {
    const ListFileReadResult read = readListFile(ScriptedSource(kThreeMessages, chunk));
    EXPECT_EQ(read.Failure, ListFileReadFailure::None);
    EXPECT_EQ(rowTexts(read.Contents.Rows), rowTexts(whole.Contents.Rows)) << chunk;
    EXPECT_EQ(read.Contents.Options, whole.Contents.Options) << chunk;
    EXPECT_TRUE(read.Contents.EndOfSequence) << chunk;
  }
}

TEST(ListFile, ReadErrorKeepsTheMessagesReadBeforeIt) {
  // The failure falls at the start of the third message line, so the two messages and the option
  // line before it are already read and must survive.
  const std::size_t failAfter = kThreeMessages.find("$40");
  const ListFileReadResult result = readListFile(ScriptedSource(kThreeMessages, 5, failAfter));
  EXPECT_EQ(result.Failure, ListFileReadFailure::CannotRead);
  EXPECT_EQ(result.Status.error, EIO);
  // The header was read before the error, so the version stays known.
  EXPECT_EQ(result.Contents.Version, ListFileVersion::V2);
  EXPECT_THAT(rowTexts(result.Contents.Rows),
              ElementsAre("A0|W|01,02,|Y|100", "A0|R|FF,FF,FF,|N|0"));
  EXPECT_THAT(result.Contents.Options, ElementsAre(SendOnIntOn));
  EXPECT_EQ(readFailureMessage(result.Failure), "Cannot Read from File!");
}

TEST(ListFile, ReadErrorBeforeTheHeaderLeavesTheListAlone) {
  // The header line is longer than 10 bytes, so the error falls inside it. No version is known and
  // the list stays empty.
  const ListFileReadResult result = readListFile(ScriptedSource(kThreeMessages, 5, 10));
  EXPECT_EQ(result.Failure, ListFileReadFailure::CannotRead);
  EXPECT_EQ(result.Contents.Version, std::nullopt);
  EXPECT_TRUE(result.Contents.Rows.empty());
}

class ListFileOnDisk : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = (folder_.path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  platform::testing::TempDir folder_;
};

// Uses a real file on disk, so readListFile must loop over more than one read.
TEST_F(ListFileOnDisk, ReadsAFileLargerThanOneBuffer) {
  std::string bytes = crlfLines({kV2});
  for (int i = 0; i < 5000; ++i) {
    bytes += crlfLines({"$A0,W,Y,$0000,00,11,22,33,44,55,66,77,"});
  }
  bytes += crlfLines({kEnd});
  // Each message line is 40 bytes with its CR LF, so 5000 lines give about 200000 bytes, past the
  // 128 KiB this asserts.
  ASSERT_GT(bytes.size(), 128u * 1024u);
  const ListFileReadResult result = readListFile(write("big.iml", bytes));
  EXPECT_EQ(result.Failure, ListFileReadFailure::None);
  EXPECT_EQ(result.Contents.Rows.size(), 5000u);
  EXPECT_TRUE(result.Contents.EndOfSequence);
}

TEST_F(ListFileOnDisk, MissingFileCannotBeOpened) {
  const ListFileReadResult result = readListFile((folder_.path() / "none.iml").string());
  EXPECT_EQ(result.Failure, ListFileReadFailure::CannotOpen);
  EXPECT_EQ(result.Status.error, ENOENT);
  EXPECT_EQ(readFailureMessage(result.Failure), "Cannot Open Message List File");
}

// Opening a folder is reported as CannotOpen, with EISDIR kept in the status.
TEST_F(ListFileOnDisk, FolderCannotBeOpened) {
  const ListFileReadResult result = readListFile(folder_.path().string());
  EXPECT_EQ(result.Failure, ListFileReadFailure::CannotOpen);
  EXPECT_EQ(result.Status.error, EISDIR);
}

// ---- Warnings after a load ---------------------------------------------------------------

TEST(ListFile, CompleteFileGivesNoWarning) {
  EXPECT_EQ(listFileWarning(parseListFile(kThreeMessages).Contents), std::nullopt);
}

// Twelve lines carry 10000 data characters each and are cut to 9999, which is 3333 bytes. One more
// line carries 1000 bytes, and the file has no End of Sequence. The warning names each kind of
// fault once, joined by CR, and lists at most ten message numbers before counting the rest. The
// cut rows are messages 2 to 13, giving "and 2 more". The oversized rows are messages 2 to 14,
// giving "and 3 more".
TEST(ListFile, EveryFaultOfALoadedFileIsNamedInOneWarning) {
  std::string bytes = crlfLines({kV2, "$A0,W,Y,$0000,01,"});
  for (int i = 0; i < 12; ++i) {
    bytes += crlfLines({"$A0,W,Y,$0000," + kData9999 + "0"});  // 3333 bytes, cut
  }
  bytes += crlfLines({"$A0,W,Y,$0000," + std::string(3000, '1')});  // 1000 bytes
  const ListFileReadResult result = parseListFile(bytes);
  ASSERT_EQ(result.Failure, ListFileReadFailure::None);
  const std::optional<std::string> warning = listFileWarning(result.Contents);
  ASSERT_TRUE(warning.has_value());
  EXPECT_EQ(*warning,
            "The file ends before \"End of Sequence\": the messages before its end are loaded.\r"
            "The data of messages 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 and 2 more is longer than the "
            "9999 characters a list file line carries: only the first 9999 are loaded.\r"
            "More than 999 data bytes in messages 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 and 3 more: a "
            "message carries at most 999. They are kept and saved as loaded, but cannot be "
            "edited or sent.");
}

// With a single oversized message the wording turns singular: "message 2" and "It is".
TEST(ListFile, OneOversizedMessageIsNamedAlone) {
  const ListFileReadResult result = parseListFile(
      crlfLines({kV2, "$A0,W,Y,$0000,", "$A0,R,Y,$0000," + std::string(3000, 'F'), kEnd}));
  EXPECT_EQ(listFileWarning(result.Contents),
            "More than 999 data bytes in message 2: a message carries at most 999. It is kept "
            "and saved as loaded, but cannot be edited or sent.");
}

// A version 1 line is cut at 128 characters, and the warning names that limit instead of 9999.
TEST(ListFile, CutVersion1DataNamesItsOwnLimit) {
  const ListFileReadResult result =
      parseListFile(crlfLines({kV1, "$A0,W,$0000," + kData128 + "1", kEnd}));
  EXPECT_THAT(listFileWarning(result.Contents).value_or(""),
              HasSubstr("The data of message 1 is longer than the 128 characters"));
}

}  // namespace
}  // namespace lists
