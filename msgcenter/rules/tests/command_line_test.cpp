/*
 * Tests the command-line parser against a fake main window that writes each call to a log as a
 * line of text, so each test states the exact order of the window's effects. ParseRun pairs a
 * ProgramState with that window, runs ParseCommandLine, checks that the start-up selection of
 * Vantor comes first and returns the calls after it. Table-driven suites cover the keywords and
 * the models they need, COM port lookup, the variable clock's range, list file names, the
 * unattended AUTOOPEN run and its exit status, and the usage request and text.
 */
#include "msgcenter/rules/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/case_name.h"

namespace msgcenter {
namespace {

using adapters::AdapterModel;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Gives each model the name the log uses. "?" is reached only for a value outside the enumerators
// the switch lists.
std::string modelName(AdapterModel model) {
  switch (model) {
    case AdapterModel::Vantor:
      return "Vantor";
    case AdapterModel::VantorDU:
      return "VantorDU";
    case AdapterModel::VarClk:
      return "VarClk";
    case AdapterModel::VantorNX:
      return "VantorNX";
    case AdapterModel::VantorQX:
      return "VantorQX";
    case AdapterModel::VantorLX:
      return "VantorLX";
    case AdapterModel::Dorrit:
      return "Dorrit";
    case AdapterModel::VantorKX:
      return "VantorKX";
  }
  return "?";
}

// The main window as the command line sees it: every call is written to a log, in order.
class FakeWindow final : public CommandLineWindow {
 public:
  // The fake holds the parser's own state by reference, so the error, open and save lines show the
  // texts as they stand at the moment of each call.
  explicit FakeWindow(ProgramState& state) : state_(state) {}

  AdapterModel SelectedModel() const override { return model_; }
  void selectModel(AdapterModel model) override {
    model_ = model;
    log.push_back("model " + modelName(model));
  }
  std::vector<std::string> PortEntries() const override { return ports; }
  // at() throws for an index outside the entries, so a bad selection fails the test instead of
  // reading past the vector. The entry is logged as it stands, leading blank included.
  void selectPortEntry(int index) override { log.push_back("port " + ports.at(index)); }
  void checkBaudRate(int baud) override { log.push_back("baud " + std::to_string(baud)); }
  void checkFrameClock(adapters::FrameClock clock) override {
    log.push_back(clock == adapters::FrameClock::k100kHz ? "frame clock 100k"
                                                         : "frame clock 12.5k");
  }
  void checkAsciiClock(adapters::AsciiClock clock) override {
    // Indexed by the enumerator's integer value, so these names must stay in the order of
    // AsciiClock's enumerators, starting at zero.
    static const char* const kNames[] = {"23k", "86k", "100k", "400k", "1000k"};
    log.push_back(std::string("ascii clock ") + kNames[static_cast<int>(clock)]);
  }
  void checkOptionBox(OptionBox box) override {
    static const char* const kNames[] = {"IntMonitor", "StopOnBusy", "StopOnArbLoss",
                                         "StopOnNak",  "BeepOnBusy", "BeepOnArbLoss",
                                         "BeepOnNak",  "BeepOnAlert"};
    log.push_back(std::string("check ") + kNames[static_cast<int>(box)]);
  }
  // The log shows the error text set just before this call, so a run with several errors logs each
  // one's own text.
  void showErrorWindow() override { log.push_back("error " + state_.ErrorText); }
  void showAdapterChooser() override { log.push_back("chooser"); }
  void openList() override { log.push_back("open list " + state_.AutoLoadFileName); }
  void saveList() override { log.push_back("save list " + state_.AutoSaveFileName); }
  void openLink() override { log.push_back("open link"); }
  void startTimer1() override { log.push_back("start Timer1"); }
  void endRunWithoutLink() override { log.push_back("end run without link"); }

  // The closing " " entry stands for the blank line of a scanned list; the port tests show that it
  // never matches a COM argument.
  std::vector<std::string> ports = {"1", "3", "12", " "};
  std::vector<std::string> log;

