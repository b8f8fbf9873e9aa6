#pragma once
// The Help menu's windows: Quick Start (modeless, so it can stay open beside the main window and
// the message editor), ReadMe, Revision Report and About (modal). Each is created once at start
// and reused; their texts are in info_texts.h.

#include <string>

#include "msgcenter/about_pictures.h"
#include "msgcenter/info_texts.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace msgcenter {

// Quick Start.
class TForm4 : public ui::TForm {
 public:
  TForm4();

  UI_FORM({.Caption = "Quick Start",
           .ClientWidth = 500,
           .ClientHeight = 400,
           .BorderStyle = ui::bsSingle,
           .BorderIcons = ui::biSystemMenu | ui::biMinimize,
           .Position = ui::poScreenCenter});

  UI_CONTROL(ui::TMemo, Memo1, this,
             {.Bounds = {8, 8, 484, 346},
              .ReadOnly = true,
              .Lines = quickStartText(),
              .ScrollBars = ui::ssVertical,
              .WordWrap = true});
  // Escape closes the window too: it has nothing to cancel.
  UI_CONTROL(ui::TButton, OKButton, this,
             {.Caption = "OK", .Bounds = {210, 364, 80, 27}, .Default = true, .Cancel = true});

  void OKButtonClick();
};

// The ReadMe and the revision report are laid out in columns, as plain text files are.
inline const ui::TFont kDocumentFont{.Name = "DejaVu Sans Mono"};

class TReadMe : public ui::TForm {
 public:
  TReadMe() = default;

  UI_FORM({.Caption = "ReadMe",
           .ClientWidth = 660,
           .ClientHeight = 420,
           .BorderStyle = ui::bsDialog,
           .BorderIcons = ui::biSystemMenu,
           .Position = ui::poScreenCenter});

  UI_CONTROL(ui::TMemo, Memo1, this,
             {.Bounds = {8, 8, 644, 366},
              .Font = kDocumentFont,
              .ReadOnly = true,
              .Lines = readMeText(),
              .ScrollBars = ui::ssBoth,
              .WordWrap = false});
  UI_CONTROL(ui::TButton, OKButton, this,
             {.Caption = "OK",
              .Bounds = {290, 384, 80, 27},
              .Default = true,
              .Cancel = true,
              .ModalResult = ui::mrOk});
};

class TRevReport : public ui::TForm {
 public:
  TRevReport() = default;

  UI_FORM({.Caption = "Revision Report",
           .ClientWidth = 660,
           .ClientHeight = 360,
           .BorderStyle = ui::bsDialog,
           .BorderIcons = ui::biSystemMenu,
           .Position = ui::poScreenCenter});

  UI_CONTROL(ui::TMemo, Memo1, this,
             {.Bounds = {8, 8, 644, 306},
              .Font = kDocumentFont,
              .ReadOnly = true,
              .Lines = revisionReportText(),
              .ScrollBars = ui::ssBoth,
              .WordWrap = false});
  UI_CONTROL(ui::TButton, OKButton, this,
             {.Caption = "OK",
              .Bounds = {290, 324, 80, 27},
              .Default = true,
              .Cancel = true,
              .ModalResult = ui::mrOk});
};

class TAboutBox : public ui::TForm {
 public:
  TAboutBox() = default;

  UI_FORM({.Caption = "About",
           .ClientWidth = 420,
           .ClientHeight = 318,
           .BorderStyle = ui::bsDialog,
           .BorderIcons = ui::biSystemMenu,
           .Position = ui::poScreenCenter});

  UI_CONTROL(ui::TPanel, Panel1, this, {.Bounds = {8, 8, 404, 266}, .BevelOuter = ui::bvLowered});
  UI_CONTROL(ui::TImage, ProgramIcon, &Panel1,
             {.Bounds = {12, 12, 64, 64}, .Picture = std::string(kAboutEmblemPicture)});
  UI_CONTROL(ui::TLabel, ProductName, &Panel1,
             {.Caption = "Vantor Message Center Ver. 5.5",
              .Bounds = {88, 18, 300, 18},
              .Font = ui::TFont{.Size = 11, .Bold = true}});
  UI_CONTROL(ui::TLabel, Version, &Panel1,
             {.Caption = "I2C Bus Master Transmitter/Receiver", .Bounds = {88, 44, 300, 13}});
  UI_CONTROL(ui::TLabel, Comments, &Panel1,
             {.Caption = "System Requirements (one of the following I2C adapters):",
              .Bounds = {12, 90, 380, 13}});
  // The supported models, in two columns.
  UI_CONTROL(ui::TLabel, Model1, &Panel1,
             {.Caption = "1. Vantor (#VT-10)", .Bounds = {28, 110, 170, 13}});
  UI_CONTROL(ui::TLabel, Model2, &Panel1,
             {.Caption = "2. Variable Clock (#VT-10-V)", .Bounds = {28, 126, 170, 13}});
  UI_CONTROL(ui::TLabel, Model3, &Panel1,
             {.Caption = "3. Vantor DLL/USB (#VT-10D/U)", .Bounds = {28, 142, 170, 13}});
  UI_CONTROL(ui::TLabel, Model4, &Panel1,
             {.Caption = "4. Vantor/NX (#VT-20)", .Bounds = {28, 158, 170, 13}});
  UI_CONTROL(ui::TLabel, Model5, &Panel1,
             {.Caption = "5. Vantor/QX (#VT-30)", .Bounds = {214, 110, 170, 13}});
  UI_CONTROL(ui::TLabel, Model6, &Panel1,
             {.Caption = "6. Vantor/LX (#VT-40)", .Bounds = {214, 126, 170, 13}});
  UI_CONTROL(ui::TLabel, Model7, &Panel1,
             {.Caption = "7. Dorrit (#DR-70)", .Bounds = {214, 142, 170, 13}});
  UI_CONTROL(ui::TImage, BusPicture, &Panel1,
             {.Bounds = {92, 180, 220, 60}, .Picture = std::string(kAboutBusPicture)});
  UI_CONTROL(ui::TLabel, Copyright, &Panel1,
             {.Caption = "Copyright (C) 2026 Orrin Systems Corp.",
              .Bounds = {12, 246, 380, 13},
              .Alignment = ui::taCenter,
              .AutoSize = false});
  UI_CONTROL(ui::TButton, OKButton, this,
             {.Caption = "OK",
              .Bounds = {170, 283, 80, 27},
              .Default = true,
              .Cancel = true,
              .ModalResult = ui::mrOk});
};

}  // namespace msgcenter
