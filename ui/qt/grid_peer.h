#pragma once
// The string grid as a QTableView over a model that reads the grid's own cells, so a grid of
// 65,536 rows costs the view only the rows on screen. Fixed rows and columns are drawn as
// header cells inside the table, where the classic grid has them.

#include <QAbstractTableModel>
#include <QTableView>
#include <optional>

#include "ui/grid.h"

namespace ui::qt {

class GridModel : public QAbstractTableModel {
 public:
  explicit GridModel(TStringGrid& grid, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  bool isFixed(int col, int row) const;

  // What a change of the grid's size asks of the view.
  enum class SizeChange {
    Rows,    // only the row count: the view learns it later (syncRowCount)
    Layout,  // columns or fixed cells: the view follows at once and lays itself out again
  };
  SizeChange followSize();
  // Tells the view the grid's row count, when it has changed since the view last learnt it, as
  // one insert or removal however many rows came and went meanwhile. Runs by itself when the
  // event loop next runs; call it first where the view must be in step (the current cell).
  void syncRowCount();

  void cellChanged(int col, int row);
  void rowsChanged(int first, int last);
  void allChanged();

 private:
  void scheduleRowCount();
  void tellRowsChanged(int first, int last);  // rows the view knows

  TStringGrid& grid_;
  // What the view has been told; the grid may be ahead of it until syncRowCount.
  int rows_ = 0;
  int cols_ = 0;
  int fixedRows_ = 0;
  int fixedCols_ = 0;
  bool rowCountPending_ = false;
  // The fewest rows the grid had since the view last learnt the row count: rows from here on
  // may have gone and come back empty, unseen by the view.
  int fewestRows_ = 0;
};

class GridView : public QTableView {
 public:
  GridView(QWidget* parent, TStringGrid& grid);

  GridModel& Model() const { return *model_; }
  void applyLayout();
  void applyCurrentCell();
  bool isEditing() const { return state() == QAbstractItemView::EditingState; }

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  QModelIndex cellAt(const QPoint& at) const;
  void openEditor();
  void closeOpenEditor();
  void endEditByFormKey(Word key);

  TStringGrid& grid_;
  GridModel* model_;
  std::optional<int> dragFrom_;  // the row being dragged by its fixed cell
  bool closingFromControl_ = false;
};

}  // namespace ui::qt