 private:
  ProgramState& state_;
  AdapterModel model_ = AdapterModel::VantorNX;  // the radio button checked in the design
};

struct ParseRun {
  ProgramState state;
  FakeWindow window{state};

  // The default entries equal the window's own, so a ParseRun built without arguments keeps the
  // standard port list.
  explicit ParseRun(std::vector<std::string> ports = {"1", "3", "12", " "}) {
    window.ports = std::move(ports);
  }
  // The calls after the start-up selection of Vantor.
  std::vector<std::string> parse(const std::vector<std::string>& arguments) {
    ParseCommandLine(arguments, window, state);
    // Any parse produces at least the start-up selection of Vantor, so an empty log already means
    // the parser skipped it.
    EXPECT_FALSE(window.log.empty());
    EXPECT_EQ(window.log.front(), "model Vantor") << "Vantor is selected before any argument";
    // Only the first entry is stripped; a later "model Vantor" comes from a VANTOR argument.
    return {window.log.begin() + 1, window.log.end()};
  }
};

// The log line for an argument that matched no row, or whose row needs another model; the argument
// is quoted exactly as typed.
std::string ignored(const std::string& argument) {
  return "error Error: Command Line Argument \"" + argument + "\" Ignored";
}

// ---- Keywords, model conditions and their order -----------------------------------------

struct KeywordCase {
  std::string name;
  std::vector<std::string> arguments;
  std::vector<std::string> calls;  // after the start-up selection of Vantor
};

class KeywordTable : public ::testing::TestWithParam<KeywordCase> {};

// Each argument is judged against the model selected by then. Before any model keyword that is
// Vantor, so BAUD115200 is ignored while CLOCK100K and CLOCK12.5K apply as Vantor's frame clock.
TEST_P(KeywordTable, AppliesTheFirstRowWhoseKeywordAndModelConditionHold) {
  ParseRun run;
  EXPECT_THAT(run.parse(GetParam().arguments), ElementsAreArray(GetParam().calls));
}

// A run whose arguments name no model ends by showing the chooser, as the first and the
// stop-and-beep cases show. A model keyword anywhere in the arguments leaves the chooser out.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, KeywordTable,
    ::testing::Values(
        KeywordCase{"NoArgumentsShowsTheChooser", {}, {"chooser"}},
        KeywordCase{"ModelThenItsOptions",
                    {"vantor/qx", "baud57600", "clock400k"},
                    {"model VantorQX", "baud 57600", "ascii clock 400k"}},
        KeywordCase{"OptionBeforeItsModelIsIgnored",
                    {"baud57600", "vantor/qx"},
                    {ignored("baud57600"), "model VantorQX"}},
        KeywordCase{"EveryModelKeyword",
                    {"VANTOR/NX", "VANTOR/QX", "VANTOR/LX", "DORRIT", "VANTOR/KX", "VANTOR",
                     "VARIABLE", "VANTORDLL/USB"},
                    {"model VantorNX", "model VantorQX", "model VantorLX", "model Dorrit",
                     "model VantorKX", "model Vantor", "model VarClk", "model VantorDU"}},
        KeywordCase{"KeywordsIgnoreCaseButErrorsQuoteTheArgumentAsTyped",
                    {"Dorrit", "ClOcK23k", "Monitor/Int"},
                    {"model Dorrit", "ascii clock 23k", ignored("Monitor/Int")}},
        KeywordCase{"Baud19200ForEveryModel",
                    {"VANTOR/NX", "BAUD19200", "VARIABLE", "BAUD19200"},
                    {"model VantorNX", "baud 19200", "model VarClk", "baud 19200"}},
        KeywordCase{"FastBaudRatesOnlyForTheQxGroup",
                    {"BAUD115200", "VANTOR/NX", "BAUD57600", "VANTOR/KX", "BAUD115200"},
                    {ignored("BAUD115200"), "model VantorNX", ignored("BAUD57600"),
                     "model VantorKX", "baud 115200"}},
        KeywordCase{"Clock100kIsTheFrameItemForVantorVantorDUAndVantorNX",
                    {"CLOCK100K", "VANTORDLL/USB", "CLOCK100K", "VANTOR/NX", "CLOCK100K"},
                    {"frame clock 100k", "model VantorDU", "frame clock 100k", "model VantorNX",
                     "frame clock 100k"}},
        KeywordCase{"Clock100kFallsThroughToTheAsciiItemForTheQxGroup",
                    {"VANTOR/LX", "CLOCK100K", "DORRIT", "CLOCK100K"},
                    {"model VantorLX", "ascii clock 100k", "model Dorrit", "ascii clock 100k"}},
        KeywordCase{"Clock100kHasNoRowForTheVariableModel",
                    {"VARIABLE", "CLOCK100K"},
                    {"model VarClk", ignored("CLOCK100K")}},
        KeywordCase{"Clock12_5kOnlyForTheFixedFrameModels",
                    {"CLOCK12.5K", "VANTOR/QX", "CLOCK12.5K", "VARIABLE", "CLOCK12.5K"},
                    {"frame clock 12.5k", "model VantorQX", ignored("CLOCK12.5K"), "model VarClk",
                     ignored("CLOCK12.5K")}},
        KeywordCase{"AsciiClocksNeedTheQxGroup",
                    {"CLOCK23K", "CLOCK86K", "CLOCK400K", "VANTOR/QX", "CLOCK23K", "CLOCK86K"},
                    {ignored("CLOCK23K"), ignored("CLOCK86K"), ignored("CLOCK400K"),
                     "model VantorQX", "ascii clock 23k", "ascii clock 86k"}},
        KeywordCase{"IntMonitorOnlyWhereTheModelHasAnIntLine",
                    {"MONITOR/INT", "DORRIT", "MONITOR/INT", "VANTOR/KX", "MONITOR/INT"},
                    {ignored("MONITOR/INT"), "model Dorrit", ignored("MONITOR/INT"),
                     "model VantorKX", "check IntMonitor"}},
        KeywordCase{
            "StopAndBeepBoxesForEveryModel",
            {"STOPONBUSY", "STOPONARBLOSS", "STOPONNAK", "BEEPONBUSY", "BEEPONARBLOSS", "BEEPONNAK",
             "BEEPON/INT"},
            {"check StopOnBusy", "check StopOnArbLoss", "check StopOnNak", "check BeepOnBusy",
             "check BeepOnArbLoss", "check BeepOnNak", "check BeepOnAlert", "chooser"}},
        KeywordCase{"BusErrorBoxesAndTheFastestClockHaveNoKeyword",
                    {"STOPONBUSERROR", "VANTOR/KX", "CLOCK1000K"},
                    {ignored("STOPONBUSERROR"), "model VantorKX", ignored("CLOCK1000K")}},
        KeywordCase{"UnknownArgumentsAreReportedOneByOneAndParsingGoesOn",
                    {"--verbose", "VANTOR/NX", "", "STOPONNAK"},
                    {ignored("--verbose"), "model VantorNX", ignored(""), "check StopOnNak"}}),
    platform::testing::caseName);

// ---- Ports ------------------------------------------------------------------------------

struct PortCase {
  std::string name;
  std::vector<std::string> entries;
  std::string argument;
  std::string call;
};

class PortArgument : public ::testing::TestWithParam<PortCase> {};

// Each case selects Vantor first, so only the port argument's own effect follows.
TEST_P(PortArgument, SelectsTheMatchingEntryOrReportsIt) {
  ParseRun run(GetParam().entries);
  EXPECT_THAT(run.parse({"VANTOR", GetParam().argument}),
              ElementsAreArray({std::string("model Vantor"), GetParam().call}));
}

// The error for a COM argument that matches no entry outside AUTOOPEN; parsing goes on.
std::string notFound(const std::string& argument) {
  return "error Error: ComPort \"" + argument + "\" NOT Found, Ignored";
}

// Any argument beginning with COM, in any case, is taken as a port. Only the text after the prefix
// is compared with each entry without its leading blank, so "COM5" matches " 5" but "COM1X",
// "COMMENT", "COMNONE" and the closing blank match nothing.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, PortArgument,
    ::testing::Values(
        PortCase{"ScannedPort", {"1", "3", "12", " "}, "COM3", "port 3"},
        PortCase{"LowerCase", {"1", "3", "12", " "}, "com12", "port 12"},
        PortCase{"NotInTheList", {"1", "3", "12", " "}, "COM4", notFound("COM4")},
        PortCase{"NoPrefixMatch", {"1", "3", "12", " "}, "COM1X", notFound("COM1X")},
        PortCase{"UsbPortWithItsLeadingBlank", {" 5", "12", " "}, "COM5", "port  5"},
        PortCase{"TwoDigitUsbPort", {" 5", "12", " "}, "Com12", "port 12"},
        PortCase{"WordBeginningWithComIsAPort", {"1", "3", " "}, "COMMENT", notFound("COMMENT")},
        PortCase{"FileBeginningWithComIsAPort",
                 {"1", "3", " "},
                 "commands.iml",
                 notFound("commands.iml")},
        PortCase{"NoneIsNotAPort", {"None", " "}, "COMNONE", notFound("COMNONE")},
        PortCase{"TheClosingBlankIsNotAPort", {"3", " "}, "COM ", notFound("COM ")},
        PortCase{"BarePrefix", {"3", " "}, "COM", notFound("COM")}),
    platform::testing::caseName);

