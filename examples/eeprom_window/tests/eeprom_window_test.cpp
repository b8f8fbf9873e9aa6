// The example's windows as a test drives a program: the headless backend stands in for the
// user, the virtual clock for time, and the simulator's engine in this process for the adapter.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "examples/eeprom_window/main_window.h"
#include "examples/eeprom_window/program_windows.h"
#include "examples/eeprom_window/settings_dialog.h"
#include "platform/memory_port.h"
#include "platform/testing/port_folder.h"
#include "sim/adapter.h"
#include "sim/devices.h"
#include "sim/memory_transport.h"
#include "ui/application.h"
#include "ui/testing/form_fixture.h"

namespace eeprom_window {
namespace {

constexpr int kPort = 9;

class EepromWindowTest : public ui::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    windows_.emplace();
  }
  void TearDown() override {
    window().close();
    windows_.reset();
    line_.reset();  // its timer serves the line
    adapter_.reset();
    silentPort_.reset();
    UiTest::TearDown();
  }

  TMainWindow& window() { return windows_->MainWindow(); }

  void attachAdapter() {
    adapter_.emplace(sim::AdapterOptions{});
    line_.emplace(*adapter_, kPort);
  }

  // Starts a batch run and lets time pass until the program asks to end, as run() would.
  int runBatch(EventRoute route) {
    window().State.PortNumber = kPort;
    window().State.Text = "Hello, bus";
    window().State.Route = route;
    window().State.Batch = true;
    window().show();
    for (int ms = 0; ms < 10000 && !ui::Application().Terminated(); ms += 10) {
      clock().advance(10);
      // Window messages wait in the queue until the loop takes them, as the main loop does.
      platform::Loop::current().processPending();
    }
    EXPECT_TRUE(ui::Application().Terminated()) << "the batch run did not end by itself";
    return ui::Application().ExitCode();
  }

  std::string eepromText(std::size_t length) {
    auto& eeprom = dynamic_cast<sim::Eeprom256&>(*adapter_->bus().device(0xA0));
    return std::string(eeprom.contents().begin(), eeprom.contents().begin() + length);
  }

  platform::testing::PortFolder ports_;  // no port number reaches a real device
  std::optional<ProgramWindows> windows_;
  std::optional<sim::Adapter> adapter_;
  std::optional<sim::MemoryTransport> line_;
  std::shared_ptr<platform::MemoryPort> silentPort_;
};

class BatchRunByRoute : public EepromWindowTest,
                        public ::testing::WithParamInterface<EventRoute> {};

TEST_P(BatchRunByRoute, WritesReadsBackAndEndsWithZero) {
  attachAdapter();
  EXPECT_EQ(runBatch(GetParam()), kExitReadBackEqual);
  EXPECT_EQ(eepromText(10), "Hello, bus");
  EXPECT_EQ(window().EventsMemo.Lines().Count(), 5);  // open, write, point, read, outcome
  EXPECT_EQ(window().StatusBox.Text(), "Read back \"Hello, bus\"");
  EXPECT_TRUE(window().OpenLinkBtn.Enabled()) << "the run closes the link before it ends";
}

INSTANTIATE_TEST_SUITE_P(Routes, BatchRunByRoute,
                         ::testing::Values(EventRoute::Callback, EventRoute::WindowMessage),
                         [](const ::testing::TestParamInfo<EventRoute>& row) {
                           return row.param == EventRoute::Callback ? "Callback" : "WindowMessage";
                         });

TEST_F(EepromWindowTest, ASilentPortEndsTheRunWithTwoWhenTheWatchdogExpires) {
  silentPort_ = platform::MemoryPort::publish(kPort);
  EXPECT_EQ(runBatch(EventRoute::Callback), kExitLinkLost);
  EXPECT_EQ(window().StatusBox.Text(), "No answer from the adapter");
  EXPECT_LE(platform::now(), 3100) << "the watchdog's 3 s decide, not the library's own limit";
}

TEST_F(EepromWindowTest, AMissingPortIsRefusedAtOnce) {
  EXPECT_EQ(runBatch(EventRoute::Callback), kExitLinkLost);
  EXPECT_EQ(window().StatusBox.Text(), "The library refused the request (773)");
  EXPECT_EQ(platform::now(), 0);
}

TEST_F(EepromWindowTest, SettingsAreStoredOnOkOnly) {
  window().show();
  headless().expectModal<TSettingsDialog>([](TSettingsDialog& dialog) {
    dialog.TextEdit.userSetText("");
    dialog.OKBtn.userClick();  // refused: the dialog stays open with a warning
    EXPECT_TRUE(dialog.Visible());
    dialog.TextEdit.userSetText("Bus!");
    dialog.RouteGroup.userSelect(1);
    dialog.OKBtn.userClick();
    return ui::mrNone;
  });
  window().SettingsBtn.userClick();
  EXPECT_EQ(window().State.Text, "Bus!");
  EXPECT_EQ(window().State.Route, EventRoute::WindowMessage);
  ASSERT_EQ(headless().Messages().size(), 1u);
  EXPECT_EQ(headless().Messages()[0].Request.Text, "The text needs at least one character.");

  headless().expectModal<TSettingsDialog>([](TSettingsDialog& dialog) {
    dialog.TextEdit.userSetText("Other");
    dialog.CancelBtn.userClick();
    return ui::mrNone;
  });
  window().SettingsBtn.userClick();
  EXPECT_EQ(window().State.Text, "Bus!");
}

}  // namespace
}  // namespace eeprom_window
