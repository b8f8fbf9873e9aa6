/*
 * Keeps the slider, the rate box and the parameter label in step. On show, the dialog copies the
 * program's setting into the slider and label. Each slider change recomputes the rate and the
 * parameter derived back from it. Only the visible OK button writes the setting, before it ends
 * the dialog through the hidden one.
 */
#include "shared/var_clk_select_form.h"

#include <string>

namespace shared {

using adapters::varClockControlFor;
using adapters::varClockRateHz;

TVarClkSelectForm::TVarClkSelectForm(int& varClockControl) : varClockControl_(varClockControl) {
  OnShow = [this] { FormShow(); };
  TrackBar1.OnChange = [this] { TrackBar1Change(); };
  VisibleOKBtn.OnClick = [this] { VisibleOKBtnClick(); };
  OKBtn.OnClick = [this] { OKBtnClick(); };
  CancelBtn.OnClick = [this] { CancelBtnClick(); };
}

void TVarClkSelectForm::FormShow() {
  TrackBar1.setPosition(varClockControl_);
  ReloadCount.setCaption(std::to_string(varClockControl_));
  VarClockRateEdit.setText(std::to_string(varClockRateHz(TrackBar1.Position())));
  TrackBar1.setFocus();
}

void TVarClkSelectForm::TrackBar1Change() {
  const std::uint32_t rate = varClockRateHz(TrackBar1.Position());
  VarClockRateEdit.setText(std::to_string(rate));
  // If no control value gives this rate, the label falls back to the slider's own position.
  ReloadCount.setCaption(std::to_string(varClockControlFor(rate).value_or(TrackBar1.Position())));
}

void TVarClkSelectForm::VisibleOKBtnClick() {
  // Stored before the click, so the setting already holds the new value when `mrOk` is set.
  varClockControl_ = TrackBar1.Position();
  OKBtn.click();
}

void TVarClkSelectForm::OKBtnClick() {
  setModalResult(ui::mrOk);
}

void TVarClkSelectForm::CancelBtnClick() {
  setModalResult(ui::mrCancel);
}

}  // namespace shared
