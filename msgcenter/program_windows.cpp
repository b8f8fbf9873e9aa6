/*
 * Creates each of the program's windows once, the main form first, because the message editor, the
 * variable clock dialog and the error window are each handed a part of its State to share.
 */
#include "msgcenter/program_windows.h"

#include "msgcenter/adapter_chooser.h"
#include "msgcenter/edit_msg_dlg.h"
#include "msgcenter/error_window.h"
#include "msgcenter/info_windows.h"
#include "msgcenter/main_window.h"
#include "shared/var_clk_select_form.h"
#include "ui/application.h"

namespace msgcenter {

using ui::createForm;

ProgramWindows::ProgramWindows(std::vector<std::string> arguments) {
  form1_ = createForm<TForm1>(*this, std::move(arguments));  // the main form
  // The chooser reaches the main form only through these three callbacks, which read form1_ when
  // they are called.
  form2_ = createForm<TForm2>(shared::AdapterChooser::MainWindow{
      .show = [this] { form1_->show(); },
      .selectModel = [this](adapters::AdapterModel model) { form1_->selectModel(model); },
      .close = [this] { form1_->close(); }});
  editMsgDlg_ = createForm<TEditMsgDlg>(form1_->State.EditedMessage);
  aboutBox_ = createForm<TAboutBox>();
  revReport_ = createForm<TRevReport>();
  readMe_ = createForm<TReadMe>();
  // Created before the next call, which hands it to the editor.
  form4_ = createForm<TForm4>();
  editMsgDlg_->setQuickStart(*form4_);  // the editor's Help button shows the Quick Start
  varClkSelectForm_ = createForm<shared::TVarClkSelectForm>(form1_->State.VarClockControl);
  errForm_ = createForm<TErrForm>(form1_->State);
}

ProgramWindows::~ProgramWindows() = default;

}  // namespace msgcenter
