#include "msgmanager/program_windows.h"

#include "msgmanager/data_edit_dialogs.h"
#include "msgmanager/info_windows.h"
#include "msgmanager/main_window.h"
#include "msgmanager/setup_dialog.h"
#include "msgmanager/status_window.h"
#include "msgmanager/welcome_form.h"
#include "shared/var_clk_select_form.h"
#include "ui/application.h"

namespace msgmanager {

using ui::createForm;

ProgramWindows::ProgramWindows() {
  main_ = createForm<TMain>(*this);  // the main form
  form2_ = createForm<TForm2>();
  form4_ = createForm<TForm4>(*this);
  aboutBox_ = createForm<TAboutBox>();
  readMe_ = createForm<TReadMe>();
  revReport_ = createForm<TRevReport>();
  form7_ = createForm<TForm7>();
  form8_ = createForm<TForm8>(main_->SlaveDataEdit);
  form9_ = createForm<TForm9>(main_->SendData);
  welcomeForm_ = createForm<TWelcomeForm>(*this);
  varClkSelectForm_ = createForm<shared::TVarClkSelectForm>(main_->State.VarClockControl);
}

ProgramWindows::~ProgramWindows() = default;

}  // namespace msgmanager
