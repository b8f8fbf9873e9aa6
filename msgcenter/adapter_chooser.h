#pragma once
// The adapter chooser, shown at start when the command line named no model: one picture button
// per model. A button selects its model on the main window (running that model's choice
// handler and port discovery) and closes the chooser with OK; Exit ends the program.

#include "adapters/adapter_models.h"
#include "shared/adapter_pictures.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace msgcenter {

class ProgramWindows;

class TForm2 : public ui::TForm {
 public:
  explicit TForm2(ProgramWindows& windows);

  UI_FORM({.Caption = "Orrin Systems Corp. - Vantor Message Center",
           .ClientWidth = 672,
           .ClientHeight = 364,
           .BorderStyle = ui::bsDialog,
           .BorderIcons = 0,
           .Position = ui::poScreenCenter});

  UI_CONTROL(ui::TImage, Image1, this,
             {.Bounds = {500, 12, 160, 48}, .Picture = std::string(shared::kLogoPicture)});
  UI_CONTROL(ui::TLabel, Label1, this,
             {.Caption = "Vantor Message Center",
              .Bounds = {12, 12, 476, 30},
              .Font = ui::TFont{.Size = 18, .Bold = true}});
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

  UI_CONTROL(ui::TBitBtn, BitBtn3, this,
             {.Bounds = {12, 100, 153, 100},
              .Hint = "Click to Select Vantor (#VT-10)",
              .Glyph = std::string(shared::adapterPicture(adapters::AdapterModel::Vantor))});
  UI_CONTROL(ui::TBitBtn, VantorDUBitBtn, this,
             {.Bounds = {177, 100, 153, 100},
              .Hint = "Click to Select Vantor DLL/USB (#VT-40D/U)",
              .Glyph = std::string(shared::adapterPicture(adapters::AdapterModel::VantorDU))});
  UI_CONTROL(ui::TBitBtn, BitBtn1, this,
             {.Bounds = {342, 100, 153, 100},
              .Hint = "Click to Select Variable Clock (#VT-20-V)",
              .Glyph = std::string(shared::adapterPicture(adapters::AdapterModel::VarClk))});
  UI_CONTROL(ui::TBitBtn, BitBtn2, this,
             {.Bounds = {507, 100, 153, 100},
              .Hint = "Click to Select Vantor/NX (#VT-20)",
              .Glyph = std::string(shared::adapterPicture(adapters::AdapterModel::VantorNX))});
  UI_CONTROL(ui::TBitBtn, VantorQXBitBtn, this,
             {.Bounds = {12, 212, 153, 100},
              .Hint = "Click to Select Vantor/QX (#VT-30)",
              .Glyph = std::string(shared::adapterPicture(adapters::AdapterModel::VantorQX))});
  UI_CONTROL(ui::TBitBtn, VantorLXBitBtn, this,
             {.Bounds = {177, 212, 153, 100},
              .Hint = "Click to Select Vantor/LX (#VT-40)",
              .Glyph = std::string(shared::adapterPicture(adapters::AdapterModel::VantorLX))});
  UI_CONTROL(ui::TBitBtn, BitBtn4, this,
             {.Bounds = {342, 212, 153, 100},
              .Hint = "Click to Select Dorrit (#DR-70)",
              .Glyph = std::string(shared::adapterPicture(adapters::AdapterModel::Dorrit))});
  // Vantor/KX is chosen only on the command line.
  UI_CONTROL(ui::TBitBtn, DorritBitBtn, this,
             {.Bounds = {507, 212, 153, 100},
              .Hint = "Click to Select Vantor/KX (#VT-60)",
              .Visible = false,
              .Glyph = std::string(shared::adapterPicture(adapters::AdapterModel::VantorKX))});

  UI_CONTROL(ui::TButton, ExitBtn, this, {.Caption = "Exit", .Bounds = {588, 327, 72, 25}});
  // Never shown: the one way a picture button ends the chooser with OK.
  UI_CONTROL(ui::TButton, OkBtn, this,
             {.Caption = "OK", .Bounds = {0, 0, 0, 0}, .Visible = false, .ModalResult = ui::mrOk});

  void VantorBtnClick();
  void VantorDUBitBtnClick();
  void VarClkBtnClick();
  void VantorNXBtnClick();
  void VantorQXBtnClick();
  void VantorLXBtnClick();
  void DorritBtnClick();
  void VantorKXBtnClick();
  void ExitBtnClick();

 private:
  void choose(adapters::AdapterModel model);

  ProgramWindows& windows_;
};

}  // namespace msgcenter