// ---- Variable clock ---------------------------------------------------------------------

struct VClockCase {
  std::string name;
  std::string argument;
  int control;
  std::string error;  // "" when none
};

class VariableClockArgument : public ::testing::TestWithParam<VClockCase> {};

// The control value starts at 77 so the cases can tell a stored value from one left alone, as in
// the case whose argument matches no row.
TEST_P(VariableClockArgument, StoresTheControlValueOfTheRateWithinItsRange) {
  ParseRun run;
  run.state.VarClockControl = 77;
  const std::vector<std::string> calls = run.parse({"VARIABLE", GetParam().argument});
  std::vector<std::string> expected = {"model VarClk"};
  if (!GetParam().error.empty()) {
    expected.push_back("error " + GetParam().error);
  }
  EXPECT_THAT(calls, ElementsAreArray(expected));
  EXPECT_EQ(run.state.VarClockControl, GetParam().control);
}

// The error names the bound the rate was clamped to, 451 Hz below the range or 57787 Hz above it.
std::string outOfRange(const std::string& argument, int rate) {
  return "Error: Command Line Argument \"" + argument + "\" OUT-OF-RANGE. Using " +
         std::to_string(rate) + "Hz";
}

// Rates from 451 to 57787 Hz map to control values 0 to 254, e.g. 1000 Hz to 141 and 902 Hz to
// 128. Outside that range the value clamps to the nearer end with an OUT-OF-RANGE error. A number
// that does not parse, is empty or is negative counts as below the range.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, VariableClockArgument,
    ::testing::Values(
        VClockCase{"SlowestRate", "VCLOCK=451HZ", 0, ""},
        VClockCase{"JustBelowTheSlowest", "VCLOCK=450HZ", 0, outOfRange("VCLOCK=450HZ", 451)},
        VClockCase{"FarBelow", "VCLOCK=100HZ", 0, outOfRange("VCLOCK=100HZ", 451)},
        VClockCase{"OneKilohertz", "VCLOCK=1000HZ", 141, ""},
        VClockCase{"QuotientRoundsDown", "VCLOCK=38000HZ", 253, ""},
        VClockCase{"LowerCase", "vclock=902hz", 128, ""},
        VClockCase{"FastestRate", "VCLOCK=57787HZ", 254, ""},
        VClockCase{"JustAboveTheFastest", "VCLOCK=57788HZ", 254,
                   outOfRange("VCLOCK=57788HZ", 57787)},
        // 2^32 + 1000 would wrap to 1000 in 32 bits; it means a rate far above the range.
        VClockCase{"BeyondThirtyTwoBits", "VCLOCK=4294968296HZ", 254,
                   outOfRange("VCLOCK=4294968296HZ", 57787)},
        VClockCase{"NotANumberCountsAsZero", "VCLOCK=fastHZ", 0, outOfRange("VCLOCK=fastHZ", 451)},
        VClockCase{"EmptyNumber", "VCLOCK=HZ", 0, outOfRange("VCLOCK=HZ", 451)},
        VClockCase{"Negative", "VCLOCK=-1000HZ", 0, outOfRange("VCLOCK=-1000HZ", 451)},
        VClockCase{"TextAfterHzIsIgnored", "VCLOCK=1000Hz,please", 141, ""},
        VClockCase{"WithoutHzNoRowMatches", "VCLOCK=1000", 77,
                   "Error: Command Line Argument \"VCLOCK=1000\" Ignored"}),
    platform::testing::caseName);

