#pragma once
// The Help menu's windows both programs show, each program with its own texts, captions and
// sizes: Quick Start (modeless, so it can stay open beside the program's other windows), the
// documents (ReadMe and Revision Report, modal) and About (modal).
//
// Each program's window derives from one of these and declares its form with UI_FORM and the
// base's `form` (a form declared in the base would carry the base's name): the caption and the
// client size, About's the same in both. The text and the OK button are laid out from the client
// size, so the size is all a program gives: the text fills the window but for a margin of 8
// pixels, and OK (80 by 27) sits centred below it.

#include <string>
#include <string_view>

#include "ui/controls.h"
#include "ui/form.h"

namespace shared {

// The documents are laid out in columns, as plain text files are.
inline const ui::TFont kDocumentFont{.Name = "DejaVu Sans Mono"};

// Quick Start: a read-only text in wrapped paragraphs that scrolls up and down; OK closes the
// window, and so does Escape, since there is nothing to cancel.
class QuickStartWindow : public ui::TForm {
 public:
  // "Quick Start", of fixed size; `borderIcons` besides the close button.
  static ui::TForm::Properties form(int clientWidth, int clientHeight,
                                    ui::TBorderIcons borderIcons = 0);

  UI_CONTROL(ui::TMemo, Memo1, this,
             {.ReadOnly = true, .ScrollBars = ui::ssVertical, .WordWrap = true});
  UI_CONTROL(ui::TButton, OKButton, this, {.Caption = "OK", .Default = true, .Cancel = true});

  void OKButtonClick();

 protected:
  // `text`: one line of the window's text per line feed.
  explicit QuickStartWindow(std::string_view text);
};

// A document to read: a read-only text whose long lines scroll rather than wrap, in a
// fixed-pitch face; OK, Enter or Escape ends the window.
class DocumentWindow : public ui::TForm {
 public:
  // A dialog frame of fixed size with a close button only.
  static ui::TForm::Properties form(std::string caption, int clientWidth, int clientHeight);

  UI_CONTROL(
      ui::TMemo, Memo1, this,
      {.Font = kDocumentFont, .ReadOnly = true, .ScrollBars = ui::ssBoth, .WordWrap = false});
  UI_CONTROL(ui::TButton, OKButton, this,
             {.Caption = "OK", .Default = true, .Cancel = true, .ModalResult = ui::mrOk});

 protected:
  explicit DocumentWindow(std::string_view text);
};

// About, in a client area of 420 by 318: a framed panel with the program's picture, its name
// and version and what it does, the adapters it needs numbered 1 to 7 in two columns, and the
// company line; OK below the panel. A program declares its own second picture on the panel,
// in the space between the adapters and the company line (left 12 to 392, top 176 to 242).
class AboutWindow : public ui::TForm {
 public:
  // "About", a dialog frame of 420 by 318.
  static ui::TForm::Properties form();

  UI_CONTROL(ui::TPanel, Panel1, this, {.Bounds = {8, 8, 404, 266}, .BevelOuter = ui::bvLowered});
  UI_CONTROL(ui::TImage, ProgramIcon, &Panel1, {.Bounds = {12, 12, 64, 64}, .Center = true});
  UI_CONTROL(ui::TLabel, ProductName, &Panel1,
             {.Bounds = {88, 18, 300, 18}, .Font = ui::TFont{.Size = 11, .Bold = true}});
  UI_CONTROL(ui::TLabel, Version, &Panel1, {.Bounds = {88, 44, 300, 13}});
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

 protected:
  // The program's picture (64 by 64 at most, centred in its place), its name with its version
  // ("Vantor Message Center Ver. 5.5") and the line below it.
  AboutWindow(std::string_view iconPicture, std::string_view productName, std::string_view version);
};

}  // namespace shared
