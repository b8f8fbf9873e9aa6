#pragma once
// The adapter chooser both programs show at start: a title, the line "Select Your I2C Bus Host
// Adapter" with its raised "2", a tagline, the logo, one picture button per model (153 by 100
// pixels, four to a row), a small Exit and a hidden OK. A picture button shows the main window,
// selects its model there (which runs that model's choice handler and port discovery) and ends
// the chooser with OK; Exit closes the main window and the chooser, which ends the program.
//
// Each program's chooser derives from this: it declares its picture buttons, with the names
// and hints its description gives, and hands them to `choose`.

#include <functional>
#include <string>
#include <string_view>

#include "adapters/adapter_models.h"
#include "shared/adapter_pictures.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace shared {

class AdapterChooser : public ui::TForm {
 public:
  // What the program's main window does for the chooser.
  struct MainWindow {
    std::function<void()> show;
    std::function<void(adapters::AdapterModel)> selectModel;
    std::function<void()> close;
  };

  // The picture button of `model` at place `slot` (0 to 7, four to a row).
  static ui::TBitBtn::Properties pictureButton(adapters::AdapterModel model, int slot,
                                               std::string hint, bool visible = true);

  // The form both programs declare: they have always carried the Message Center's caption.
  static ui::TForm::Properties form();

  // The window's common controls; the program's own picture buttons follow them.
  UI_CONTROL(ui::TImage, Image1, this,
             {.Bounds = {500, 12, 160, 48}, .Picture = std::string(kLogoPicture)});
  UI_CONTROL(ui::TLabel, Label1, this,
             {.Bounds = {12, 12, 476, 30}, .Font = ui::TFont{.Size = 18, .Bold = true}});
  // "I2C" with the 2 raised into the gap.
  UI_CONTROL(ui::TLabel, Label2, this,
             {.Caption = "Select Your I  C Bus Host Adapter",
              .Bounds = {12, 48, 320, 20},
              .Font = ui::TFont{.Size = 12}});
  UI_CONTROL(ui::TLabel, Label3, this,
             {.Caption = "2", .Bounds = {101, 45, 8, 12}, .Font = ui::TFont{.Size = 8}});
  UI_CONTROL(ui::TLabel, Label4, this,
             {.Caption = "Vantor\u2122 host adapters put a PC on the I2C bus, on a serial port "
                         "or USB.",
              .Bounds = {12, 72, 648, 16},
              .Font = ui::TFont{.Italic = true}});
  UI_CONTROL(ui::TButton, ExitBtn, this, {.Caption = "Exit", .Bounds = {588, 327, 72, 25}});
  // Never shown: the one way a picture button ends the chooser with OK.
  UI_CONTROL(ui::TButton, OkBtn, this,
             {.Caption = "OK", .Bounds = {0, 0, 0, 0}, .Visible = false, .ModalResult = ui::mrOk});

  // A picture button's click: the model chosen on the main window, the chooser ended with OK.
  void choose(adapters::AdapterModel model);
  void ExitBtnClick();

 protected:
  // `title`: the program's name over the buttons.
  AdapterChooser(std::string_view title, MainWindow mainWindow);

 private:
  MainWindow mainWindow_;
};

}  // namespace shared
