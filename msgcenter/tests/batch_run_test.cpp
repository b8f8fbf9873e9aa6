// The program itself, headless, in a batch run over a pseudo-terminal against vantor-sim: a
// list written to the EEPROM and read back, saved with the bytes read; and the runs that
// cannot reach an adapter, which end by themselves with 2.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "msgcenter/tests/list_file_test_support.h"
#include "msgcenter/tests/program_run.h"
#include "platform/testing/case_name.h"
#include "platform/testing/port_folder.h"
#include "platform/testing/temp_dir.h"
#include "sim/testing/sim_process.h"

namespace msgcenter::test {
namespace {

using Strings = std::vector<std::string>;

// The list sent by every case: one write row, a second write row with N in its third field, and a
// read row whose three FF bytes stand where the bytes read will go; any saved file is compared
// against this text or kReadBack byte for byte.
const std::string kWriteThenRead = crlfLines(
    {"Orrin I2C Message List File V2", "$A0,W,Y,$0000,00,48,69,21,", "$A0,W,N,$0000,00,",
     "$A0,R,Y,$0000,FF,FF,FF,", "AutoRepeat = OFF", "SendOnInt = OFF", "End of Sequence"});
// The same list after a run that reached the adapter: only the read row differs, carrying the
// three bytes the first row wrote instead of FF.
const std::string kReadBack = crlfLines(
    {"Orrin I2C Message List File V2", "$A0,W,Y,$0000,00,48,69,21,", "$A0,W,N,$0000,00,",
     "$A0,R,Y,$0000,48,69,21,", "AutoRepeat = OFF", "SendOnInt = OFF", "End of Sequence"});

// One run per case; the last three fields are what the run must show: its exit status, the final
// status line on the console, and the saved file's contents.
struct BatchCase {
  std::string name;
  std::string simModel;  // empty: no simulator, the port does not exist
  // Extra simulator arguments, such as a schedule that turns a fault on from the start.
  Strings simOptions;
  std::string model;
  int exitStatus;
  std::string lastStatus;
  std::string saved;
};

// Members are destroyed in reverse order, so the simulator stops before the temporary folder and
// the port folder go away.
class ProgramBatchRun : public ::testing::TestWithParam<BatchCase> {
 protected:
  platform::testing::PortFolder ports_;
  platform::testing::TempDir folder_;
  sim::testing::SimProcess sim_;
};

TEST_P(ProgramBatchRun, EndsByItselfWithItsExitStatusAndSavesTheList) {
  const BatchCase& c = GetParam();
  // With no model, nothing serves port 4, so "COM4" names a port that does not exist.
  if (!c.simModel.empty()) {
    // Port 4 matches the "COM4" argument below.
    ASSERT_TRUE(sim_.start({.model = c.simModel, .port = 4, .options = c.simOptions}))
        << sim_.failure();
  }
  const std::string list = (folder_.path() / "list.iml").string();
  const std::string saved = (folder_.path() / "saved.iml").string();
  { std::ofstream(list, std::ios::binary) << kWriteThenRead; }
  // The keywords load the list, name the save file, then open the link, send and exit with no
  // user, so the run must end by itself.
  const ProgramRun run = runMsgCenter({c.model, "COM4", "AUTOLOAD=" + list, "AUTOSAVE=" + saved,
                                       "AUTOOPEN", "AUTOSEND", "AUTOEXIT"});
  // On failure, the console and error output are printed to show where the run stopped.
  EXPECT_EQ(run.exitStatus, c.exitStatus) << run.console << run.errors;
  ASSERT_FALSE(run.consoleTexts().empty()) << run.errors;
  EXPECT_EQ(run.consoleTexts().back(), c.lastStatus) << run.console;
  // In the two failing cases the saved file equals the list as loaded, FF bytes intact, because
  // nothing was read.
  EXPECT_EQ(platform::testing::readFile(saved), c.saved);
}

// The final status when the adapter never answers.
const std::string kTimeOut =
    "<< TIME-OUT: Check I2C Pull-Ups, Slave Device, Comm Port, Power, Cables, Adapter Type... >>";

// Three adapters that answer end with 0 and the bytes read back; a silenced adapter and a missing
// port both end with 2 and save the list unchanged.
INSTANTIATE_TEST_SUITE_P(
    Adapters, ProgramBatchRun,
    ::testing::Values(BatchCase{"Vantor", "vantor", {}, "VANTOR", 0, "<<Link Closed>>", kReadBack},
                      BatchCase{"VantorQX", "qx", {}, "VANTOR/QX", 0, "<<Link Closed>>", kReadBack},
                      BatchCase{"Dorrit", "dorrit", {}, "DORRIT", 0, "<<Link Closed>>", kReadBack},
                      BatchCase{"SilentVantorNX",
                                "nx",
                                {"--schedule", "0:fault silence on"},
                                "VANTOR/NX",
                                2,
                                kTimeOut,
                                kWriteThenRead},
                      BatchCase{"NoPortForVantor",
                                "",
                                {},
                                "VANTOR",
                                2,
                                "<< Link Open Not Accepted. Check Comm Port >>",
                                kWriteThenRead}),
    platform::testing::caseName);

}  // namespace
}  // namespace msgcenter::test
