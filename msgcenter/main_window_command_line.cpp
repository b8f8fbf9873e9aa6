// The command line applied through the main window: each operation ParseCommandLine needs is
// the window's own handler or control, as a click would run it.

#include <functional>

#include "msgcenter/adapter_chooser.h"
#include "msgcenter/error_window.h"
#include "msgcenter/main_window.h"
#include "msgcenter/program_windows.h"
#include "msgcenter/rules/command_line.h"

namespace msgcenter {

namespace {

// Adapts the window to the CommandLineWindow interface that ParseCommandLine drives. It holds
// references to the window and its program windows, so it must not outlive them; applyCommandLine
// keeps it only for the length of one parse.
class MainWindowCommandLine : public CommandLineWindow {
 public:
  MainWindowCommandLine(TForm1& window, ProgramWindows& windows,
                        std::function<void()> endRunWithoutLink)
      : window_(window), windows_(windows), endRunWithoutLink_(std::move(endRunWithoutLink)) {}

  adapters::AdapterModel SelectedModel() const override { return window_.SelectedModel(); }
  void selectModel(adapters::AdapterModel model) override { window_.selectModel(model); }

  std::vector<std::string> PortEntries() const override {
    // These are the strings of ComPortListBox; an index given to selectPortEntry counts into this
    // same list.
    return window_.ComPortListBox.Items().Strings();
  }
  // The serial-number box follows the port, as it does when the user picks the entry.
  void selectPortEntry(int index) override {
    window_.ComPortListBox.setItemIndex(index);
    window_.ComPortListBoxClick();
  }

  void checkBaudRate(int baud) override { window_.checkBaudRate(baud); }
  // Only k12_5kHz picks N125kHzBitRate1; every other clock picks N100kHzBitRate1. The item is
  // clicked rather than set, so its own handler runs.
  void checkFrameClock(adapters::FrameClock clock) override {
    (clock == adapters::FrameClock::k12_5kHz ? window_.N125kHzBitRate1 : window_.N100kHzBitRate1)
        .click();
  }
  void checkAsciiClock(adapters::AsciiClock clock) override { window_.checkAsciiClock(clock); }
  // Only ever checks a box; the command line has no way to uncheck one here.
  void checkOptionBox(OptionBox box) override { optionBox(box).setChecked(true); }

  void showErrorWindow() override { windows_.ErrorWindow().showModal(); }
  void showAdapterChooser() override { windows_.Chooser().showModal(); }

  void openList() override { window_.MenuFileOpenListClick(); }
  void saveList() override { window_.MenuFileSaveListClick(); }
  void openLink() override { window_.OpenLinkBtn.click(); }
  void startTimer1() override { window_.Timer1.setEnabled(true); }
  void endRunWithoutLink() override { endRunWithoutLink_(); }

 private:
  // Any box without its own case, BeepOnAlert included, leaves the switch and gets BeepOnAlert.
  ui::TCheckBox& optionBox(OptionBox box) {
    switch (box) {
      case OptionBox::IntMonitor:
        return window_.IntMonitor;
      case OptionBox::StopOnBusy:
        return window_.StopOnBusy;
      case OptionBox::StopOnArbLoss:
        return window_.StopOnArbLoss;
      case OptionBox::StopOnNak:
        return window_.StopOnNak;
      case OptionBox::BeepOnBusy:
        return window_.BeepOnBusy;
      case OptionBox::BeepOnArbLoss:
        return window_.BeepOnArbLoss;
      case OptionBox::BeepOnNak:
        return window_.BeepOnNak;
      case OptionBox::BeepOnAlert:
        break;
    }
    return window_.BeepOnAlert;
  }

  TForm1& window_;
  ProgramWindows& windows_;
  std::function<void()> endRunWithoutLink_;
};

}  // namespace

void TForm1::applyCommandLine() {
  // endRunWithoutLink reaches the window's own method through this lambda, which captures this.
  MainWindowCommandLine commandLine(*this, windows_, [this] { endRunWithoutLink(); });
  // ParseCommandLine receives State as well as the adapter, so what the command line sets can also
  // land in the window's state.
  ParseCommandLine(arguments_, commandLine, State);
}

}  // namespace msgcenter
