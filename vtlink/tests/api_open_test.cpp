// Opening, closing and reading the link: the open parameters, the handshake, the status
// record in every state, the two fetches, and the port's modem lines.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "api_fixture.h"
#include "platform/loop.h"
#include "platform/serial_port.h"
#include "platform/testing/case_name.h"

namespace vtlink_test {
namespace {

// change edits the default record; result is what I2COpen must return, and line is the level-1 log
// line it must leave.
struct OpenCase {
  const char* name;
  std::function<void(I2CLinkRecord&)> change;
  uint32_t result;
  std::string line;  // logged at level 1
};

class OpenParameters : public LinkTest, public ::testing::WithParamInterface<OpenCase> {};

// Each case opens once, then checks the result, the log line and what status() shows afterwards.
TEST_P(OpenParameters, ResultAndLogLine) {
  const OpenCase& c = GetParam();
  I2CLinkRecord record = defaultRecord();
  c.change(record);
  EXPECT_EQ(I2COpen(window_, 0, &record), c.result);
  EXPECT_TRUE(logged(1, c.line)) << c.line;
  const I2CLinkRecord seen = status();
  if (c.result == I2C_OK) {
    // An accepted open returns before the handshake, so the master is already busy.
    EXPECT_EQ(seen.MasterStatus, I2C_MASTER_BUSY);
    EXPECT_TRUE(logged(1, "I2C Link: I2COpen() Accepted."));
  } else {
    // A refused open leaves its reason in a closed log, and the attempted parameters behind.
    EXPECT_EQ(seen.MasterStatus, I2C_MASTER_IDLE);
    EXPECT_EQ(seen.LinkStatus, 0u);
    EXPECT_EQ(logLines().back(), logLine(1, "----- END OF LOG -----."));
    // The port was not left open.
    EXPECT_FALSE(adapter_->hostOpen());
    I2CLinkRecord attempted = record;
    EXPECT_EQ(seen.WmMsgNo, attempted.WmMsgNo);
    EXPECT_EQ(seen.HostSlaveAddr, attempted.HostSlaveAddr);
    EXPECT_EQ(seen.MasterBitRate, attempted.MasterBitRate);
    EXPECT_EQ(seen.ComPortNo, attempted.ComPortNo);
  }
}

// A callback that does nothing, so only its presence matters.
void noCallback(uint32_t) {}
// A buffer size too large to allocate, used to make each buffer's allocation fail in turn.
constexpr uint32_t kTooLarge = 0x7FFFFFFF;

// In these cases the accepted message numbers are 0, 1 and 1024 to 65530, and 2, 1023 and 65531
// are refused. Port 8 is never published, so the data link cannot open it. Slave address 0 and odd
// addresses are refused, with the odd 0x6F logged in decimal as 111. Only bit rates 1 and 2 pass.
INSTANTIATE_TEST_SUITE_P(
    Open, OpenParameters,
    ::testing::Values(
        OpenCase{"WmMsgNo0WithCallback",
                 [](I2CLinkRecord& r) {
                   // Message number 0 with a callback selects callback delivery.
                   r.WmMsgNo = 0;
                   r.CallBackFunc = noCallback;
                 },
                 I2C_OK, "I2C Link: Using CallBack Function."},
        OpenCase{"WmMsgNo0WithoutCallback", [](I2CLinkRecord& r) { r.WmMsgNo = 0; }, I2C_OK,
                 "I2C Link: NOTICE - No App Msg or CallBack Specified."},
        OpenCase{"WmMsgNo1", [](I2CLinkRecord& r) { r.WmMsgNo = 1; }, I2C_OK,
                 "I2C Link: Using WmMsgNo = (1)."},
        OpenCase{"WmMsgNo1024", [](I2CLinkRecord& r) { r.WmMsgNo = 1024; }, I2C_OK,
                 "I2C Link: Using WmMsgNo = (1024)."},
        OpenCase{"WmMsgNo65530", [](I2CLinkRecord& r) { r.WmMsgNo = 65530; }, I2C_OK,
                 "I2C Link: Using WmMsgNo = (65530)."},
        OpenCase{"WmMsgNo2", [](I2CLinkRecord& r) { r.WmMsgNo = 2; }, I2C_ERR_WM_MSG_NO,
                 "I2C Link: FAILURE - Invalid Windows Msg Number (2)."},
        OpenCase{"WmMsgNo1023", [](I2CLinkRecord& r) { r.WmMsgNo = 1023; }, I2C_ERR_WM_MSG_NO,
                 "I2C Link: FAILURE - Invalid Windows Msg Number (1023)."},
        OpenCase{"WmMsgNo65531", [](I2CLinkRecord& r) { r.WmMsgNo = 65531; }, I2C_ERR_WM_MSG_NO,
                 "I2C Link: FAILURE - Invalid Windows Msg Number (65531)."},
        OpenCase{"ComPortNo0", [](I2CLinkRecord& r) { r.ComPortNo = 0; }, I2C_ERR_PORT_NO,
                 "I2C Link: FAILURE - Invalid Port No. = 0."},
        OpenCase{"PortThatDoesNotExist", [](I2CLinkRecord& r) { r.ComPortNo = 8; },
                 I2C_ERR_DATA_LINK_OPEN, "I2C Link: FAILURE - Data Link Open Not Accepted."},
        OpenCase{"HostSlaveAddr0", [](I2CLinkRecord& r) { r.HostSlaveAddr = 0; }, I2C_ERR_ADDRESS,
                 "I2C Link: FAILURE - Invalid Host Adapter I2C Slave Address (0)."},
        OpenCase{"HostSlaveAddrOdd", [](I2CLinkRecord& r) { r.HostSlaveAddr = 0x6F; },
                 I2C_ERR_ADDRESS,
                 "I2C Link: FAILURE - Invalid Host Adapter I2C Slave Address (111)."},
        OpenCase{"HostSlaveAddrEven", [](I2CLinkRecord& r) { r.HostSlaveAddr = 0x6E; }, I2C_OK,
                 "I2C Link: Using HostSlaveAddr = (0X6E)."},
        OpenCase{"BitRate0", [](I2CLinkRecord& r) { r.MasterBitRate = 0; }, I2C_ERR_BIT_RATE,
                 "I2C Link: FAILURE - Invalid I2C Bit Rate (0)."},
        OpenCase{"BitRate3", [](I2CLinkRecord& r) { r.MasterBitRate = 3; }, I2C_ERR_BIT_RATE,
                 "I2C Link: FAILURE - Invalid I2C Bit Rate (3)."},
        OpenCase{"BitRate2", [](I2CLinkRecord& r) { r.MasterBitRate = 2; }, I2C_OK,
                 "I2C Link: Using I2C MasterBitRate = (2)."},
        OpenCase{"MasterRxBufferTooLarge", [](I2CLinkRecord& r) { r.MasterRxBufSize = kTooLarge; },
                 I2C_ERR_ALLOCATION, "I2C Link: FAILURE - Unable to allocate Master Rx Buffer."},
        OpenCase{"MasterTxBufferTooLarge", [](I2CLinkRecord& r) { r.MasterTxBufSize = kTooLarge; },
                 I2C_ERR_ALLOCATION, "I2C Link: FAILURE - Unable to allocate Master Tx Buffer."},
        OpenCase{"SlaveRxBufferTooLarge", [](I2CLinkRecord& r) { r.SlaveRxBufSize = kTooLarge; },
                 I2C_ERR_ALLOCATION, "I2C Link: FAILURE - Unable to allocate Slave Rx Buffer."},
        OpenCase{"SlaveTxBufferTooLarge", [](I2CLinkRecord& r) { r.SlaveTxBufSize = kTooLarge; },
                 I2C_ERR_ALLOCATION, "I2C Link: FAILURE - Unable to allocate Slave Tx Buffer."}),
    platform::testing::caseName);

using OpenTest = LinkTest;

TEST_F(OpenTest, LogFileThatCannotBeCreatedRefusesWith771) {
  I2CLinkRecord record = defaultRecord();
  // The folder "missing" does not exist, so the log file cannot be created.
  const std::string path = (dir_.path() / "missing" / "link.log").string();
  record.LogFileName = path.c_str();
  EXPECT_EQ(I2COpen(window_, 0, &record), I2C_ERR_LOG_FILE);
  EXPECT_EQ(status().MasterStatus, I2C_MASTER_IDLE);
  EXPECT_FALSE(adapter_->hostOpen());
}

TEST_F(OpenTest, NoLogFileWithLevel0OrEmptyName) {
  // The unary plus turns both captureless lambdas into the same function-pointer type, so they fit
  // in one initializer list.
  for (auto change : {+[](I2CLinkRecord& r) { r.LogFileLevel = 0; },
                      +[](I2CLinkRecord& r) { r.LogFileName = ""; }}) {
    I2CLinkRecord record = defaultRecord();
    change(record);
    EXPECT_EQ(I2COpen(window_, 0, &record), I2C_OK);
    // No file is created for either setting.
    EXPECT_FALSE(std::filesystem::exists(logPath_));
    // Closed between the cases so the second open is not refused as still in progress.
    I2CClose();
  }
}

// A null record is refused even after a full open and close.
TEST_F(OpenTest, NullRecordIsRefused) {
  openLink();
  I2CClose();
  EXPECT_EQ(I2COpen(window_, 0, nullptr), I2C_ERR_NULL_POINTER);
}

// Traced replacements: MasterRx 100 and MasterTx 511 become 512, SlaveRx 0 becomes 1, SlaveTx 0
// becomes 512, and arbitration retry 3 is logged but stored as 0.
TEST_F(OpenTest, SmallSizesAndArbitrationRetryAreReplaced) {
  I2CLinkRecord record = defaultRecord();
  record.MasterRxBufSize = 100;
  record.MasterTxBufSize = 511;
  record.SlaveRxBufSize = 0;
  record.SlaveTxBufSize = 0;
  record.MasterArbRetry = 3;
  ASSERT_EQ(I2COpen(window_, 0, &record), I2C_OK);
  const I2CLinkRecord seen = status();
  EXPECT_EQ(seen.MasterRxBufSize, 512u);
  EXPECT_EQ(seen.MasterTxBufSize, 512u);
  EXPECT_EQ(seen.SlaveRxBufSize, 1u);
  EXPECT_EQ(seen.SlaveTxBufSize, 512u);
  EXPECT_EQ(seen.MasterArbRetry, 0);
  EXPECT_TRUE(logged(2, "I2C Link: NOTICE - Using Default MasterRxBufSize."));
  EXPECT_TRUE(logged(2, "I2C Link: NOTICE - Using Default SlaveRxBufSize."));
  EXPECT_TRUE(logged(1, "I2C Link: Using MasterArbRetry = (3)."));
  EXPECT_TRUE(logged(1, "I2C Link: NOTICE - Arbitration Retry Not Implemented."));
  EXPECT_TRUE(logged(1, "I2C Link: Using MasterRxBufSize = (512)."));
}

TEST_F(OpenTest, HandshakeSendsLinkOpenFrameAndCompletesWith273) {
  I2CLinkRecord record = defaultRecord();
  record.SlaveRxGCEnable = 1;
  record.MasterBitRate = 2;
  ASSERT_EQ(I2COpen(window_, 5, &record), I2C_OK);
  ASSERT_TRUE(tickUntilEvent(I2C_EV_OPEN_COMPLETE));
  EXPECT_EQ(adapter_->resetsSeen(), 1);
  const std::vector<Bytes> commands = adapter_->takeCommands();
  ASSERT_EQ(commands.size(), 1u);
  // Read against the record: the leading 0x01 is the byte the adapter answers with its link open
  // reply, 0x6E is HostSlaveAddr, 0x03 0xE8 is BusTimeOut 1000 with the high byte first, 0x02 is
  // the bit rate, 0x01 is SlaveRxGCEnable, and 0x00 0x40 is SlaveRxBufSize 64.
  EXPECT_EQ(commands[0], (Bytes{0x01, 0x6E, 0x03, 0xE8, 0x02, 0x01, 0x03, 0x00, 0x40}));
  const I2CLinkRecord seen = status();
  EXPECT_EQ(seen.MasterStatus, I2C_EV_OPEN_COMPLETE);
  EXPECT_EQ(seen.LinkStatus, 1u);
  EXPECT_EQ(seen.SlaveStatus, I2C_SLAVE_IDLE);
  // 200 is the adapter's default firmware, logged below as 2.00; DllVersion 213 is logged as 2.13.
  EXPECT_EQ(seen.FirmwareVersion, 200u);
  EXPECT_EQ(seen.DllVersion, 213u);
  char window[16];
  // The window id is printed with %#X, and the second argument 5 appears in the log as 0X5.
  std::snprintf(window, sizeof window, "%#X", window_);
  EXPECT_TRUE(logged(
      1, "I2C Link: I2COpen(" + std::string(window) + ", 0X5, " + hexAddress(&record) + ")."));
  EXPECT_TRUE(logged(1, "I2C Link: API Ver 2, DLL Ver  2.13."));
  EXPECT_TRUE(logged(1, "I2C Link: Using Com Port No. (7)."));
  EXPECT_TRUE(logged(1, "I2C Link: Using BusTimeOut = (1000) Msec."));
  EXPECT_TRUE(logged(1, "I2C Link: Vantor Firmware Ver  2.00."));
  EXPECT_TRUE(logged(1, "I2C Link: Connection Established, Open Complete."));
}

TEST_F(OpenTest, LinkOpenFrameCarriesOversizedValuesAsTheLargest16BitValue) {
  I2CLinkRecord record = defaultRecord();
  record.BusTimeOut = 70000;
  record.SlaveRxBufSize = 0x10040;
  ASSERT_EQ(I2COpen(window_, 0, &record), I2C_OK);
  ASSERT_TRUE(tickUntilEvent(I2C_EV_OPEN_COMPLETE));
  const std::vector<Bytes> commands = adapter_->takeCommands();
  ASSERT_EQ(commands.size(), 1u);
  // 70000 and 0x10040 do not fit in 16 bits, so both go out as 0xFF 0xFF. The defaults
  // MasterBitRate 1 and SlaveRxGCEnable 0 appear in the bytes that held 2 and 1 in the previous
  // frame.
  EXPECT_EQ(commands[0], (Bytes{0x01, 0x6E, 0xFF, 0xFF, 0x01, 0x00, 0x03, 0xFF, 0xFF}));
}

TEST_F(OpenTest, SecondOpenWhileOpeningIs770AndWhileOpenIs769) {
  const I2CLinkRecord record = defaultRecord();
  ASSERT_EQ(I2COpen(window_, 0, &record), I2C_OK);
  // During the handshake, the data link refuses a second open and logs its own warning.
  EXPECT_EQ(I2COpen(window_, 0, &record), I2C_ERR_IN_PROGRESS);
  EXPECT_TRUE(logged(2, "Data Link: WARNING - Master Operation in Progress."));
  ASSERT_TRUE(tickUntilEvent(I2C_EV_OPEN_COMPLETE));
  EXPECT_EQ(I2COpen(window_, 0, &record), I2C_ERR_ALREADY_OPEN);
  EXPECT_TRUE(logged(2, "I2C Link: WARNING - Link Already Open."));
  // The refused second open leaves the master idle.
  EXPECT_EQ(status().MasterStatus, I2C_MASTER_IDLE);
}

TEST_F(OpenTest, SilentAdapterEndsWith274AndShutsTheLinkDown) {
  adapter_->silent = true;
  const I2CLinkRecord record = defaultRecord();
  ASSERT_EQ(I2COpen(window_, 0, &record), I2C_OK);
  // 300 ticks give 15 s, enough for the roughly 10 s the open takes to give up.
  ASSERT_TRUE(tickUntilEvent(I2C_EV_NOT_RESPONDING, 300));
  // Nine INITs one second apart after the reset; the tenth time-out gives up.
  EXPECT_GE(clock_->now(), 10000);
  // The upper bound is two ticks past 10 s.
  EXPECT_LE(clock_->now(), 10100);
  const I2CLinkRecord seen = status();
  EXPECT_EQ(seen.MasterStatus, I2C_EV_NOT_RESPONDING);
  EXPECT_EQ(seen.LinkStatus, 0u);
  EXPECT_FALSE(adapter_->hostOpen());
  EXPECT_TRUE(logged(1, "I2C Link: FAILURE - Host Adapter Not Responding."));
  EXPECT_EQ(logLines().back(), logLine(1, "----- END OF LOG -----."));
  // Having shut itself down, the link refuses a close.
  EXPECT_EQ(I2CClose(), I2C_ERR_NOT_OPEN);
  // A new open may follow at once.
  adapter_->silent = false;
  // openLink asserts the full handshake, so this checks that a clean reopen works.
  openLink();
}

TEST_F(OpenTest, CloseSendsLinkCloseFrameAndClosesEverything) {
  openLink();
  EXPECT_EQ(I2CClose(), I2C_OK);
  // Close returns without a tick, so the adapter is pumped by hand to read the link close frame.
  adapter_->pump();
  // That one-byte frame is the only command, because openLink cleared the handshake's commands.
  EXPECT_EQ(adapter_->takeCommands(), std::vector<Bytes>{Bytes{0x51}});
  EXPECT_FALSE(adapter_->hostOpen());
  const I2CLinkRecord seen = status();
  EXPECT_EQ(seen.LinkStatus, 0u);
  EXPECT_EQ(seen.MasterStatus, I2C_MASTER_IDLE);
  const std::vector<std::string> lines = logLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(logged(1, "I2C Link: I2CClose() Successful."));
  EXPECT_EQ(lines.back(), logLine(1, "----- END OF LOG -----."));
  // A second close finds nothing open.
  EXPECT_EQ(I2CClose(), I2C_ERR_NOT_OPEN);
}

// A close while the handshake runs must leave nothing open that a late reply could complete.
class CloseDuringHandshake : public LinkTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CloseDuringHandshake, LeavesNothingHalfOpen) {
  const bool afterDataLinkConnected = GetParam();
  // Without the link open reply the handshake cannot finish, so the close always lands inside it.
  adapter_->answerLinkOpen = false;
  const I2CLinkRecord record = defaultRecord();
  ASSERT_EQ(I2COpen(window_, 0, &record), I2C_OK);
  if (afterDataLinkConnected) {
    // true waits until the link open frame has reached the adapter; false closes two ticks in.
    ASSERT_TRUE(tickUntil([&] { return !adapter_->commands().empty(); }));
  } else {
    tick(2);
  }
  // A close during the handshake reports NOT_OPEN yet still tears everything down, as the next
  // checks show.
  EXPECT_EQ(I2CClose(), I2C_ERR_NOT_OPEN);
  EXPECT_TRUE(logged(2, "I2C Link: WARNING - Link NOT Open."));
  EXPECT_EQ(logLines().back(), logLine(1, "----- END OF LOG -----."));
  EXPECT_FALSE(adapter_->hostOpen());
  EXPECT_EQ(platform::Loop::current().timerCount(), 0u);

