/*
 * Builds the program's adapter chooser on the shared one, titled for this program, and makes each
 * picture button's click pass its adapter model to choose.
 */
#include "msgmanager/adapter_chooser.h"

#include <utility>

namespace msgmanager {

using adapters::AdapterModel;

TWelcomeForm::TWelcomeForm(MainWindow mainWindow)
    : AdapterChooser("Vantor Message Manager", std::move(mainWindow)) {
  // A button's name does not always match its model (BitBtn1 is the variable clock one); the model
  // passed here is the one that counts.
  BitBtn3.OnClick = [this] { choose(AdapterModel::Vantor); };
  BitBtn1.OnClick = [this] { choose(AdapterModel::VarClk); };
  VantorDUBitBtn.OnClick = [this] { choose(AdapterModel::VantorDU); };
  BitBtn2.OnClick = [this] { choose(AdapterModel::VantorNX); };
  VantorQXBitBtn.OnClick = [this] { choose(AdapterModel::VantorQX); };
  VantorLXBitBtn.OnClick = [this] { choose(AdapterModel::VantorLX); };
  DorritBitBtn.OnClick = [this] { choose(AdapterModel::Dorrit); };
}

}  // namespace msgmanager
