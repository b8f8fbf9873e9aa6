#include "msgmanager/status_window.h"

#include "msgmanager/rules/status_lines.h"

namespace msgmanager {

namespace {

constexpr int kMargin = 8;
constexpr int kButtonGap = 8;

}  // namespace

TForm2::TForm2() {
  OnActivate = [this] { FormActivate(); };
  OnResize = [this] { FormResize(); };
  BitBtn1.OnClick = [this] { BitBtn1Click(); };
}

// Also when the user comes back to the window from another one while it is open: what it shows
// is never older than the last time it was looked at.
void TForm2::FormActivate() {
  StatusMemo1.clear();
  I2CGetStatus(&statusRecord_);
  StatusMemo1.Lines().assign(statusLines(statusRecord_));
}

// The text takes every pixel the window gives it; OK stays centred below it.
void TForm2::FormResize() {
  const int buttonTop = ClientHeight() - kButtonGap - BitBtn1.Height();
  BitBtn1.setBounds((ClientWidth() - BitBtn1.Width()) / 2, buttonTop, BitBtn1.Width(),
                    BitBtn1.Height());
  StatusMemo1.setBounds(kMargin, kMargin, ClientWidth() - 2 * kMargin,
                        buttonTop - kButtonGap - kMargin);
}

void TForm2::BitBtn1Click() {
  hide();
}

}  // namespace msgmanager
