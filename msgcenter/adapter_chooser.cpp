/*
 * Connects each picture button to a handler that passes that button's adapter model to choose(),
 * the shared chooser's way to select a model on the main window and close with OK. Button names do
 * not follow the models (BitBtn1 selects VarClk), so this mapping alone decides which picture
 * picks which model.
 */
#include "msgcenter/adapter_chooser.h"

#include <utility>

namespace msgcenter {

using adapters::AdapterModel;

// Every handler captures this, so the chooser must stay at the address where it was built for as
// long as its buttons can be clicked.
TForm2::TForm2(MainWindow mainWindow)
    : AdapterChooser("Vantor Message Center", std::move(mainWindow)) {
  BitBtn3.OnClick = [this] { VantorBtnClick(); };
  VantorDUBitBtn.OnClick = [this] { VantorDUBitBtnClick(); };
  BitBtn1.OnClick = [this] { VarClkBtnClick(); };
  BitBtn2.OnClick = [this] { VantorNXBtnClick(); };
  VantorQXBitBtn.OnClick = [this] { VantorQXBtnClick(); };
  VantorLXBitBtn.OnClick = [this] { VantorLXBtnClick(); };
  BitBtn4.OnClick = [this] { DorritBtnClick(); };
  DorritBitBtn.OnClick = [this] { VantorKXBtnClick(); };
}

void TForm2::VantorBtnClick() {
  choose(AdapterModel::Vantor);
}
void TForm2::VantorDUBitBtnClick() {
  choose(AdapterModel::VantorDU);
}
void TForm2::VarClkBtnClick() {
  choose(AdapterModel::VarClk);
}
void TForm2::VantorNXBtnClick() {
  choose(AdapterModel::VantorNX);
}
void TForm2::VantorQXBtnClick() {
  choose(AdapterModel::VantorQX);
}
void TForm2::VantorLXBtnClick() {
  choose(AdapterModel::VantorLX);
}
void TForm2::DorritBtnClick() {
  choose(AdapterModel::Dorrit);
}
void TForm2::VantorKXBtnClick() {
  choose(AdapterModel::VantorKX);
}

}  // namespace msgcenter