// Under the start-up model Vantor the keyword is ignored and the stored control value keeps its 5.
// No model keyword was given, so the chooser follows.
TEST(CommandLine, VariableClockNeedsTheVariableModel) {
  ParseRun run;
  run.state.VarClockControl = 5;
  EXPECT_THAT(run.parse({"VCLOCK=1000HZ"}),
              ElementsAreArray({ignored("VCLOCK=1000HZ"), std::string("chooser")}));
  EXPECT_EQ(run.state.VarClockControl, 5);
}

// ---- List files and the unattended run ----------------------------------------------------

struct FileCase {
  std::string name;
  std::string argument;
  std::string call;  // Open List or Save List with the name taken; "" when neither ran
};

class FileArgument : public ::testing::TestWithParam<FileCase> {};

// Both file names are emptied after their list command runs, so a name never stays behind for a
// later step.
TEST_P(FileArgument, TakesTheFileNameAsTyped) {
  ParseRun run;
  std::vector<std::string> expected = {"model Vantor"};
  if (!GetParam().call.empty()) {
    expected.push_back(GetParam().call);
  }
  EXPECT_THAT(run.parse({"VANTOR", GetParam().argument}), ElementsAreArray(expected));
  EXPECT_EQ(run.state.AutoLoadFileName, "") << "emptied once the list is loaded";
  EXPECT_EQ(run.state.AutoSaveFileName, "") << "emptied once the list is saved";
}

