// The string grid as a table view: its cells come from the grid, clicks, double-clicks, keys,
// row drags and in-place edits go through the grid's input methods, and a 65,536-row list
// shows to its last row.

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "platform/testing/case_name.h"
#include "ui/qt/testing/qt_fixture.h"

namespace ui::qt::testing {
namespace {

class GridForm : public TForm {
 public:
  GridForm() {
    setClientSize(420, 260);
    Grid.setBounds(8, 8, 400, 240);
    Grid.setColCount(6);
    Grid.setFixedRows(0);
    Grid.setFixedCols(1);
    Grid.setRowCount(50);
    Grid.setDefaultRowHeight(18);
    for (int row = 0; row < Grid.RowCount(); ++row) {
      Grid.setCells(0, row, std::to_string(row + 1));
    }
    Grid.setOptions(Grid.Options() | goRowMoving);
  }
  TStringGrid Grid{this};
};

class QtGridTest : public QtBackendTest {
 protected:
  void SetUp() override {
    QtBackendTest::SetUp();
    form_ = std::make_unique<GridForm>();
    form_->show();
    spin();
    view_ = widgetAs<QTableView>(grid());
    ASSERT_NE(view_, nullptr);
  }
  void TearDown() override {
    form_.reset();
    QtBackendTest::TearDown();
  }
  TStringGrid& grid() { return form_->Grid; }
  QTableView& view() { return *view_; }
  QString shown(int col, int row) {
    return view().model()->data(view().model()->index(row, col)).toString();
  }
  QPoint cellCentre(int col, int row) {
    return view().visualRect(view().model()->index(row, col)).center();
  }

 private:
  std::unique_ptr<GridForm> form_;
  QTableView* view_ = nullptr;
};

TEST_F(QtGridTest, TheViewReadsTheGridsCellsAndFollowsChanges) {
  EXPECT_EQ(view().model()->rowCount(), 50);
  EXPECT_EQ(view().model()->columnCount(), 6);
  EXPECT_EQ(shown(0, 49), QStringLiteral("50"));
  grid().setCells(1, 3, "A0");
  EXPECT_EQ(shown(1, 3), QStringLiteral("A0"));
  grid().setRowCount(51);
  grid().setCells(0, 50, "51");
  spin();
  EXPECT_EQ(view().model()->rowCount(), 51);
  EXPECT_EQ(shown(0, 50), QStringLiteral("51"));
  grid().setRowCount(10);
  spin();
  EXPECT_EQ(view().model()->rowCount(), 10);
  grid().setColWidths(3, 123);
  EXPECT_EQ(view().columnWidth(3), 123);
  EXPECT_EQ(view().rowHeight(5), 18);
}

// A list file is read into the grid one row at a time, each row followed by a spare row, all
// while the window is shown; the view learns the row count when the loop next runs.
TEST_F(QtGridTest, AGridGrownRowByRowWhileShownEndsWithItsRowsCellsAndCurrentCell) {
  constexpr int kMessages = 3000;
  for (int row = 0; row < kMessages; ++row) {
    grid().setCells(1, row, "A0");
    grid().setCells(3, row, std::to_string(row) + ",");
    if (!grid().Cells(1, grid().RowCount() - 1).empty()) {
      grid().setRowCount(grid().RowCount() + 1);
      grid().setCells(0, grid().RowCount() - 1, std::to_string(grid().RowCount()));
    }
    if (row == 1000) {
      // A current cell on a row the view has not been told of yet.
      grid().setRow(row);
      grid().setCol(3);
      EXPECT_EQ(view().currentIndex(), view().model()->index(1000, 3));
    }
  }
  spin();
  EXPECT_EQ(view().model()->rowCount(), kMessages + 1);
  EXPECT_EQ(shown(0, kMessages), QString::number(kMessages + 1));
  EXPECT_EQ(shown(3, kMessages - 1), QString::number(kMessages - 1) + ",");
  EXPECT_EQ(shown(1, kMessages), QString());
  EXPECT_EQ(view().currentIndex(), view().model()->index(1000, 3));

  // Scrolled to its end as a user drags the scroll bar, the view shows the last rows.
  view().verticalScrollBar()->setValue(view().verticalScrollBar()->maximum());
  spin();
  const QModelIndex bottom = view().indexAt(QPoint(2, view().viewport()->height() - 2));
  EXPECT_EQ(bottom.row(), kMessages);
  EXPECT_EQ(bottom.data().toString(), QString::number(kMessages + 1));
}

// Rows cut off and added again before the loop runs are the same rows to the view, but their
// cells went: it must draw them again.
TEST_F(QtGridTest, RowsThatWentAndCameBackBeforeTheViewLearntAreDrawnAgain) {
  for (int row = 40; row < 50; ++row) {
    grid().setCells(1, row, "A0");
  }
  spin();
  QSignalSpy redrawn(view().model(), &QAbstractItemModel::dataChanged);
  grid().setRowCount(40);
  grid().setRowCount(50);
  spin();
  EXPECT_EQ(view().model()->rowCount(), 50);
  EXPECT_EQ(shown(1, 45), QString());
  const bool rowsRedrawn = std::any_of(redrawn.begin(), redrawn.end(), [](const auto& signal) {
    return signal[0].toModelIndex().row() <= 40 && signal[1].toModelIndex().row() >= 49;
  });
  EXPECT_TRUE(rowsRedrawn) << "rows 40 to 49 were not drawn again";
}

// A grid with a fixed header row opens with its first data row current: the view must not
// scroll the header away to show that row.
TEST_F(QtGridTest, AGridShownWithItsFirstDataRowCurrentShowsItsHeaderRow) {
  class HeaderForm : public TForm {
   public:
    HeaderForm() {
      setClientSize(360, 130);
      Grid.setBounds(12, 12, 336, 106);
      Grid.setRowCount(20);
      Grid.setCells(1, 0, "header");
    }
    TStringGrid Grid{this};
  } form;
  ASSERT_EQ(form.Grid.FixedRows(), 1);
  ASSERT_EQ(form.Grid.Row(), 1);
  form.show();
  spin();
  auto* shownView = widgetAs<QTableView>(form.Grid);
  EXPECT_EQ(shownView->rowAt(1), 0);
  EXPECT_EQ(shownView->indexAt(QPoint(shownView->columnViewportPosition(1) + 2, 1)).data(),
            QStringLiteral("header"));
  form.hide();
}

TEST_F(QtGridTest, AClickSelectsTheCellUnlessTheGridDragsAutomatically) {
  int clicks = 0;
  grid().OnClick = [&clicks] { ++clicks; };
  QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, cellCentre(2, 4));
  EXPECT_EQ(grid().Row(), 4);
  EXPECT_EQ(grid().Col(), 2);
  EXPECT_EQ(view().currentIndex().row(), 4);
  EXPECT_EQ(clicks, 1);

