// Command lines come from scripts and users: any arguments (split here at NUL bytes) must be
// parsed to the end, keep the variable clock's control value in range, only ever select a port
// entry that is a port, and with AUTOOPEN either open the link or end the run for a port that is
// not there, never both.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "adapters/port_search.h"
#include "msgcenter/rules/command_line.h"

namespace {

void check(bool condition) {
  if (!condition) {
    __builtin_trap();
  }
}

class Window final : public msgcenter::CommandLineWindow {
 public:
  explicit Window(msgcenter::ProgramState& state) : state_(state) {}
  adapters::AdapterModel SelectedModel() const override { return model_; }
  void selectModel(adapters::AdapterModel model) override { model_ = model; }
  std::vector<std::string> PortEntries() const override { return ports_; }
  void selectPortEntry(int index) override {
    check(index >= 0 && index < static_cast<int>(ports_.size()));
    check(adapters::portNumberOfEntry(ports_[static_cast<std::size_t>(index)]) != 0);
  }
  void checkBaudRate(int) override {}
  void checkFrameClock(adapters::FrameClock) override {}
  void checkAsciiClock(adapters::AsciiClock) override {}
  void checkOptionBox(msgcenter::OptionBox) override {}
  void showErrorWindow() override { check(state_.ErrorText.starts_with("Error: ")); }
  void showAdapterChooser() override {}
  void openList() override { check(!state_.AutoLoadFileName.empty()); }
  void saveList() override { check(!state_.AutoSaveFileName.empty()); }
  void openLink() override { opened = true; }
  void startTimer1() override {}
  void endRunWithoutLink() override {
    check(state_.ErrorText.starts_with("Error: ComPort \""));
    ended = true;
  }

  bool opened = false;
  bool ended = false;

 private:
  msgcenter::ProgramState& state_;
  adapters::AdapterModel model_ = adapters::AdapterModel::VantorNX;
  std::vector<std::string> ports_ = {" 5", "12", "None", " "};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back() += static_cast<char>(data[i]);
    }
  }
  msgcenter::ProgramState state;
  Window window(state);
  msgcenter::ParseCommandLine(arguments, window, state);
  check(state.VarClockControl >= 0 && state.VarClockControl <= 254);
  check(state.AutoLoadFileName.empty());
  check(!(window.opened && window.ended));
  check(window.opened || window.ended || !state.AutoOpenPending);
  msgcenter::asksForUsage(arguments);
  return 0;
}