// Three hundred characters between the folder and the extension, to show that a name this long
// reaches Open List whole.
const std::string kLongName = "/home/tester/" + std::string(300, 'x') + ".iml";

// An argument containing ".iml" in any case is loaded as a whole file name, wherever the ".iml"
// stands. "AUTOSAVE=out.iml" also contains ".iml", so the AUTOSAVE row must be tried first or the
// list would be opened instead of saved. An empty AUTOLOAD name calls nothing.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, FileArgument,
    ::testing::Values(
        FileCase{"AutoLoadTakesTheNameAfterTheKeyword", "AUTOLOAD=Lists/Test.iml",
                 "open list Lists/Test.iml"},
        FileCase{"AutoLoadKeywordInAnyCase", "autoload=eeprom.IML", "open list eeprom.IML"},
        FileCase{"AutoLoadWithoutImlExtension", "AUTOLOAD=list.txt", "open list list.txt"},
        FileCase{"BareImlNameIsLoadedWhole", "Lists/My.Iml", "open list Lists/My.Iml"},
        FileCase{"ImlAnywhereInTheArgument", "backup.iml.old", "open list backup.iml.old"},
        FileCase{"AutoSaveBeforeTheImlRow", "AUTOSAVE=out.iml", "save list out.iml"},
        FileCase{"LongNamesAreNotCut", "AUTOLOAD=" + kLongName, "open list " + kLongName},
        FileCase{"EmptyAutoLoadLoadsNothing", "AUTOLOAD=", ""}),
    platform::testing::caseName);

