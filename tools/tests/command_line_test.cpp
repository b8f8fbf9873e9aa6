/*
 * Tests parseCommandLine against the words a user types. Usage errors must be one line holding a
 * given phrase. Link, run and slave options must land in the right fields, every option form must
 * give the same result, and help must name the right command. The help texts and parseBitRate are
 * also checked directly. Parameterized suites name their cases through platform::testing::caseName
 * from each case's name field.
 */
#include "tools/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/testing/case_name.h"
#include "tools/option_values.h"

namespace tools {
namespace {

using Words = std::vector<std::string>;

// The error is matched with find, so the message may carry more text around it, such as the
// command prefix.
struct UsageCase {
  std::string name;
  Words arguments;
  std::string error;  // a part of the one line the program prints
};

class UsageErrorTest : public ::testing::TestWithParam<UsageCase> {};

// A command line that parses cleanly leaves Error empty, so it fails the first check for any
// non-empty phrase.
TEST_P(UsageErrorTest, SaysWhatIsWrongInOneLine) {
  const ParsedCommandLine parsed = parseCommandLine(GetParam().arguments);
  EXPECT_NE(parsed.Error.find(GetParam().error), std::string::npos) << parsed.Error;
  EXPECT_EQ(parsed.Error.find('\n'), std::string::npos) << parsed.Error;
}

// Each case breaks one rule: a missing or unknown command, a required option left out, or a port
// outside 1 to 99 in bare or COM form. Others give an option that is unknown or belongs to another
// command, a value that is missing or malformed, or a stray word. The slave cases test address
// rules: 0xa0 is refused as the 8-bit form of 0x50, and 0 as the general call.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageErrorTest,
    ::testing::Values(
        UsageCase{"NoCommand", {}, "no command given"},
        UsageCase{"UnknownCommand", {"scan"}, "\"scan\" is not a command"},
        UsageCase{"NoModel", {"detect", "--port", "3"}, "detect: --model is required"},
        UsageCase{"NoPort", {"detect", "--model", "qx"}, "detect: --port is required"},
        UsageCase{"PortBeyond99",
                  {"detect", "--model", "qx", "--port", "100"},
                  "--port needs a port number 1 to 99"},
        UsageCase{"PortZero",
                  {"detect", "--model", "qx", "--port", "COM0"},
                  "--port needs a port number 1 to 99"},
        UsageCase{"UnknownOption",
                  {"transfer", "--model", "qx", "--port", "3", "--speed", "r1@0x50"},
                  "transfer: unknown option \"--speed\""},
        UsageCase{"UnknownShortOption", {"detect", "-x"}, "detect: unknown option \"-x\""},
        UsageCase{"OptionOfAnotherCommand",
                  {"transfer", "--model", "qx", "--port", "3", "--read", "r1@0x50"},
                  "transfer: --read is not an option of transfer"},
        UsageCase{"PortGivenToPorts",
                  {"ports", "--port", "4"},
                  "ports: --port is not an option of ports"},
        UsageCase{"LinkOptionGivenToPorts",
                  {"ports", "--bit-rate=400k"},
                  "ports: --bit-rate is not an option of ports"},
        UsageCase{"JsonGivenToSet",
                  {"set", "-m", "qx", "-p", "3", "--json", "0x50", "0x00", "0x01"},
                  "set: --json is not an option of set"},
        UsageCase{"FlagWithAValue", {"ports", "--json=yes"}, "ports: --json takes no value"},
        UsageCase{"ShortOptionWithoutItsValue", {"detect", "-p", "3", "-m"}, "-m needs a model"},
        UsageCase{
            "OptionWithoutItsValue", {"detect", "--port", "3", "--model"}, "--model needs a model"},
        UsageCase{"BitRateNotANumber",
                  {"detect", "-m", "qx", "-p", "3", "--bit-rate", "fast"},
                  "--bit-rate needs a rate"},
        UsageCase{"WordAfterDetect",
                  {"detect", "-m", "qx", "-p", "3", "0x50"},
                  "detect: unexpected \"0x50\""},
        UsageCase{"MessageSyntax",
                  {"transfer", "-m", "qx", "-p", "3", "w2@0x50", "0x00"},
                  "transfer: \"w2@0x50\": 1 of 2 data bytes given"},
        UsageCase{"SlaveWithoutAddress",
                  {"slave", "-m", "qx", "-p", "3"},
                  "slave: --address is required"},
        UsageCase{"SlaveAddressIn8BitForm",
                  {"slave", "-m", "qx", "-p", "3", "--address", "0xa0"},
                  "the 8-bit address 0xa0 is 0x50 here"},
        UsageCase{"SlaveAtTheGeneralCallAddress",
                  {"slave", "-m", "qx", "-p", "3", "--address", "0"},
                  "0x00 is the general call"},
        UsageCase{"GetWithoutAddress", {"get", "-m", "qx", "-p", "3"}, "get: no address given"},
        UsageCase{"DumpRangeBackwards",
                  {"dump", "-m", "qx", "-p", "3", "-r", "0x20-0x10", "0x50"},
                  "dump: -r needs FIRST-LAST"},
        UsageCase{"HelpOfNoCommand", {"help", "scan"}, "help: \"scan\" is not a command"},
        UsageCase{"SlaveResponseNotBytes",
                  {"slave", "-m", "qx", "-p", "3", "--address", "0x41", "--respond", "0x5a,zz"},
                  "--respond needs bytes"},
        UsageCase{"RunWithoutAList",
                  {"run", "-m", "qx", "-p", "3"},
                  "run: the list file to run is missing"},
        UsageCase{"RunOfTwoLists",
                  {"run", "-m", "qx", "-p", "3", "a.iml", "b.iml"},
                  "run: unexpected \"b.iml\""},
        UsageCase{"RunRepeatedNever",
                  {"run", "-m", "qx", "-p", "3", "--repeat", "0", "a.iml"},
                  "--repeat needs a count, 1 to 1000000"},
        UsageCase{"RunReportWithoutItsFile",
                  {"run", "-m", "qx", "-p", "3", "a.iml", "--junit"},
                  "--junit needs a file name"},
        UsageCase{"TapGivenToDetect",
                  {"detect", "-m", "qx", "-p", "3", "--tap"},
                  "detect: --tap is not an option of detect"}),
    platform::testing::caseName);

// Sets every link option at once, in long form with and without an equals sign; COM3 is taken as
// port 3, and 400k becomes 400000 Hz.
TEST(CommandLine, TakesTheLinksOptions) {
  const ParsedCommandLine parsed = parseCommandLine(
      Words{"transfer", "--model=VANTOR/QX", "--port", "COM3", "--bit-rate", "400k", "--baud",
            "57600", "--bus-timeout=250", "--timeout", "800", "--trace", "w1@0x50", "0x00"});
  ASSERT_EQ(parsed.Error, "");
  const CommandLine& line = parsed.Line;
  EXPECT_EQ(line.Command, Subcommand::Transfer);
  EXPECT_EQ(line.Link.Model, "VANTOR/QX");
  EXPECT_EQ(line.Link.Port, 3);
  // --baud and --bit-rate fill separate fields: BaudRate is 57600 and BitRate is 400000.
  EXPECT_EQ(line.Link.BitRate, 400000u);
  EXPECT_EQ(line.Link.BaudRate, 57600u);
  // --bus-timeout=250 goes to BusTimeOut, and --timeout 800 goes to ReplyTimeOut.
  EXPECT_EQ(line.Link.BusTimeOut, 250);
  EXPECT_EQ(line.Link.ReplyTimeOut, 800u);
  EXPECT_TRUE(line.Trace);
  // The one transfer word after the options, w1@0x50 with its data byte 0x00, makes one message.
  ASSERT_EQ(line.Messages.size(), 1u);
}

// Both ends of the port numbers, in both forms.
struct PortCase {
  std::string name;
  std::string text;
  int port;
};

class PortOption : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortOption, TakesEveryPortNumber) {
  const ParsedCommandLine parsed =
      parseCommandLine(Words{"detect", "--model", "qx", "--port", GetParam().text});
  // ASSERT stops the case on any error, so Port is compared only after a clean parse.
  ASSERT_EQ(parsed.Error, "");
  EXPECT_EQ(parsed.Line.Link.Port, GetParam().port);
}

