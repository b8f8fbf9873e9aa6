// The status window's lines: every field on its own line, with its label and its format.

#include "msgmanager/rules/status_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/case_name.h"

namespace msgmanager::testing {
namespace {

using Strings = std::vector<std::string>;

// What the library's record holds before the first open.
I2CLinkRecord recordBeforeAnyOpen() {
  // Only the two status fields and the two version fields are named; every other field is left to
  // aggregate initialization, and the expected lines below show those as zeros and a null log
  // name.
  return I2CLinkRecord{.MasterStatus = I2C_MASTER_IDLE,
                       .SlaveStatus = I2C_SLAVE_NEVER_OPENED,
                       .DllVersion = I2C_DLL_VERSION,
                       .ApiVersion = I2C_API_VERSION};
}

// The 28 lines in display order. Counts are in decimal. The status codes and the link code are hex
// with at least two digits. The DLL and firmware versions are hundredths shown with two decimals.
// The callback address is zero-padded hex as wide as a pointer, 16 digits on a 64-bit build. The
// comport line has two spaces and no equals sign.
const Strings kLinesBeforeAnyOpen = {
    "Using Comport  0",
    "Log File Size = 0",
    "Log File Name = null pointer",
    "Log File Level = 0",
    "WmMsgNo = 0",
    "CallBack Func Addr = " + std::string(2 * sizeof(void*), '0'),
    "Host Slave Address = 0x00",
    "Bus TimeOut (Msec) = 0",
    "Master Bit Rate Code = 0",
    "Master Rx Buffer Size = 0",
    "Master Tx Buffer Size = 0",
    "Master Arbitration Retries = 0",
    "Slave Rx General Call Enabled = 0",
    "Slave Rx Buffer Size = 0",
    "Slave Tx Buffer Size = 0",
    "Master Status Code = 0x101",
    "Slave Status Code = 0x201",
    "Link Status Code = 0x00",
    "Master Tx Byte Count = 0",
    "Master Rx Message Size = 0",
    "Master Rx Message Present = 0",
    "Slave Tx Message Req. = 0",
    "Slave Rx Message Present = 0",
    "Slave Rx Message Size = 0",
    "Slave Rx General Call Detect = 0",
    "DLL Version = 2.13",
    "API Version = 2",
    "Firmware Version = 0.00",
};

TEST(StatusLines, BeforeAnyOpenEveryLabelInOrder) {
  // A fatal assert, so a list that no longer matches kStatusLineCount stops the test before the
  // whole-vector comparison runs.
  ASSERT_EQ(kLinesBeforeAnyOpen.size(), static_cast<std::size_t>(kStatusLineCount));
  EXPECT_EQ(statusLines(recordBeforeAnyOpen()), kLinesBeforeAnyOpen);
}

// A name longer than a line shows, with no terminator anywhere near: the line stops at 256
// characters and reads nothing past them.
const std::string kLongName(300, 'n');
// Exactly kStatusLogNameLength bytes with no zero among them; the expected line holds 256 of them,
// so formatting must stop at 256 without looking for a terminator.
const std::vector<char> kUnterminatedName(kStatusLogNameLength, 'u');

// One row of the field table: name becomes the test's name, set changes one field of the record,
// line is the 1-based line that should change, and text is that line's full expected content.
struct FieldCase {
  std::string name;
  std::function<void(I2CLinkRecord&)> set;
  int line;  // 1 to 28
  std::string text;
};

class StatusLineOfField : public ::testing::TestWithParam<FieldCase> {};

// One field changed from the record before any open changes its own line, and no other.
TEST_P(StatusLineOfField, ShowsOnItsLine) {
  // Every case starts from the same record, so only the field its set touches can differ from
  // kLinesBeforeAnyOpen.
  I2CLinkRecord record = recordBeforeAnyOpen();
  GetParam().set(record);
  Strings expected = kLinesBeforeAnyOpen;
  expected.at(GetParam().line - 1) = GetParam().text;
  EXPECT_EQ(statusLines(record), expected);
}

// Makes a callback pointer out of a plain number so the address line can be checked for chosen
// values; the pointer is only formatted, never called.
I2CCallBack callBackAt(std::uintptr_t address) {
  return reinterpret_cast<I2CCallBack>(address);
}

// Some fields have several rows for their edge cases: an empty, overlong or unterminated log name,
// low and high callback addresses, a one-digit hex address, and versions whose hundredths need a
// leading zero. For the high address, the largest pointer value minus 0x10 ends in EF, so a 64-bit
// build expects 14 F digits and then EF.
const std::vector<FieldCase> kFieldCases = {
    {"ComPortNo", [](I2CLinkRecord& r) { r.ComPortNo = 99; }, 1, "Using Comport  99"},
    {"LogFileSize", [](I2CLinkRecord& r) { r.LogFileSize = 100000; }, 2, "Log File Size = 100000"},
    {"LogFileName", [](I2CLinkRecord& r) { r.LogFileName = "/home/u/Log Files/log.txt"; }, 3,
     "Log File Name = /home/u/Log Files/log.txt"},
    {"LogFileNameEmpty", [](I2CLinkRecord& r) { r.LogFileName = ""; }, 3, "Log File Name = "},
    {"LogFileNameCutAt256", [](I2CLinkRecord& r) { r.LogFileName = kLongName.c_str(); }, 3,
     "Log File Name = " + std::string(256, 'n')},
    {"LogFileNameUnterminated", [](I2CLinkRecord& r) { r.LogFileName = kUnterminatedName.data(); },
     3, "Log File Name = " + std::string(256, 'u')},
    {"LogFileLevel", [](I2CLinkRecord& r) { r.LogFileLevel = 4; }, 4, "Log File Level = 4"},
    {"WmMsgNo", [](I2CLinkRecord& r) { r.WmMsgNo = 2222; }, 5, "WmMsgNo = 2222"},
    {"CallBackFuncLowAddress", [](I2CLinkRecord& r) { r.CallBackFunc = callBackAt(0x4A3B2C); }, 6,
     "CallBack Func Addr = " + std::string(2 * sizeof(void*) - 6, '0') + "4A3B2C"},
    // Eight digits would lose the upper half of a 64-bit address.
    {"CallBackFuncHighAddress",
     [](I2CLinkRecord& r) { r.CallBackFunc = callBackAt(static_cast<std::uintptr_t>(-1) - 0x10); },
     6, "CallBack Func Addr = " + std::string(2 * sizeof(void*) - 2, 'F') + "EF"},
    {"HostSlaveAddr", [](I2CLinkRecord& r) { r.HostSlaveAddr = 0xFE; }, 7,
     "Host Slave Address = 0xFE"},
    {"HostSlaveAddrTwoDigits", [](I2CLinkRecord& r) { r.HostSlaveAddr = 0x0A; }, 7,
     "Host Slave Address = 0x0A"},
    {"BusTimeOut", [](I2CLinkRecord& r) { r.BusTimeOut = 65535; }, 8, "Bus TimeOut (Msec) = 65535"},
    {"MasterBitRate", [](I2CLinkRecord& r) { r.MasterBitRate = 2; }, 9, "Master Bit Rate Code = 2"},
    {"MasterRxBufSize", [](I2CLinkRecord& r) { r.MasterRxBufSize = 512; }, 10,
     "Master Rx Buffer Size = 512"},
    {"MasterTxBufSize", [](I2CLinkRecord& r) { r.MasterTxBufSize = 4096; }, 11,
     "Master Tx Buffer Size = 4096"},
    {"MasterArbRetry", [](I2CLinkRecord& r) { r.MasterArbRetry = 3; }, 12,
     "Master Arbitration Retries = 3"},
    {"SlaveRxGCEnable", [](I2CLinkRecord& r) { r.SlaveRxGCEnable = 1; }, 13,
     "Slave Rx General Call Enabled = 1"},
    {"SlaveRxBufSize", [](I2CLinkRecord& r) { r.SlaveRxBufSize = 1; }, 14,
     "Slave Rx Buffer Size = 1"},
    {"SlaveTxBufSize", [](I2CLinkRecord& r) { r.SlaveTxBufSize = 513; }, 15,
     "Slave Tx Buffer Size = 513"},
    {"MasterStatusOpenComplete", [](I2CLinkRecord& r) { r.MasterStatus = I2C_EV_OPEN_COMPLETE; },
     16, "Master Status Code = 0x111"},
    {"MasterStatusFrameFailed", [](I2CLinkRecord& r) { r.MasterStatus = I2C_EV_FRAME_TX_FAILED; },
     16, "Master Status Code = 0x323"},
    {"SlaveStatus", [](I2CLinkRecord& r) { r.SlaveStatus = I2C_EV_SLAVE_TX_REQUEST; }, 17,
     "Slave Status Code = 0x212"},
    {"LinkStatus", [](I2CLinkRecord& r) { r.LinkStatus = 1; }, 18, "Link Status Code = 0x01"},
    {"MasterTxByteCount", [](I2CLinkRecord& r) { r.MasterTxByteCount = 6; }, 19,
     "Master Tx Byte Count = 6"},
    {"MasterRxMsgSize", [](I2CLinkRecord& r) { r.MasterRxMsgSize = 256; }, 20,
     "Master Rx Message Size = 256"},
    {"MasterRxMsgPresent", [](I2CLinkRecord& r) { r.MasterRxMsgPresent = 1; }, 21,
     "Master Rx Message Present = 1"},
    {"SlaveTxMsgReq", [](I2CLinkRecord& r) { r.SlaveTxMsgReq = 1; }, 22,
     "Slave Tx Message Req. = 1"},
    {"SlaveRxMsgPresent", [](I2CLinkRecord& r) { r.SlaveRxMsgPresent = 1; }, 23,
     "Slave Rx Message Present = 1"},
    {"SlaveRxMsgSize", [](I2CLinkRecord& r) { r.SlaveRxMsgSize = 17; }, 24,
     "Slave Rx Message Size = 17"},
    {"SlaveRxGCDetect", [](I2CLinkRecord& r) { r.SlaveRxGCDetect = 1; }, 25,
     "Slave Rx General Call Detect = 1"},
    {"DllVersionTens", [](I2CLinkRecord& r) { r.DllVersion = 1234; }, 26, "DLL Version = 12.34"},
    {"ApiVersion", [](I2CLinkRecord& r) { r.ApiVersion = 3; }, 27, "API Version = 3"},
    {"FirmwareVersion", [](I2CLinkRecord& r) { r.FirmwareVersion = 200; }, 28,
     "Firmware Version = 2.00"},
    {"FirmwareVersionHundredths", [](I2CLinkRecord& r) { r.FirmwareVersion = 5; }, 28,
     "Firmware Version = 0.05"},
};

// caseName is gtest's name generator here, turning each row into a test name, so every row's name
// must stay unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fields, StatusLineOfField, ::testing::ValuesIn(kFieldCases),
                         platform::testing::caseName);

}  // namespace
}  // namespace msgmanager::testing
