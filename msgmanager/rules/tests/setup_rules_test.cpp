/*
 * Tests applySetup, which copies the setup dialog's values into the library's link record and
 * points the record's log file name at a caller-owned buffer. It returns nothing on success, or
 * the message for the first integer text it cannot read. filledRecord and chosenValues differ from
 * each other in every field applySetup writes, so each written field shows a change. Each field it
 * never reached still holds 7777. The rest of the file checks the smaller helpers: reading a port
 * entry, naming a log file, the variable clock rate text and a changed edit's value.
 */
#include "msgmanager/rules/setup_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/testing/case_name.h"

namespace msgmanager {
namespace {

// A record as the library leaves it, every field "OK" may write holding a value it would not.
I2CLinkRecord filledRecord() {
  // Fields not named here are zero-initialised. 7777 is the value that marks a field applySetup
  // left alone.
  return I2CLinkRecord{.ComPortNo = 99,
                       .WmMsgNo = 77,
                       .LogFileLevel = 9,
                       .LogFileSize = 7777,
                       .HostSlaveAddr = 0x42,
                       .BusTimeOut = 7777,
                       .MasterBitRate = 7,
                       .MasterRxBufSize = 7777,
                       .MasterTxBufSize = 7777,
                       .MasterArbRetry = 3,
                       .SlaveRxGCEnable = 7,
                       .SlaveRxBufSize = 7777,
                       .SlaveTxBufSize = 7777};
}

// Every value different from the dialog's defaults and from the filled record.
SetupValues chosenValues() {
  // The port entry has a leading blank, so reading it must skip blanks. The bit rate button gives
  // code 1, distinct from the record's 7.
  return {.PortEntry = " 5",
          .MasterRate12_5Checked = true,
          .MasterRate100Checked = false,
          .LogFileLevel = 3,
          .GeneralCallEnabled = false,
          .WmMsgNo = 2222,
          .LogFolder = "/data/Log Files/",
          .LogFileNameText = "LOG_COM5.TXT",
          .LogFileSizeText = "2000",
          .TimeOutText = "3000",
          .MRxBufSizeText = "600",
          .MTxBufSizeText = "700",
          .SRxBufSizeText = "800",
          .STxBufSizeText = "900",
          .OwnAddressIndex = 9};
}

TEST(ApplySetup, WritesEveryChoiceIntoTheRecord) {
  I2CLinkRecord record = filledRecord();
  // After applySetup the record points into this buffer and holds no copy of its own, as the
  // address check below shows. The buffer must therefore outlive every read of record.LogFileName.
  LogNameBuffer logName{};
  EXPECT_EQ(applySetup(chosenValues(), record, logName), std::nullopt);
  EXPECT_EQ(record.ComPortNo, 5);
  EXPECT_EQ(record.MasterBitRate, 1);
  EXPECT_EQ(record.LogFileLevel, 3);
  EXPECT_EQ(record.SlaveRxGCEnable, 0);
  EXPECT_EQ(record.WmMsgNo, 2222u);
  EXPECT_EQ(record.LogFileName, logName.data());
  EXPECT_STREQ(record.LogFileName, "/data/Log Files/LOG_COM5.TXT");
  EXPECT_EQ(record.LogFileSize, 2000u);
  EXPECT_EQ(record.BusTimeOut, 3000u);
  EXPECT_EQ(record.MasterRxBufSize, 600u);
  EXPECT_EQ(record.MasterTxBufSize, 700u);
  EXPECT_EQ(record.SlaveRxBufSize, 800u);
  EXPECT_EQ(record.SlaveTxBufSize, 900u);
  EXPECT_EQ(record.HostSlaveAddr, 0x14);  // the tenth entry, "14 SMB Selc"
  EXPECT_EQ(record.MasterArbRetry, 3);    // only its edit's change writes it
}

// The variable clock model sends its control value where the others send the time-out, and
// its time-out edit is not looked at.
TEST(ApplySetup, TheVariableClockModelPassesItsControlValueAsTheTimeOut) {
  I2CLinkRecord record = filledRecord();
  LogNameBuffer logName{};
  SetupValues values = chosenValues();
  // With the variable clock model the empty time-out text would otherwise end applySetup with the
  // 1000 fallback. Getting nullopt and 254 proves the text is skipped.
  values.VarClockModel = true;
  values.VarClockControl = 254;
  values.TimeOutText = "";
  EXPECT_EQ(applySetup(values, record, logName), std::nullopt);
  EXPECT_EQ(record.BusTimeOut, 254u);
  EXPECT_EQ(record.HostSlaveAddr, 0x14);
}

struct BitRateCase {
  std::string name;
  bool k12_5Checked;
  bool k100Checked;
  std::uint8_t expected;
};

class ApplySetupBitRate : public ::testing::TestWithParam<BitRateCase> {};

// Only the 12.5 and 100 buttons write a code, 1 or 2. With neither checked, the field keeps the 7
// from filledRecord.
TEST_P(ApplySetupBitRate, CodesOnlyTheFrameBasedPair) {
  I2CLinkRecord record = filledRecord();
  LogNameBuffer logName{};
  SetupValues values = chosenValues();
  values.MasterRate12_5Checked = GetParam().k12_5Checked;
  values.MasterRate100Checked = GetParam().k100Checked;
  applySetup(values, record, logName);
  EXPECT_EQ(record.MasterBitRate, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ApplySetupBitRate,
                         ::testing::Values(BitRateCase{"Rate12_5", true, false, 1},
                                           BitRateCase{"Rate100", false, true, 2},
                                           // 23, 86 or 400 kHz: an ASCII model's clock
                                           BitRateCase{"AnAsciiClock", false, false, 7}),
                         platform::testing::caseName);

// A text that is not an integer stores its fallback and ends "OK": the fields before it hold
// the new values, the fields after it what they held.
struct EarlyEndCase {
  std::string name;
  // spoil edits the chosen values to make one or more texts fail.
  std::function<void(SetupValues&)> spoil;
  std::string message;
  int endingStep;  // 0 LogFileSize, 1 BusTimeOut, 2 to 5 the buffer sizes
  std::uint32_t fallback;
};

class ApplySetupEarlyEnd : public ::testing::TestWithParam<EarlyEndCase> {};

TEST_P(ApplySetupEarlyEnd, StoresTheFallbackAndKeepsTheLaterFields) {
  const EarlyEndCase& c = GetParam();
  I2CLinkRecord record = filledRecord();
  LogNameBuffer logName{};
  SetupValues values = chosenValues();
  c.spoil(values);
  EXPECT_EQ(applySetup(values, record, logName), c.message);

  // The steps before the checked texts cannot fail.
  EXPECT_EQ(record.ComPortNo, 5);
  EXPECT_EQ(record.WmMsgNo, 2222u);
  EXPECT_STREQ(record.LogFileName, "/data/Log Files/LOG_COM5.TXT");

  // The six fields are listed in the order applySetup checks their texts, so an index here is the
  // same number as endingStep.
  const std::uint32_t fields[] = {record.LogFileSize,     record.BusTimeOut,
                                  record.MasterRxBufSize, record.MasterTxBufSize,
                                  record.SlaveRxBufSize,  record.SlaveTxBufSize};
  const std::uint32_t chosen[] = {2000, 3000, 600, 700, 800, 900};
  for (int step = 0; step < 6; ++step) {
    // Take endingStep 2: fields 0 and 1 hold 2000 and 3000, field 2 holds the fallback 512, and
    // fields 3 to 5 still hold 7777.
    const std::uint32_t expected = step < c.endingStep    ? chosen[step]
                                   : step == c.endingStep ? c.fallback
                                                          : 7777u;
    EXPECT_EQ(fields[step], expected) << "field " << step;
  }
  // The own address keeps the record's 0x42 because it is set only after all the checked texts,
  // and a failure returns before it.
  EXPECT_EQ(record.HostSlaveAddr, 0x42);
}

// The buffer sizes and the log file size fall back to 512, and the time-out to 1000. "1.5", "-"
// and "5x" are each refused whole, not read up to the first bad character.
INSTANTIATE_TEST_SUITE_P(
    Texts, ApplySetupEarlyEnd,
    ::testing::Values(
        EarlyEndCase{"EmptyLogFileSize", [](SetupValues& v) { v.LogFileSizeText = ""; },
                     "Log File Size is not an Integer", 0, 512},
        EarlyEndCase{"LetterInTheTimeOut", [](SetupValues& v) { v.TimeOutText = "10a0"; },
                     "I2C Bus TimeOut is not an Integer", 1, 1000},
        EarlyEndCase{"EmptyTimeOut", [](SetupValues& v) { v.TimeOutText = ""; },
                     "I2C Bus TimeOut is not an Integer", 1, 1000},
        EarlyEndCase{"MasterRxBufSize", [](SetupValues& v) { v.MRxBufSizeText = "5x"; },
                     "Master Rx Buf Size is not an Integer", 2, 512},
        EarlyEndCase{"MasterTxBufSize", [](SetupValues& v) { v.MTxBufSizeText = "-"; },
                     "Master Tx Buf Size is not an Integer", 3, 512},
        EarlyEndCase{"SlaveRxBufSize", [](SetupValues& v) { v.SRxBufSizeText = "1.5"; },
                     "Slave Rx Buf Size is not an Integer", 4, 512},
        // Past 32 bits is no integer either.
        EarlyEndCase{"SlaveTxBufSize", [](SetupValues& v) { v.STxBufSizeText = "4294967296"; },
                     "Slave Tx Buf Size is not an Integer", 5, 512},
        // The first failure ends it: the later bad texts are never reached.
        EarlyEndCase{"TwoBadTexts",
                     [](SetupValues& v) {
                       v.MTxBufSizeText = "a";
                       v.LogFileSizeText = "b";
                     },
                     "Log File Size is not an Integer", 0, 512}),
    platform::testing::caseName);

struct LogPathCase {
  std::string name;
  // The folder's length is exactly folderLength characters.
  std::size_t folderLength;  // the folder: "/" and that many - 1 letters
  bool withFolder;
};

class ApplySetupLogPath : public ::testing::TestWithParam<LogPathCase> {};

// The path is the folder followed by the 12-character name, so the longest folder kept is 245
// characters, making 257 in all. At 246 the total would be 258, and only the name is stored.
TEST_P(ApplySetupLogPath, DropsTheFolderRatherThanPassingMoreThan257Characters) {
  const std::string name = "LOG_COM1.TXT";
  SetupValues values = chosenValues();
  values.LogFolder = "/" + std::string(GetParam().folderLength - 1, 'f');
  values.LogFileNameText = name;
  I2CLinkRecord record = filledRecord();
  LogNameBuffer logName{};
  applySetup(values, record, logName);
  EXPECT_EQ(record.LogFileName, logName.data());
  EXPECT_EQ(std::string(record.LogFileName),
            GetParam().withFolder ? values.LogFolder + name : name);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ApplySetupLogPath,
                         ::testing::Values(LogPathCase{"EmptyFolder", 1, true},
                                           LogPathCase{"Exactly257", 257 - 12, true},
                                           LogPathCase{"Just258", 258 - 12, false},
                                           LogPathCase{"FarLonger", 1000, false}),
                         platform::testing::caseName);

// A name longer than the buffer can only come from code; it must still end inside the buffer.
TEST(ApplySetup, NeverWritesPastTheLogNameBuffer) {
  SetupValues values = chosenValues();
  values.LogFolder = "";
  values.LogFileNameText = std::string(400, 'n');
  I2CLinkRecord record = filledRecord();
  // The guard is declared after the buffer. A write running past the buffer's end would reach the
  // guard before anything else in this struct.
  struct {
    LogNameBuffer buffer{};
    char guard[8] = "guard!!";
  } memory;
  applySetup(values, record, memory.buffer);
  // A 400-character name is cut to 257 characters, which with its terminator means the buffer
  // holds at least 258.
  EXPECT_EQ(std::string(record.LogFileName), std::string(257, 'n'));
  EXPECT_STREQ(memory.guard, "guard!!");
}

struct PortEntryCase {
  std::string name;
  std::string entry;
  int port;
};

class PortNumberOf : public ::testing::TestWithParam<PortEntryCase> {};

TEST_P(PortNumberOf, ReadsTheEntryOrGivesZero) {
  // Anything that is not a whole number from 0 to 255, leading blanks allowed, gives 0. "None" and
  // an empty or blank entry give 0 as well.
  EXPECT_EQ(portNumberOf(GetParam().entry), GetParam().port);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PortNumberOf,
    ::testing::Values(PortEntryCase{"Plain", "3", 3}, PortEntryCase{"TwoDigits", "12", 12},
                      PortEntryCase{"UsbWithBlank", " 5", 5}, PortEntryCase{"None", "None", 0},
                      PortEntryCase{"ListEnd", " ", 0}, PortEntryCase{"Empty", "", 0},
                      PortEntryCase{"TrailingLetter", "3x", 0},
                      // The record's port is one byte: a wrapped number would open another port.
                      PortEntryCase{"Negative", "-3", 0}, PortEntryCase{"PastAByte", "259", 0}),
    platform::testing::caseName);

TEST(SetupTexts, LogNameOfAPort) {
  // The name is "LOG_COM", the port in decimal, then ".TXT". Port 0 is not treated specially.
  EXPECT_EQ(logFileNameFor(3), "LOG_COM3.TXT");
  EXPECT_EQ(logFileNameFor(12), "LOG_COM12.TXT");
  EXPECT_EQ(logFileNameFor(0), "LOG_COM0.TXT");
}

TEST(SetupTexts, VariableClockRate) {
  EXPECT_EQ(varClockRateText(0), "451");
  EXPECT_EQ(varClockRateText(128), "902");
  EXPECT_EQ(varClockRateText(254), "57787");
}

struct ChangedEditCase {
  std::string name;
  std::string text;
  std::optional<std::int32_t> stored;  // none: nothing is stored
  std::string refusal;
};

class ChangedEdit : public ::testing::TestWithParam<ChangedEditCase> {};

TEST_P(ChangedEdit, StoresTheIntegerOrTheFallbackWithItsBox) {
  // kTimeOutEdit selects the time-out's fallback and message. An empty text stores nothing at all.
  // A text of blanks alone is not empty, so it gets the fallback and the refusal.
  const std::optional<EditValue> value = changedEditValueOf(GetParam().text, kTimeOutEdit);
  ASSERT_EQ(value.has_value(), GetParam().stored.has_value());
  if (value) {
    EXPECT_EQ(value->Value, *GetParam().stored);
    EXPECT_EQ(value->Refusal, GetParam().refusal);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ChangedEdit,
    ::testing::Values(ChangedEditCase{"Empty", "", std::nullopt, ""},
                      ChangedEditCase{"Integer", "250", 250, ""},
                      ChangedEditCase{"LeadingBlanks", "  25", 25, ""},
                      ChangedEditCase{"Zero", "0", 0, ""},
                      ChangedEditCase{"Letter", "25a", 1000, "I2C Bus TimeOut is not an Integer"},
                      ChangedEditCase{"BlankOnly", " ", 1000, "I2C Bus TimeOut is not an Integer"}),
    platform::testing::caseName);

}  // namespace
}  // namespace msgmanager
