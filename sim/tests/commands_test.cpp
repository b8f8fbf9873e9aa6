// The simulator's command language and command line.

#include <gtest/gtest.h>

#include "platform/testing/case_name.h"
#include "sim/adapter.h"
#include "sim/options.h"
#include "sim/schedule.h"

namespace sim {
namespace {

struct CommandCase {
  const char* name;
  const char* model;
  const char* line;
  const char* result;
};

class CommandResult : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandResult, IsOneLine) {
  // Each row gets a fresh adapter of its own model with firmware 213 and the last option empty, so
  // no state from one row reaches the next.
  Adapter adapter(AdapterOptions{GetParam().model, 213, std::nullopt});
  // A write reports the 7-bit address and the count of bytes it wrote, so "write 0x20 5a" gives
  // "ok write 0x20 1".
  EXPECT_EQ(adapter.execute(GetParam().line), GetParam().result);
}

// Commands are checked against the model: fault names belong to one family, so overflow is
// accepted by qx and refused by vantor, repeat-ack is refused by nx, and log is unknown to qx. The
// qx adapter's own address 0x7f is not acknowledged before the host has opened it.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandResult,
    testing::Values(
        CommandCase{"Empty", "vantor", "   ", "error: empty command"},
        CommandCase{"Unknown", "vantor", "jump 3", "error: unknown command \"jump\""},
        CommandCase{"WriteToADevice", "vantor", "write 0x20 5a", "ok write 0x20 1"},
        CommandCase{"WriteBadByte", "vantor", "write 0x38 1FF",
                    "error: usage: write ADDR [HH ...]"},
        CommandCase{"WriteToNobody", "vantor", "write 0x29 01", "error: 0x29 not acknowledged"},
        CommandCase{"ReadWithoutCount", "vantor", "read 0x38",
                    "error: usage: read ADDR N (N 1 to 65535)"},
        CommandCase{"ReadZero", "vantor", "read 0x38 0",
                    "error: usage: read ADDR N (N 1 to 65535)"},
        CommandCase{"ReadTheSlaveWhileClosed", "qx", "read 0x7f 2", "error: 0x7f not acknowledged"},
        CommandCase{"Int", "qx", "int on", "ok int on"},
        CommandCase{"IntBadState", "qx", "int maybe", "error: usage: int on|off"},
        CommandCase{"FaultBadState", "vantor", "fault lose sometimes",
                    "error: fault state must be on, off or once"},
        CommandCase{"SilenceOnce", "vantor", "fault silence", "error: silence is on or off"},
        CommandCase{"SlowTooLong", "vantor", "fault slow on 70000",
                    "error: usage: fault slow on [MS 1 to 60000] | fault slow off"},
        CommandCase{"FrameFaultOnAscii", "nx", "fault repeat-ack on",
                    "error: fault \"repeat-ack\" is not known to the Vantor/NX model"},
        CommandCase{"AsciiFaultOnFrame", "vantor", "fault overflow on",
                    "error: fault \"overflow\" is not known to the Vantor model"},
        CommandCase{"AsciiOverflow", "qx", "fault overflow on", "ok fault overflow on"},
        CommandCase{"LogOnAscii", "qx", "log hello", "error: unknown command \"log\""},
        CommandCase{"EepromPoke", "vantor", "eeprom 10 01 02", "ok eeprom 10 2"},
        CommandCase{"EepromBadPoke", "vantor", "eeprom 10", "error: usage: eeprom [AT HH ...]"},
        CommandCase{"IoInputs", "vantor", "io in 0f", "ok io latch FF"},
        CommandCase{"Quit", "vantor", "quit", "ok quit"}),
    platform::testing::caseName);

