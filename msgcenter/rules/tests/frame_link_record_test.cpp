/*
 * Checks frameLinkRecord, which fills the I2CLinkRecord used to open the link: port, callback, log
 * file settings, buffer sizes, and the adapter-dependent time-out and bit rate. Every reserved and
 * status byte must stay zero. logFilePath builds the log file name from the log folder and falls
 * back to a bare "log.txt" when the result would pass 257 bytes.
 */
#include "msgcenter/rules/frame_link_record.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/testing/case_name.h"

namespace msgcenter {
namespace {

using adapters::AdapterModel;

// Does nothing; only its address is compared with the record's callback.
void callBack(std::uint32_t) {}

struct RecordCase {
  std::string name;
  AdapterModel model;
  LinkOptions options;
  std::uint8_t logLevel;
  std::uint32_t busTimeOut;
  std::uint8_t bitRate;
};

class FrameLinkRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(FrameLinkRecord, CarriesTheOpenParametersAndNothingElse) {
  const RecordCase& c = GetParam();
  const std::string logPath = "/home/user/Log Files/log.txt";
  const I2CLinkRecord record = frameLinkRecord(c.model, 7, c.options, logPath.c_str(), callBack);
  EXPECT_EQ(record.ComPortNo, 7);
  EXPECT_EQ(record.WmMsgNo, 0u);
  EXPECT_EQ(record.CallBackFunc, &callBack);
  // EXPECT_EQ on two C string pointers compares addresses, so the record keeps the caller's
  // pointer, and logPath must outlive the record.
  EXPECT_EQ(record.LogFileName, logPath.c_str());
  EXPECT_EQ(record.LogFileLevel, c.logLevel);
  EXPECT_EQ(record.LogFileSize, 1000u);
  EXPECT_EQ(record.HostSlaveAddr, 0xFE);
  EXPECT_EQ(record.BusTimeOut, c.busTimeOut);
  EXPECT_EQ(record.MasterBitRate, c.bitRate);
  // The master buffers hold the longest message the program builds; the library's minimum of
  // 512 for the slave answer, one hundred bytes for slave messages.
  EXPECT_EQ(record.MasterRxBufSize, 999u);
  EXPECT_EQ(record.MasterTxBufSize, 999u);
  EXPECT_EQ(record.SlaveTxBufSize, 0u);
  EXPECT_EQ(record.SlaveRxBufSize, 100u);
  EXPECT_EQ(record.MasterArbRetry, 0);
  EXPECT_EQ(record.SlaveRxGCEnable, 0);
  // Views the record as raw bytes. The two ranges rely on Reserved lying before WmMsgNo and on
  // MasterStatus starting the final block, so any padding inside them must be zero too.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  for (std::size_t i = offsetof(I2CLinkRecord, Reserved); i < offsetof(I2CLinkRecord, WmMsgNo);
       ++i) {
    EXPECT_EQ(bytes[i], 0) << "reserved byte " << i;
  }
  for (std::size_t i = offsetof(I2CLinkRecord, MasterStatus); i < sizeof record; ++i) {
    EXPECT_EQ(bytes[i], 0) << "status byte " << i;
  }
}

// The fixed-clock models take a time-out of 1000, and the log level is 3 only when a log file is
// requested.
INSTANTIATE_TEST_SUITE_P(
    FrameLinkRecord, FrameLinkRecord,
    ::testing::Values(
        RecordCase{"VantorAsItStarts", AdapterModel::Vantor, {}, 0, 1000, 2},
        RecordCase{"VantorDUAt12_5kHzWithLog",
                   AdapterModel::VantorDU,
                   {.FrameClock = adapters::FrameClock::k12_5kHz, .CreateLogFile = true},
                   3,
                   1000,
                   1},
        // The variable clock adapter takes its clock's control value in the time-out field.
        RecordCase{"VariableCarriesItsControlValue",
                   AdapterModel::VarClk,
                   {.VarClockControl = 141},
                   0,
                   141,
                   2},
        RecordCase{"VariableFastest", AdapterModel::VarClk, {.VarClockControl = 254}, 0, 254, 2}),
    platform::testing::caseName);

struct LogPathCase {
  std::string name;
  std::string folder;
  std::string path;
};

class LogFilePath : public ::testing::TestWithParam<LogPathCase> {};

TEST_P(LogFilePath, IsTheFolderAndLogTxtUpTo257Bytes) {
  EXPECT_EQ(logFilePath(GetParam().folder), GetParam().path);
}

// 248 letters between two slashes make 250 bytes. Adding "log.txt" gives 257, the most allowed,
// while the extra slash in "OneOver" makes 258 and yields the bare name.
const std::string k250 = "/" + std::string(248, 'd') + "/";

INSTANTIATE_TEST_SUITE_P(FrameLinkRecord, LogFilePath,
                         ::testing::Values(LogPathCase{"NoFolder", "", "log.txt"},
                                           LogPathCase{"Folder", "/home/u/Log Files/",
                                                       "/home/u/Log Files/log.txt"},
                                           LogPathCase{"Exactly257", k250, k250 + "log.txt"},
                                           LogPathCase{"OneOver", "/" + k250, "log.txt"}),
                         platform::testing::caseName);

}  // namespace
}  // namespace msgcenter
