/*
 * resolveOpenSettings turns a model, a port number and an OpenRequest into OpenSettings, or
 * refuses with a code and a text. From those settings, replyWait derives how long to wait for the
 * answer to a transfer of a given number of bytes. The table checks, model by model, which clocks,
 * baud rates, time-outs and own addresses are taken and how they are stored. Two more cases check
 * the range of port numbers and the reply wait.
 */
#include "vtbus/open_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/case_name.h"
#include "vtbus/vtbus.h"

namespace vtbus {
namespace {

using adapters::AdapterModel;
using adapters::AsciiClock;

// One model and one request, with either the code the request fails with or, for a code of 0, the
// settings it resolves to.
struct SettingsCase {
  std::string name;
  AdapterModel model;
  OpenRequest request;
  int code;  // 0: resolved into `expected` (the fields compared below)
  OpenSettings expected;
};

class OpenSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

// A failure must come with text. On success only seven fields are compared, so any field left out
// of that list is not checked.
TEST_P(OpenSettingsTest, TakesWhatTheModelOffersAndRefusesTheRest) {
  const SettingsCase& row = GetParam();
  OpenSettings settings;
  const Outcome outcome = resolveOpenSettings(row.model, 3, row.request, settings);
  // outcome.Text is printed, so a wrong code shows the reason that came with it.
  ASSERT_EQ(outcome.Code, row.code) << outcome.Text;
  if (row.code != 0) {
    EXPECT_FALSE(outcome.Text.empty());
    return;
  }
  EXPECT_EQ(settings.OwnAddress, row.expected.OwnAddress);
  EXPECT_EQ(settings.BitRateHz, row.expected.BitRateHz);
  EXPECT_EQ(settings.MasterBitRate, row.expected.MasterBitRate);
  EXPECT_EQ(settings.BusTimeOutField, row.expected.BusTimeOutField);
  EXPECT_EQ(settings.BaudRate, row.expected.BaudRate);
  EXPECT_EQ(settings.Clock, row.expected.Clock);
  EXPECT_EQ(settings.SendsBusTimeOut, row.expected.SendsBusTimeOut);
}

// The own address is taken in 7-bit form and stored in 8-bit form, so 0x38 becomes 0x70. Address 0
// and 0xA0, which lies above the 7-bit range, are refused with VTBUS_ERR_ADDRESS. A clock the
// model lacks gives VTBUS_ERR_BIT_RATE, and a baud rate or time-out it cannot take gives
// VTBUS_ERR_OPTION.
INSTANTIATE_TEST_SUITE_P(
    Models, OpenSettingsTest,
    ::testing::Values(
        SettingsCase{"VantorDefaults",
                     AdapterModel::Vantor,
                     {},
                     0,
                     {.OwnAddress = 0xFE, .MasterBitRate = 2, .BusTimeOutField = 1000}},
        SettingsCase{
            "VantorSlowClockAndOwnAddress",
            AdapterModel::Vantor,
            {.BitRate = 12500, .BusTimeOut = 65535, .OwnAddress = 0x38},
            0,
            {.OwnAddress = 0x70, .BitRateHz = 12500, .MasterBitRate = 1, .BusTimeOutField = 65535}},
        SettingsCase{"VantorHasNoFastClock",
                     AdapterModel::Vantor,
                     {.BitRate = 400000},
                     VTBUS_ERR_BIT_RATE,
                     {}},
        SettingsCase{"VantorRunsAt19200Only",
                     AdapterModel::Vantor,
                     {.BaudRate = 57600},
                     VTBUS_ERR_OPTION,
                     {}},
        // The variable clock model carries its clock's control value in the bus time-out.
        SettingsCase{"VarClkDefaultsToItsFastestClock",
                     AdapterModel::VarClk,
                     {},
                     0,
                     {.BitRateHz = 57787, .BusTimeOutField = 254}},
        // The control value nearest below; the clock then runs at its own rate.
        SettingsCase{"VarClkAt1000Hz",
                     AdapterModel::VarClk,
                     {.BitRate = 1000},
                     0,
                     {.BitRateHz = 1005, .BusTimeOutField = 141}},
        SettingsCase{"VarClkBeyondItsFastest",
                     AdapterModel::VarClk,
                     {.BitRate = 100000},
                     VTBUS_ERR_BIT_RATE,
                     {}},
        SettingsCase{"VarClkTakesNoBusTimeOut",
                     AdapterModel::VarClk,
                     {.BusTimeOut = 1000},
                     VTBUS_ERR_OPTION,
                     {}},
        SettingsCase{
            "NxTakesNoClockOrTimeOutCommand", AdapterModel::VantorNX, {}, 0, {.BaudRate = 19200}},
        SettingsCase{
            "NxHasOneClock", AdapterModel::VantorNX, {.BitRate = 400000}, VTBUS_ERR_BIT_RATE, {}},
        SettingsCase{
            "NxHasOneBaudRate", AdapterModel::VantorNX, {.BaudRate = 115200}, VTBUS_ERR_OPTION, {}},
        SettingsCase{"QxDefaults",
                     AdapterModel::VantorQX,
                     {},
                     0,
                     {.BaudRate = 115200, .Clock = AsciiClock::k100kHz, .SendsBusTimeOut = true}},
        SettingsCase{"QxFastAt57600",
                     AdapterModel::VantorQX,
                     {.BitRate = 400000, .BaudRate = 57600},
                     0,
                     {.BitRateHz = 400000,
                      .BaudRate = 57600,
                      .Clock = AsciiClock::k400kHz,
                      .SendsBusTimeOut = true}},
        SettingsCase{"QxBusTimeOutBeyondItsCommand",
                     AdapterModel::VantorQX,
                     {.BusTimeOut = 32768},
                     VTBUS_ERR_OPTION,
                     {}},
        SettingsCase{
            "QxHasNo1000kHz", AdapterModel::VantorQX, {.BitRate = 1000000}, VTBUS_ERR_BIT_RATE, {}},
        SettingsCase{"KxAt1000kHz",
                     AdapterModel::VantorKX,
                     {.BitRate = 1000000},
                     0,
                     {.BitRateHz = 1000000,
                      .BaudRate = 115200,
                      .Clock = AsciiClock::k1000kHz,
                      .SendsBusTimeOut = true}},
        SettingsCase{
            "KxHasNo23kHz", AdapterModel::VantorKX, {.BitRate = 23000}, VTBUS_ERR_BIT_RATE, {}},
        SettingsCase{
            "OwnAddressZero", AdapterModel::VantorQX, {.OwnAddress = 0}, VTBUS_ERR_ADDRESS, {}},
        SettingsCase{"OwnAddressIn8BitForm",
                     AdapterModel::Vantor,
                     {.OwnAddress = 0xA0},
                     VTBUS_ERR_ADDRESS,
                     {}}),
    platform::testing::caseName);

// Both bounds are checked: 0 and 100 fail with VTBUS_ERR_PORT_NO, and 99 resolves.
TEST(OpenSettings, PortNumbersAreOneTo99) {
  OpenSettings settings;
  EXPECT_EQ(resolveOpenSettings(AdapterModel::Vantor, 0, {}, settings).Code, VTBUS_ERR_PORT_NO);
  EXPECT_EQ(resolveOpenSettings(AdapterModel::Vantor, 100, {}, settings).Code, VTBUS_ERR_PORT_NO);
  EXPECT_EQ(resolveOpenSettings(AdapterModel::Vantor, 99, {}, settings).Code, 0);
}

// A long or slow transfer must not be taken for a silent adapter.
TEST(OpenSettings, TheReplyWaitGrowsWithTheBytesAndTheSlowerClock) {
  OpenSettings settings;
  ASSERT_TRUE(resolveOpenSettings(AdapterModel::Vantor, 3, {}, settings).isOk());
  // At the default Vantor settings the wait is 5000 with no bytes and adds 5 per byte, so 1000
  // bytes wait 10000.
  EXPECT_EQ(replyWait(settings, 0), 5000);
  EXPECT_EQ(replyWait(settings, 1000), 5000 + 1000 * 5);
  // At VarClk's clock of 451, each byte adds 24 instead of 5, so 100 bytes wait 5000 + 2400 =
  // 7400.
  ASSERT_TRUE(resolveOpenSettings(AdapterModel::VarClk, 3, {.BitRate = 451}, settings).isOk());
  EXPECT_EQ(replyWait(settings, 100), 5000 + 100 * (4 + 20));
}

}  // namespace
}  // namespace vtbus
