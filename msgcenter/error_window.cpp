/*
 * Reads the shared ProgramState's error text each time the window is shown, so it always shows the
 * latest error, then focuses OK.
 */
#include "msgcenter/error_window.h"

namespace msgcenter {

TErrForm::TErrForm(const ProgramState& state) : state_(state) {
  OnShow = [this] { FormShow(); };
}

void TErrForm::FormShow() {
  Error.setCaption(state_.ErrorText);
  OKButton.setFocus();
}

}  // namespace msgcenter
