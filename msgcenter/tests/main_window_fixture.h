#pragma once
// The Message Center's windows on the headless backend and the virtual clock, in a port folder
// and a data folder of the test's own: the program as a user meets it, with every box, file
// dialog and modal window scripted and recorded.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "msgcenter/main_window.h"
#include "msgcenter/program_windows.h"
#include "platform/memory_port.h"
#include "platform/tests/env_guard.h"
#include "shared/tests/port_fixture.h"
#include "ui/tests/ui_fixture.h"

namespace msgcenter::test {

class MainWindowTest : public ui::test::UiTest {
 protected:
  MainWindowTest();
  ~MainWindowTest() override;
  void TearDown() override;

  // Builds the program's windows and shows the main window, which applies `arguments` as its
  // command line. "VANTOR" names a model, so no chooser is shown.
  TForm1& start(std::vector<std::string> arguments = {"VANTOR"});
  TForm1& form() { return windows_->Form1(); }
  ProgramWindows& windows() { return *windows_; }

  // Port n exists (an in-memory line that discovery can open).
  void addPort(int portNumber);

  // The list: the grid's rows as "address|direction|data|stop|delay" down to the first free
  // one; and the number column of the first `count` rows.
  std::vector<std::string> listRows();
  std::vector<std::string> numberCells(int count);
  // Fills the grid with these rows ("A0|W|01,|Y|0") as a loaded list would.
  void fillList(const std::vector<std::string>& rows);

  // Files in the test's own folder.
  std::string path(const std::string& name) const;
  std::string writeFile(const std::string& name, const std::string& bytes) const;
  static std::string readFile(const std::string& path);

  // The texts of the message boxes and dialogs shown so far, "[caption] text".
  std::vector<std::string> messages();

  shared::testing::PortFolder ports_;
  std::filesystem::path folder_;
  std::optional<platform::testing::EnvGuard> dataHome_;
  std::vector<std::shared_ptr<platform::MemoryPort>> memoryPorts_;
  std::optional<ProgramWindows> windows_;
};

}  // namespace msgcenter::test