  // While a list is being sent the row under work stays selected.
  grid().setDragMode(dmAutomatic);
  QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, cellCentre(2, 7));
  EXPECT_EQ(grid().Row(), 4);
  EXPECT_EQ(view().currentIndex().row(), 4);
}

TEST_F(QtGridTest, DoubleClickAndTheInsertAndDeleteKeysReachTheHandlers) {
  std::vector<std::string> events;
  grid().OnDblClick = [&] { events.push_back("dbl " + std::to_string(grid().Row())); };
  grid().OnKeyDown = [&](Word& key, TShiftState) {
    events.push_back("key " + std::to_string(key));
  };
  QTest::mouseDClick(view().viewport(), Qt::LeftButton, {}, cellCentre(3, 2));
  view().setFocus();
  QTest::keyClick(&view(), Qt::Key_Insert);
  QTest::keyClick(&view(), Qt::Key_Delete);
  QTest::keyClick(&view(), Qt::Key_Down);
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events[0], "dbl 2");  // once, not once for Qt and once for the grid
  EXPECT_EQ(std::count(events.begin(), events.end(), "dbl 2"), 1);
  EXPECT_EQ(events[1], "key 45");
  EXPECT_EQ(events[2], "key 46");
  EXPECT_EQ(events[3], "key 40");
  EXPECT_EQ(grid().Row(), 3);  // the grid's own reaction to Down, shown by the view
  EXPECT_EQ(view().currentIndex().row(), 3);
}

TEST_F(QtGridTest, DraggingARowByItsNumberCellMovesTheWholeRow) {
  grid().setCells(1, 1, "A0");
  std::pair<int, int> moved{-1, -1};
  grid().OnRowMoved = [&moved](int from, int to) { moved = {from, to}; };
  QTest::mousePress(view().viewport(), Qt::LeftButton, {}, cellCentre(0, 1));
  QTest::mouseRelease(view().viewport(), Qt::LeftButton, {}, cellCentre(0, 4));
  EXPECT_EQ(moved, std::make_pair(1, 4));
  EXPECT_EQ(grid().Cells(1, 4), "A0");
  EXPECT_EQ(grid().Cells(0, 4), "2");  // numbers travel with their rows
  EXPECT_EQ(shown(1, 4), QStringLiteral("A0"));
  EXPECT_EQ(shown(1, 1), QString());
}

TEST_F(QtGridTest, InPlaceEditingCommitsTheTextAndTabMovesToTheNextCell) {
  grid().setOptions(grid().Options() | goEditing | goTabs);
  std::vector<std::string> edits;
  grid().OnSetEditText = [&edits](int col, int row, const std::string& text) {
    edits.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + text);
  };
  QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
  view().setFocus();
  QTest::keyClick(&view(), Qt::Key_F2);
  ASSERT_TRUE(grid().EditorMode());
  auto* editor = qobject_cast<QLineEdit*>(view().indexWidget(view().currentIndex()));
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "A0");
  QTest::keyClick(editor, Qt::Key_Tab);
  spin();
  EXPECT_EQ(grid().Cells(1, 0), "A0");
  EXPECT_EQ(grid().Col(), 2);
  EXPECT_TRUE(grid().EditorMode());
  ASSERT_FALSE(edits.empty());
  EXPECT_EQ(edits.back(), "1,0=A0");

  // The editor is open on the next cell: type, and Enter closes it.
  auto* next = qobject_cast<QLineEdit*>(view().indexWidget(view().currentIndex()));
  ASSERT_NE(next, nullptr);
  QTest::keyClicks(next, "W");
  QTest::keyClick(next, Qt::Key_Return);
  spin();
  EXPECT_EQ(grid().Cells(2, 0), "W");
  EXPECT_FALSE(grid().EditorMode());
  EXPECT_EQ(view().indexWidget(view().currentIndex()), nullptr);  // the editor is gone
}

