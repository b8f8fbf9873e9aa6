#include "tools/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/case_name.h"

namespace tools {
namespace {

using Words = std::vector<std::string>;

struct UsageCase {
  std::string name;
  Words arguments;
  std::string error;  // a part of the one line the program prints
};

class UsageErrorTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrorTest, SaysWhatIsWrongInOneLine) {
  const ParsedCommandLine parsed = parseCommandLine(GetParam().arguments);
  EXPECT_NE(parsed.Error.find(GetParam().error), std::string::npos) << parsed.Error;
  EXPECT_EQ(parsed.Error.find('\n'), std::string::npos) << parsed.Error;
}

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
        UsageCase{"OptionOfAnotherCommand",
                  {"transfer", "--model", "qx", "--port", "3", "--read", "r1@0x50"},
                  "transfer: unknown option \"--read\""},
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
                  "(the 8-bit 0xa0 is 0x50)"},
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
        UsageCase{"TapOfAnotherCommand",
                  {"detect", "-m", "qx", "-p", "3", "--tap"},
                  "detect: unknown option \"--tap\""}),
    platform::testing::caseName);

TEST(CommandLine, TakesTheLinksOptionsInEitherForm) {
  const ParsedCommandLine parsed = parseCommandLine(
      Words{"transfer", "--model=VANTOR/QX", "--port", "COM3", "--bit-rate", "400k", "--baud",
            "57600", "--bus-timeout=250", "--timeout", "800", "--trace", "w1@0x50", "0x00"});
  ASSERT_EQ(parsed.Error, "");
  const CommandLine& line = parsed.Line;
  EXPECT_EQ(line.Command, Subcommand::Transfer);
  EXPECT_EQ(line.Link.Model, "VANTOR/QX");
  EXPECT_EQ(line.Link.Port, 3);
  EXPECT_EQ(line.Link.BitRate, 400000u);
  EXPECT_EQ(line.Link.BaudRate, 57600u);
  EXPECT_EQ(line.Link.BusTimeOut, 250);
  EXPECT_EQ(line.Link.ReplyTimeOut, 800u);
  EXPECT_TRUE(line.Trace);
  ASSERT_EQ(line.Messages.size(), 1u);
}

TEST(CommandLine, SlaveTakesItsAddressResponseAndGeneralCallChoice) {
  const ParsedCommandLine parsed =
      parseCommandLine(Words{"slave", "-m", "lx", "-p", "5", "--address", "0x38", "--respond",
                             "0x5a 0x5b", "--no-general-call"});
  ASSERT_EQ(parsed.Error, "");
  EXPECT_EQ(parsed.Line.SlaveAddress, 0x38);
  EXPECT_EQ(parsed.Line.SlaveResponse, (std::vector<std::uint8_t>{0x5A, 0x5B}));
  EXPECT_FALSE(parsed.Line.GeneralCall);
}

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
  EXPECT_EQ(parseCommandLine(Words{"run", "-m", "qx", "-p", "3", "x.iml"}).Line.Run.Repeat, 1u);
}

TEST(CommandLine, BitRatesInHertzOrKilohertz) {
  EXPECT_EQ(parseBitRate("12.5k"), 12500u);
  EXPECT_EQ(parseBitRate("400K"), 400000u);
  EXPECT_EQ(parseBitRate("57787"), 57787u);
  EXPECT_EQ(parseBitRate("1.5"), std::nullopt);  // not a whole number of hertz
  EXPECT_EQ(parseBitRate("0"), std::nullopt);
  EXPECT_EQ(parseBitRate("-100k"), std::nullopt);
  EXPECT_EQ(parseBitRate("k"), std::nullopt);
}

// Scripts reach for the Linux tools' 7-bit form; the programs show the 8-bit one.
TEST(CommandLine, TheHelpSaysWhichAddressFormIsMeant) {
  const std::string_view text = usageText();
  EXPECT_NE(text.find("Addresses are 7-bit, 0x00 to 0x7f"), std::string::npos);
  EXPECT_NE(text.find("their A0 (the EEPROM) is\n0x50 here"), std::string::npos);
}

}  // namespace
}  // namespace tools