// Covers the ends 1 and 99, and the COM prefix in upper and lower case.
INSTANTIATE_TEST_SUITE_P(CommandLines, PortOption,
                         ::testing::Values(PortCase{"First", "1", 1}, PortCase{"Last", "99", 99},
                                           PortCase{"LastAsCom", "COM99", 99},
                                           PortCase{"InLowerCase", "com5", 5}),
                         platform::testing::caseName);

struct FormCase {
  std::string name;
  Words arguments;
};

class OptionFormTest : public ::testing::TestWithParam<FormCase> {};

// Every form a shell user types for an option with a value, and flags bundled before it.
TEST_P(OptionFormTest, GivesTheSameCommandLine) {
  const ParsedCommandLine parsed = parseCommandLine(GetParam().arguments);
  ASSERT_EQ(parsed.Error, "");
  EXPECT_EQ(parsed.Line.Command, Subcommand::Detect);
  EXPECT_EQ(parsed.Line.Link.Model, "qx");
  EXPECT_EQ(parsed.Line.Link.Port, 3);
  // -r and --read both set ReadProbe, whichever form the other options take.
  EXPECT_TRUE(parsed.Line.ReadProbe);
}

// FlagBundledBeforeAValue reads -rmqx as -r and then -m with the value qx. A flag may lead a
// bundle, and the rest of the word after a letter that takes a value is that value.
INSTANTIATE_TEST_SUITE_P(
    Forms, OptionFormTest,
    ::testing::Values(FormCase{"ShortJoined", {"detect", "-mqx", "-p3", "-r"}},
                      FormCase{"ShortApart", {"detect", "-m", "qx", "-p", "3", "--read"}},
                      FormCase{"LongWithEquals", {"detect", "--model=qx", "--port=3", "-r"}},
                      FormCase{"LongApart", {"detect", "--model", "qx", "--port", "COM3", "-r"}},
                      FormCase{"FlagBundledBeforeAValue", {"detect", "-rmqx", "-p", "3"}}),
    platform::testing::caseName);

