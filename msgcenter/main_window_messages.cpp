// The message list on the grid: a message is one row of six text cells, the list is the run of
// occupied rows from the top, and every edit goes through the message editor. Nothing is
// edited while the list is being sent.

#include "msgcenter/edit_msg_dlg.h"
#include "msgcenter/main_window.h"
#include "msgcenter/program_windows.h"
#include "ui/dialogs.h"

namespace msgcenter {

namespace {

bool isFree(const ui::TStringGrid& grid, int row) {
  return !isOccupied(grid.Rows(row));
}

}  // namespace

bool TForm1::isSending() const {
  return MasterTxBtn.Caption() != "Send";
}

void TForm1::MsgStrGridDblClick() {
  const int row = MsgStrGrid.Row();
  if (isSending() || (row > 0 && isFree(MsgStrGrid, row - 1))) {
    return;  // a message is added only right after the last one
  }
  if (!isFree(MsgStrGrid, row) &&
      !LoadRowIntoEditedMessage(MsgStrGrid.Rows(row), State.EditedMessage)) {
    const std::size_t bytes = dataByteCount(MsgStrGrid.Cells(kDataColumn, row));
    ui::messageDlg(oversizedMessageWarning(row, bytes), ui::mtWarning, ui::mbOK);
    return;
  }
  if (windows_.MessageEditor().showModal() == ui::mrOk) {
    storeEditedMessage(row);
  }
}

void TForm1::MsgStrGridKeyDown(ui::Word& key, ui::TShiftState /*shift*/) {
  if (key == ui::VK_INSERT) {
    key = 0;
    insertMessage();
  } else if (key == ui::VK_DELETE) {
    key = 0;
    deleteMessage();
  }
}

// The editor opens with the last message it showed, not the row's own.
void TForm1::insertMessage() {
  const int row = MsgStrGrid.Row();
  if (isSending() || (row > 0 && isFree(MsgStrGrid, row - 1))) {
    return;
  }
  if (windows_.MessageEditor().showModal() != ui::mrOk) {
    return;
  }
  if (!isFree(MsgStrGrid, row)) {
    EnsureSpareRow();
    for (int k = MsgStrGrid.RowCount() - 1; k > row; --k) {
      MoveRowContent(k - 1, k);
      MsgStrGrid.setCells(kNumberColumn, k, std::to_string(k + 1));
    }
  }
  storeEditedMessage(row);
}

void TForm1::deleteMessage() {
  const int row = MsgStrGrid.Row();
  if (isSending() || isFree(MsgStrGrid, row)) {
    return;
  }
  const int last = MsgStrGrid.RowCount() - 1;
  if (row == last) {
    clearMessage(row);
    return;
  }
  for (int i = row; i < last; ++i) {
    MoveRowContent(i + 1, i);
    MsgStrGrid.setCells(kNumberColumn, i, std::to_string(i + 1));
    clearMessage(i + 1);
  }
  if (MsgStrGrid.RowCount() > kMinimumMessageRows) {
    MsgStrGrid.setRowCount(MsgStrGrid.RowCount() - 1);
  }
}

void TForm1::storeEditedMessage(int row) {
  MessageRow cells;
  StoreEditedMessage(State.EditedMessage, cells);
  for (int col = kAddressColumn; col < kMessageColumns; ++col) {
    MsgStrGrid.setCells(col, row, cells[static_cast<std::size_t>(col)]);
  }
  EnsureSpareRow();
}

void TForm1::clearMessage(int row) {
  for (int col = kAddressColumn; col < kMessageColumns; ++col) {
    MsgStrGrid.setCells(col, row, "");
  }
}

void TForm1::MoveRowContent(int source, int target) {
  for (int col = kAddressColumn; col < kMessageColumns; ++col) {
    MsgStrGrid.setCells(col, target, MsgStrGrid.Cells(col, source));
  }
}

void TForm1::EnsureSpareRow() {
  const int last = MsgStrGrid.RowCount() - 1;
  if (isFree(MsgStrGrid, last)) {
    return;
  }
  MsgStrGrid.setRowCount(last + 2);
  MsgStrGrid.setCells(kNumberColumn, last + 1, std::to_string(last + 2));
}

void TForm1::ClearMessageList() {
  setCaption(std::string(kMainWindowTitle));
  AutoRepeat.setChecked(false);
  SendOnAlert.setChecked(false);
  const int before = MsgStrGrid.RowCount();
  MsgStrGrid.setRowCount(kInitialMessageRows);
  for (int row = 0; row < kInitialMessageRows; ++row) {
    clearMessage(row);
    // Rows the grid had lost to deletes come back with their numbers; the others keep theirs,
    // which a dragged row carried with it.
    if (row >= before) {
      MsgStrGrid.setCells(kNumberColumn, row, std::to_string(row + 1));
    }
  }
  MsgStrGrid.setRow(0);
  MsgStrGrid.setCol(kDataColumn);
  MsgStrGrid.setFocus();
}

}  // namespace msgcenter
