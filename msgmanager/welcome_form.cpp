/*
 * Builds the welcome form as an AdapterChooser whose show, selectModel and close callbacks act on
 * the main window reached through ProgramWindows, and wires each model button's click to choose
 * with that button's adapter model.
 */
#include "msgmanager/welcome_form.h"

#include "msgmanager/main_window.h"
#include "msgmanager/program_windows.h"

namespace msgmanager {

using adapters::AdapterModel;

// The callbacks capture windows by reference, so that object must outlive this form.
TWelcomeForm::TWelcomeForm(ProgramWindows& windows)
    : AdapterChooser("Vantor Message Manager",
                     {.show = [&windows] { windows.Main().show(); },
                      .selectModel = [&windows](AdapterModel m) { windows.Main().selectModel(m); },
                      .close = [&windows] { windows.Main().close(); }}) {
  BitBtn3.OnClick = [this] { choose(AdapterModel::Vantor); };
  BitBtn1.OnClick = [this] { choose(AdapterModel::VarClk); };
  VantorDUBitBtn.OnClick = [this] { choose(AdapterModel::VantorDU); };
  BitBtn2.OnClick = [this] { choose(AdapterModel::VantorNX); };
  VantorQXBitBtn.OnClick = [this] { choose(AdapterModel::VantorQX); };
  VantorLXBitBtn.OnClick = [this] { choose(AdapterModel::VantorLX); };
  DorritBitBtn.OnClick = [this] { choose(AdapterModel::Dorrit); };
}

}  // namespace msgmanager
