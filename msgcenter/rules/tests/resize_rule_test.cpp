#include "msgcenter/rules/resize_rule.h"

#include <gtest/gtest.h>

#include "platform/testing/case_name.h"

namespace msgcenter {
namespace {

// The main window's controls at their design sizes; only the window's width and the visibility
// of Send On /INT change between cases.
MainWindowWidths designWidths(int windowWidth, bool sendOnAlertVisible) {
  MainWindowWidths widths;
  widths.window = windowWidth;
  widths.openLinkBtn = 75;
  widths.masterTxBtn = 76;
  widths.closeLinkBtn = 75;
  widths.stopOnGrpBoxLeft = 320;
  widths.stopOnGrpBox = 95;
  widths.beepOnGrpBoxLeft = 420;
  widths.beepOnGrpBox = 100;
  widths.grid = windowWidth - 30;
  widths.gridColumns = {35, 47, 36, 64, 30, 40};
  widths.autoRepeat = 81;
  widths.sendOnAlertVisible = sendOnAlertVisible;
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
  EXPECT_EQ(layout.openLinkBtnLeft, expected.openLinkBtnLeft);
  EXPECT_EQ(layout.masterTxBtnLeft, expected.masterTxBtnLeft);
  EXPECT_EQ(layout.closeLinkBtnLeft, expected.closeLinkBtnLeft);
  EXPECT_EQ(layout.beepOnGrpBoxVisible, expected.beepOnGrpBoxVisible);
  EXPECT_EQ(layout.stopOnGrpBoxVisible, expected.stopOnGrpBoxVisible);
  EXPECT_EQ(layout.dataColumnWidth, expected.dataColumnWidth);
  EXPECT_EQ(layout.resizeBtnVisible, expected.resizeBtnVisible);
  EXPECT_EQ(layout.autoRepeatLeft, expected.autoRepeatLeft);
  if (GetParam().widths.sendOnAlertVisible) {
    EXPECT_EQ(layout.sendOnAlertLeft, expected.sendOnAlertLeft);
  }
}

MainWindowWidths withGrid(MainWindowWidths widths, int grid) {
  widths.grid = grid;
  return widths;
}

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