// Addresses are 7-bit in the vantor tool's number forms; the 8-bit form a user may still have
// in mind is refused with its 7-bit form named, never taken as another address.
INSTANTIATE_TEST_SUITE_P(
    Addresses, CommandResult,
    testing::Values(
        CommandCase{"Lowest", "vantor", "write 0x00 01", "error: 0x00 not acknowledged"},
        CommandCase{"Highest", "vantor", "write 0x7f 01", "error: 0x7f not acknowledged"},
        CommandCase{"UpperCasePrefix", "vantor", "write 0X20 5a", "ok write 0x20 1"},
        CommandCase{"Decimal", "vantor", "write 32 5a", "ok write 0x20 1"},
        CommandCase{"Octal", "vantor", "write 040 5a", "ok write 0x20 1"},
        CommandCase{"ReadOfTheEeprom", "vantor", "read 0x50 2", "ok read 0x50 2"},
        CommandCase{"JustPastTheRange", "vantor", "write 0x80 01",
                    "error: addresses are 7-bit, 0x00 to 0x7f; the 8-bit address 0x80 is 0x40 "
                    "here"},
        CommandCase{"EightBitRead", "vantor", "read 0xa1 2",
                    "error: addresses are 7-bit, 0x00 to 0x7f; the 8-bit address 0xa1 is 0x50 "
                    "here"},
        CommandCase{"EightBitInDecimal", "vantor", "write 255",
                    "error: addresses are 7-bit, 0x00 to 0x7f; the 8-bit address 0xff is 0x7f "
                    "here"},
        CommandCase{"OldBareHex", "vantor", "write A0 01",
                    "error: \"A0\" is not an address; addresses are 7-bit, 0x00 to 0x7f"},
        CommandCase{"BeyondAByte", "vantor", "read 0x100 1",
                    "error: \"0x100\" is not an address; addresses are 7-bit, 0x00 to 0x7f"},
        CommandCase{"Signed", "vantor", "read +0x20 1",
                    "error: \"+0x20\" is not an address; addresses are 7-bit, 0x00 to 0x7f"},
        CommandCase{"PrefixAlone", "vantor", "write 0x",
                    "error: \"0x\" is not an address; addresses are 7-bit, 0x00 to 0x7f"}),
    platform::testing::caseName);

TEST(OtherMasterRead, ReportsWhatItReadUnderThe7BitAddress) {
  // Default options; the read below only needs the EEPROM at 0x50.
  Adapter adapter(AdapterOptions{});
  std::vector<std::string> notices;
  // Another master's completed read is reported through onNotice as an event line, apart from the
  // reply that execute returns.
  adapter.onNotice = [&notices](const std::string& line) { notices.push_back(line); };
  // Pokes 0x48 and 0x69 at EEPROM offsets 00 and 01; the notice shows the read began at offset 0.
  adapter.execute("eeprom 00 48 69");
  // Without a prefix the address is decimal, so 80 is 0x50; the reply and the notice both name it
  // in 7-bit hex.
  ASSERT_EQ(adapter.execute("read 80 2"), "ok read 0x50 2");
  EXPECT_EQ(notices, std::vector<std::string>{"event read 0x50 48 69"});
}

TEST(EepromCommand, DumpsAllBytesOnOneLine) {
  Adapter adapter(AdapterOptions{});
  // The poke starts at FF, so 5A lands at FF.
  adapter.execute("eeprom FF 5A 01");
  const std::string dump = adapter.execute("eeprom");
  // Every byte is two hex digits with single spaces between: 10 characters of prefix plus 256 × 3
  // − 1 = 767, 777 in all.
  ASSERT_EQ(dump.size(), std::string("ok eeprom ").size() + 256 * 3 - 1);
  // Offset 01 was never written and reads FF.
  EXPECT_EQ(dump.substr(0, 16), "ok eeprom 01 FF ") << "the poke wrapped to address 00";
  EXPECT_EQ(dump.substr(dump.size() - 3), " 5A");
}

// sysfsRoot is the folder parseOptions is given for USB descriptions; error is the exact message
// expected.
struct OptionsCase {
  const char* name;
  std::vector<std::string> args;
  const char* sysfsRoot;
  const char* error;
};

class BadCommandLine : public testing::TestWithParam<OptionsCase> {};

TEST_P(BadCommandLine, IsRefusedWithAClearError) {
  std::string error;
  // parseOptions reports failure through its result and leaves the message in error.
  EXPECT_FALSE(parseOptions(GetParam().args, GetParam().sysfsRoot, error));
  EXPECT_EQ(error, GetParam().error);
}

