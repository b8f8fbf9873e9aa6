// The File menu's list commands: New List, Open List, Save List and Save List As, also run by
// the command line's AUTOLOAD and AUTOSAVE. The open dialog's file name is the current list
// file, which Save List writes; the save dialog's is the name Save List As proposes.

#include "msgcenter/main_window.h"
#include "ui/application.h"

namespace msgcenter {

namespace {

// Shows the hourglass for as long as it lives.
class BusyCursor {
 public:
  BusyCursor() { ui::Application().setCursor(ui::crHourGlass); }
  ~BusyCursor() { ui::Application().setCursor(ui::crDefault); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

void TForm1::MenuFileNewListClick() {
  OpenDialog1.setFileName("");
  ClearMessageList();
}

void TForm1::MenuFileOpenListClick() {
  if (!State.AutoLoadFileName.empty()) {
    OpenDialog1.setFileName(State.AutoLoadFileName);
  } else {
    if (OpenDialog1.InitialDir().empty()) {
      OpenDialog1.setInitialDir(preparedFolder(State.MessageListFolder));
    }
    if (!OpenDialog1.execute()) {
      return;
    }
  }
  const std::string fileName = OpenDialog1.FileName();

  BusyCursor busy;
  const ListFileReadResult result = readListFile(fileName);
  switch (result.Failure) {
    case ListFileReadFailure::CannotOpen:
      noteUnattendedFailure();
      ui::messageBox(std::string(readFailureMessage(result.Failure)),
                     std::string(kListFileErrorCaption));
      return;
    case ListFileReadFailure::InvalidHeader:
      noteUnattendedFailure();
      ui::messageDlg(std::string(readFailureMessage(result.Failure)), ui::mtWarning, ui::mbOK);
      return;
    case ListFileReadFailure::CannotRead:
    case ListFileReadFailure::None:
      break;
  }
  if (!result.Contents.Version) {
    // A read error before the header: the list stays as it was.
    noteUnattendedFailure();
    ui::messageBox(std::string(readFailureMessage(result.Failure)),
                   std::string(kListFileErrorCaption));
    SaveDialog1.setFileName(fileName);
    return;
  }

  ClearMessageList();
  // Row by row, each followed by EnsureSpareRow, as the grid grows by one row at a time.
  int row = 0;
  for (const MessageRow& message : result.Contents.Rows) {
    for (int col = kAddressColumn; col < kMessageColumns; ++col) {
      MsgStrGrid.setCells(col, row, message[static_cast<std::size_t>(col)]);
    }
    EnsureSpareRow();
    ++row;
  }
  for (const ListFileOption option : result.Contents.Options) {
    switch (option) {
      case ListFileOption::AutoRepeatOn:
      case ListFileOption::AutoRepeatOff:
        AutoRepeat.setChecked(option == ListFileOption::AutoRepeatOn);
        break;
      case ListFileOption::SendOnIntOn:
      case ListFileOption::SendOnIntOff:
        // Its click rule takes it back for a model without an /INT input.
        SendOnAlert.setChecked(option == ListFileOption::SendOnIntOn);
        break;
    }
  }

  if (result.Failure == ListFileReadFailure::CannotRead) {
    noteUnattendedFailure();
    ui::messageBox(std::string(readFailureMessage(result.Failure)),
                   std::string(kListFileErrorCaption));
  } else if (isOccupied(MsgStrGrid.Rows(0))) {
    MsgStrGrid.setRow(0);
    MsgStrGrid.setCol(kDataColumn);
    MsgStrGrid.setFocus();
    setCaption(captionWithListFile(fileName));
  }
  SaveDialog1.setFileName(fileName);
  if (const std::optional<std::string> warning = listFileWarning(result.Contents)) {
    showListFileWarning(*warning);
  }
}

void TForm1::MenuFileSaveListClick() {
  if (!State.AutoSaveFileName.empty()) {
    OpenDialog1.setFileName(State.AutoSaveFileName);
    State.AutoSaveFileName.clear();
  }
  if (OpenDialog1.FileName().empty()) {
    MenuFileSaveListAsClick();
    return;
  }
  const std::string fileName = OpenDialog1.FileName();
  const ListFileText text = formatListFile(
      MsgStrGrid.RowCount(),
      [this](int row) { return std::span<const std::string>(MsgStrGrid.Rows(row)); },
      AutoRepeat.Checked(), SendOnAlert.Checked());
  const ListFileWriteResult result = writeListFile(fileName, text.Bytes);
  if (result.Failure != ListFileWriteFailure::None) {
    noteUnattendedFailure();
    ui::messageBox(std::string(writeFailureMessage(result.Failure)),
                   std::string(kListFileErrorCaption));
    return;
  }
  setCaption(captionWithListFile(fileName));
  // After an AUTOSAVE, back to the list file that was open before.
  OpenDialog1.setFileName(SaveDialog1.FileName());
  if (const std::optional<std::string> warning = leftOutWarning(text)) {
    showListFileWarning(*warning);
  }
}

void TForm1::MenuFileSaveListAsClick() {
  SaveDialog1.setInitialDir(preparedFolder(State.MessageListFolder));
  if (!SaveDialog1.execute()) {
    return;
  }
  OpenDialog1.setFileName(SaveDialog1.FileName());
  MenuFileSaveListClick();
}

void TForm1::showListFileWarning(const std::string& text) {
  ui::messageDlg(text, ui::mtWarning, ui::mbOK);
}

// A list that an unattended run could not load or save makes its exit status say so.
void TForm1::noteUnattendedFailure() {
  State.RunReports.note(RunReport::ErrorReport);
}

}  // namespace msgcenter
