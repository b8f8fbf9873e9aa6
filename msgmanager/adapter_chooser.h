#pragma once
// The adapter chooser shown at start: the chooser both programs share (shared/adapter_chooser.h)
// with the Message Manager's seven picture buttons. A button shows the main window, checks its
// model's button there (which runs that model's choice handler and port discovery) and ends the
// chooser with OK; Exit closes the main window and the chooser, which ends the program.

#include "adapters/adapter_models.h"
#include "shared/adapter_chooser.h"

namespace msgmanager {

class TWelcomeForm : public shared::AdapterChooser {
 public:
  // `mainWindow`: what a choice does on the main window.
  explicit TWelcomeForm(MainWindow mainWindow);

  // The common controls are the shared chooser's.
  UI_FORM(AdapterChooser::form());

  UI_CONTROL(ui::TBitBtn, BitBtn3, this,
             pictureButton(adapters::AdapterModel::Vantor, 0, "Click to Select Vantor (#VT-10)"));
  UI_CONTROL(ui::TBitBtn, BitBtn1, this,
             pictureButton(adapters::AdapterModel::VarClk, 1,
                           "Click to Select Variable Clock (#VT-20-V)"));
  UI_CONTROL(ui::TBitBtn, VantorDUBitBtn, this,
             pictureButton(adapters::AdapterModel::VantorDU, 2,
                           "Click to Select Vantor DLL/USB (#VT-10D/U)"));
  UI_CONTROL(ui::TBitBtn, BitBtn2, this,
             pictureButton(adapters::AdapterModel::VantorNX, 3,
                           "Click to Select Vantor/NX (#VT-20)"));
  UI_CONTROL(ui::TBitBtn, VantorQXBitBtn, this,
             pictureButton(adapters::AdapterModel::VantorQX, 4,
                           "Click to Select Vantor/QX (#VT-30)"));
  UI_CONTROL(ui::TBitBtn, VantorLXBitBtn, this,
             pictureButton(adapters::AdapterModel::VantorLX, 5,
                           "Click to Select Vantor/LX (#VT-40)"));
  UI_CONTROL(ui::TBitBtn, DorritBitBtn, this,
             pictureButton(adapters::AdapterModel::Dorrit, 6, "Click to Select dorrit (#DR-70)"));
};

}  // namespace msgmanager
