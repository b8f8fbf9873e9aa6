#pragma once
// The program-wide state of the EEPROM window: one instance, owned by the main window, used only
// on the main thread. Other windows reach it through the main window (see program_windows.h).

#include <cstdint>
#include <string>
#include <vector>

#include "vtlink/vtlink.h"

namespace eeprom_window {

// How the library's events reach the program: through the callback in the link record, or as a
// window message to the application's window, which the application's message hook takes.
enum class EventRoute { Callback, WindowMessage };

// Where the write-and-read-back exchange stands; each step waits for one event.
enum class Step { Idle, Opening, Writing, Pointing, Reading };

// How a batch run ended, as its exit status.
inline constexpr int kExitReadBackEqual = 0;
inline constexpr int kExitReadBackDiffers = 1;  // or the bus reported an error
inline constexpr int kExitLinkLost = 2;         // not opened, lost, or no answer in time
inline constexpr int kExitUsage = 64;

struct ProgramState {
  // What the user chose (settings dialog and command line).
  int PortNumber = 1;
  std::string Text = "Hello, bus";
  EventRoute Route = EventRoute::Callback;
  // Run the exchange once at start and end the program with its outcome.
  bool Batch = false;

  // The link: the record the library copied at the open, and where the exchange stands.
  I2CLinkRecord LinkRecord{};
  Step CurrentStep = Step::Idle;
  std::vector<std::uint8_t> Written;
  int Outcome = kExitReadBackEqual;
};

}  // namespace eeprom_window