  // A late reply with the same lead byte as the adapter's link open answer must change nothing.
  adapter_->sendFrame({0x02, 0x02, 0x00});
  tick(10);
  EXPECT_TRUE(takeEvents().empty());
  const I2CLinkRecord seen = status();
  EXPECT_EQ(seen.LinkStatus, 0u);
  EXPECT_EQ(seen.MasterStatus, I2C_MASTER_IDLE);
  // Operations stay refused.
  EXPECT_EQ(I2CMasterRx(0xA0, 4, 1), I2C_ERR_NOT_OPEN);

  adapter_->answerLinkOpen = true;
  openLink();
  EXPECT_EQ(status().LinkStatus, 1u);
}

INSTANTIATE_TEST_SUITE_P(Close, CloseDuringHandshake, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& row) {
                           // Case names follow the handshake step the close interrupts.
                           return row.param ? "AwaitingLinkOpenReply" : "AwaitingInit";
                         });

TEST_F(OpenTest, GetStatusWithNullPointerIs817) {
  openLink();
  // The null pointer is refused and the warning is logged at level 1.
  EXPECT_EQ(I2CGetStatus(nullptr), I2C_ERR_NULL_POINTER);
  EXPECT_TRUE(logged(1, "I2C Link: WARNING - Null Pointer Argument Detected."));
}

