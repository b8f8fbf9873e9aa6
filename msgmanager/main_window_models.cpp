// The adapter choice: the device group's radio buttons, what each model changes in the window
// and the setup dialog, and the port discovery each choice runs.

#include "msgmanager/main_window.h"
#include "msgmanager/program_windows.h"
#include "msgmanager/setup_dialog.h"
#include "platform/clock.h"
#include "shared/port_discovery.h"
#include "ui/application.h"

namespace msgmanager {

using adapters::AdapterModel;

namespace {

// How long the events pane waits after a search before it says discovery is complete.
constexpr platform::Millis kDiscoveryPauseMs = 1000;

std::string discoveryLine(AdapterModel model) {
  switch (model) {
    case AdapterModel::VantorLX:
      return "Vantor/LX Discovery in Progress. Please Wait...";
    case AdapterModel::Dorrit:
      return "Dorrit Discovery in Progress. Please Wait...";
    default:
      return "ComPort Discovery in Progress. Please Wait...";
  }
}

}  // namespace

std::optional<AdapterModel> TMain::SelectedModel() const {
  return State.Model;
}

void TMain::selectModel(AdapterModel model) {
  modelButtons_.select(model);
}

void TMain::VantorButtonClick() {
  chooseModel(AdapterModel::Vantor);
}
void TMain::VarClkButtonClick() {
  chooseModel(AdapterModel::VarClk);
}
void TMain::VantorDUButtonClick() {
  chooseModel(AdapterModel::VantorDU);
}
void TMain::VantorNXButtonClick() {
  chooseModel(AdapterModel::VantorNX);
}
void TMain::VantorQXButtonClick() {
  chooseModel(AdapterModel::VantorQX);
}
void TMain::VantorLXButtonClick() {
  chooseModel(AdapterModel::VantorLX);
}
void TMain::DorritButtonClick() {
  chooseModel(AdapterModel::Dorrit);
}

void TMain::chooseModel(AdapterModel model) {
  State.Model = model;
  const bool ascii = adapters::isAsciiModel(model);
  // The View menu (the status window and the log files) belongs to the library's models, as the
  // negative acknowledge of the last byte read does.
  View1.setVisible(!ascii);
  MRxNak.setVisible(!ascii);

  AddEventLine(discoveryLine(model));
  ui::Application().setCursor(ui::crHourGlass);
  shared::DiscoveryReport report;
  report.OnNoPortFound = [this](const std::string& status) { AddEventLine(status); };
  report.OnRepaint = [this] { repaint(); };
  // The port list is the setup dialog's.
  windows_.Setup().chooseModel(model, report);
  platform::sleep(kDiscoveryPauseMs);
  ui::Application().setCursor(ui::crDefault);
  AddEventLine("Discovery Complete. Click OPEN to connect.");
}

}  // namespace msgmanager
