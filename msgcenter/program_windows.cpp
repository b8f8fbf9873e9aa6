#include "msgcenter/program_windows.h"

#include "msgcenter/adapter_chooser.h"
#include "msgcenter/edit_msg_dlg.h"
#include "msgcenter/error_window.h"
#include "msgcenter/info_windows.h"
#include "msgcenter/main_window.h"
#include "shared/var_clk_select_form.h"
#include "ui/application.h"

namespace msgcenter {

namespace {

// Builds a window and registers it with the application, which runs its creation step.
template <class Form, class... Arguments>
std::unique_ptr<Form> create(Arguments&&... arguments) {
  auto form = std::make_unique<Form>(std::forward<Arguments>(arguments)...);
  ui::Application().createForm(*form);
  return form;
}

}  // namespace

ProgramWindows::ProgramWindows(std::vector<std::string> arguments) {
  form1_ = create<TForm1>(*this, std::move(arguments));  // the main form
  form2_ = create<TForm2>(*this);
  editMsgDlg_ = create<TEditMsgDlg>(form1_->State.EditedMessage);
  aboutBox_ = create<TAboutBox>();
  revReport_ = create<TRevReport>();
  readMe_ = create<TReadMe>();
  form4_ = create<TForm4>();
  editMsgDlg_->setQuickStart(*form4_);  // the editor's Help button shows the Quick Start
  varClkSelectForm_ = create<shared::TVarClkSelectForm>(form1_->State.VarClockControl);
  errForm_ = create<TErrForm>(form1_->State);
}

ProgramWindows::~ProgramWindows() = default;

}  // namespace msgcenter
