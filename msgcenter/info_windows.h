#pragma once
// The Help menu's windows: Quick Start (modeless, so it can stay open beside the main window and
// the message editor), ReadMe, Revision Report and About (modal), on the windows both programs
// share (shared/info_windows.h) with the Message Center's texts (info_texts.h) and pictures.
// Each is created once at start and reused.

#include <string>

#include "msgcenter/about_pictures.h"
#include "shared/info_windows.h"

namespace msgcenter {

// Quick Start.
class TForm4 : public shared::QuickStartWindow {
 public:
  TForm4();

  UI_FORM(QuickStartWindow::form(500, 400, ui::biMinimize));
};

class TReadMe : public shared::DocumentWindow {
 public:
  TReadMe();

  UI_FORM(DocumentWindow::form("ReadMe", 660, 420));
};

class TRevReport : public shared::DocumentWindow {
 public:
  TRevReport();

  UI_FORM(DocumentWindow::form("Revision Report", 660, 360));
};

class TAboutBox : public shared::AboutWindow {
 public:
  TAboutBox();

  UI_FORM(AboutWindow::form());

  // The bench the program serves: a computer, an adapter and a bus with its devices.
  UI_CONTROL(ui::TImage, BusPicture, &Panel1,
             {.Bounds = {92, 180, 220, 60}, .Picture = std::string(kAboutBusPicture)});
};

}  // namespace msgcenter
