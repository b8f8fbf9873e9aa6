/*
 * Implements the main-window fixture. start builds ProgramWindows into windows_ and shows the main
 * window; every grid helper reaches that window through form(), so start must run first. The list
 * helpers translate between grid rows and "|"-separated texts, messages renders the headless
 * backend's recorded boxes, and consoleTextsOf strips console time stamps.
 */
#include "msgcenter/testing/main_window_fixture.h"

#include <fstream>
#include <sstream>

#include "msgcenter/rules/testing/list_file_texts.h"

namespace msgcenter::testing {

void MainWindowTest::TearDown() {
  // The window is hidden only when start has run: otherwise windows_ is empty and form() would
  // dereference it.
  if (windows_) {
    form().hide();
  }
  UiTest::TearDown();
}

TForm1& MainWindowTest::start(std::vector<std::string> arguments) {
  windows_.emplace(std::move(arguments));
  form().show();
  return form();
}

void MainWindowTest::addPort(int portNumber) {
  memoryPorts_.push_back(platform::MemoryPort::publish(portNumber));
}

std::vector<std::string> MainWindowTest::listRows() {
  std::vector<std::string> rows;
  const ui::TStringGrid& grid = form().MsgStrGrid;
  // The loop stops at the first row isOccupied rejects, so filled rows below a gap are not listed.
  for (int r = 0; r < grid.RowCount() && isOccupied(grid.Rows(r)); ++r) {
    MessageRow row;
    std::copy(grid.Rows(r).begin(), grid.Rows(r).end(), row.begin());
    rows.push_back(rowText(row));
  }
  return rows;
}

std::vector<std::string> MainWindowTest::numberCells(int count) {
  std::vector<std::string> numbers;
  for (int r = 0; r < count; ++r) {
    numbers.push_back(form().MsgStrGrid.Cells(kNumberColumn, r));
  }
  return numbers;
}

void MainWindowTest::fillList(const std::vector<std::string>& rows) {
  int r = 0;
  for (const std::string& text : rows) {
    std::istringstream cells(text);
    std::string cell;
    // Cells are written from kAddressColumn onward; cells past kMessageColumns are ignored. For
    // example, "A0|W|01,|Y|0" gives up to five cells, one per column.
    for (int col = kAddressColumn; col < kMessageColumns && std::getline(cells, cell, '|'); ++col) {
      form().MsgStrGrid.setCells(col, r, cell);
    }
    form().EnsureSpareRow();
    ++r;
  }
}

std::string MainWindowTest::path(const std::string& name) const {
  return (folder_.path() / name).string();
}

std::string MainWindowTest::writeFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path(name), std::ios::binary);
  out << bytes;
  return path(name);
}

std::vector<std::string> MainWindowTest::messages() {
  std::vector<std::string> texts;
  for (const ui::MessageRecord& record : headless().Messages()) {
    texts.push_back("[" + record.Request.Caption + "] " + record.Request.Text);
  }
  return texts;
}

std::vector<std::string> consoleTextsOf(const std::string& console) {
  std::vector<std::string> texts;
  std::istringstream lines(console);
  for (std::string line; std::getline(lines, line);) {
    // A stamp "hh:mm:ss.mmm " is 13 characters long, with its first colon at index 2, and only
    // that colon is checked. For example, "12:00:01.250 <<Link Open>>" becomes "<<Link Open>>". A
    // line of 13 characters or fewer is kept whole.
    texts.push_back(line.size() > 13 && line[2] == ':' ? line.substr(13) : line);
  }
  return texts;
}

}  // namespace msgcenter::testing
