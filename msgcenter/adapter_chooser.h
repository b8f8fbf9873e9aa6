#pragma once
// The adapter chooser, shown at start when the command line named no model: the chooser both
// programs share (shared/adapter_chooser.h) with the Message Center's picture buttons. A button
// selects its model on the main window and closes the chooser with OK; Exit ends the program.

#include "adapters/adapter_models.h"
#include "shared/adapter_chooser.h"

namespace msgcenter {

class TForm2 : public shared::AdapterChooser {
 public:
  // `mainWindow`: what a choice does on the main window.
  explicit TForm2(MainWindow mainWindow);

  // The common controls are the shared chooser's.
  UI_FORM(AdapterChooser::form());

  UI_CONTROL(ui::TBitBtn, BitBtn3, this,
             pictureButton(adapters::AdapterModel::Vantor, 0, "Click to Select Vantor (#VT-10)"));
  UI_CONTROL(ui::TBitBtn, VantorDUBitBtn, this,
             pictureButton(adapters::AdapterModel::VantorDU, 1,
                           "Click to Select Vantor DLL/USB (#VT-40D/U)"));
  UI_CONTROL(ui::TBitBtn, BitBtn1, this,
             pictureButton(adapters::AdapterModel::VarClk, 2,
                           "Click to Select Variable Clock (#VT-20-V)"));
  UI_CONTROL(ui::TBitBtn, BitBtn2, this,
             pictureButton(adapters::AdapterModel::VantorNX, 3,
                           "Click to Select Vantor/NX (#VT-20)"));
  UI_CONTROL(ui::TBitBtn, VantorQXBitBtn, this,
             pictureButton(adapters::AdapterModel::VantorQX, 4,
                           "Click to Select Vantor/QX (#VT-30)"));
  UI_CONTROL(ui::TBitBtn, VantorLXBitBtn, this,
             pictureButton(adapters::AdapterModel::VantorLX, 5,
                           "Click to Select Vantor/LX (#VT-40)"));
  UI_CONTROL(ui::TBitBtn, BitBtn4, this,
             pictureButton(adapters::AdapterModel::Dorrit, 6, "Click to Select Dorrit (#DR-70)"));
  // Vantor/KX is chosen only on the command line. The system's description names its hidden
  // button `DorritBitBtn`; its handler is VantorKXBtnClick.
  UI_CONTROL(ui::TBitBtn, DorritBitBtn, this,
             pictureButton(adapters::AdapterModel::VantorKX, 7,
                           "Click to Select Vantor/KX (#VT-60)", false));

  void VantorBtnClick();
  void VantorDUBitBtnClick();
  void VarClkBtnClick();
  void VantorNXBtnClick();
  void VantorQXBtnClick();
  void VantorLXBtnClick();
  void DorritBtnClick();
  void VantorKXBtnClick();
};

}  // namespace msgcenter