// Each row fails one check. Ranges are inclusive: port 1 to 99, reply delay 0 to 60000 ms. An own
// address of 0x00 is refused as the general call, 0x80 gets the same 7-bit hint as command
// addresses, and bare hex such as FE gets none. Schedule commands are checked when parsed, with
// the command quoted before its error. --firmware only suits frame models, and 2.1 is refused
// although 1.50 is taken.
INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLine,
    testing::Values(
        OptionsCase{"NoPort", {"--model", "qx"}, "", "--port N is required"},
        OptionsCase{"PortTooHigh", {"--port", "100"}, "", "--port takes a number from 1 to 99"},
        OptionsCase{
            "UnknownModel",
            {"--model", "zx", "--port", "1"},
            "",
            "unknown model \"zx\"; one of vantor, vantor-du, varclk, nx, qx, lx, kx, dorrit"},
        OptionsCase{"UnknownOption",
                    {"--port", "1", "--fast"},
                    "",
                    "unknown option \"--fast\" (see --help)"},
        OptionsCase{"MissingValue", {"--port"}, "", "--port needs a value"},
        OptionsCase{"BadVersion",
                    {"--port", "1", "--firmware", "2.1"},
                    "",
                    "--firmware takes the version as 213 or 2.13"},
        OptionsCase{"VersionOnAscii",
                    {"--port", "1", "--model", "nx", "--firmware", "213"},
                    "",
                    "--firmware applies to the frame models (vantor, vantor-du, varclk)"},
        OptionsCase{"GeneralCallAsOwnAddress",
                    {"--port", "1", "--slave-address", "0x00"},
                    "",
                    "--slave-address takes the adapter's own 7-bit address, 0x01 to 0x7f"},
        OptionsCase{"OwnAddressJustPastTheRange",
                    {"--port", "1", "--slave-address", "0x80"},
                    "",
                    "--slave-address takes the adapter's own 7-bit address, 0x01 to 0x7f; the "
                    "8-bit address 0x80 is 0x40 here"},
        OptionsCase{"OwnAddressInTheOldHexForm",
                    {"--port", "1", "--slave-address", "FE"},
                    "",
                    "--slave-address takes the adapter's own 7-bit address, 0x01 to 0x7f"},
        OptionsCase{"BadSchedule",
                    {"--port", "1", "--schedule", "soon:int on"},
                    "",
                    "schedule item \"soon:int on\" is not MS:COMMAND"},
        OptionsCase{"EightBitAddressInTheSchedule",
                    {"--port", "1", "--schedule", "100:io; 200:read 0xa0 2"},
                    "",
                    "schedule command \"read 0xa0 2\": addresses are 7-bit, 0x00 to 0x7f; the "
                    "8-bit address 0xa0 is 0x50 here"},
        OptionsCase{"UsbWithoutRoot",
                    {"--port", "1", "--usb-product", "0204"},
                    "",
                    "a USB description needs VANTOR_SYSFS_ROOT, the folder to write it in"},
        OptionsCase{"NegativeReplyDelay",
                    {"--port", "1", "--reply-delay", "-1"},
                    "",
                    "--reply-delay takes milliseconds from 0 to 60000"},
        OptionsCase{"ReplyDelayPastAMinute",
                    {"--port", "1", "--reply-delay", "60001"},
                    "",
                    "--reply-delay takes milliseconds from 0 to 60000"},
        OptionsCase{"PaceWithAValue", {"--port", "1", "--pace=on"}, "", "--pace takes no value"},
        OptionsCase{"SerialOnASerialModel",
                    {"--port", "1", "--serial", "X1"},
                    "/tmp/s",
                    "--serial needs --usb-product for a model that is not a USB model"}),
    platform::testing::caseName);