// Without AUTOOPEN the list is loaded and saved during parsing, and the exit waits one tick of
// Timer1, so DelayTicks is 1 and the next step is the quit.
TEST(CommandLine, AutoExitWithoutAutoOpenSavesAndQuitsAtTheNextTick) {
  ParseRun run;
  EXPECT_THAT(run.parse({"VANTOR/QX", "in.iml", "AUTOSAVE=out.iml", "AUTOEXIT"}),
              ElementsAreArray(
                  {"model VantorQX", "open list in.iml", "save list out.iml", "start Timer1"}));
  EXPECT_TRUE(run.state.AutoExitMode);
  EXPECT_EQ(run.state.NextStep, DeferredStep::AutoExitQuitPending);
  EXPECT_FALSE(run.state.AutoOpenPending);
  EXPECT_EQ(run.state.DelayTicks, 1u);
  EXPECT_EQ(run.state.AutoSaveFileName, "");
  EXPECT_EQ(run.state.AutoLoadFileName, "");
}

// Without AUTOEXIT the save happens during parsing and no tick is scheduled.
TEST(CommandLine, AutoSaveWithoutAutoExitSavesAndStays) {
  ParseRun run;
  EXPECT_THAT(run.parse({"VANTOR", "AUTOSAVE=out.iml"}),
              ElementsAreArray({"model Vantor", "save list out.iml"}));
  EXPECT_NE(run.state.NextStep, DeferredStep::AutoExitQuitPending);
  EXPECT_EQ(run.state.DelayTicks, 0u);
}

// The list is opened before the port is selected, though COM3 comes first, because ports are
// looked up after the last argument. Sending, saving and exiting are left to the link's events, so
// the save name survives the parse.
TEST(CommandLine, AutoOpenLeavesSendSaveAndExitToTheLinkEvents) {
  ParseRun run;
  EXPECT_THAT(run.parse({"VANTOR", "COM3", "AUTOLOAD=list.iml", "AUTOOPEN", "AUTOSEND",
                         "AUTOSAVE=out.iml", "AUTOEXIT"}),
              ElementsAreArray({"model Vantor", "open list list.iml", "port 3", "open link"}));
  EXPECT_TRUE(run.state.AutoOpenPending);
  EXPECT_EQ(run.state.NextStep, DeferredStep::AutoSendPending);
  EXPECT_TRUE(run.state.AutoExitMode);
  EXPECT_EQ(run.state.AutoSaveFileName, "out.iml") << "saved at the end of the list";
}

// A run that opens the link by itself opens the port it was given or none: the ports are looked
// up after the last argument, in the list of the model chosen by then.
struct AutoOpenCase {
  std::string name;
  std::vector<std::string> entries;
  std::vector<std::string> arguments;
  std::vector<std::string> calls;  // after the start-up selection of Vantor
};

class AutoOpenPort : public ::testing::TestWithParam<AutoOpenCase> {};

// Whether the run ended is read from the last logged call, and the exit status must agree: link
// lost for an ended run, completed otherwise.
TEST_P(AutoOpenPort, OpensTheNamedPortOrEndsTheRunBeforeAnyPortIsOpened) {
  ParseRun run(GetParam().entries);
  EXPECT_THAT(run.parse(GetParam().arguments), ElementsAreArray(GetParam().calls));
  const bool ended = run.window.log.back() == "end run without link";
  EXPECT_EQ(run.state.RunReports.ExitStatus(), ended ? kExitLinkLost : kExitCompleted);
  if (ended) {
    EXPECT_EQ(run.state.NextStep, DeferredStep::None) << "nothing of AUTOSEND is left to do";
  }
}

// The error for a port that is missing when AUTOOPEN must open one; the run then ends without a
// link.
std::string notFoundLinkNotOpened(const std::string& argument) {
  return "error Error: ComPort \"" + argument + "\" NOT Found, Link Not Opened";
}

