/*
 * Keeps a table of text cells as a vector of rows, each holding colCount_ cells, together with one
 * width per column, the fixed row and column counts and a current cell made of col_, row_ and
 * topRow_. The setters clamp or reject their input and skip changes that change nothing. They
 * report through notify(Property::...), or, for cell edits and moves, straight to the GridPeer
 * returned by gridPeer(). Size setters pull the current cell back inside the grid, while
 * fixed-count setters reset it to the first non-fixed cell. The user* methods and defaultKeyDown
 * check reachability, options and drag mode, change state through the plain setters, and fire the
 * On* handlers last.
 */
#include <algorithm>
#include <stdexcept>

#include "ui/backend.h"
#include "ui/grid.h"

namespace ui {

namespace {
// Cells returns this by reference for any position outside the grid, so it has to outlive the
// caller's use; a namespace-scope constant does.
const std::string kEmptyCell;
// The same for Rows when the row is outside the grid.
const std::vector<std::string> kEmptyRow;
constexpr Word kF2 = 113;

// Used only in the out_of_range message; cellName(7, 2) gives "(7, 2)".
std::string cellName(int col, int row) {
  return "(" + std::to_string(col) + ", " + std::to_string(row) + ")";
}

// Where a position ends up when the item at `from` is taken out and put in at `to`.
int afterMove(int index, int from, int to) {
  if (index == from) {
    return to;
  }
  // Moving forward, the items between shift back by one: with from 1 and to 4, index 3 becomes 2.
  if (from < to && index > from && index <= to) {
    return index - 1;
  }
  // Moving backward, they shift forward by one: with from 4 and to 1, index 2 becomes 3.
  if (to < from && index >= to && index < from) {
    return index + 1;
  }
  return index;
}

// Both indices must already be in range, because neither std::rotate nor this function checks
// them; equal indices leave the vector as it is.
template <class T>
void moveItem(std::vector<T>& items, int from, int to) {
  auto first = items.begin();
  if (from < to) {
    // On {A,B,C,D} with from 0 and to 2, the range [0,3) is rotated left by one and gives
    // {B,C,A,D}.
    std::rotate(first + from, first + from + 1, first + to + 1);
  } else if (to < from) {
    // On {A,B,C,D} with from 3 and to 1, the range [1,4) is rotated so D comes first, giving
    // {A,D,B,C}.
    std::rotate(first + to, first + from, first + from + 1);
  }
}
}  // namespace

TStringGrid::TStringGrid(TWinControl* parent, Declared declared, const Properties& properties)
    : TControl(parent, declared) {
  focusable_ = true;
  setTabStop(true);
  setBounds(0, 0, 320, 120);
  // Five rows of colCount_ cells exist before any property is applied, so the count setters below
  // resize real data.
  rows_.assign(5, std::vector<std::string>(static_cast<std::size_t>(colCount_)));
  colWidths_.assign(static_cast<std::size_t>(colCount_), defaultColWidth_);
  applyControlProperties(properties);
  // The size before the fixed rows and columns, which must fit inside it.
  applyProperty(properties.ColCount, [this](int count) { setColCount(count); });
  applyProperty(properties.RowCount, [this](int count) { setRowCount(count); });
  // The fixed counts come after the size, because their setters clamp against the column and row
  // counts then in force.
  applyProperty(properties.FixedCols, [this](int count) { setFixedCols(count); });
  applyProperty(properties.FixedRows, [this](int count) { setFixedRows(count); });
  // setDefaultColWidth overwrites every column's width, including columns that ColCount just
  // added.
  applyProperty(properties.DefaultColWidth, [this](int width) { setDefaultColWidth(width); });
  applyProperty(properties.DefaultRowHeight, [this](int height) { setDefaultRowHeight(height); });
  applyProperty(properties.Options, [this](TGridOptions options) { setOptions(options); });
  applyProperty(properties.DragMode, [this](TDragMode mode) { setDragMode(mode); });
}

// A null peer stays null through static_cast; every caller here checks the result before use.
GridPeer* TStringGrid::gridPeer() const {
  return static_cast<GridPeer*>(AttachedPeer());
}

void TStringGrid::setColCount(int count) {
  // A grid keeps at least one column: 0 or a negative count becomes 1.
  count = std::max(1, count);
  if (count == colCount_) {
    return;
  }
  colCount_ = count;
  for (auto& row : rows_) {
    row.resize(static_cast<std::size_t>(count));
  }
  colWidths_.resize(static_cast<std::size_t>(count), defaultColWidth_);
  // Fixed columns stay fewer than the columns, so one selectable column is left; a count of 1
  // forces fixedCols_ to 0.
  fixedCols_ = std::min(fixedCols_, count - 1);
  notify(Property::GridSize);
  // The current cell may now lie past the last column; it is pulled back and reported only if it
  // moved.
  clampCurrentCell();
}

void TStringGrid::setRowCount(int count) {
  count = std::max(1, count);
  if (count == RowCount()) {
    return;
  }
  // New rows get colCount_ empty cells, so every row keeps the same length.
  rows_.resize(static_cast<std::size_t>(count),
               std::vector<std::string>(static_cast<std::size_t>(colCount_)));
  // This keeps fixedRows_ at most RowCount() - 1, which the std::clamp calls in clampCurrentCell
  // need for a valid range.
  fixedRows_ = std::min(fixedRows_, count - 1);
  notify(Property::GridSize);
  clampCurrentCell();
}

void TStringGrid::setFixedCols(int count) {
  // With 5 columns, a request of 9 becomes 4 and -2 becomes 0.
  count = std::clamp(count, 0, colCount_ - 1);
  if (count == fixedCols_) {
    return;
  }
  fixedCols_ = count;
  notify(Property::GridSize);
  // The current cell is reset even when it was still valid.
  homeCurrentCell();
}

void TStringGrid::setFixedRows(int count) {
  count = std::clamp(count, 0, RowCount() - 1);
  if (count == fixedRows_) {
    return;
  }
  fixedRows_ = count;
  notify(Property::GridSize);
  homeCurrentCell();
}

void TStringGrid::homeCurrentCell() {
  col_ = fixedCols_;
  row_ = fixedRows_;
  topRow_ = fixedRows_;
  // This notifies every time, even when the cell was already home.
  notify(Property::CurrentCell);
}

// Each value is clamped into [fixed count, last index]. This is well-formed only because the count
// setters keep the fixed counts below the counts.
void TStringGrid::clampCurrentCell() {
  int col = std::clamp(col_, fixedCols_, colCount_ - 1);
  int row = std::clamp(row_, fixedRows_, RowCount() - 1);
  int top = std::clamp(topRow_, fixedRows_, RowCount() - 1);
  if (col != col_ || row != row_ || top != topRow_) {
    col_ = col;
    row_ = row;
    topRow_ = top;
    notify(Property::CurrentCell);
  }
}

const std::string& TStringGrid::Cells(int col, int row) const {
  if (col < 0 || col >= colCount_ || row < 0 || row >= RowCount()) {
    return kEmptyCell;
  }
  // The reference points into rows_, so a later resize or move can make it point elsewhere.
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TStringGrid::setCells(int col, int row, const std::string& text) {
  if (col < 0 || col >= colCount_ || row < 0 || row >= RowCount()) {
    throw std::out_of_range("grid cell " + cellName(col, row) + " outside " +
                            std::to_string(colCount_) + " columns and " +
                            std::to_string(RowCount()) + " rows");
  }
  std::string& cell = rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
  // Writing the text a cell already holds does not reach the peer.
  if (cell == text) {
    return;
  }
  cell = text;
  // Cell edits do not go through notify(); the peer only hears about this one cell.
  if (GridPeer* p = gridPeer()) {
    p->cellChanged(col, row);
  }
}

const std::vector<std::string>& TStringGrid::Rows(int row) const {
  if (row < 0 || row >= RowCount()) {
    return kEmptyRow;
  }
  return rows_[static_cast<std::size_t>(row)];
}

void TStringGrid::clearRow(int row) {
  for (int col = 0; col < colCount_; ++col) {
    // Only cells that were not already empty reach the peer. A row outside the grid throws on the
    // first call, since there is always at least one column.
    setCells(col, row, "");
  }
}

void TStringGrid::setDefaultColWidth(int width) {
  // No early return: every column is refilled and GridLayout is notified even when the width is
  // unchanged, which drops widths set through setColWidths.
  width = std::max(0, width);
  defaultColWidth_ = width;
  std::fill(colWidths_.begin(), colWidths_.end(), width);
  notify(Property::GridLayout);
}

void TStringGrid::setDefaultRowHeight(int height) {
  height = std::max(0, height);
  if (height == defaultRowHeight_) {
    return;
  }
  defaultRowHeight_ = height;
  notify(Property::GridLayout);
}

int TStringGrid::ColWidths(int col) const {
  if (col < 0 || col >= colCount_) {
    // Outside the grid a width reads as 0, while setColWidths throws.
    return 0;
  }
  return colWidths_[static_cast<std::size_t>(col)];
}

void TStringGrid::setColWidths(int col, int width) {
  if (col < 0 || col >= colCount_) {
    throw std::out_of_range("grid column " + std::to_string(col) + " outside " +
                            std::to_string(colCount_) + " columns");
  }
  width = std::max(0, width);
  if (colWidths_[static_cast<std::size_t>(col)] == width) {
    return;
  }
  colWidths_[static_cast<std::size_t>(col)] = width;
  notify(Property::GridLayout);
}

void TStringGrid::setRow(int row) {
  // Fixed rows are accepted here, unlike in selectCell, and no OnSelectCell is run. Out-of-range
  // values are ignored rather than clamped.
  if (row < 0 || row >= RowCount() || row == row_) {
    return;
  }
  row_ = row;
  notify(Property::CurrentCell);
}

void TStringGrid::setCol(int col) {
  if (col < 0 || col >= colCount_ || col == col_) {
    return;
  }
  col_ = col;
  notify(Property::CurrentCell);
}

void TStringGrid::setTopRow(int row) {
  // This one clamps: a request above the last row becomes the last row.
  row = std::clamp(row, fixedRows_, RowCount() - 1);
  if (row == topRow_) {
    return;
  }
  topRow_ = row;
  notify(Property::CurrentCell);
}

void TStringGrid::setOptions(TGridOptions options) {
  if (options == options_) {
    return;
  }
  options_ = options;
  // Removing goEditing closes the editor without its own notification; the GridLayout notice
  // covers it.
  if (!hasOption(goEditing)) {
    editorMode_ = false;
  }
  notify(Property::GridLayout);
}

void TStringGrid::setDragMode(TDragMode mode) {
  if (mode == dragMode_) {
    return;
  }
  dragMode_ = mode;
  notify(Property::DragMode);
}

void TStringGrid::setEditorMode(bool on) {
  // The editor opens only with goEditing, so a request to open without it becomes a request to
  // close.
  on = on && hasOption(goEditing);
  if (on == editorMode_) {
    return;
  }
  editorMode_ = on;
  notify(Property::CurrentCell);
}

void TStringGrid::moveRow(int from, int to) {
  if (from < 0 || from >= RowCount() || to < 0 || to >= RowCount()) {
    throw std::out_of_range("grid row move " + std::to_string(from) + " -> " + std::to_string(to) +
                            " outside " + std::to_string(RowCount()) + " rows");
  }
  if (from == to) {
    return;
  }
  // The data moves first, then the peer is told, then the current row follows its content.
  moveItem(rows_, from, to);
  if (GridPeer* p = gridPeer()) {
    p->rowMoved(from, to);
  }
  // With row_ 2 and a move from 2 to 5, row_ becomes 5; with row_ 3, it becomes 2.
  int row = afterMove(row_, from, to);
  if (row != row_) {
    row_ = row;
    notify(Property::CurrentCell);
  }
}

void TStringGrid::moveColumn(int from, int to) {
  if (from < 0 || from >= colCount_ || to < 0 || to >= colCount_) {
    throw std::out_of_range("grid column move " + std::to_string(from) + " -> " +
                            std::to_string(to) + " outside " + std::to_string(colCount_) +
                            " columns");
  }
  if (from == to) {
    return;
  }
  for (auto& row : rows_) {
    // Cells and widths are moved with the same rotation, so each width stays with its column.
    moveItem(row, from, to);
  }
  moveItem(colWidths_, from, to);
  if (GridPeer* p = gridPeer()) {
    p->colMoved(from, to);
  }
  int col = afterMove(col_, from, to);
  if (col != col_) {
    col_ = col;
    notify(Property::CurrentCell);
  }
}

bool TStringGrid::selectCell(int col, int row) {
  // Fixed and out-of-range cells are refused before OnSelectCell runs.
  if (col < fixedCols_ || col >= colCount_ || row < fixedRows_ || row >= RowCount()) {
    return false;
  }
  bool canSelect = true;
  if (OnSelectCell) {
    // The handler runs even when (col, row) is already current, and can veto it.
    OnSelectCell(col, row, canSelect);
  }
  if (!canSelect) {
    return false;
  }
  if (col != col_ || row != row_) {
    col_ = col;
    row_ = row;
    notify(Property::CurrentCell);
  }
  return true;
}

bool TStringGrid::userSelectCell(int col, int row) {
  // In automatic drag mode a click does not select anything, and no OnClick is run.
  if (!isUserReachable() || dragMode_ == dmAutomatic) {
    return false;
  }
  if (!selectCell(col, row)) {
    return false;
  }
  if (OnClick) {
    OnClick();
  }
  return true;
}

bool TStringGrid::userDblClickCell(int col, int row) {
  if (!isUserReachable()) {
    return false;
  }
  if (dragMode_ == dmManual) {
    // The selection result is ignored: OnDblClick runs even if the cell was refused, and in
    // automatic mode runs without any selection.
    selectCell(col, row);
  }
  if (OnDblClick) {
    OnDblClick();
  }
  return true;
}

bool TStringGrid::userMoveRow(int from, int to) {
  if (!isUserReachable() || !hasOption(goRowMoving) || dragMode_ != dmManual) {
    return false;
  }
  // moveRow accepts fixed rows; a user drag does not.
  if (from < fixedRows_ || from >= RowCount() || to < fixedRows_ || to >= RowCount()) {
    return false;
  }
  moveRow(from, to);
  if (OnRowMoved) {
    OnRowMoved(from, to);
  }
  return true;
}

bool TStringGrid::userEditCell(const std::string& text) {
  if (!isUserReachable() || !hasOption(goEditing) || col_ < fixedCols_ || row_ < fixedRows_) {
    return false;
  }
  // The editor opens before the text is written, so OnSetEditText sees both the editor open and
  // the new text in the cell.
  setEditorMode(true);
  setCells(col_, row_, text);
  if (OnSetEditText) {
    OnSetEditText(col_, row_, text);
  }
  return true;
}

void TStringGrid::defaultKeyDown(Word key, TShiftState shift) {
  int col = col_;
  int row = row_;
  const int lastCol = colCount_ - 1;
  const int lastRow = RowCount() - 1;
  switch (key) {
    case VK_TAB:
      if (!hasOption(goTabs)) {
        return;
      }
      // Shift+Tab at the first non-fixed column wraps to the last column of the row above. With 5
      // columns, (1, 2) becomes (4, 1).
      if ((shift & ssShift) != 0) {
        if (col > fixedCols_) {
          --col;
        } else if (row > fixedRows_) {
          col = lastCol;
          --row;
        }
      } else if (col < lastCol) {
        ++col;
      } else if (row < lastRow) {
        // Tab at the last column wraps to the first non-fixed column of the next row: (4, 2)
        // becomes (1, 3). At the last cell nothing moves.
        col = fixedCols_;
        ++row;
      }
      break;
    case VK_LEFT:
      // Arrows stop at the edges instead of wrapping; Left and Up never enter the fixed cells.
      col = std::max(fixedCols_, col - 1);
      break;
    case VK_RIGHT:
      col = std::min(lastCol, col + 1);
      break;
    case VK_UP:
      row = std::max(fixedRows_, row - 1);
      break;
    case VK_DOWN:
      row = std::min(lastRow, row + 1);
      break;
    case VK_HOME:
      col = fixedCols_;
      break;
    case VK_END:
      col = lastCol;
      break;
    case kF2:
    case VK_RETURN:
      // F2 always opens the editor, while Enter toggles it (it opens when closed and closes when
      // open). Either key does nothing without goEditing.
      setEditorMode(hasOption(goEditing) && (key == kF2 || !editorMode_));
      return;
    case VK_ESCAPE:
      setEditorMode(false);
      return;
    default:
      return;
  }
  // The move goes through selectCell, so OnSelectCell may still refuse it.
  if (col != col_ || row != row_) {
    selectCell(col, row);
  }
}

std::unique_ptr<Peer> TStringGrid::makePeer(Backend& backend) {
  return backend.createStringGrid(*this);
}

}  // namespace ui
