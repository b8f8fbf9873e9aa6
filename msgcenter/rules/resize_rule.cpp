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
  const int quarter = widths.window / 4;
  layout.openLinkBtnLeft = quarter - widths.openLinkBtn / 2;
  layout.masterTxBtnLeft = 2 * quarter - widths.masterTxBtn / 2;
  layout.closeLinkBtnLeft = 3 * quarter - widths.closeLinkBtn / 2;

  layout.beepOnGrpBoxVisible =
      fitsInWindow(widths.beepOnGrpBoxLeft, widths.beepOnGrpBox, widths.window);
  layout.stopOnGrpBoxVisible =
      fitsInWindow(widths.stopOnGrpBoxLeft, widths.stopOnGrpBox, widths.window);

  const std::array<int, 6>& columns = widths.gridColumns;
  // A grid squeezed narrower than its other columns shows no data column rather than a negative
  // width.
  layout.dataColumnWidth =
      std::max(0, widths.grid - (columns[0] + columns[1] + columns[2] + columns[4] + columns[5]) -
                      kGridChrome);

  layout.resizeBtnVisible = !layout.beepOnGrpBoxVisible;

  const int half = widths.window / 2;
  if (widths.sendOnAlertVisible) {
    layout.autoRepeatLeft = half - widths.autoRepeat;
    layout.sendOnAlertLeft = half;
  } else {
    layout.autoRepeatLeft = half - widths.autoRepeat / 2;
  }
  return layout;
}

}  // namespace msgcenter
