#pragma once
// The status window `TForm2`: the library's status record, one value per line.

#include "ui/controls.h"
#include "ui/form.h"

namespace msgmanager {

class TForm2 : public ui::TForm {
 public:
  TForm2() = default;

  UI_FORM({.Caption = "Current Status",
           .ClientWidth = 419,
           .ClientHeight = 439,
           .BorderIcons = ui::biSystemMenu,
           .Position = ui::poScreenCenter});
};

}  // namespace msgmanager
