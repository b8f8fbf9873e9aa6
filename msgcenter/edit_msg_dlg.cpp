#include "msgcenter/edit_msg_dlg.h"

#include <algorithm>

#include "msgcenter/info_windows.h"
#include "ui/dialogs.h"

namespace msgcenter {

TEditMsgDlg::TEditMsgDlg(EditedMessage& message) : message_(message) {
  showDataCells(std::vector<std::string>(kDataCells));
  OnShow = [this] { FormShow(); };
  DirectionRadioGroup.OnClick = [this] { DirectionRadioGroupClick(); };
  VisibleOKBtn.OnClick = [this] { VisibleOKBtnClick(); };
  OKBtn.OnClick = [this] { OKBtnClick(); };
  CancelBtn.OnClick = [this] { CancelBtnClick(); };
  MsgStrGrid.OnKeyDown = [this](ui::Word& key, ui::TShiftState shift) {
    MsgStrGridKeyDown(key, shift);
  };
  Button1.OnClick = [this] { Button1Click(); };
}

void TEditMsgDlg::FormShow() {
  DestAddrListBox.setItemIndex(addressIndexOf(message_.Address));
  DirectionRadioGroup.setItemIndex(message_.IsRead ? kReadItem : kWriteItem);
  doStopRadioGroup.setItemIndex(message_.DoStop ? kYesItem : kNoItem);
  PostDelayListBox.setItemIndex(delayIndexOf(message_.Delay));
  BytesToReadListBox.setItemIndex(readCountIndexOf(message_.ReadCount));
  // Choosing the direction that is already chosen runs no click: show its box all the same.
  DirectionRadioGroupClick();
  // Columns that Insert added last time hold nothing a message can carry: back to one cell per
  // byte.
  showDataCells(dataCellsOf(message_.Data));
  makeDataCellCurrent(0);
}

void TEditMsgDlg::DirectionRadioGroupClick() {
  const bool isRead = DirectionRadioGroup.ItemIndex() == kReadItem;
  ReadParametersGroupBox.setVisible(isRead);
  WriteParametersGroupBox.setVisible(!isRead);
  if (isRead) {
    BytesToReadListBox.setFocus();
  } else {
    makeDataCellCurrent(0);
    MsgStrGrid.setFocus();
  }
}

void TEditMsgDlg::VisibleOKBtnClick() {
  // Address, direction and stop are kept even when the message is refused: the next opening
  // shows them again.
  message_.Address = addressOfIndex(std::max(DestAddrListBox.ItemIndex(), 0));
  message_.IsRead = DirectionRadioGroup.ItemIndex() == kReadItem;
  message_.DoStop = doStopRadioGroup.ItemIndex() == kYesItem;

  if (message_.IsRead && message_.Address == 0) {
    ui::messageDlg(std::string(kBroadcastReadWarning), ui::mtWarning, ui::mbOK);
    DestAddrListBox.setFocus();
    return;
  }
  const DataCellsText data = dataTextOfCells(MsgStrGrid.Rows(kDataRow));
  // A read carries no data: its cells are hidden, and a refusal would point at a cell the user
  // cannot see.
  if (data.RefusedCell && !message_.IsRead) {
    makeDataCellCurrent(*data.RefusedCell);
    MsgStrGrid.setFocus();
    ui::messageDlg(std::string(data.TooManyBytes ? kTooManyBytesWarning : kInvalidDataWarning),
                   ui::mtWarning, ui::mbOK);
    return;
  }
  message_.Delay = delayOfIndex(std::max(PostDelayListBox.ItemIndex(), 0));
  message_.ReadCount = readCountOfIndex(std::max(BytesToReadListBox.ItemIndex(), 0));
  message_.Data = data.Text;
  OKBtn.click();
}

void TEditMsgDlg::OKBtnClick() {
  setModalResult(ui::mrOk);
}

void TEditMsgDlg::CancelBtnClick() {
  setModalResult(ui::mrCancel);
}

void TEditMsgDlg::MsgStrGridKeyDown(ui::Word& key, ui::TShiftState /*shift*/) {
  if (key != ui::VK_INSERT && key != ui::VK_DELETE) {
    return;
  }
  // An open in-place editor would go on showing the text of the cell before the shift.
  MsgStrGrid.setEditorMode(false);
  std::vector<std::string> cells = MsgStrGrid.Rows(kDataRow);
  if (key == ui::VK_INSERT) {
    insertDataCell(cells, MsgStrGrid.Col());
  } else {
    deleteDataCell(cells, MsgStrGrid.Col());
  }
  showDataCells(cells);
  key = 0;
}

void TEditMsgDlg::Button1Click() {
  if (quickStart_ != nullptr) {
    quickStart_->show();
  }
}

void TEditMsgDlg::showDataCells(const std::vector<std::string>& cells) {
  MsgStrGrid.setColCount(static_cast<int>(cells.size()));
  for (int col = 0; col < MsgStrGrid.ColCount(); ++col) {
    MsgStrGrid.setCells(col, kByteNumberRow, std::to_string(col + 1));
    MsgStrGrid.setCells(col, kDataRow, cells[static_cast<std::size_t>(col)]);
  }
}

void TEditMsgDlg::makeDataCellCurrent(int cell) {
  MsgStrGrid.setRow(kDataRow);
  MsgStrGrid.setCol(cell);
}

}  // namespace msgcenter
