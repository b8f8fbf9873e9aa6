// The string grid: the message list (rows of six cells, rows dragged by their number) and the
// editor's data grid (one fixed header row, cells edited in place, Tab to the next cell).

#include <stdexcept>
#include <string>
#include <vector>

#include "ui/form.h"
#include "ui/grid.h"
#include "ui/testing/form_fixture.h"

namespace ui::test {

using testing::UiTest;

namespace {

// Builds the two grid shapes under test: a message list whose first column is a fixed number
// column, and a wide data grid with one fixed header row.
class GridForm : public TForm {
 public:
  GridForm() {
    MsgStrGrid.setColCount(6);
    MsgStrGrid.setRowCount(50);
    MsgStrGrid.setFixedRows(0);
    MsgStrGrid.setFixedCols(1);
    MsgStrGrid.setOptions(MsgStrGrid.Options() | goRowMoving);
    // The number cells hold 1 to 50, so a moved row's number shows where it came from.
    for (int r = 0; r < 50; ++r) {
      MsgStrGrid.setCells(0, r, std::to_string(r + 1));
    }
    // 999 columns let Tab be tried at the last column, index 998.
    DataGrid.setColCount(999);
    DataGrid.setRowCount(2);
    DataGrid.setFixedRows(1);
    DataGrid.setFixedCols(0);
    DataGrid.setOptions(DataGrid.Options() | goEditing | goTabs);
  }
  TStringGrid MsgStrGrid{this};
  TStringGrid DataGrid{this};
};

class GridTest : public UiTest {
 protected:
  // Shows the form before each test so that user actions are accepted, and hides it again
  // afterwards.
  void SetUp() override {
    UiTest::SetUp();
    form.show();
  }
  void TearDown() override {
    form.hide();
    UiTest::TearDown();
  }
  GridForm form;
};

TEST_F(GridTest, CurrentCellStartsAtTheFirstCellOutsideTheFixedOnes) {
  // The current cell starts at the first row and column that are not fixed. MsgStrGrid, with 0
  // fixed rows and 1 fixed column, starts at row 0, col 1. DataGrid, with 1 fixed row and 0 fixed
  // columns, starts at row 1, col 0.
  EXPECT_EQ(form.MsgStrGrid.Row(), 0);
  EXPECT_EQ(form.MsgStrGrid.Col(), 1);
  EXPECT_EQ(form.DataGrid.Row(), 1);
  EXPECT_EQ(form.DataGrid.Col(), 0);
}

TEST_F(GridTest, DraggedRowTakesItsNumberCellAlongAndTheCurrentRowFollows) {
  TStringGrid& grid = form.MsgStrGrid;
  grid.setCells(1, 2, "A0");
  grid.setRow(2);
  std::vector<std::pair<int, int>> moves;
  grid.OnRowMoved = [&](int from, int to) { moves.emplace_back(from, to); };

  // Moving row 2 to 0 shifts rows 0 and 1 down by one. The whole row moves, including its fixed
  // number cell "3".
  EXPECT_TRUE(grid.userMoveRow(2, 0));

  EXPECT_EQ(grid.Rows(0), (std::vector<std::string>{"3", "A0", "", "", "", ""}));
  EXPECT_EQ(grid.Cells(0, 1), "1");
  EXPECT_EQ(grid.Cells(0, 2), "2");
  // The current row was 2, and it follows the moved row to 0.
  EXPECT_EQ(grid.Row(), 0);
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{2, 0}}));
}

TEST_F(GridTest, WhileSendingClicksStartADragAndNeitherMoveNorSelect) {
  TStringGrid& grid = form.MsgStrGrid;
  grid.setRow(4);
  int clicks = 0;
  int doubleClicks = 0;
  grid.OnClick = [&] { ++clicks; };
  grid.OnDblClick = [&] { ++doubleClicks; };
  // Under dmAutomatic a click starts a drag, so selecting and row moving are refused, while a
  // double click still goes through.
  grid.setDragMode(dmAutomatic);

  EXPECT_FALSE(grid.userSelectCell(2, 7));
  EXPECT_FALSE(grid.userMoveRow(4, 1));
  EXPECT_TRUE(grid.userDblClickCell(2, 7));
  EXPECT_EQ(grid.Row(), 4);
  EXPECT_EQ(grid.Cells(0, 4), "5");

  grid.setDragMode(dmManual);
  EXPECT_TRUE(grid.userSelectCell(2, 7));
  EXPECT_EQ(grid.Row(), 7);
  // Column 0 is the fixed number column.
  EXPECT_FALSE(grid.userSelectCell(0, 3)) << "a fixed cell is never current";
  // Only the select accepted under dmManual ran OnClick.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(doubleClicks, 1);
}

