#pragma once
// The Message Manager's windows on the headless backend and the virtual clock, in a port folder
// and a data folder of the test's own, with the simulator's engine in this process as the
// adapter on port 9 when a test attaches it (adapters/testing/simulated_adapter.h). Every box,
// modal window and file dialog is scripted and recorded.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "adapters/testing/simulated_adapter.h"
#include "msgmanager/main_window.h"
#include "msgmanager/program_windows.h"
#include "platform/clock.h"
#include "platform/testing/env_guard.h"
#include "platform/testing/port_folder.h"
#include "platform/testing/temp_dir.h"
#include "sim/adapter.h"
#include "ui/testing/form_fixture.h"

namespace msgmanager::testing {

inline constexpr int kSimPort = 9;

class WindowTest : public ui::testing::UiTest {
 protected:
  // On the real clock the adapter is another process (vantor-sim on a pseudo-terminal).
  explicit WindowTest(ui::testing::TestClock clock = ui::testing::TestClock::Virtual);
  void TearDown() override;

  // Builds the windows and shows the main window with `model` chosen, as the chooser leaves it
  // (its discovery already run).
  TMain& start(adapters::AdapterModel model);
  TMain& main() { return windows_->MainWindow(); }
  ProgramWindows& windows() { return *windows_; }

  // The simulated adapter of `simModel` ("vantor", "qx", ...) on port 9 (virtual clock only).
  sim::Adapter& attachSimulator(const std::string& simModel);
  sim::Adapter& adapter() { return simulated_->adapter(); }
  platform::MemoryPort& line() { return simulated_->line().port(); }

  // Shows the main window with `model` and opens the link to port 9 through the setup dialog,
  // whose other settings `setup` may change before OK; waits until the link is open.
  TMain& startLinked(adapters::AdapterModel model,
                     const std::function<void(TForm4&)>& setup = nullptr);
  // Presses "Open" and answers the setup dialog: port 9, then `setup`, then OK.
  void openLink(const std::function<void(TForm4&)>& setup = nullptr);

  // Lets `ms` pass: virtual time in steps with the reader's hand-overs run after each, or real
  // time with the loop running.
  void pass(platform::Millis ms);
  bool passUntil(const std::function<bool()>& done, platform::Millis limitMs);

  // The panes' lines.
  std::vector<std::string> events() const;
  std::vector<std::string> received() const;
  // The events pane's lines from the first that begins with `first` on.
  std::vector<std::string> eventsFrom(const std::string& first) const;
  // The message boxes shown so far, "[caption] text".
  std::vector<std::string> messages();
  std::string path(const std::string& name) const;

  platform::testing::PortFolder ports_;
  platform::testing::TempDir folder_;
  platform::testing::EnvGuard dataHome_{"XDG_DATA_HOME", (folder_.path() / "data").string()};
  std::optional<ProgramWindows> windows_;
  // The simulated adapter's rig, on the virtual clock only.
  std::optional<adapters::testing::SimulatedAdapter> simulated_;
};

}  // namespace msgmanager::testing