// Options come both before and after the list file; --repeat=5 and --csv=run.csv use an equals
// sign, and the others use a separate word.
TEST(CommandLine, RunTakesItsListRepeatsAndReports) {
  const ParsedCommandLine parsed =
      parseCommandLine(Words{"run", "-m", "vantor", "-p", "3", "good.iml", "--repeat=5", "--save",
                             "again.iml", "--junit", "report.xml", "--csv=run.csv", "--tap"});
  ASSERT_EQ(parsed.Error, "");
  const RunArguments& run = parsed.Line.Run;
  EXPECT_EQ(parsed.Line.Command, Subcommand::Run);
  EXPECT_EQ(run.List, "good.iml");
  EXPECT_EQ(run.Repeat, 5u);
  EXPECT_EQ(run.Save, "again.iml");
  EXPECT_EQ(run.Junit, "report.xml");
  EXPECT_EQ(run.Csv, "run.csv");
  EXPECT_TRUE(run.Tap);
  // Without --repeat, a run repeats once.
  EXPECT_EQ(parseCommandLine(Words{"run", "-m", "qx", "-p", "3", "x.iml"}).Line.Run.Repeat, 1u);
}

// --respond takes its bytes as one word split at spaces, here 0x5a 0x5b.
TEST(CommandLine, SlaveTakesItsAddressResponseAndGeneralCallChoice) {
  const ParsedCommandLine parsed =
      parseCommandLine(Words{"slave", "-m", "lx", "-p", "5", "--address", "0x38", "--respond",
                             "0x5a 0x5b", "--no-general-call"});
  ASSERT_EQ(parsed.Error, "");
  EXPECT_EQ(parsed.Line.SlaveAddress, 0x38);
  EXPECT_EQ(parsed.Line.SlaveResponse, (std::vector<std::uint8_t>{0x5A, 0x5B}));
  EXPECT_FALSE(parsed.Line.GeneralCall);
}

