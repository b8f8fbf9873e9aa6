// The Qt grid growing while it is shown: a grid laid out as the Message Center's message list
// (six columns, 50 rows at first, a fixed number column) is shown, then filled with N messages
// the way a list file is read into it (a row's cells, then one more row when the last row is
// occupied), then made current at its last row and drawn. Prints the wall time of each step on
// standard error; the figures that count are the whole process's, taken from outside.
//
//   grid_growth_bench [--rows N] [--once]
//
// --once sizes the grid once before filling it instead of row by row (the yardstick). Run it
// with QT_QPA_PLATFORM=offscreen where there is no display. Exit status 0 when the view ends
// with every row and the last row current, 1 otherwise, 2 for bad arguments.

#include <QApplication>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/qt_steps.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/widget_peer.h"
#include "ui/ui.h"

namespace {

using bench::drainEvents;
using bench::secondsSince;

struct Options {
  int rows = 65536;
  bool once = false;
};

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--once") == 0) {
      options.once = true;
    } else if (std::strcmp(argv[i], "--rows") == 0 && i + 1 < argc) {
      char* end = nullptr;
      const long rows = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || rows < 1 || rows > 1'000'000) {
        return false;
      }
      options.rows = static_cast<int>(rows);
    } else {
      return false;
    }
  }
  return true;
}

class ListForm : public ui::TForm {
 public:
  ListForm() {
    setClientSize(532, 457);
    Grid.setBounds(8, 120, 516, 260);
    Grid.setColCount(6);
    Grid.setRowCount(50);
    Grid.setFixedRows(0);
    Grid.setFixedCols(1);
    Grid.setDefaultRowHeight(14);
    const int widths[] = {35, 47, 36, 300, 30, 40};
    for (int col = 0; col < 6; ++col) {
      Grid.setColWidths(col, widths[col]);
    }
    for (int row = 0; row < Grid.RowCount(); ++row) {
      Grid.setCells(0, row, std::to_string(row + 1));
    }
  }
  ui::TStringGrid Grid{this};
};

// One message as the reader puts it into a row: columns 1 to 5.
void fillRow(ui::TStringGrid& grid, int row) {
  grid.setCells(1, row, "A0");
  grid.setCells(2, row, "W");
  grid.setCells(3, row, "00,01,02,03,");
  grid.setCells(4, row, "Y");
  grid.setCells(5, row, std::to_string(row % 1000));
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fputs("usage: grid_growth_bench [--rows N] [--once]\n", stderr);
    return 2;
  }
  QApplication app(argc, argv);
  ui::setBackend(std::make_unique<ui::qt::QtBackend>());

  int status = 1;
  {
    ListForm form;
    form.show();
    drainEvents();

    const auto fillStart = std::chrono::steady_clock::now();
    ui::TStringGrid& grid = form.Grid;
    if (options.once) {
      grid.setRowCount(options.rows + 1);
    }
    for (int row = 0; row < options.rows; ++row) {
      fillRow(grid, row);
      if (!grid.Cells(1, grid.RowCount() - 1).empty()) {
        grid.setRowCount(grid.RowCount() + 1);
      }
      grid.setCells(0, grid.RowCount() - 1, std::to_string(grid.RowCount()));
    }
    const double fillSeconds = secondsSince(fillStart);

    const auto showStart = std::chrono::steady_clock::now();
    grid.setRow(grid.RowCount() - 1);
    drainEvents();
    const double showSeconds = secondsSince(showStart);

    const auto* view = qobject_cast<QTableView*>(ui::qt::widgetPeerOf(&grid)->Widget());
    const bool whole =
        view->model()->rowCount() == options.rows + 1 && view->currentIndex().row() == options.rows;
    std::fprintf(stderr, "%d rows %s: filled in %.3f s, shown in %.3f s%s\n", options.rows,
                 options.once ? "sized once" : "row by row", fillSeconds, showSeconds,
                 whole ? "" : " (the view does not show them all)");
    status = whole ? 0 : 1;
    form.hide();
  }
  ui::setBackend(nullptr);
  return status;
}