// The editor closes when the focus leaves it (a dialog closed by its OK button), but the grid
// stays in editor mode: typing at the grid when the dialog is back must reach the cell.
TEST_F(QtGridTest, TypingOpensTheEditorAgainAfterItWentWithTheFocus) {
  grid().setOptions(grid().Options() | goEditing | goTabs);
  QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, cellCentre(1, 0));
  view().setFocus();
  QTest::keyClick(&view(), Qt::Key_F2);
  auto* editor = view().indexWidget(view().currentIndex());
  ASSERT_NE(editor, nullptr);
  emit view().itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
  spin();
  ASSERT_TRUE(grid().EditorMode());
  ASSERT_EQ(view().indexWidget(view().currentIndex()), nullptr);

  QTest::keyClick(&view(), Qt::Key_5, Qt::NoModifier);
  auto* reopened = qobject_cast<QLineEdit*>(view().indexWidget(view().currentIndex()));
  ASSERT_NE(reopened, nullptr);
  QTest::keyClicks(reopened, "5");
  QTest::keyClick(reopened, Qt::Key_Return);
  spin();
  EXPECT_EQ(grid().Cells(1, 0), "55");
}

// A dialog with a data grid edited in place, as the message editor has one: Enter and Escape in
// an open cell editor are the dialog's keys.
class DialogGridForm : public TForm {
 public:
  DialogGridForm() {
    setClientSize(300, 120);
    Grid.setBounds(8, 8, 284, 60);
    Grid.setColCount(4);
    Grid.setRowCount(2);
    Grid.setFixedRows(1);
    Grid.setFixedCols(0);
    Grid.setOptions(Grid.Options() | goEditing | goTabs);
    Ok.setBounds(8, 80, 80, 25);
    Ok.setDefault(true);
    Ok.OnClick = [this] { pressed = "OK"; };
    Cancel.setBounds(100, 80, 80, 25);
    Cancel.setCancel(true);
    Cancel.OnClick = [this] { pressed = "Cancel"; };
  }
  TStringGrid Grid{this};
  TButton Ok{this};
  TButton Cancel{this};
  std::string pressed;
};

struct FormKeyCase {
  std::string name;
  Qt::Key key;
  std::string pressed;
  std::string cell;  // the cell typed into, after the key
  friend void PrintTo(const FormKeyCase& row, std::ostream* out) { *out << row.name; }
};

class QtGridFormKeyTest : public QtBackendTest,
                          public ::testing::WithParamInterface<FormKeyCase> {};

TEST_P(QtGridFormKeyTest, EndsTheCellEditorAndPressesTheFormsButton) {
  DialogGridForm form;
  form.show();
  spin();
  auto* view = widgetAs<QTableView>(form.Grid);
  ASSERT_NE(view, nullptr);
  form.Grid.setFocus();
  QTest::keyClick(view, Qt::Key_F2);
  ASSERT_TRUE(form.Grid.EditorMode());
  auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "48");
  QTest::keyClick(editor, GetParam().key);
  spin();
  EXPECT_EQ(form.pressed, GetParam().pressed);
  EXPECT_EQ(form.Grid.Cells(0, 1), GetParam().cell);
  form.hide();
}

INSTANTIATE_TEST_SUITE_P(Keys, QtGridFormKeyTest,
                         ::testing::Values(FormKeyCase{"Enter", Qt::Key_Return, "OK", "48"},
                                           FormKeyCase{"Escape", Qt::Key_Escape, "Cancel", ""}),
                         platform::testing::caseName);

// What 65,536 rows cost is measured in bench/ (grid_growth_bench); here they must all arrive
// and the last one come into view.
TEST_F(QtGridTest, SixtyFiveThousandRowsAreCreatedAndShownToTheLast) {
  GridForm big;
  big.Grid.setRowCount(65536);
  for (int row = 0; row < big.Grid.RowCount(); ++row) {
    big.Grid.setCells(0, row, std::to_string(row + 1));
    big.Grid.setCells(1, row, "A0");
  }
  big.show();
  spin();
  big.Grid.setRow(65535);
  spin();
  auto* bigView = widgetAs<QTableView>(big.Grid);
  EXPECT_EQ(bigView->model()->rowCount(), 65536);
  EXPECT_EQ(bigView->currentIndex().row(), 65535);
  EXPECT_EQ(bigView->rowAt(bigView->viewport()->height() - 2) >= 65500, true);
  big.hide();
}

}  // namespace
}  // namespace ui::qt::testing