// The words after "--" are never options.
TEST(CommandLine, WordsAfterTheEndOfOptionsAreNotOptions) {
  // After --, the words -mqx and -p3 are not options, so no model is set and the error names
  // --model; the message also lists the model names.
  EXPECT_EQ(parseCommandLine(Words{"detect", "-r", "--", "-mqx", "-p3"}).Error,
            "detect: --model is required (vantor, vantor-du, varclk, nx, qx, lx, kx, dorrit)");
}

struct HelpCase {
  std::string name;
  Words arguments;
  // nullopt when the program's help, not a command's help, is expected.
  std::optional<Subcommand> helpFor;
};

class HelpTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpTest, AsksForTheRightText) {
  const ParsedCommandLine parsed = parseCommandLine(GetParam().arguments);
  ASSERT_EQ(parsed.Error, "");
  EXPECT_EQ(parsed.Line.Command, Subcommand::Help);
  EXPECT_EQ(parsed.Line.HelpFor, GetParam().helpFor);
}

// Help can be asked for by --help alone, by help, by a command's --help, by -h after other
// options, or by help followed by a command name.
INSTANTIATE_TEST_SUITE_P(
    Forms, HelpTest,
    ::testing::Values(HelpCase{"Program", {"--help"}, std::nullopt},
                      HelpCase{"HelpCommand", {"help"}, std::nullopt},
                      HelpCase{"OfACommand", {"transfer", "--help"}, Subcommand::Transfer},
                      HelpCase{"ShortAfterOtherOptions", {"dump", "-mqx", "-h"}, Subcommand::Dump},
                      HelpCase{"ThroughTheHelpCommand", {"help", "get"}, Subcommand::Get}),
    platform::testing::caseName);

// A command's help lists its own options, not every option of the program.
TEST(CommandLine, ACommandsHelpListsItsOwnOptions) {
  // The usage line for ports shows only --model and --json, and its help must not mention --port
  // at all.
  const std::string ports = commandUsageText(Subcommand::Ports);
  EXPECT_TRUE(ports.starts_with("Usage: vantor ports [--model M] [--json]\n")) << ports;
  EXPECT_NE(ports.find("  -m, --model M"), std::string::npos) << ports;
  EXPECT_EQ(ports.find("--port"), std::string::npos) << ports;
  // The help for dump has --range but not the --respond option of slave.
  const std::string dump = commandUsageText(Subcommand::Dump);
  EXPECT_NE(dump.find("  -r, --range RANGE"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("--respond"), std::string::npos) << dump;
}

TEST(CommandLine, BitRatesInHertzOrKilohertz) {
  // k or K scales by 1000, and a fraction is allowed when the result is a whole number of hertz:
  // 12.5k is 12500.
  EXPECT_EQ(parseBitRate("12.5k"), 12500u);
  EXPECT_EQ(parseBitRate("400K"), 400000u);
  EXPECT_EQ(parseBitRate("57787"), 57787u);
  EXPECT_EQ(parseBitRate("1.5"), std::nullopt);  // not a whole number of hertz
  // Zero, a sign, and a suffix without a number are all refused.
  EXPECT_EQ(parseBitRate("0"), std::nullopt);
  EXPECT_EQ(parseBitRate("-100k"), std::nullopt);
  EXPECT_EQ(parseBitRate("k"), std::nullopt);
}

// Scripts reach for the Linux tools' 7-bit form; the programs show the 8-bit one.
TEST(CommandLine, TheHelpSaysWhichAddressFormIsMeant) {
  // The program help must state the 7-bit range and how the 8-bit A0 maps to 0x50. The second
  // phrase spans a line feed, so rewrapping the help text breaks this check.
  const std::string text = usageText();
  EXPECT_NE(text.find("Addresses are 7-bit, 0x00 to 0x7f"), std::string::npos);
  EXPECT_NE(text.find("their A0 (the EEPROM) is\n0x50 here"), std::string::npos);
}

}  // namespace
}  // namespace tools