TEST_F(OpenTest, FetchesOnALinkNotOpenReturn0AndSetIdle) {
  const I2CLinkRecord record = defaultRecord();
  ASSERT_EQ(I2COpen(window_, 0, &record), I2C_OK);
  uint8_t buffer[8];
  // Both fetches share one signature, so each is tried in turn, starting from a fresh open.
  for (auto fetch : {I2CGetMasterRxMsg, I2CGetSlaveRxMsg}) {
    EXPECT_EQ(status().MasterStatus, I2C_MASTER_BUSY);
    // A fetch during the handshake returns 0 and moves the master to idle.
    EXPECT_EQ(fetch(sizeof buffer, buffer), 0u);
    EXPECT_EQ(status().MasterStatus, I2C_MASTER_IDLE);
    EXPECT_TRUE(logged(2, "I2C Link: WARNING - Link NOT Open."));
    // A close during the handshake reports NOT_OPEN, as in CloseDuringHandshake, and a new open
    // starts the next round.
    ASSERT_EQ(I2CClose(), I2C_ERR_NOT_OPEN);
    ASSERT_EQ(I2COpen(window_, 0, &record), I2C_OK);
  }
}

TEST_F(OpenTest, FetchWarningsReturn0) {
  openLink();
  uint8_t buffer[8];
  // The warnings are checked in order: zero length, null buffer, then no message present for each
  // fetch.
  EXPECT_EQ(I2CGetMasterRxMsg(0, buffer), 0u);
  EXPECT_TRUE(logged(1, "I2C Link: WARNING - Zero Length Argument Detected."));
  EXPECT_EQ(I2CGetSlaveRxMsg(8, nullptr), 0u);
  EXPECT_TRUE(logged(1, "I2C Link: WARNING - Null Pointer Argument Detected."));
  EXPECT_EQ(I2CGetMasterRxMsg(8, buffer), 0u);
  EXPECT_TRUE(logged(1, "I2C Link: WARNING - No Master Rx Message Present."));
  EXPECT_EQ(I2CGetSlaveRxMsg(8, buffer), 0u);
  EXPECT_TRUE(logged(1, "I2C Link: WARNING - No Slave Rx Message Present."));
  EXPECT_TRUE(logged(1, "I2C Link: I2CGetSlaveRxMsg() Complete."));
}

// Only an open port is read: before the open, and with a null pointer, the call returns 0. After
// the open, bits mirror the lines set on the memory port.
TEST_F(OpenTest, ModemStatusReadsTheOpenPortOnly) {
  uint32_t bits = 0;
  EXPECT_EQ(PORTGetCommModemStatus(&bits), 0);
  openLink();
  adapter_->port().setModemLines(platform::kModemCts | platform::kModemRlsd);
  EXPECT_NE(PORTGetCommModemStatus(&bits), 0);
  EXPECT_EQ(bits, platform::kModemCts | platform::kModemRlsd);
  EXPECT_EQ(PORTGetCommModemStatus(nullptr), 0);
}

}  // namespace
}  // namespace vtlink_test
