/*
 * Wires the setup dialog's controls to handlers that read and write the shared ProgramState.
 * Showing the dialog lays out its controls from the chosen model's SetupLayout, and port discovery
 * fills the port list and serial number box through portChoiceControls. The three number edits
 * store into the link record as they change. OK gathers every control into SetupValues and lets
 * applySetup write the link record and log file name. It then captures the ASCII open commands
 * from the controls and the record just written.
 */
#include "msgmanager/setup_dialog.h"

#include "adapters/data_folder.h"
#include "adapters/warning_report.h"
#include "msgmanager/rules/event_rules.h"
#include "msgmanager/rules/master_rules.h"
#include "ui/application.h"
#include "ui/dialogs.h"

namespace msgmanager {

using adapters::AdapterModel;

namespace {

// How long, in milliseconds, a hint stays up; handed to the application each time the dialog is
// activated.
constexpr int kHintHidePauseMs = 20000;

}  // namespace

TForm4::TForm4(ProgramState& state, ui::TListBox& serialNumbers,
               std::function<void(const std::string&)> addEventLine)
    : state_(state), serialNumbers_(serialNumbers), addEventLine_(std::move(addEventLine)) {
  // The destination list without "00 General Call": the adapter's own address cannot be 00.
  const std::array<std::string, 128> addresses = destinationAddressItems();
  // Starting one past the first item drops the general call entry, so index 0 of this list is the
  // first real address.
  for (auto item = addresses.begin() + 1; item != addresses.end(); ++item) {
    MyAddrListBox.Items().add(*item);
  }

  OnCreate = [this] { FormCreate(); };
  OnActivate = [this] { FormActivate(); };
  OnShow = [this] { FormShow(); };
  TabSet1.OnClick = [this] { TabSet1Click(); };
  QuickStart.OnClick = [this] { QuickStartClick(); };
  ComportListBox.OnMouseDown = [this](ui::TMouseButton, ui::TShiftState, int, int) {
    ComportListBoxMouseDown();
  };
  ComportListBox.OnClick = [this] { ComportListBoxClick(); };
  RefreshBtn.OnClick = [this] { RefreshBtnClick(); };
  TimeOutEdit.OnChange = [this] { TimeOutEditChange(); };
  MTxArbRetryEdit.OnChange = [this] { MTxArbRetryEditChange(); };
  LogFileSizeEdit.OnChange = [this] { LogFileSizeEditChange(); };
  IntMonitor.OnClick = [this] { IntMonitorClick(); };
  VarClkEdit.OnClick = [this] { VarClkEditClick(); };
  VarClkEditButton.OnClick = [this] { VarClkEditButtonClick(); };
  OKBitBtn.OnClick = [this] { OKBitBtnClick(); };
}

void TForm4::FormCreate() {
  ComportListBox.setItemIndex(1);
  ComportListBox.setItemIndex(0);
  // The record's own address starts at 0x6E before any OK; OK later passes the list's selected
  // index to applySetup.
  state_.LinkRecord.HostSlaveAddr = 0x6E;
  MyAddrListBox.setItemIndex(kDefaultOwnAddressIndex);
}

void TForm4::FormActivate() {
  ui::Application().setHintHidePause(kHintHidePauseMs);
}

void TForm4::FormShow() {
  if (DiagVantorGrpBox.Visible() || DiagNXGrpBox.Visible()) {
    showDiagnosticGroup();  // the model may have changed since the last time
  }
  OKBitBtn.setFocus();

  // With no model chosen nothing more is laid out, so the controls keep their previous state.
  if (!state_.Model) {
    return;
  }
  const SetupLayout layout = setupLayoutFor(*state_.Model);
  BaudRateGroupBox.setVisible(layout.BaudRateGroupVisible);
  if (layout.BaudRateButtonsShown) {
    BaudRate19_2.show();
    BaudRate57_6.show();
    BaudRate115_2.show();
  }
  if (layout.Baud19200Checked) {
    BaudRate19_2.setChecked(true);
  }

  const std::array<ui::TRadioButton*, kBitRateCount> rates = bitRateButtons();
  // Enabled states are applied only to visible buttons; hidden ones keep whatever they had. Index
  // i pairs with BitRateEnabled[i], slowest rate first.
  for (std::size_t i = 0; i < kBitRateCount; ++i) {
    rates[i]->setVisible(layout.BitRateButtonsVisible);
    if (layout.BitRateButtonsVisible) {
      rates[i]->setEnabled(layout.BitRateEnabled[i]);
    }
  }
  switch (layout.BitRateCheck) {
    case BitRateCheckRule::Keep:
      break;
    case BitRateCheckRule::Check100kHz:
      MasterRate100.setChecked(true);
      break;
    // With 12.5 kHz checked this rule leaves it checked; with any other rate checked it moves the
    // check to 100 kHz.
    case BitRateCheckRule::Check100kHzUnless12_5Checked:
      if (!MasterRate12_5.Checked()) {
        MasterRate100.setChecked(true);
      }
      break;
    case BitRateCheckRule::Check100kHzIf12_5Checked:
      if (MasterRate12_5.Checked()) {
        MasterRate100.setChecked(true);
      }
      break;
  }

  VarClkEdit.setVisible(layout.VarClockVisible);
  VarClkLabel.setVisible(layout.VarClockVisible);
  VarClkEditButton.setVisible(layout.VarClockVisible);
  if (layout.VarClockVisible) {
    VarClkEdit.setText(varClockRateText(state_.VarClockControl));
  }
  Label3.setVisible(layout.TimeOutVisible);
  TimeOutEdit.setVisible(layout.TimeOutVisible);
  if (layout.TimeOutVisible) {
    TimeOutEdit.setEnabled(true);
  }
  IntMonitor.setVisible(layout.IntMonitorVisible);
}

void TForm4::TabSet1Click() {
  // All three optional groups are hidden first, so each tab shows only its own columns; the
  // diagnostic tab also keeps the advanced column, matching the left-to-right layout.
  AdvGrpBox.hide();
  DiagVantorGrpBox.hide();
  DiagNXGrpBox.hide();
  switch (TabSet1.TabIndex()) {
    case 1:  // "Advanced Setup"
      AdvGrpBox.show();
      break;
    case 2:  // "Diagnostic Setup"
      AdvGrpBox.show();
      showDiagnosticGroup();
      break;
    default:  // "Serial Port Settings": the port group alone
      break;
  }
}

void TForm4::showDiagnosticGroup() {
  // ASCII models get the "Not Required" group and every other case the log settings group; the two
  // occupy the same place.
  const bool ascii = state_.asciiModelSelected();
  DiagVantorGrpBox.setVisible(!ascii);
  DiagNXGrpBox.setVisible(ascii);
}

// Modeless, beside the dialog, which stays open.
void TForm4::QuickStartClick() {
  if (quickStart_ != nullptr) {
    quickStart_->show();
  }
}

void TForm4::chooseModel(AdapterModel model, const shared::DiscoveryReport& report) {
  // These three models' links start at 115,200, so that rate is checked before discovery; other
  // models keep the baud choice they had.
  if (model == AdapterModel::VantorQX || model == AdapterModel::VantorLX ||
      model == AdapterModel::Dorrit) {
    BaudRate115_2.setChecked(true);
  }
  shared::DiscoverPorts(model, adapters::Program::MsgManager, portChoiceControls(), report);
}

shared::PortChoiceControls TForm4::portChoiceControls() {
  return {ComportListBox, serialNumbers_, SNBox};
}

void TForm4::ComportListBoxMouseDown() {
  // The port number comes from the entry's text, not its index, since discovery refills the list;
  // the log file name then follows the new port.
  const std::uint8_t port = portNumberOf(ComportListBox.SelectedText());
  state_.LinkRecord.ComPortNo = port;
  LogFileNameEdit.setText(logFileNameFor(port));
}

void TForm4::ComportListBoxClick() {
  if (state_.Model) {
    shared::UpdateSerialNumber(*state_.Model, portChoiceControls());
  }
}

void TForm4::RefreshBtnClick() {
  if (!state_.Model) {
    return;
  }
  // The hourglass shows while discovery searches; a search that finds no port is reported in the
  // events pane, and repaint is handed over so the dialog can redraw meanwhile.
  ui::Application().setCursor(ui::crHourGlass);
  shared::DiscoveryReport report;
  report.OnNoPortFound = [this](const std::string& status) { addEventLine_(status); };
  report.OnRepaint = [this] { repaint(); };
  shared::DiscoverPorts(*state_.Model, adapters::Program::MsgManager, portChoiceControls(), report);
  ui::Application().setCursor(ui::crDefault);
}

void TForm4::TimeOutEditChange() {
  // A value is stored whenever changedEditValueOf yields one, even when it comes with a refusal,
  // which is only shown afterwards. The retry and log size edits follow the same pattern.
  if (const std::optional<EditValue> value = changedEditValueOf(TimeOutEdit.Text(), kTimeOutEdit)) {
    state_.LinkRecord.BusTimeOut = static_cast<std::uint32_t>(value->Value);
    if (!value->Refusal.empty()) {
      ui::informationBox(value->Refusal);
    }
  }
}

void TForm4::MTxArbRetryEditChange() {
  if (const std::optional<EditValue> value =
          changedEditValueOf(MTxArbRetryEdit.Text(), kArbRetryEdit)) {
    state_.LinkRecord.MasterArbRetry = static_cast<std::uint8_t>(value->Value);
    if (!value->Refusal.empty()) {
      ui::informationBox(value->Refusal);
    }
  }
}

void TForm4::LogFileSizeEditChange() {
  if (const std::optional<EditValue> value =
          changedEditValueOf(LogFileSizeEdit.Text(), kLogFileSizeEdit)) {
    state_.LinkRecord.LogFileSize = static_cast<std::uint32_t>(value->Value);
    if (!value->Refusal.empty()) {
      ui::informationBox(value->Refusal);
    }
  }
}

// Only Vantor/QX and Vantor/LX report their interrupt input.
void TForm4::IntMonitorClick() {
  // Any model without a reported interrupt input unchecks the box right after a click, so it
  // cannot stay checked.
  if (!state_.intOutputModelSelected()) {
    IntMonitor.setChecked(false);
  }
}

void TForm4::VarClkEditClick() {
  if (varClockDialog_ != nullptr) {
    varClockDialog_->showModal();  // it edits state_.VarClockControl
  }
  // Runs after the modal dialog closes, or at once when none is set, so the text always matches
  // VarClockControl.
  VarClkEdit.setText(varClockRateText(state_.VarClockControl));
}

void TForm4::VarClkEditButtonClick() {
  VarClkEditClick();
}

void TForm4::OKBitBtnClick() {
  ProgramState& state = state_;
  // Fields are evaluated in the order written, so preparedLogFolder, which may show a message box,
  // runs before the later edits are read. WmMsgNo is kAdapterEventMessage only when the hidden
  // Messages button is checked.
  const SetupValues values{.PortEntry = ComportListBox.SelectedText(),
                           .MasterRate12_5Checked = MasterRate12_5.Checked(),
                           .MasterRate100Checked = MasterRate100.Checked(),
                           .LogFileLevel = checkedLogFileLevel(),
                           .GeneralCallEnabled = GCEnButton.Checked(),
                           .WmMsgNo = MessagesRadioButton.Checked() ? kAdapterEventMessage : 0,
                           .LogFolder = preparedLogFolder(),
                           .LogFileNameText = LogFileNameEdit.Text(),
                           .LogFileSizeText = LogFileSizeEdit.Text(),
                           .VarClockModel = state.Model == AdapterModel::VarClk,
                           .VarClockControl = state.VarClockControl,
                           .TimeOutText = TimeOutEdit.Text(),
                           .MRxBufSizeText = MRxBufSizeEdit.Text(),
                           .MTxBufSizeText = MTxBufSizeEdit.Text(),
                           .SRxBufSizeText = SRxBufSizeEdit.Text(),
                           .STxBufSizeText = STxBufSizeEdit.Text(),
                           .OwnAddressIndex = MyAddrListBox.ItemIndex()};
  // The dialog ends with OK all the same: the link opens with what the record holds now.
  if (const std::optional<std::string> refusal =
          applySetup(values, state.LinkRecord, state.LogFileName)) {
    ui::informationBox(*refusal);
  }
  // Captured after applySetup, so the host address and general call setting come from the record
  // as OK just wrote it.
  state.AsciiOpen = asciiOpenChoices();
}

// The library cannot open its log in a folder that is not there, and nothing makes the data
// folder's log folder on Linux. When it cannot be made, the log goes to the working folder
// under its name alone rather than the open failing with nothing but "Log File Open Error".
std::string TForm4::preparedLogFolder() {
  const std::string& folder = state_.LogFolder;
  // With no folder set, logging off or a model that is not frame-based, the folder is returned
  // untouched and nothing is made.
  if (folder.empty() || checkedLogFileLevel() == 0 || !state_.frameModelSelected()) {
    return folder;
  }
  if (const std::optional<std::string> problem = adapters::prepareFolder(folder)) {
    ui::messageBox(*problem + "\r\rThe log file is written to the working folder as " +
                       LogFileNameEdit.Text() + ".",
                   std::string(adapters::kWarningCaption));
    // An empty folder puts the log in the working folder under the edit's name alone, as the
    // message says.
    return "";
  }
  return folder;
}

std::array<ui::TRadioButton*, kBitRateCount> TForm4::bitRateButtons() {
  return {&MasterRate12_5, &MasterRate23, &MasterRate86, &MasterRate100, &MasterRate400};
}

int TForm4::checkedLogFileLevel() const {
  const std::array<const ui::TRadioButton*, 5> levels = {
      &LogFileLevel0, &LogFileLevel1, &LogFileLevel2, &LogFileLevel3, &LogFileLevel4};
  // The first checked button wins; when none is checked the level is 0, the same as Off.
  for (std::size_t level = 0; level < levels.size(); ++level) {
    if (levels[level]->Checked()) {
      return static_cast<int>(level);
    }
  }
  return 0;
}

AsciiOpenChoices TForm4::asciiOpenChoices() const {
  const I2CLinkRecord& record = state_.LinkRecord;
  AsciiOpenChoices choices;
  // 57,600 takes precedence over 115,200, and 19,200 is used when neither of those two is checked.
  choices.BaudRate = BaudRate57_6.Checked() ? 57600 : BaudRate115_2.Checked() ? 115200 : 19200;
  // Only the 23, 86 and 100 kHz buttons are passed; asciiClockOf decides what 12.5 or 400 kHz,
  // with all three false, becomes.
  choices.Clock =
      asciiClockOf(MasterRate23.Checked(), MasterRate86.Checked(), MasterRate100.Checked());
  choices.TimeOutText = TimeOutEdit.Text();
  choices.IntMonitor = IntMonitor.Checked();
  choices.HostSlaveAddr = record.HostSlaveAddr;
  choices.SlaveRxGCEnable = record.SlaveRxGCEnable;
  return choices;
}

}  // namespace msgmanager
