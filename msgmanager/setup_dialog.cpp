#include "msgmanager/setup_dialog.h"

#include "msgmanager/main_window.h"
#include "msgmanager/program_windows.h"

namespace msgmanager {

TForm4::TForm4(ProgramWindows& windows) : windows_(windows) {
  OKBitBtn.OnClick = [this] { OKBitBtnClick(); };
}

void TForm4::OKBitBtnClick() {
  I2CLinkRecord& record = windows_.Main().State.LinkRecord;
  record.ComPortNo =
      static_cast<std::uint8_t>(integerOf(ComportListBox.SelectedText()).value_or(0));
}

AsciiOpenChoices TForm4::asciiOpenChoices() const {
  const I2CLinkRecord& record = windows_.Main().State.LinkRecord;
  AsciiOpenChoices choices;
  choices.BaudRate = BaudRate57_6.Checked() ? 57600 : BaudRate115_2.Checked() ? 115200 : 19200;
  choices.HostSlaveAddr = record.HostSlaveAddr;
  choices.SlaveRxGCEnable = record.SlaveRxGCEnable;
  return choices;
}

}  // namespace msgmanager
