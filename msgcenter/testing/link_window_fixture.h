#pragma once
// The main window with an adapter: the simulator's engine in this process on an in-memory port
// and the virtual clock (adapters/testing/simulated_adapter.h). The frame-based link runs on the
// loop's timers alone; an ASCII link also has its reader thread, whose hand-overs the rig waits
// for after every step of time, so a test sees the program as a user would, only faster.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "adapters/testing/simulated_adapter.h"
#include "msgcenter/testing/main_window_fixture.h"
#include "platform/clock.h"
#include "sim/adapter.h"

namespace msgcenter::testing {

inline constexpr int kSimPort = 9;

class LinkWindowTest : public MainWindowTest {
 protected:
  // The simulated adapter of `simModel` ("vantor", "qx", ...) on port 9.
  sim::Adapter& attachSimulator(const std::string& simModel);
  sim::Adapter& adapter() { return simulated_.adapter(); }
  // The in-memory line between the window and the adapter.
  platform::MemoryPort& line() { return simulated_.line().port(); }

  // Lets `ms` of virtual time pass in small steps; after each step the loop takes what is
  // waiting and the reader's hand-overs of what the adapter sent have run.
  void pass(platform::Millis ms);
  // Steps time on until `done` holds, for at most `limitMs`; returns done().
  bool passUntil(const std::function<bool()>& done, platform::Millis limitMs);

  // Shows the window with `arguments` (model and "COM9") and a list of `rows` ("A0|W|01,|Y|0"),
  // with port 9 chosen and the status line recorded.
  TForm1& startWithList(std::vector<std::string> arguments, const std::vector<std::string>& rows);
  // The same, then clicks Open Link and waits for the link to open.
  TForm1& startLinked(std::vector<std::string> arguments, const std::vector<std::string>& rows);
  // Clicks Send and waits until the list has ended (the button reads "Send" again).
  void sendList(platform::Millis limitMs = 30000);

  // Records every change of the status line from now on, with its time.
  void startRecordingStatus(TForm1& window);
  // Every status line text since the link was opened, in order, each once per change, and
  // when (virtual time) it was shown.
  struct StatusChange {
    platform::Millis at = 0;
    std::string text;
  };
  std::vector<std::string> statusLines() const;
  const std::vector<StatusChange>& statusChanges() const { return statusChanges_; }
  // The time of the first change at or after index `from` whose text begins with `prefix`;
  // -1 when there is none.
  platform::Millis timeOf(const std::string& prefix, std::size_t from = 0) const;
  // How many status line changes begin with `prefix`.
  int countOf(const std::string& prefix) const;
  void clearStatusLines() { statusChanges_.clear(); }
  // The grid's data cell of row `row`.
  std::string dataCell(int row) { return form().MsgStrGrid.Cells(kDataColumn, row); }

 private:
  // The in-process port cannot hang below a USB device, so the USB models' search does not
  // list it: it is put in the port list as the search would.
  void choosePort9();

  adapters::testing::SimulatedAdapter simulated_{
      clock(), [this]() -> const adapters::AsciiLink* {
        return windows_ && form().State.Link ? &*form().State.Link : nullptr;
      }};
  std::vector<StatusChange> statusChanges_;
};

}  // namespace msgcenter::testing