TEST_F(GridTest, InsertAndDeleteKeysReachTheHandlerWithTheirCodes) {
  TStringGrid& grid = form.MsgStrGrid;
  std::vector<Word> keys;
  // Setting key to 0 consumes it, so the grid does not act on it afterwards.
  grid.OnKeyDown = [&](Word& key, TShiftState) {
    keys.push_back(key);
    if (key == VK_INSERT || key == VK_DELETE) {
      key = 0;
    }
  };
  grid.setRow(3);
  grid.userKeyDown(45);
  grid.userKeyDown(46);
  grid.userKeyDown(VK_DOWN);  // left to the grid

  EXPECT_EQ(keys, (std::vector<Word>{45, 46, VK_DOWN}));
  // VK_DOWN passed through unchanged and moved the current row from 3 to 4.
  EXPECT_EQ(grid.Row(), 4);
}

TEST_F(GridTest, TabMovesTheEditorAlongTheDataCellsAndStopsAtTheEnd) {
  TStringGrid& grid = form.DataGrid;
  grid.setCol(0);
  grid.setRow(1);
  // Each edit writes the current cell, then Tab moves the editor one column right: (0,1) gets
  // "01", (1,1) gets "ab", and Col ends at 2 with the editor still open.
  for (const char* text : {"01", "ab"}) {
    EXPECT_TRUE(grid.userEditCell(text));
    grid.userKeyDown(VK_TAB);
  }
  EXPECT_EQ(grid.Cells(0, 1), "01");
  EXPECT_EQ(grid.Cells(1, 1), "ab");
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_TRUE(grid.EditorMode());
  grid.userKeyDown(VK_TAB, ssShift);
  EXPECT_EQ(grid.Col(), 1);

  // 998 is the last column of 999.
  grid.setCol(998);
  grid.userKeyDown(VK_TAB);
  EXPECT_EQ(grid.Col(), 998) << "no cell after the last one";
  // Row 0 is the fixed header.
  grid.setRow(0);
  EXPECT_FALSE(grid.userEditCell("x")) << "a fixed cell is not edited";
}

TEST_F(GridTest, EditingNeedsTheEditingOption) {
  TStringGrid& grid = form.MsgStrGrid;
  grid.setCol(3);
  // MsgStrGrid lacks goEditing, so the edit is refused and the cell stays empty.
  EXPECT_FALSE(grid.userEditCell("01,"));
  EXPECT_EQ(grid.Cells(3, grid.Row()), "");
  grid.userKeyDown(VK_TAB);
  EXPECT_EQ(grid.Col(), 3) << "Tab without goTabs is not the grid's";
}

TEST_F(GridTest, ResizingKeepsContentAndKeepsTheCurrentCellInside) {
  TStringGrid& grid = form.MsgStrGrid;
  grid.setCells(5, 49, "500");
  grid.setRow(49);
  // Growing the grid keeps the existing cells, and the new row 50 reads empty.
  grid.setRowCount(51);
  EXPECT_EQ(grid.Cells(5, 49), "500");
  EXPECT_EQ(grid.Cells(1, 50), "");
  // Shrinking to 10 rows clamps the current row from 49 down to the last row, 9.
  grid.setRowCount(10);
  EXPECT_EQ(grid.Row(), 9);
  EXPECT_EQ(grid.Cells(5, 49), "") << "reading outside the grid";
  // Writing out of range throws, while reading out of range returns an empty string. Column 6 is
  // one past the last of the six columns.
  EXPECT_THROW(grid.setCells(6, 0, "x"), std::out_of_range);
  EXPECT_THROW(grid.moveRow(0, 10), std::out_of_range);

  form.DataGrid.setCells(998, 1, "FF");
  // The added column gives each row 1000 cells, and the new column gets the default width.
  form.DataGrid.setColCount(1000);
  form.DataGrid.setCells(999, 0, "1000");
  EXPECT_EQ(form.DataGrid.Rows(1).size(), 1000u);
  EXPECT_EQ(form.DataGrid.ColWidths(999), form.DataGrid.DefaultColWidth());
}

}  // namespace
}  // namespace ui::test
