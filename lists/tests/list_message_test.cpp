/*
 * Tests how a row's cells are read as an outgoing message, the reason a row cannot be sent, and
 * how a delay cell becomes a count of 100 ms ticks. RowMessage cases give the message text in
 * bracket form, the bytes to transmit and the byte count, and they expect no unsendable reason.
 * UnsendableRow cases give the reason text, with row index 4 named as message 5.
 */
#include "lists/list_message.h"

#include <gtest/gtest.h>

#include "lists/testing/list_file_texts.h"
#include "platform/testing/case_name.h"

namespace lists {
namespace {

using testing::row;

// ---- A row read as a message ----------------------------------------------------------------

struct ReadCase {
  std::string name;
  MessageRow cells;
  std::string text;
  std::vector<std::uint8_t> transmitBytes;
  std::uint32_t byteCount;
};

class RowMessage : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RowMessage, IsReadAsTheSenderReadsIt) {
  const ReadCase& c = GetParam();
  const OutgoingMessage message = readOutgoingMessage(c.cells);
  EXPECT_EQ(messageText(message), c.text);
  EXPECT_EQ(message.TransmitBytes, c.transmitBytes);
  EXPECT_EQ(message.ByteCount(), c.byteCount);
  // Every case in this table must be sendable, so any reason fails it.
  EXPECT_FALSE(unsendableReason(c.cells, message, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, RowMessage,
    ::testing::Values(
        ReadCase{"Write",
                 row("A0", "W", "01,02,", "Y", "0"),
                 "[Start][xA0+W][01][02][stoP]",
                 {0x01, 0x02},
                 2},
        ReadCase{"WriteWithoutStop",
                 row("A0", "W", "00,", "N", "0"),
                 "[Start][xA0+W][00][NO stoP]",
                 {0x00},
                 1},
        ReadCase{"WriteOfNoBytes", row("40", "W", "", "Y", "0"), "[Start][x40+W][stoP]", {}, 0},
        // The entries count the bytes to read, whatever they hold.
        ReadCase{"ReadOfPlaceholders",
                 row("A0", "R", "FF,FF,FF,", "Y", "0"),
                 "[Start][xA0+R]...[stoP]",
                 {0xFF, 0xFF, 0xFF},
                 3},
        ReadCase{"ReadOfRecordedBytes",
                 row("A0", "R", "48,69,", "N", "0"),
                 "[Start][xA0+R]...[NO stoP]",
                 {0x48, 0x69},
                 2},
        // Only a list file can hold this.
        ReadCase{
            "AddressThatIsNotHex", row("ZZ", "W", "", "Y", "0"), "[Start][x00+W][stoP]", {}, 0}),
    platform::testing::caseName);

// ---- Rows that go out on no adapter ---------------------------------------------------------

struct UnsendableCase {
  std::string name;
  MessageRow cells;
  std::string reason;
};

class UnsendableRow : public ::testing::TestWithParam<UnsendableCase> {};

TEST_P(UnsendableRow, SaysWhyWithTheMessagesNumber) {
  const UnsendableCase& c = GetParam();
  // value_or("") turns a missing reason into an empty string, so a sendable row fails the
  // comparison visibly.
  EXPECT_EQ(unsendableReason(c.cells, readOutgoingMessage(c.cells), 4).value_or(""), c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, UnsendableRow,
    ::testing::Values(
        UnsendableCase{"DirectionInLowerCase", row("A0", "w", "01,", "Y", "0"),
                       "Message 5 is neither a write (W) nor a read (R): open it in the editor "
                       "and choose."},
        UnsendableCase{"ReadOfNoBytes", row("A0", "R", "", "Y", "0"),
                       "Message 5 reads no bytes. A read message reads 1 to 999 bytes: open it "
                       "in the editor and choose how many."},
        // 999 entries by length / 3, but the walk finds a thousandth in the last two characters.
        UnsendableCase{"ThousandthEntryWithoutItsComma",
                       row("A0", "W", std::string(999 * 3, '1') + "02", "Y", "0"),
                       "Message 5 has 1000 data bytes, more than the 999 a message can carry. It "
                       "is kept and saved unchanged, but it cannot be edited or sent."}),
    platform::testing::caseName);

// ---- Delays ---------------------------------------------------------------------------------

struct DelayCase {
  std::string name;
  std::string delay;
  std::uint32_t ticks;
};

class Delay : public ::testing::TestWithParam<DelayCase> {};

// Ticks are the decimal milliseconds divided by 100, with the remainder dropped: 150 gives 1 and
// 65535 gives 655. Text that is empty, not all decimal digits, or beyond 32 bits gives 0.
TEST_P(Delay, CountsWholeTicksOf100Ms) {
  EXPECT_EQ(delayTicksOf(row("A0", "W", "", "Y", GetParam().delay)), GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(Lists, Delay,
                         ::testing::Values(DelayCase{"OneSecond", "1000", 10},
                                           DelayCase{"BelowOneTickWaitsNone", "50", 0},
                                           DelayCase{"PartTickIsDropped", "150", 1},
                                           DelayCase{"LargestFromAFile", "65535", 655},
                                           DelayCase{"Empty", "", 0},
                                           DelayCase{"NotDecimal", "1e3", 0},
                                           DelayCase{"Beyond32Bits", "99999999999", 0}),
                         platform::testing::caseName);

}  // namespace
}  // namespace lists
