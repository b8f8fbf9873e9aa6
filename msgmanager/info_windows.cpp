/*
 * Gives each Help window of the Message Manager its content: the About box its icon, title and
 * subtitle, the others their texts from info_texts.h.
 */
#include "msgmanager/info_windows.h"

#include "msgmanager/info_texts.h"

namespace msgmanager {

TAboutBox::TAboutBox()
    : AboutWindow(shared::kIconPicture, "Vantor Message Manager Ver. 5.5",
                  "I2C Bus Master Tx/Rx and Slave Tx/Rx") {}

TReadMe::TReadMe() : DocumentWindow(kReadMeText) {}

TRevReport::TRevReport() : DocumentWindow(kRevisionReportText) {}

TForm7::TForm7() : QuickStartWindow(kQuickStartText) {}

}  // namespace msgmanager
