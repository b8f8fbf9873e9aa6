#pragma once
// The Help menu's windows: About, ReadMe and Revision Report (modal) and Quick Start (`TForm7`,
// modeless, so it can stay open beside the main window and the setup dialog; shown again, it
// only comes to the front). They are the windows both programs share (shared/info_windows.h)
// with the Message Manager's texts (info_texts.h) and pictures.

#include <string>

#include "shared/adapter_pictures.h"
#include "shared/info_windows.h"

namespace msgmanager {

class TAboutBox : public shared::AboutWindow {
 public:
  TAboutBox();

  UI_FORM(AboutWindow::form());

  UI_CONTROL(ui::TImage, Logo, &Panel1,
             {.Bounds = {122, 184, 160, 48}, .Picture = std::string(shared::kLogoPicture)});
};

// The text is 577 by 225 pixels.
class TReadMe : public shared::DocumentWindow {
 public:
  TReadMe();

  UI_FORM(DocumentWindow::form("ReadMe", 593, 279));
};

class TRevReport : public shared::DocumentWindow {
 public:
  TRevReport();

  UI_FORM(DocumentWindow::form("Revision Report", 593, 279));
};

// Quick Start: 435 by 300 pixels with its frame, of fixed size.
class TForm7 : public shared::QuickStartWindow {
 public:
  TForm7();

  UI_FORM(QuickStartWindow::form(419, 261));
};

}  // namespace msgmanager