const std::vector<std::string> kListedPorts = {"1", "3", "12", " "};

// Under AUTOOPEN one missing port ends the run even when a later named port exists, while among
// ports that are all found the last one named is selected. The list is still loaded before the run
// ends.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, AutoOpenPort,
    ::testing::Values(
        AutoOpenCase{"NamedPortIsOpened",
                     kListedPorts,
                     {"VANTOR", "COM3", "AUTOOPEN"},
                     {"model Vantor", "port 3", "open link"}},
        AutoOpenCase{"MissingPortEndsTheRunAfterTheListIsLoaded",
                     kListedPorts,
                     {"VANTOR/QX", "COM9", "AUTOLOAD=list.iml", "AUTOOPEN", "AUTOSEND",
                      "AUTOSAVE=out.iml", "AUTOEXIT"},
                     {"model VantorQX", "open list list.iml", notFoundLinkNotOpened("COM9"),
                      "end run without link"}},
        AutoOpenCase{"AutoOpenBeforeTheMissingPort",
                     kListedPorts,
                     {"AUTOOPEN", "VANTOR", "com9"},
                     {"model Vantor", notFoundLinkNotOpened("com9"), "end run without link"}},
        AutoOpenCase{"PortBeforeTheModel",
                     kListedPorts,
                     {"COM12", "VANTOR/QX", "AUTOOPEN"},
                     {"model VantorQX", "port 12", "open link"}},
        AutoOpenCase{"TheLastPortNamedIsOpened",
                     kListedPorts,
                     {"VANTOR", "COM3", "COM12", "AUTOOPEN"},
                     {"model Vantor", "port 12", "open link"}},
        AutoOpenCase{"AnyPortNamedMissingEndsTheRun",
                     kListedPorts,
                     {"VANTOR", "COM9", "COM3", "AUTOOPEN"},
                     {"model Vantor", notFoundLinkNotOpened("COM9"), "end run without link"}},
        AutoOpenCase{"UsbPortBelowTen",
                     {" 5", "12", " "},
                     {"DORRIT", "COM5", "AUTOOPEN"},
                     {"model Dorrit", "port  5", "open link"}},
        AutoOpenCase{"NothingFound",
                     {"None", " "},
                     {"VANTOR", "COM3", "AUTOOPEN"},
                     {"model Vantor", notFoundLinkNotOpened("COM3"), "end run without link"}},
        AutoOpenCase{"AWordBeginningWithComIsAPortToo",
                     kListedPorts,
                     {"VANTOR", "COMMENT", "AUTOOPEN"},
                     {"model Vantor", notFoundLinkNotOpened("COMMENT"), "end run without link"}},
        // Without a port argument the first port listed is opened, as the window does.
        AutoOpenCase{
            "NoPortNamed", kListedPorts, {"VANTOR", "AUTOOPEN"}, {"model Vantor", "open link"}}),
    platform::testing::caseName);

// The whole log is checked here: the start-up selection and the VANTOR keyword with nothing
// between, so the stale name from before the parse is never opened. The stale NextStep is reset to
// None.
TEST(CommandLine, FlagsOfAnEarlierRunAreClearedButNotTheOnesOnlyTheArgumentsSet) {
  ParseRun run;
  run.state.NextStep = DeferredStep::AutoExitQuitPending;
  run.state.AutoLoadFileName = "stale.iml";
  run.parse({"VANTOR"});
  EXPECT_EQ(run.state.NextStep, DeferredStep::None);
  EXPECT_THAT(run.window.log, ElementsAreArray({"model Vantor", "model Vantor"}))
      << "no list opened for a name the arguments did not give";
}

// Each ignored argument gets its own error line, and ErrorText keeps the last one after the parse.
TEST(CommandLine, TheErrorWindowShowsTheTextOfItsOwnArgument) {
  ParseRun run;
  run.parse({"one", "two"});
  EXPECT_THAT(run.window.log, ElementsAreArray({std::string("model Vantor"), ignored("one"),
                                                ignored("two"), std::string("chooser")}));
  EXPECT_EQ(run.state.ErrorText, "Error: Command Line Argument \"two\" Ignored");
}

