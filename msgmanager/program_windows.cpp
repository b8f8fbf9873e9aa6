/*
 * Creates every window of the program in the constructor, one after another, handing each what it
 * works on: the shared state and the serial list to the setup dialog, the two edit controls to the
 * data dialogs, and lambdas into the main window to the chooser and the setup dialog. Once both
 * exist, the setup dialog is joined to the quick-start and clock windows.
 */
#include "msgmanager/program_windows.h"

#include "msgmanager/adapter_chooser.h"
#include "msgmanager/data_edit_dialogs.h"
#include "msgmanager/info_windows.h"
#include "msgmanager/main_window.h"
#include "msgmanager/setup_dialog.h"
#include "msgmanager/status_window.h"
#include "shared/var_clk_select_form.h"
#include "ui/application.h"

namespace msgmanager {

using ui::createForm;

ProgramWindows::ProgramWindows() {
  main_ = createForm<TMain>(*this);  // the main form
  form2_ = createForm<TForm2>();
  // The setup dialog writes its status lines to the main window's events pane through this lambda.
  form4_ = createForm<TForm4>(main_->State, main_->SNListBox,
                              [this](const std::string& line) { main_->AddEventLine(line); });
  aboutBox_ = createForm<TAboutBox>();
  readMe_ = createForm<TReadMe>();
  revReport_ = createForm<TRevReport>();
  form7_ = createForm<TForm7>();
  form8_ = createForm<TForm8>(main_->SlaveDataEdit);
  form9_ = createForm<TForm9>(main_->SendData);
  welcomeForm_ = createForm<TWelcomeForm>(shared::AdapterChooser::MainWindow{
      .show = [this] { main_->show(); },
      .selectModel = [this](adapters::AdapterModel model) { main_->selectModel(model); },
      .close = [this] { main_->close(); }});
  varClkSelectForm_ = createForm<shared::TVarClkSelectForm>(main_->State.VarClockControl);
  // The setup dialog's buttons show these two, which are made after it.
  form4_->setQuickStart(*form7_);
  form4_->setVarClockDialog(*varClkSelectForm_);
}

// Defined here, where every window class is complete, as unique_ptr needs to destroy them.
ProgramWindows::~ProgramWindows() = default;

}  // namespace msgmanager
