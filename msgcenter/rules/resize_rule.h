#pragma once
// The main window's resize rule as arithmetic: from the window's width and the controls' sizes
// to their places, which of them show, and the width of the grid's data column. The model
// choice handlers place Auto Repeat and Send On /INT by the same rule.

#include <array>

namespace msgcenter {

struct MainWindowWidths {
  int window = 0;  // the window's width, W
  int openLinkBtn = 0;
  int masterTxBtn = 0;
  int closeLinkBtn = 0;
  int beepOnGrpBoxLeft = 0;
  int beepOnGrpBox = 0;
  int stopOnGrpBoxLeft = 0;
  int stopOnGrpBox = 0;
  int grid = 0;
  std::array<int, 6> gridColumns{};  // column 3's own width is not used
  int autoRepeat = 0;
  bool sendOnAlertVisible = false;
};

struct MainWindowLayout {
  int openLinkBtnLeft = 0;
  int masterTxBtnLeft = 0;
  int closeLinkBtnLeft = 0;
  bool beepOnGrpBoxVisible = false;
  bool stopOnGrpBoxVisible = false;
  int dataColumnWidth = 0;  // grid column 3
  bool resizeBtnVisible = false;
  int autoRepeatLeft = 0;
  int sendOnAlertLeft = 0;  // meaningful only while Send On /INT is visible
};

// The width ResizeBtn (">", shown while the Beep On group does not fit) gives the window.
inline constexpr int kWidenedWindowWidth = 540;

MainWindowLayout layoutMainWindow(const MainWindowWidths& widths);

}  // namespace msgcenter
