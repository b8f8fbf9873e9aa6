/*
 * Checks layoutMainWindow, which places the Open Link, Master Tx and Close Link buttons, shows or
 * hides the Beep On and Stop On groups, sizes the grid's data column and places Auto Repeat and
 * Send On /INT. designWidths gives every control its design size, so a case varies only the window
 * width and Send On /INT, and withGrid overrides the grid width alone.
 */
#include "msgcenter/rules/resize_rule.h"

#include <gtest/gtest.h>

#include "platform/testing/case_name.h"

namespace msgcenter {
namespace {

// The main window's controls at their design sizes; only the window's width and the visibility
// of Send On /INT change between cases.
MainWindowWidths designWidths(int windowWidth, bool sendOnAlertVisible) {
  MainWindowWidths widths;
  widths.Window = windowWidth;
  widths.OpenLinkBtn = 75;
  widths.MasterTxBtn = 76;
  widths.CloseLinkBtn = 75;
  widths.StopOnGrpBoxLeft = 320;
  widths.StopOnGrpBox = 95;
  widths.BeepOnGrpBoxLeft = 420;
  widths.BeepOnGrpBox = 100;
  // The grid is 30 narrower than the window: 548 gives 518.
  widths.Grid = windowWidth - 30;
  // All columns except the 64-wide fourth sum to 188, the figure the expected data-column widths
  // subtract: at 531, 501 − 188 − 26 = 287.
  widths.GridColumns = {35, 47, 36, 64, 30, 40};
  widths.AutoRepeat = 81;
  widths.SendOnAlertVisible = sendOnAlertVisible;
  return widths;
}

struct LayoutCase {
  std::string name;
  MainWindowWidths widths;
  MainWindowLayout expected;
};

class ResizeRule : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ResizeRule, PlacesAndShowsTheControls) {
  const MainWindowLayout layout = layoutMainWindow(GetParam().widths);
  const MainWindowLayout& expected = GetParam().expected;
  EXPECT_EQ(layout.OpenLinkBtnLeft, expected.OpenLinkBtnLeft);
  EXPECT_EQ(layout.MasterTxBtnLeft, expected.MasterTxBtnLeft);
  EXPECT_EQ(layout.CloseLinkBtnLeft, expected.CloseLinkBtnLeft);
  EXPECT_EQ(layout.BeepOnGrpBoxVisible, expected.BeepOnGrpBoxVisible);
  EXPECT_EQ(layout.StopOnGrpBoxVisible, expected.StopOnGrpBoxVisible);
  EXPECT_EQ(layout.DataColumnWidth, expected.DataColumnWidth);
  EXPECT_EQ(layout.ResizeBtnVisible, expected.ResizeBtnVisible);
  EXPECT_EQ(layout.AutoRepeatLeft, expected.AutoRepeatLeft);
  // Cases with Send On /INT hidden give 0 for its left edge, and that value is not checked.
  if (GetParam().widths.SendOnAlertVisible) {
    EXPECT_EQ(layout.SendOnAlertLeft, expected.SendOnAlertLeft);
  }
}

MainWindowWidths withGrid(MainWindowWidths widths, int grid) {
  widths.Grid = grid;
  return widths;
}

// The button lefts follow quarters of the width: 137 − 75 div 2 = 100 for Open Link and 3 × 137 −
// 37 = 374 for Close Link. Auto Repeat is centred (274 − 81 div 2 = 234) unless Send On /INT is
// shown; then Auto Repeat ends at the middle (274 − 81 = 193) and Send On /INT starts there. A
// 150-wide grid would leave 150 − 214 = −64 for the data column, which comes out as 0.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, ResizeRule,
    ::testing::Values(
        // 548 div 4 = 137; the grid is 518 wide: 518 - 188 - 26 = 304.
        LayoutCase{"DesignWidth",
                   designWidths(548, false),
                   {100, 236, 374, true, true, 304, false, 234, 0}},
        LayoutCase{"SendOnIntSharesTheMiddle",
                   designWidths(548, true),
                   {100, 236, 374, true, true, 304, false, 193, 274}},
        // 420 + 100 + 10 = 530 must be less than the width.
        LayoutCase{"BeepOnGroupJustFits",
                   designWidths(531, false),
                   {95, 226, 359, true, true, 287, false, 225, 0}},
        LayoutCase{"BeepOnGroupJustDoesNotFit",
                   designWidths(530, false),
                   {95, 226, 359, false, true, 286, true, 225, 0}},
        LayoutCase{"NarrowestWindowHidesBothGroups",
                   designWidths(350, true),
                   {50, 136, 224, false, false, 106, true, 94, 175}},
        // Integer division rounds toward zero at every step: 549 div 4 = 137, 549 div 2 = 274.
        LayoutCase{
            "OddWidth", designWidths(549, false), {100, 236, 374, true, true, 305, false, 234, 0}},
        LayoutCase{"GridNarrowerThanItsOtherColumns",
                   withGrid(designWidths(350, false), 150),
                   {50, 136, 224, false, false, 0, true, 135, 0}}),
    platform::testing::caseName);

}  // namespace
}  // namespace msgcenter
