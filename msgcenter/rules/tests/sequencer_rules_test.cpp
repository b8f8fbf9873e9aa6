/*
 * Checks how a row of the message list becomes what goes out. For a given transport,
 * prepareMessage gives either an OutgoingMessage or a refusal text. asciiMessageCommand renders
 * the ASCII adapter's command, sendingStatusText the status line, and TransmitBytes holds what a
 * frame-based model is handed. SentRow runs every row on both transports and expects the same
 * command, status, byte count and stop flag from each. RefusedRow checks which rows are refused on
 * which transport and with what text, and LibraryRefusal checks how a vtlink error code chooses
 * between a retry and a halted list.
 */
#include "msgcenter/rules/sequencer_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "msgcenter/rules/testing/list_file_texts.h"
#include "platform/testing/case_name.h"
#include "vtlink/vtlink.h"

namespace msgcenter {
namespace {

using adapters::Transport;
using testing::row;

// Joins count copies of text, so long data cells such as 12 or 999 entries can be written
// compactly; a count of 0 gives an empty string.
std::string repeated(std::string_view text, std::size_t count) {
  std::string result;
  for (std::size_t i = 0; i < count; ++i) {
    result += text;
  }
  return result;
}

// ---- A row as it goes out --------------------------------------------------------------------

struct SendCase {
  std::string name;
  MessageRow cells;
  std::string asciiCommand;
  std::string status;
  std::vector<std::uint8_t> transmitBytes;  // what a frame-based model is given
  // For a read this is the number of placeholder entries, which is also the count sent; for a
  // write it is the number of data bytes.
  std::uint32_t byteCount;
  bool stop;
};

class SentRow : public ::testing::TestWithParam<SendCase> {};

TEST_P(SentRow, GoesOutByteForByteOnBothTransports) {
  const SendCase& c = GetParam();
  for (const Transport transport : {Transport::Ascii, Transport::Frame}) {
    const PreparedMessage prepared = prepareMessage(c.cells, 0, transport);
    // The refusal is streamed only when the assertion fails, so it is dereferenced only when it
    // holds a value, and ASSERT ends the case before a refused message is inspected.
    ASSERT_FALSE(prepared.Refusal) << *prepared.Refusal;
    const OutgoingMessage& message = prepared.Message;
    EXPECT_EQ(asciiMessageCommand(message), c.asciiCommand);
    EXPECT_EQ(sendingStatusText(message), c.status);
    EXPECT_EQ(message.ByteCount(), c.byteCount);
    EXPECT_EQ(message.DoStop, c.stop);
    // Reads carry no data, so their transmitBytes are not compared; every read case lists none.
    if (!message.IsRead) {
      EXPECT_EQ(message.TransmitBytes, c.transmitBytes);
    }
  }
}

// The ASCII command puts /D and the address first. A write follows with /T and each byte after a
// ~, a read with /R and the count in decimal, and a star before T or R marks a message without
// stop. Only an upper-case Y means stop. Entries are read three characters at a time and two are
// kept: "1,02,03," yields "1,", "2," and "3,", and a single character after the last comma is
// dropped. Non-hex entries reach the ASCII command unchanged but become 0xFF for a frame-based
// model; lower-case hex keeps its case.
INSTANTIATE_TEST_SUITE_P(
    MessageCommands, SentRow,
    ::testing::Values(SendCase{"WriteWithStop",
                               row("A0", "W", "01,02,", "Y", "0"),
                               "/DA0\r/T~01~02\r",
                               "<<Sending [Start][xA0+W][01][02][stoP]>>",
                               {0x01, 0x02},
                               2,
                               true},
                      SendCase{"WriteWithoutStopHasTheStar",
                               row("A0", "W", "01,", "N", "0"),
                               "/DA0\r/*T~01\r",
                               "<<Sending [Start][xA0+W][01][NO stoP]>>",
                               {0x01},
                               1,
                               false},
                      SendCase{"WriteWithoutData",
                               row("A0", "W", "", "Y", "0"),
                               "/DA0\r/T\r",
                               "<<Sending [Start][xA0+W][stoP]>>",
                               {},
                               0,
                               true},
                      SendCase{"ReadCountsItsPlaceholdersInDecimal",
                               row("A0", "R", "FF,FF,FF,FF,", "N", "0"),
                               "/DA0\r/*R4\r",
                               "<<Sending [Start][xA0+R]...[NO stoP]>>",
                               {},
                               4,
                               false},
                      SendCase{"ReadAgainAsksForWhatCameLastTime",
                               row("A1", "R", "3C,00,", "Y", "0"),
                               "/DA1\r/R2\r",
                               "<<Sending [Start][xA1+R]...[stoP]>>",
                               {},
                               2,
                               true},
                      SendCase{"TwelveByteReadWritesTwoDigits",
                               row("A0", "R", repeated("FF,", 12), "Y", "0"),
                               "/DA0\r/R12\r",
                               "<<Sending [Start][xA0+R]...[stoP]>>",
                               {},
                               12,
                               true},
                      SendCase{"StopOtherThanUpperCaseYIsNoStop",
                               row("A0", "W", "01,", "y", "0"),
                               "/DA0\r/*T~01\r",
                               "<<Sending [Start][xA0+W][01][NO stoP]>>",
                               {0x01},
                               1,
                               false},
                      SendCase{"LastEntryWithoutItsComma",
                               row("A0", "W", "01,02", "Y", "0"),
                               "/DA0\r/T~01~02\r",
                               "<<Sending [Start][xA0+W][01][02][stoP]>>",
                               {0x01, 0x02},
                               2,
                               true},
                      SendCase{"OneCharacterAfterTheLastCommaIsNoEntry",
                               row("A0", "W", "01,0", "Y", "0"),
                               "/DA0\r/T~01\r",
                               "<<Sending [Start][xA0+W][01][stoP]>>",
                               {0x01},
                               1,
                               true},
                      // Only a list file can hold these: the ASCII model gets the characters as
                      // they stand (the adapter answers for them), a frame-based model 0xFF.
                      SendCase{"EntryThatIsNotHex",
                               row("A0", "W", "ZZ,0g,", "Y", "0"),
                               "/DA0\r/T~ZZ~0g\r",
                               "<<Sending [Start][xA0+W][ZZ][0g][stoP]>>",
                               {0xFF, 0xFF},
                               2,
                               true},
                      SendCase{"LowerCaseHexKeepsItsCaseOnTheWire",
                               row("A0", "W", "a5,", "Y", "0"),
                               "/DA0\r/T~a5\r",
                               "<<Sending [Start][xA0+W][a5][stoP]>>",
                               {0xA5},
                               1,
                               true},
                      SendCase{"EntriesOutOfStepAreTakenEveryThirdCharacter",
                               row("A0", "W", "1,02,03,", "Y", "0"),
                               "/DA0\r/T~1,~2,~3,\r",
                               "<<Sending [Start][xA0+W][1,][2,][3,][stoP]>>",
                               {0xFF, 0xFF, 0xFF},
                               3,
                               true},
                      SendCase{"GeneralCallAddress",
                               row("00", "W", "06,", "Y", "0"),
                               "/D00\r/T~06\r",
                               "<<Sending [Start][x00+W][06][stoP]>>",
                               {0x06},
                               1,
                               true}),
    platform::testing::caseName);

// pendingOperationOf names a write MTx and a read MRx, whatever the data.
TEST(MessageCommands, PendingOperationNamesTheDirection) {
  EXPECT_EQ(
      pendingOperationOf(prepareMessage(row("A0", "W", "", "Y", "0"), 0, Transport::Ascii).Message),
      "MTx");
  EXPECT_EQ(pendingOperationOf(
                prepareMessage(row("A0", "R", "FF,", "Y", "0"), 0, Transport::Ascii).Message),
            "MRx");
}

// A write is never cut or split: beyond the 2000 characters of a small command buffer it is
// still one command that carries every byte.
TEST(MessageCommands, LongestWriteIsOneCommandWithEveryByte) {
  const MessageRow cells = row("A0", "W", repeated("5A,", kMaxMessageBytes), "N", "0");
  const PreparedMessage prepared = prepareMessage(cells, 0, Transport::Ascii);
  ASSERT_FALSE(prepared.Refusal);
  const std::string command = asciiMessageCommand(prepared.Message);
  EXPECT_EQ(command, "/DA0\r/*T" + repeated("~5A", kMaxMessageBytes) + "\r");
  EXPECT_EQ(command.size(), kLongestAsciiMessageCommand);
  EXPECT_GT(command.size(), 2000u);
}

// ---- Rows that are not sent ------------------------------------------------------------------

struct RefusalCase {
  std::string name;
  MessageRow cells;
  Transport transport;
  std::string refusal;  // empty: sent
};

class RefusedRow : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedRow, IsRefusedWithItsReasonOrSent) {
  const RefusalCase& c = GetParam();
  // Index 4 appears as Message 5 in the texts, because messages are numbered from one for the
  // user.
  const PreparedMessage prepared = prepareMessage(c.cells, 4, c.transport);
  // value_or("") turns an accepted row into the empty text the cases use for a row that is sent.
  EXPECT_EQ(prepared.Refusal.value_or(""), c.refusal);
}

// A 999-byte write is accepted and a 1000-byte read refused. On the ASCII transport a write entry
// holding XOFF (0x13), a line feed or a code above the ASCII range such as 0xC3 is refused, naming
// the byte by its position counted from 1. The same entries are accepted in a frame write or as
// read placeholders.
INSTANTIATE_TEST_SUITE_P(
    MessageCommands, RefusedRow,
    ::testing::Values(
        RefusalCase{"LargestWrite", row("A0", "W", repeated("01,", 999), "Y", "0"),
                    Transport::Frame, ""},
        // What goes out on no adapter (lists::unsendableReason) is refused on both.
        RefusalCase{"ThousandByteRead", row("A0", "R", repeated("FF,", 1000), "Y", "0"),
                    Transport::Frame,
                    "Message 5 has 1000 data bytes, more than the 999 a message can carry. It is "
                    "kept and saved unchanged, but it cannot be edited or sent."},
        RefusalCase{"XoffInAsciiWrite", row("A0", "W", "01,0\x13,", "Y", "0"), Transport::Ascii,
                    "Message 5 cannot be sent to this adapter: data byte 2 holds the character "
                    "code 0x13, which cannot be written inside an adapter command."},
        RefusalCase{"LineFeedInAsciiWrite", row("A0", "W", "\n1,", "Y", "0"), Transport::Ascii,
                    "Message 5 cannot be sent to this adapter: data byte 1 holds the character "
                    "code 0x0A, which cannot be written inside an adapter command."},
        RefusalCase{"ByteAboveAsciiInAsciiWrite", row("A0", "W", "\xC3\xA9,", "Y", "0"),
                    Transport::Ascii,
                    "Message 5 cannot be sent to this adapter: data byte 1 holds the character "
                    "code 0xC3, which cannot be written inside an adapter command."},
        // The frame-based models send 0xFF for such an entry; nothing reaches a command line.
        RefusalCase{"XoffInFrameWrite", row("A0", "W", "01,0\x13,", "Y", "0"), Transport::Frame,
                    ""},
        // A read sends only its count.
        RefusalCase{"XoffInAsciiReadPlaceholders", row("A0", "R", "\x13\x13,", "Y", "0"),
                    Transport::Ascii, ""}),
    platform::testing::caseName);

// Takes the zero-based index and shows it plus one.
TEST(MessageCommands, RefusedRowNamesItsMessageInTheStatusLine) {
  EXPECT_EQ(notSentStatusText(4), "<<Message 5 NOT Sent>>");
}

// ---- The library's refusals ------------------------------------------------------------------

struct FrameRefusalCase {
  std::string name;
  bool isRead;
  // A vtlink result code such as I2C_ERR_BUSY, as returned for the message.
  std::uint32_t result;
  std::string status;
  bool retriesSoon;
  // Text for the message box; empty when no box is shown.
  std::string box;
};

class LibraryRefusal : public ::testing::TestWithParam<FrameRefusalCase> {};

TEST_P(LibraryRefusal, IsRetriedOrHaltsTheList) {
  const FrameRefusalCase& c = GetParam();
  const FrameRefusal refusal = frameRefusal(c.isRead, c.result);
  EXPECT_EQ(refusal.StatusText, c.status);
  EXPECT_EQ(refusal.RetriesSoon, c.retriesSoon);
  EXPECT_EQ(refusal.BoxText, c.box);
  // A retried message has not ended; a halted list has.
  EXPECT_EQ(refusal.Report, c.retriesSoon ? RunReport::None : RunReport::ErrorReport);
}

// A write refused while busy and a read whose frame was not queued are retried without a box. A
// length error, a closed link or a read from the general-call address halt the list with a box.
// The read status has spaces inside its brackets and the write status does not, the write box says
// TRx, and every text is compared exactly.
INSTANTIATE_TEST_SUITE_P(
    MessageCommands, LibraryRefusal,
    ::testing::Values(
        FrameRefusalCase{"WriteWhileBusy", false, I2C_ERR_BUSY, "<<Master Tx Msg NOT Acccepted>>",
                         true, ""},
        FrameRefusalCase{"ReadNotQueued", true, I2C_ERR_FRAME_TX, "<< Master Rx NOT Acccepted >>",
                         true, ""},
        FrameRefusalCase{"WriteTooLong", false, I2C_ERR_LENGTH, "<<Master Tx Msg NOT Acccepted>>",
                         false, "Master TRx NOT Acccepted"},
        FrameRefusalCase{"ReadOnAClosedLink", true, I2C_ERR_NOT_OPEN,
                         "<< Master Rx NOT Acccepted >>", false, "Master Rx NOT Acccepted"},
        FrameRefusalCase{"ReadFromTheGeneralCallAddress", true, I2C_ERR_ADDRESS,
                         "<< Master Rx NOT Acccepted >>", false, "Master Rx NOT Acccepted"}),
    platform::testing::caseName);

}  // namespace
}  // namespace msgcenter
