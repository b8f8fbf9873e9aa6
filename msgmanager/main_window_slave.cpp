// The adapter as a slave: the text it sends when another master reads it, with its dialog, the
// answer to a slave transmit request in both transports, and the adapter's /INT output.

#include "msgmanager/data_edit_dialogs.h"
#include "msgmanager/main_window.h"
#include "msgmanager/program_windows.h"
#include "ui/dialogs.h"
#include "vtlink/vtlink.h"

namespace msgmanager {

namespace {

// The second line written after each failed ASCII write here: the slave transmit and both /INT
// commands.
constexpr std::string_view kWindowsCommunicationError = "Windows Communication Error";

}  // namespace

void TMain::SlaveDataEditMouseDown() {
  windows_.SlaveDataEditor().showModal();
}

// The field is only warned about and given the focus back; its text stays empty.
void TMain::SlaveDataEditExit() {
  if (SlaveDataEdit.Text().empty()) {
    ui::informationBox("Slave Tx Message minimum of 1 Byte Required");
    SlaveDataEdit.setFocus();
  }
}

// Runs when carryOut meets SlaveTransmitRequested. On the ASCII link the raw text is sent and a
// failed write closes the link.
void TMain::SlaveTransmit() {
  const std::string& text = SlaveDataEdit.Text();
  if (State.asciiLink()) {
    if (!writeToAdapter(adapters::slaveDataCommand(text))) {
      TearDownLink();
      AddEventLine("Slave Tx Failed");
      AddEventLine(std::string(kWindowsCommunicationError));
    }
    return;  // the adapter confirms with "/STC"
  }
  // An empty text still answers the request, with zero bytes; only a call the library refuses is
  // reported.
  if (text.empty()) {
    const std::uint32_t result = I2CSlaveTx(State.TxData.data(), 0);
    if (result != I2C_OK) {
      AddEventLine("Invalid \"Slave Tx Message Data\"");
      ReportLibraryResult(result);
    }
    return;
  }
  const int count = ParseDataText(text, State.TxData);
  AddEventLine("Slave Tx Data Bytes (" + std::to_string(count) + ")");
  const std::uint32_t result = I2CSlaveTx(State.TxData.data(), static_cast<std::uint32_t>(count));
  if (result != I2C_OK) {
    AddEventLine("Slave Tx Failed");
    ReportLibraryResult(result);
  }
}

void TMain::AssertIntBtnClick() {
  if (!State.intOutputModelSelected()) {
    return;
  }
  const bool written = writeToAdapter(adapters::intOutputCommand(true));
  // The watchdog is stopped after each write attempt, whether or not it succeeded.
  WatchdogTimer.setEnabled(false);
  if (!written) {
    TearDownLink();
    AddEventLine("Interrupt Assert Failed");
    AddEventLine(std::string(kWindowsCommunicationError));
  }
}

void TMain::ReleaseIntBtnClick() {
  if (!State.intOutputModelSelected()) {
    return;
  }
  const bool written = writeToAdapter(adapters::intOutputCommand(false));
  WatchdogTimer.setEnabled(false);
  if (!written) {
    TearDownLink();
    AddEventLine("Interrupt Release Failed");
    AddEventLine(std::string(kWindowsCommunicationError));
  }
}

}  // namespace msgmanager
