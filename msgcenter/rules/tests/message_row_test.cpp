/*
 * Tests the conversion in both directions between a grid row of text cells and the editor's
 * EditedMessage record. Loading parses the address, direction, data, stop and delay cells into the
 * record. A row over the message limit is refused and leaves the record untouched. Storing writes
 * those five cells and leaves the number column alone. A final test stores a write and loads it
 * back to check the round trip.
 */
#include "msgcenter/rules/message_row.h"

#include <gtest/gtest.h>

#include "msgcenter/rules/testing/list_file_texts.h"
#include "platform/testing/case_name.h"

namespace msgcenter {
namespace {

using testing::row;
using testing::rowText;

// Builds data texts with an exact byte count, such as 999 or 1000 entries of "FF,".
std::string repeated(std::string_view entry, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += entry;
  }
  return text;
}

// ---- Loading a row into the editor's record ----------------------------------------------

struct LoadCase {
  std::string name;
  MessageRow cells;
  EditedMessage expected;
};

class LoadRow : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadRow, SetsEveryFieldFromTheCells) {
  // The record starts with non-default values, so a field the load skipped could show up as a
  // mismatch.
  EditedMessage message{.Address = 0x7E,
                        .IsRead = true,
                        .Data = "99,",
                        .ReadCount = 7,
                        .DoStop = false,
                        .Delay = 300};
  ASSERT_TRUE(LoadRowIntoEditedMessage(GetParam().cells, message));
  const EditedMessage& expected = GetParam().expected;
  EXPECT_EQ(message.Address, expected.Address);
  EXPECT_EQ(message.IsRead, expected.IsRead);
  EXPECT_EQ(message.Data, expected.Data);
  EXPECT_EQ(message.ReadCount, expected.ReadCount);
  EXPECT_EQ(message.DoStop, expected.DoStop);
  EXPECT_EQ(message.Delay, expected.Delay);
}

// ReadCount is the number of comma-terminated bytes in the data cell, for writes as well as reads:
// "01,02," gives 2. Only "R" marks a read and only "Y" a stop. An address or delay cell that does
// not parse as a whole number gives 0. A delay of 65535 loads unchanged even though the editor's
// list stops at 60000.
INSTANTIATE_TEST_SUITE_P(MessageRow, LoadRow,
                         ::testing::Values(LoadCase{"Write",
                                                    row("A0", "W", "01,02,", "Y", "500"),
                                                    {0xA0, false, "01,02,", 2, true, 500}},
                                           LoadCase{"ReadCountsItsPlaceholders",
                                                    row("A1", "R", "FF,FF,FF,", "N", "0"),
                                                    {0xA1, true, "FF,FF,FF,", 3, false, 0}},
                                           LoadCase{"ReadKeepsItsCountAfterReceiving",
                                                    row("A1", "R", "3C,00,7F,", "Y", "0"),
                                                    {0xA1, true, "3C,00,7F,", 3, true, 0}},
                                           LoadCase{"DirectionNeitherReadNorWriteIsAWrite",
                                                    row("A0", "x", "", "Y", "0"),
                                                    {0xA0, false, "", 0, true, 0}},
                                           LoadCase{"StopOtherThanYesIsNoStop",
                                                    row("A0", "W", "", "y", "0"),
                                                    {0xA0, false, "", 0, false, 0}},
                                           LoadCase{"CellsThatAreNotNumbersAreZero",
                                                    row("ZZ", "W", "", "Y", "1e3"),
                                                    {0, false, "", 0, true, 0}},
                                           LoadCase{"DelayFromAFileBeyondTheEditorsList",
                                                    row("A0", "W", "", "Y", "65535"),
                                                    {0xA0, false, "", 0, true, 65535}},
                                           LoadCase{
                                               "LargestMessage",
                                               row("A0", "R", repeated("FF,", 999), "Y", "0"),
                                               {0xA0, true, repeated("FF,", 999), 999, true, 0}}),
                         platform::testing::caseName);

TEST(MessageRow, RowBeyondTheMessageLimitIsNotLoaded) {
  // 1000 bytes is one more than the 999 that the largest case still loads.
  const MessageRow oversized = row("A0", "W", repeated("01,", 1000), "Y", "0");
  EXPECT_TRUE(exceedsMessageLimit(oversized));
  EditedMessage message{.Address = 0x40, .Data = "01,"};
  // After the refusal, the record keeps its earlier address and data.
  EXPECT_FALSE(LoadRowIntoEditedMessage(oversized, message));
  EXPECT_EQ(message.Address, 0x40);
  EXPECT_EQ(message.Data, "01,");
}

// ---- Storing the editor's record into a row ----------------------------------------------

struct StoreCase {
  std::string name;
  EditedMessage message;
  std::string cells;  // "address|direction|data|stop|delay"
};

class StoreMessage : public ::testing::TestWithParam<StoreCase> {};

TEST_P(StoreMessage, WritesColumnsOneToFive) {
  // Every cell starts as "old", so each cell the store writes is checked; the number column is
  // then set to its own value.
  MessageRow cells = row("old", "old", "old", "old", "old");
  cells[kNumberColumn] = "12";
  StoreEditedMessage(GetParam().message, cells);
  EXPECT_EQ(rowText(cells), GetParam().cells);
  EXPECT_EQ(cells[kNumberColumn], "12") << "the number column is the grid's";
}

// For a read, the data cell gets ReadCount FF placeholders rather than Data: a count of 3 over two
// data bytes writes three. A default EditedMessage stores address 02, a write with a stop and
// delay 0.
INSTANTIATE_TEST_SUITE_P(
    MessageRow, StoreMessage,
    ::testing::Values(
        StoreCase{"Write", {0xA0, false, "01,02,", 5, true, 100}, "A0|W|01,02,|Y|100"},
        StoreCase{"ReadWritesOnePlaceholderPerByte",
                  {0xA0, true, "01,02,", 3, false, 0},
                  "A0|R|FF,FF,FF,|N|0"},
        StoreCase{"ZeroLengthWrite", {0x00, false, "", 1, true, 60000}, "00|W||Y|60000"},
        StoreCase{"StartUpMessage", EditedMessage{}, "02|W||Y|0"}),
    platform::testing::caseName);

TEST(MessageRow, StoredWriteLoadsBackUnchanged) {
  const EditedMessage original{.Address = 0xFE,
                               .IsRead = false,
                               .Data = "00,FF,",
                               .ReadCount = 2,
                               .DoStop = false,
                               .Delay = 2000};
  // The row starts default-constructed, and StoreEditedMessage fills it with the cells that the
  // load then reads.
  MessageRow cells;
  StoreEditedMessage(original, cells);
  EditedMessage loaded;
  ASSERT_TRUE(LoadRowIntoEditedMessage(cells, loaded));
  EXPECT_EQ(loaded.Address, original.Address);
  EXPECT_EQ(loaded.Data, original.Data);
  EXPECT_EQ(loaded.DoStop, original.DoStop);
  EXPECT_EQ(loaded.Delay, original.Delay);
  EXPECT_FALSE(loaded.IsRead);
}

}  // namespace
}  // namespace msgcenter
