#include "msgcenter/rules/resize_rule.h"

#include <algorithm>

namespace msgcenter {
namespace {

// What the grid's frame and vertical scroll bar take from its width.
constexpr int kGridChrome = 26;

bool fitsInWindow(int left, int width, int windowWidth) {
  return left + width + 10 < windowWidth;
}

}  // namespace

MainWindowLayout layoutMainWindow(const MainWindowWidths& widths) {
  MainWindowLayout layout;
  const int quarter = widths.Window / 4;
  layout.OpenLinkBtnLeft = quarter - widths.OpenLinkBtn / 2;
  layout.MasterTxBtnLeft = 2 * quarter - widths.MasterTxBtn / 2;
  layout.CloseLinkBtnLeft = 3 * quarter - widths.CloseLinkBtn / 2;

  layout.BeepOnGrpBoxVisible =
      fitsInWindow(widths.BeepOnGrpBoxLeft, widths.BeepOnGrpBox, widths.Window);
  layout.StopOnGrpBoxVisible =
      fitsInWindow(widths.StopOnGrpBoxLeft, widths.StopOnGrpBox, widths.Window);

  const std::array<int, 6>& columns = widths.GridColumns;
  // A grid squeezed narrower than its other columns shows no data column rather than a negative
  // width.
  layout.DataColumnWidth =
      std::max(0, widths.Grid - (columns[0] + columns[1] + columns[2] + columns[4] + columns[5]) -
                      kGridChrome);

  layout.ResizeBtnVisible = !layout.BeepOnGrpBoxVisible;

  const int half = widths.Window / 2;
  if (widths.SendOnAlertVisible) {
    layout.AutoRepeatLeft = half - widths.AutoRepeat;
    layout.SendOnAlertLeft = half;
  } else {
    layout.AutoRepeatLeft = half - widths.AutoRepeat / 2;
  }
  return layout;
}

}  // namespace msgcenter
