// The link and the exchange: the open through the library, the library's events by either
// route, and the exchange as a chain of steps, each started by the event that ended the one
// before. Nothing here waits: every step returns to the loop, which delivers the next event.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "examples/eeprom_window/main_window.h"
#include "ui/application.h"
#include "vtlink/vtlink.h"

namespace eeprom_window {

namespace {

constexpr std::uint32_t kEeprom = 0xA0;

std::string eventName(std::uint32_t code) {
  switch (code) {
    case I2C_EV_OPEN_COMPLETE:
      return "link open";
    case I2C_EV_NOT_RESPONDING:
      return "adapter not responding";
    case I2C_EV_MASTER_TX_COMPLETE:
      return "write complete";
    case I2C_EV_MASTER_RX_COMPLETE:
      return "read complete";
    case I2C_EV_SLAVE_NACK:
      return "slave not acknowledging";
    default:
      return "bus or adapter fault";
  }
}

bool isSlaveEvent(std::uint32_t code) {
  return code >= I2C_EV_SLAVE_RX_COMPLETE && code <= I2C_EV_SLAVE_GC_CHANGED;
}

}  // namespace

bool TMainWindow::AppMessageHandler(const platform::Message& message) {
  libraryEvents_.takeMessage(message);
  return false;  // every message goes on to its normal handling
}

void TMainWindow::OpenLinkBtnClick() {
  State.PortNumber = std::atoi(PortEdit.Text().c_str());
  I2CLinkRecord record{};
  record.ComPortNo = static_cast<std::uint8_t>(std::clamp(State.PortNumber, 0, 255));
  const bool byMessage = State.Route == EventRoute::WindowMessage;
  record.WmMsgNo = byMessage ? libraryEvents_.MessageNumber() : 0;
  record.CallBackFunc = byMessage ? nullptr : adapters::LibraryEventRoute::callBack();
  record.LogFileSize = 1000;
  record.HostSlaveAddr = 0x70;
  record.BusTimeOut = 1000;
  record.MasterBitRate = 1;
  record.SlaveRxBufSize = 64;
  OpenLinkBtn.setEnabled(false);
  PortEdit.setEnabled(false);
  StatusBox.setText("Opening COM" + std::to_string(State.PortNumber));
  // The application's window is where a window message goes; its hook takes it there.
  awaitEvent(Step::Opening, I2COpen(ui::Application().Handle(), 0, &record));
}

void TMainWindow::CloseLinkBtnClick() {
  WatchdogTimer.setEnabled(false);
  I2CClose();
  State.CurrentStep = Step::Idle;
  showLinkClosed();
}

void TMainWindow::showLinkClosed() {
  OpenLinkBtn.setEnabled(true);
  PortEdit.setEnabled(true);
  CloseLinkBtn.setEnabled(false);
  RunBtn.setEnabled(false);
  StatusBox.setText("Link closed");
}

void TMainWindow::RunBtnClick() {
  RunBtn.setEnabled(false);
  // The first byte sets the EEPROM's address pointer.
  State.Written.assign(1, 0x00);
  State.Written.insert(State.Written.end(), State.Text.begin(), State.Text.end());
  StatusBox.setText("Writing \"" + State.Text + "\"");
  awaitEvent(Step::Writing, I2CMasterTx(kEeprom, State.Written.data(),
                                        static_cast<std::uint32_t>(State.Written.size()), 1));
}

void TMainWindow::awaitEvent(Step step, std::uint32_t result) {
  if (result != I2C_OK) {
    finishExchange(step == Step::Opening ? kExitLinkLost : kExitReadBackDiffers,
                   "The library refused the request (" + std::to_string(result) + ")");
    return;
  }
  State.CurrentStep = step;
  WatchdogTimer.setEnabled(false);  // a fresh period for every step
  WatchdogTimer.setEnabled(true);
}

void TMainWindow::WatchdogTimerTimer() {
  WatchdogTimer.setEnabled(false);
  finishExchange(kExitLinkLost, "No answer from the adapter");
}

void TMainWindow::HandleLibraryEvent(std::uint32_t eventCode) {
  report("Event " + std::to_string(eventCode) + ": " + eventName(eventCode));
  if (State.CurrentStep == Step::Idle || isSlaveEvent(eventCode)) {
    return;  // late events of a finished exchange, and what other masters do
  }
  WatchdogTimer.setEnabled(false);
  if (eventCode == I2C_EV_NOT_RESPONDING) {
    finishExchange(kExitLinkLost, "The adapter stopped answering");
    return;
  }
  const std::uint32_t expected = State.CurrentStep == Step::Opening   ? I2C_EV_OPEN_COMPLETE
                                 : State.CurrentStep == Step::Reading ? I2C_EV_MASTER_RX_COMPLETE
                                                                      : I2C_EV_MASTER_TX_COMPLETE;
  if (eventCode != expected) {
    finishExchange(kExitReadBackDiffers,
                   "The exchange ended with event " + std::to_string(eventCode));
    return;
  }
  const std::uint8_t pointer[1] = {0x00};
  const auto length = static_cast<std::uint32_t>(State.Text.size());
  switch (State.CurrentStep) {
    case Step::Opening:
      State.CurrentStep = Step::Idle;
      CloseLinkBtn.setEnabled(true);
      RunBtn.setEnabled(true);
      StatusBox.setText("Link open on COM" + std::to_string(State.PortNumber));
      if (State.Batch) {
        RunBtnClick();
      }
      break;
    case Step::Writing:  // point back at the start without a stop, then read
      awaitEvent(Step::Pointing, I2CMasterTx(kEeprom, pointer, 1, 0));
      break;
    case Step::Pointing:
      awaitEvent(Step::Reading, I2CMasterRx(kEeprom, length, 1));
      break;
    case Step::Reading: {
      std::string readBack(length, '\0');
      readBack.resize(I2CGetMasterRxMsg(length, readBack.data()));
      const bool equal = readBack == State.Text;
      finishExchange(equal ? kExitReadBackEqual : kExitReadBackDiffers,
                     "Read back \"" + readBack + "\"" + (equal ? "" : ": it differs"));
      break;
    }
    case Step::Idle:
      break;
  }
}

void TMainWindow::finishExchange(int outcome, const std::string& text) {
  State.CurrentStep = Step::Idle;
  State.Outcome = outcome;
  report(text);
  // A lost link is closed; a batch run closes its link before it ends.
  if ((outcome == kExitLinkLost || State.Batch) && !OpenLinkBtn.Enabled()) {
    CloseLinkBtnClick();
  }
  RunBtn.setEnabled(!OpenLinkBtn.Enabled());
  StatusBox.setText(text);
  if (State.Batch) {
    ui::Application().terminate(outcome);
  }
}

void TMainWindow::report(const std::string& line) {
  EventsMemo.Lines().add(line);
  if (State.Batch) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
}

}  // namespace eeprom_window
