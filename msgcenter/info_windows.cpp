/*
 * Builds the Help menu's four windows by handing the shared window classes their static texts, or
 * the emblem picture and two caption lines for the About box.
 */
#include "msgcenter/info_windows.h"

#include "msgcenter/info_texts.h"

namespace msgcenter {

TForm4::TForm4() : QuickStartWindow(kQuickStartText) {}

TReadMe::TReadMe() : DocumentWindow(kReadMeText) {}

TRevReport::TRevReport() : DocumentWindow(kRevisionReportText) {}

TAboutBox::TAboutBox()
    : AboutWindow(kAboutEmblemPicture, "Vantor Message Center Ver. 5.5",
                  "I2C Bus Master Transmitter/Receiver") {}

}  // namespace msgcenter
