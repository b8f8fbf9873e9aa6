/*
 * Links the two data dialogs to the main window's text, checking the edited text on OK before it
 * goes back.
 */
#include "msgmanager/data_edit_dialogs.h"

#include "adapters/warning_report.h"
#include "ui/dialogs.h"

namespace msgmanager {

DataEditDialog::DataEditDialog(ui::TEdit& mainWindowText, std::string invalidText)
    : mainWindowText_(mainWindowText), invalidText_(std::move(invalidText)) {
  OnShow = [this] { FormShow(); };
}

// Must run before the dialog is shown or OK is pressed, since FormShow and OKBitBtnClick both
// dereference editor_, which stays null until then.
void DataEditDialog::attach(ui::TEdit& editor, ui::TBitBtn& okButton) {
  editor_ = &editor;
  okButton.OnClick = [this] { OKBitBtnClick(); };
}

void DataEditDialog::FormShow() {
  // Each show starts again from the main window's text, so an edit left behind by Cancel is lost.
  editor_->setText(mainWindowText_.Text());
}

void DataEditDialog::OKBitBtnClick() {
  std::array<std::uint8_t, kTxDataSize> bytes{};
  // ParseDataText returns a negative value for text it cannot read; bytes is only scratch space
  // for this check.
  if (ParseDataText(editor_->Text(), bytes) < 0) {
    ui::messageBox(invalidText_, std::string(adapters::kWarningCaption));
    setModalResult(ui::mrNone);  // the dialog stays open
    return;
  }
  // Reached only when the check passed, so OK never copies text that failed it.
  mainWindowText_.setText(editor_->Text());
}

TForm9::TForm9(ui::TEdit& sendData) : DataEditDialog(sendData, "Invalid Master Tx Data") {
  attach(SendData2, OKBitBtn);
}

TForm8::TForm8(ui::TEdit& slaveDataEdit) : DataEditDialog(slaveDataEdit, "Invalid Slave Tx Data") {
  attach(SlaveDataEdit2, OKBitBtn);
}

}  // namespace msgmanager
