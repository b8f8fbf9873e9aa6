/*
 * Checks the command steps that the ASCII models' link runs, each one rendered as text by
 * describe. It covers the open sequence, the init sequence built from settings that
 * resolveOpenSettings resolved for a model and a request, and the two close sequences. Text in
 * brackets after a step names what happens when that step fails. The open steps and the close
 * steps take no settings. The init steps change with the model and the request, and the steps that
 * close the port change with the model.
 */
#include "vtbus/ascii_sequences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapters/testing/link_step_text.h"
#include "platform/testing/case_name.h"

namespace vtbus {
namespace {

using adapters::AdapterModel;
using adapters::testing::describe;

// Three bytes of 12 are written at 115200, then at 57600, then at 19200, with a pause of 50
// between rates. The prompt is awaited only at 19200, and a failure at that rate aborts the open.
TEST(AsciiSequences, OpenResetsAtThreeRatesAndWaitsASecondForThePrompt) {
  EXPECT_EQ(describe(asciiOpenSteps()), (std::vector<std::string>{
                                            "open port at 115200 [or retry by watchdog]",
                                            "start reader",
                                            "write \\x12\\x12\\x12",
                                            "pause 50",
                                            "baud 57600",
                                            "write \\x12\\x12\\x12",
                                            "pause 50",
                                            "baud 19200 [or abort]",
                                            "await prompt",
                                            "write \\x12\\x12\\x12 [or abort]",
                                            "watchdog interval 1000",
                                            "start watchdog",
                                        }));
}

// One model and one request, with the full list of init steps expected for them, in order.
struct InitCase {
  std::string name;
  AdapterModel model;
  OpenRequest request;
  std::vector<std::string> steps;
};

class AsciiInitTest : public ::testing::TestWithParam<InitCase> {};

TEST_P(AsciiInitTest, SendsTheOpenSettingsAsCommands) {
  OpenSettings settings;
  // Port 3 lies in the range 1 to 99. A request that fails to resolve ends the case before any
  // steps are built.
  ASSERT_TRUE(resolveOpenSettings(GetParam().model, 3, GetParam().request, settings).isOk());
  EXPECT_EQ(describe(asciiInitSteps(settings)), GetParam().steps);
}

// The QX case shows request fields reaching commands: OwnAddress 0x38 goes out in 8-bit form as
// /I70, BusTimeOut 250 as /U250 and GeneralCall as /G1. BaudRate 57600 becomes a change of the
// port's rate after a pause of 50. Dorrit, whose request sets no time-out, sends /U1000, and
// without general calls it sends /G0.
INSTANTIATE_TEST_SUITE_P(
    Models, AsciiInitTest,
    ::testing::Values(
        // Vantor/NX stays at 19,200 baud and takes no clock, time-out or monitor command.
        InitCase{"VantorNX",
                 AdapterModel::VantorNX,
                 {},
                 {"watchdog interval 5000", "stop awaiting prompt", "write /F0\\r", "write /E0\\r",
                  "write /IFE\\r", "write /G0\\r", "write /O\\r [or abort]", "start watchdog"}},
        InitCase{"VantorQXSlaveWithGeneralCallsAt57600",
                 AdapterModel::VantorQX,
                 {.BitRate = 400000,
                  .BusTimeOut = 250,
                  .OwnAddress = 0x38,
                  .GeneralCall = true,
                  .BaudRate = 57600},
                 {"watchdog interval 4250", "stop awaiting prompt", "write /B1\\r", "pause 50",
                  "baud 57600 [or abort]", "write /F0\\r", "write /E0\\r", "write /A1\\r",
                  "write /K3\\r", "write /U250\\r", "write /N0\\r", "write /I70\\r", "write /G1\\r",
                  "write /O\\r [or abort]", "start watchdog"}},
        InitCase{"DorritAt115200",
                 AdapterModel::Dorrit,
                 {.BitRate = 23000},
                 {"watchdog interval 5000", "stop awaiting prompt", "write /B2\\r", "pause 50",
                  "baud 115200 [or abort]", "write /F0\\r", "write /E0\\r", "write /A1\\r",
                  "write /K0\\r", "write /U1000\\r", "write /N0\\r", "write /IFE\\r",
                  "write /G0\\r", "write /O\\r [or abort]", "start watchdog"}}),
    platform::testing::caseName);

// The close first sends /C and then starts a watchdog of 1000. Closing the port of an LX first
// writes reset bytes and pauses before it halts the reader, while an NX goes straight to halting
// it.
TEST(AsciiSequences, CloseWaitsASecondForTheAdapterThenResetsTheModelsThatTakeIt) {
  EXPECT_EQ(describe(asciiCloseSteps()),
            (std::vector<std::string>{"write /C\\r [or close port]", "watchdog interval 1000",
                                      "start watchdog"}));
  EXPECT_EQ(describe(asciiClosePortSteps(AdapterModel::VantorLX)),
            (std::vector<std::string>{"write \\x12\\x12\\x12", "pause 100", "halt reader",
                                      "close port, pause 100", "stop watchdog"}));
  EXPECT_EQ(describe(asciiClosePortSteps(AdapterModel::VantorNX)),
            (std::vector<std::string>{"halt reader", "close port, pause 100", "stop watchdog"}));
}

}  // namespace
}  // namespace vtbus
