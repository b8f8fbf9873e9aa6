#pragma once
// The Help menu's windows: About, ReadMe, Revision Report and Quick Start.

#include "ui/controls.h"
#include "ui/form.h"

namespace msgmanager {

class TAboutBox : public ui::TForm {
 public:
  UI_FORM({.Caption = "About", .Position = ui::poScreenCenter});
};

class TReadMe : public ui::TForm {
 public:
  UI_FORM({.Caption = "ReadMe", .Position = ui::poScreenCenter});
};

class TRevReport : public ui::TForm {
 public:
  UI_FORM({.Caption = "Revision Report", .Position = ui::poScreenCenter});
};

class TForm7 : public ui::TForm {
 public:
  UI_FORM({.Caption = "Quick Start", .Position = ui::poScreenCenter});
};

}  // namespace msgmanager
