#include "msgcenter/info_windows.h"

namespace msgcenter {

TForm4::TForm4() {
  OKButton.OnClick = [this] { OKButtonClick(); };
}

void TForm4::OKButtonClick() {
  close();
}

}  // namespace msgcenter