// ---- Usage ------------------------------------------------------------------------------

struct UsageCase {
  std::string name;
  std::vector<std::string> arguments;
  bool asks;
};

class UsageRequest : public ::testing::TestWithParam<UsageCase> {};

// Only the exact texts "--help" and "-h" ask for usage, in any position. Other case forms, the
// bare word and either text inside a longer argument do not.
TEST_P(UsageRequest, OnlyTheTwoOptionsAskForIt) {
  EXPECT_EQ(asksForUsage(GetParam().arguments), GetParam().asks);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, UsageRequest,
    ::testing::Values(
        UsageCase{"LongOption", {"--help"}, true}, UsageCase{"ShortOption", {"-h"}, true},
        UsageCase{"AmongKeywords", {"VANTOR", "COM3", "--help"}, true},
        UsageCase{"NoArguments", {}, false}, UsageCase{"ShortOptionIsCaseSensitive", {"-H"}, false},
        UsageCase{"WordHelp", {"HELP", "help", "-help", "--HELP"}, false},
        UsageCase{"InsideAFileName", {"AUTOLOAD=--help", "-h.iml"}, false},
        UsageCase{
            "EveryKeyword",
            {"VANTOR",        "VANTOR/NX",      "VANTOR/QX",      "VANTOR/LX",     "VANTOR/KX",
             "DORRIT",        "VARIABLE",       "VANTORDLL/USB",  "COM3",          "BAUD19200",
             "BAUD57600",     "BAUD115200",     "CLOCK12.5K",     "CLOCK23K",      "CLOCK86K",
             "CLOCK100K",     "CLOCK400K",      "VCLOCK=1000HZ",  "MONITOR/INT",   "STOPONBUSY",
             "STOPONARBLOSS", "STOPONNAK",      "BEEPONBUSY",     "BEEPONARBLOSS", "BEEPONNAK",
             "BEEPON/INT",    "AUTOLOAD=a.iml", "AUTOSAVE=b.iml", "c.iml",         "AUTOOPEN",
             "AUTOSEND",      "AUTOEXIT"},
            false}),
    platform::testing::caseName);

// Each keyword must appear in the usage text. "VANTOR " carries its trailing blank so that it is
// not matched only inside "VANTOR/NX" and the other model names.
TEST(CommandLine, UsageTextListsEveryKeywordAndTheExitStatuses) {
  const std::string text = usageText();
  for (const char* keyword :
       {"VANTOR ",     "VANTOR/NX",     "VANTOR/QX",     "VANTOR/LX", "VANTOR/KX",  "DORRIT",
        "VARIABLE",    "VANTORDLL/USB", "COMn",          "BAUD19200", "BAUD57600",  "BAUD115200",
        "CLOCK12.5K",  "CLOCK23K",      "CLOCK86K",      "CLOCK100K", "CLOCK400K",  "VCLOCK=",
        "MONITOR/INT", "STOPONBUSY",    "STOPONARBLOSS", "STOPONNAK", "BEEPONBUSY", "BEEPONARBLOSS",
        "BEEPONNAK",   "BEEPON/INT",    "AUTOLOAD=",     "AUTOSAVE=", ".iml",       "AUTOOPEN",
        "AUTOSEND",    "AUTOEXIT",      "--help",        "--version"}) {
    EXPECT_THAT(text, HasSubstr(keyword));
  }
  // The exit statuses are checked by the exact lines that explain them.
  EXPECT_THAT(text, HasSubstr("0  every message of the list completed"));
  EXPECT_THAT(text, HasSubstr("1  the list ran, but at least one message ended in an error"));
  EXPECT_THAT(text, HasSubstr("2  the link could not be opened or was lost"));
}

}  // namespace
}  // namespace msgcenter
