#pragma once
// The Message Center's command line: the keywords that let a script choose the adapter and its
// settings, load a list, open the link, send the list, save it and exit without a user. Each
// argument is tested, in upper case, against the keyword table from the top; the first row
// whose keyword and model condition both hold is applied. Model conditions are tested against
// the model selected at that moment, so a model keyword must come before the options that
// depend on it.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/adapter_models.h"
#include "adapters/ascii_protocol.h"
#include "msgcenter/rules/program_state.h"

namespace msgcenter {

// The check boxes the command line can check.
enum class OptionBox {
  IntMonitor,
  StopOnBusy,
  StopOnArbLoss,
  StopOnNak,
  BeepOnBusy,
  BeepOnArbLoss,
  BeepOnNak,
  BeepOnAlert,
};

// What the command line needs from the main window. Each call runs the window's own handlers,
// as a click would.
class CommandLineWindow {
 public:
  virtual ~CommandLineWindow() = default;

  // The model whose radio button is checked.
  virtual adapters::AdapterModel SelectedModel() const = 0;
  // Checks the model's radio button, which runs its choice handler and port discovery.
  virtual void selectModel(adapters::AdapterModel model) = 0;

  // The port list's entries ("3", " 5" for USB ports 1 to 9, "None", " ").
  virtual std::vector<std::string> PortEntries() const = 0;
  virtual void selectPortEntry(int index) = 0;

  // Options menu items and check boxes.
  virtual void checkBaudRate(int baud) = 0;
  virtual void checkFrameClock(adapters::FrameClock clock) = 0;
  virtual void checkAsciiClock(adapters::AsciiClock clock) = 0;
  virtual void checkOptionBox(OptionBox box) = 0;

  // Modal windows: the error window shows ProgramState::ErrorText; the adapter chooser.
  virtual void showErrorWindow() = 0;
  virtual void showAdapterChooser() = 0;

  // Handlers of other parts of the program: Open List and Save List take their file names from
  // AutoLoadFileName and AutoSaveFileName; Open Link; Timer1's start.
  virtual void openList() = 0;
  virtual void saveList() = 0;
  virtual void openLink() = 0;
  virtual void startTimer1() = 0;

  // The link AUTOOPEN asked for is not opened: a run without a user (AUTOEXIT, or no window)
  // ends as one whose link could not be opened; a window stays for its user.
  virtual void endRunWithoutLink() = 0;
};

// Runs once, when the main window is first shown: selects Vantor, applies the arguments in
// order (every rejected one sets the error text and shows the error window, then parsing goes
// on), shows the chooser when no model was named, and starts the unattended run: load, then
// either open the link (the link events carry on) or save and exit at the next tick.
//
// With AUTOOPEN the link opens on the port the arguments name and on no other: the ports are
// looked up once every argument is applied (a later model argument lists its own ports), the
// last one named is opened, and one that is not in the list (no such port, or a port another
// program holds) ends the run before any port is opened, with the error window naming it.
// Without a port argument the first port listed is opened, as without AUTOOPEN.
void ParseCommandLine(std::span<const std::string> arguments, CommandLineWindow& window,
                      ProgramState& state);

// "msgcenter --help" and "-h": print the usage text and exit. No keyword of the table can be
// taken for either.
bool asksForUsage(std::span<const std::string> arguments);
std::string usageText();

}  // namespace msgcenter
