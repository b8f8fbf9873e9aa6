// The adapter model and its port: the model choice handlers, port discovery with its Discovery
// button and pause, Refresh, the serial-number box, and the rule that keeps the /INT boxes
// checked only for the models with an /INT input.

#include "msgcenter/main_window.h"
#include "msgcenter/rules/options_menu.h"
#include "platform/clock.h"
#include "ui/application.h"

namespace msgcenter {

using adapters::AdapterModel;

namespace {

// How long the Discovery button stays after a search, so the user sees that one ran.
constexpr platform::Millis kDiscoveryPauseMs = 1000;

}  // namespace

AdapterModel TForm1::SelectedModel() const {
  return State.Model;
}

void TForm1::selectModel(AdapterModel model) {
  modelButtons_.select(model);
}

void TForm1::VantorButtonClick(AdapterModel model) {
  chooseModel(model);
}
void TForm1::VarClkButtonClick() {
  chooseModel(AdapterModel::VarClk);
}
void TForm1::VantorNXButtonClick() {
  chooseModel(AdapterModel::VantorNX);
}
void TForm1::VantorQXButtonClick() {
  chooseModel(AdapterModel::VantorQX);
}
void TForm1::VantorLXButtonClick(AdapterModel model) {
  chooseModel(model);
}
void TForm1::DorritButtonClick() {
  chooseModel(AdapterModel::Dorrit);
}

void TForm1::chooseModel(AdapterModel model) {
  State.Model = model;
  const adapters::AdapterModelInfo& info = adapters::modelInfo(model);
  DataBox.setText("<<Link Closed>>");
  SNBox.hide();

  checkBaudRate(info.BaudRate);
  if (info.AsciiClocks.empty()) {
    N100kHzBitRate1.click();  // also Vantor/NX's one clock
  } else {
    checkAsciiClock(adapters::AsciiClock::k100kHz);
  }

  MenuLogs.setVisible(info.LogsMenu);
  IntSignalGrpBox.setVisible(info.IntControls);
  SendOnAlert.setVisible(info.IntControls);
  BeepOnAlert.setVisible(info.IntControls);
  if (!info.IntControls) {
    SendOnAlert.setChecked(false);
    IntMonitor.setChecked(false);
  }
  placeControls();

  discoverPorts();
}

void TForm1::RefreshBtnClick() {
  discoverPorts();
}

void TForm1::discoverPorts() {
  ui::Application().setCursor(ui::crHourGlass);
  Discovery.show();  // drawn by the search's first repaint
  shared::DiscoveryReport report;
  report.OnPortsFound = [this] { DataBox.setText("<<Link Closed>>"); };
  report.OnNoPortFound = [this](const std::string& status) { DataBox.setText(status); };
  report.OnRepaint = [this] { repaint(); };
  shared::DiscoverPorts(SelectedModel(), adapters::Program::MsgCenter, portChoiceControls(),
                        report);
  platform::sleep(kDiscoveryPauseMs);
  Discovery.hide();
  ui::Application().setCursor(ui::crDefault);
}

shared::PortChoiceControls TForm1::portChoiceControls() {
  return {ComPortListBox, SNListBox, SNBox};
}

void TForm1::ComPortListBoxClick() {
  shared::UpdateSerialNumber(SelectedModel(), portChoiceControls());
}

void TForm1::SendOnAlertClick() {
  if (SendOnAlert.Checked() && !keepsIntChecks(SelectedModel())) {
    SendOnAlert.setChecked(false);
  }
}

void TForm1::BeepOnAlertClick() {
  if (BeepOnAlert.Checked() && !keepsIntChecks(SelectedModel())) {
    BeepOnAlert.setChecked(false);
  }
}

}  // namespace msgcenter
