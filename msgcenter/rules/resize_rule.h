#pragma once
// The main window's resize rule as arithmetic: from the window's width and the controls' sizes
// to their places, which of them show, and the width of the grid's data column. The model
// choice handlers place Auto Repeat and Send On /INT by the same rule.

#include <array>

namespace msgcenter {

struct MainWindowWidths {
  int Window = 0;  // the window's width, W
  int OpenLinkBtn = 0;
  int MasterTxBtn = 0;
  int CloseLinkBtn = 0;
  int BeepOnGrpBoxLeft = 0;
  int BeepOnGrpBox = 0;
  int StopOnGrpBoxLeft = 0;
  int StopOnGrpBox = 0;
  int Grid = 0;
  std::array<int, 6> GridColumns{};  // column 3's own width is not used
  int AutoRepeat = 0;
  bool SendOnAlertVisible = false;
};

struct MainWindowLayout {
  int OpenLinkBtnLeft = 0;
  int MasterTxBtnLeft = 0;
  int CloseLinkBtnLeft = 0;
  bool BeepOnGrpBoxVisible = false;
  bool StopOnGrpBoxVisible = false;
  int DataColumnWidth = 0;  // grid column 3
  bool ResizeBtnVisible = false;
  int AutoRepeatLeft = 0;
  int SendOnAlertLeft = 0;  // meaningful only while Send On /INT is visible
};

// The width ResizeBtn (">", shown while the Beep On group does not fit) gives the window.
inline constexpr int kWidenedWindowWidth = 540;

MainWindowLayout layoutMainWindow(const MainWindowWidths& widths);

}  // namespace msgcenter