// Values come as "--name value" or "--name=value", and --pace is a bare flag. With a sysfs root,
// lx is described as a USB device with product 0x0204 and a serial made from the port, 12 giving
// SIM0012.
TEST(CommandLine, TakesValuesInBothFormsAndDescribesUsbModelsWhenARootIsSet) {
  std::string error;
  const auto options = parseOptions({"--model=lx", "--port", "12", "--schedule",
                                     "100:int on; 50:write 0x38 01;", "--reply-delay=0", "--pace"},
                                    "/tmp/s", error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->adapter.model, "lx");
  EXPECT_EQ(options->adapter.replyDelayMs, 0);
  EXPECT_TRUE(options->pace);
  EXPECT_EQ(options->port, 12);
  EXPECT_EQ(options->usbProduct, 0x0204);
  EXPECT_EQ(options->usbSerial, "SIM0012");
  // The trailing semicolon adds no empty item, and items keep their written order rather than
  // being sorted by time.
  ASSERT_EQ(options->schedule.size(), 2u);
  EXPECT_EQ(options->schedule[1].at, 50);
  EXPECT_EQ(options->schedule[1].command, "write 0x38 01");

  // No --model is given and --firmware is still accepted, so the default model is a frame model;
  // 1.50 becomes 150, the same form as 213 for 2.13.
  const auto frame = parseOptions({"--port", "3", "--firmware", "1.50"}, "", error);
  ASSERT_TRUE(frame) << error;
  EXPECT_EQ(frame->adapter.firmwareVersion, 150);
  EXPECT_EQ(frame->usbProduct, 0);
  EXPECT_EQ(frame->adapter.replyDelayMs, kDefaultReplyDelayMs);
  EXPECT_FALSE(frame->pace);
}

// The option takes the 7-bit address and the adapter holds it shifted left by one: 0x01 to 0x02,
// 0x7f to 0xFE, 0x38 to 0x70, and decimal 55 (0x37) to 0x6E.
struct OwnAddressCase {
  const char* name;
  const char* text;
  std::uint8_t onTheBus;  // the 8-bit form the firmware is given
};

class OwnAddressOption : public testing::TestWithParam<OwnAddressCase> {};

TEST_P(OwnAddressOption, IsTakenIn7BitFormAndGivenToTheBusIn8Bit) {
  std::string error;
  const auto options = parseOptions({"--port", "1", "--slave-address", GetParam().text}, "", error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->adapter.slaveAddress, GetParam().onTheBus);
}

INSTANTIATE_TEST_SUITE_P(Options, OwnAddressOption,
                         testing::Values(OwnAddressCase{"Lowest", "0x01", 0x02},
                                         OwnAddressCase{"Highest", "0x7f", 0xFE},
                                         OwnAddressCase{"FrameDefault", "0x38", 0x70},
                                         OwnAddressCase{"Decimal", "55", 0x6E}),
                         platform::testing::caseName);

TEST(CommandLine, HelpNamesEveryOption) {
  for (const char* option :
       {"--model", "--port", "--firmware", "--slave-address", "--reply-delay", "--schedule",
        "--usb-product", "--serial", "--pace", "--help", "--version"}) {
    // A substring search, so it checks only that each option is named somewhere in the text.
    EXPECT_NE(helpText().find(option), std::string::npos) << option;
  }
}

// Schedule times are offsets from the start time given to Scheduler, 1000 here, so the items fall
// due at 1300, 1100 and 1300.
TEST(Schedule, RunsEachCommandOnceInTimeOrder) {
  std::string error;
  auto commands = parseSchedule("300:b;100:a;300:c", error);
  ASSERT_TRUE(commands) << error;
  Scheduler scheduler(*commands, 1000);
  EXPECT_EQ(scheduler.nextDue(), 1100);
  EXPECT_TRUE(scheduler.due(1099).empty());
  // due hands back each command whose time has come and drops it, so a later call never repeats
  // it.
  EXPECT_EQ(scheduler.due(1100), std::vector<std::string>{"a"});
  EXPECT_EQ(scheduler.nextDue(), 1300);
  // Commands due at the same time come out in the order they were written.
  EXPECT_EQ(scheduler.due(5000), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(scheduler.empty());
  // Once every command has run there is no next time.
  EXPECT_EQ(scheduler.nextDue(), std::nullopt);
}

}  // namespace
}  // namespace sim
