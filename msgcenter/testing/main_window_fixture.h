#pragma once
// The Message Center's windows on the headless backend and the virtual clock, in a port folder
// and a data folder of the test's own: the program as a user meets it, with every box, file
// dialog and modal window scripted and recorded.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "msgcenter/main_window.h"
#include "msgcenter/program_windows.h"
#include "platform/memory_port.h"
#include "platform/testing/env_guard.h"
#include "platform/testing/port_folder.h"
#include "platform/testing/temp_dir.h"
#include "ui/testing/form_fixture.h"

namespace msgcenter::testing {

class MainWindowTest : public ui::testing::UiTest {
 protected:
  void TearDown() override;

  // Builds the program's windows and shows the main window, which applies `arguments` as its
  // command line. "VANTOR" names a model, so no chooser is shown.
  TForm1& start(std::vector<std::string> arguments = {"VANTOR"});
  TForm1& form() { return windows_->MainWindow(); }
  ProgramWindows& windows() { return *windows_; }

  // Port n exists: an in-memory line that discovery can open.
  void addPort(int portNumber);

  // The list: the grid's rows as "address|direction|data|stop|delay" down to the first free
  // one; and the number column of the first `count` rows.
  std::vector<std::string> listRows();
  std::vector<std::string> numberCells(int count);
  // Fills the grid with these rows ("A0|W|01,|Y|0") from the top, as a loaded list would.
  void fillList(const std::vector<std::string>& rows);

  // Files in the test's own folder.
  std::string path(const std::string& name) const;
  std::string writeFile(const std::string& name, const std::string& bytes) const;

  // The message boxes and dialogs shown so far, "[caption] text".
  std::vector<std::string> messages();

  platform::testing::PortFolder ports_;
  platform::testing::TempDir folder_;
  platform::testing::EnvGuard dataHome_{"XDG_DATA_HOME", (folder_.path() / "data").string()};
  std::vector<std::shared_ptr<platform::MemoryPort>> memoryPorts_;
  std::optional<ProgramWindows> windows_;
};

// The lines of an unattended run's console without their time stamps ("hh:mm:ss.mmm ").
std::vector<std::string> consoleTextsOf(const std::string& console);

}  // namespace msgcenter::testing
