// The Message Center's main window with a long list on the Qt backend: a list file of N write
// messages (65,536 by default) is opened through the window's Open List command while the
// window is shown, the grid is shown with its first and its last rows, and the list is saved
// through Save List. Prints the wall time of each step on standard error; the figures that count
// are the whole process's, taken from outside, once for each --until and set against each other
// (see docs/performance.md).
//
//   msgcenter_list_bench [--messages N] [--until start|load|show|save]
//
// --until stops after that step (default save). The program runs in a folder of its own with
// an empty port folder, so no device is probed, and on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise. Exit status 0 when the grid holds every message, the view
// shows every row and the saved file is the opened one byte for byte; 1 otherwise, 2 for bad
// arguments.

#include <QApplication>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/qt_steps.h"
#include "msgcenter/main_window.h"
#include "msgcenter/program_windows.h"
#include "msgcenter/rules/list_file.h"
#include "msgcenter/rules/message_row.h"
#include "platform/testing/env_guard.h"
#include "platform/testing/port_folder.h"
#include "platform/testing/temp_dir.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/widget_peer.h"
#include "ui/ui.h"

namespace {

using bench::drainEvents;
using bench::secondsSince;

enum class Step { Start, Load, Show, Save };

struct Options {
  int messages = lists::kMaxListFileMessages;
  Step until = Step::Save;
};

bool parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--messages") == 0 && hasValue) {
      char* end = nullptr;
      const long messages = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || messages < 1 || messages > lists::kMaxListFileMessages) {
        return false;
      }
      options.messages = static_cast<int>(messages);
    } else if (std::strcmp(argv[i], "--until") == 0 && hasValue) {
      const std::string step = argv[++i];
      if (step == "start") {
        options.until = Step::Start;
      } else if (step == "load") {
        options.until = Step::Load;
      } else if (step == "show") {
        options.until = Step::Show;
      } else if (step == "save") {
        options.until = Step::Save;
      } else {
        return false;
      }
    } else {
      return false;
    }
  }
  return true;
}

// Four-byte writes to the EEPROM at A0, as a long test sequence has them.
std::string listFileOf(int messages) {
  std::vector<msgcenter::MessageRow> rows;
  rows.reserve(static_cast<std::size_t>(messages));
  char data[16];
  for (int i = 0; i < messages; ++i) {
    std::snprintf(data, sizeof data, "%02X,%02X,%02X,%02X,", (i >> 8) & 0xFF, i & 0xFF,
                  (i * 7) & 0xFF, (i * 13) & 0xFF);
    rows.push_back({std::to_string(i + 1), "A0", "W", data, "Y", std::to_string(i % 10)});
  }
  return msgcenter::formatListFile(rows, false, false).Bytes;
}

int viewRows(ui::TStringGrid& grid) {
  const auto* view = qobject_cast<QTableView*>(ui::qt::widgetPeerOf(&grid)->Widget());
  return view != nullptr ? view->model()->rowCount() : -1;
}

int messagesIn(const ui::TStringGrid& grid) {
  int count = 0;
  while (count < grid.RowCount() && msgcenter::isOccupied(grid.Rows(count))) {
    ++count;
  }
  return count;
}

// The steps on a shown main window; the outcome as the exit status.
int run(msgcenter::TForm1& window, const Options& options, const std::string& listFile,
        const std::string& savedFile) {
  if (options.until == Step::Start) {
    return 0;
  }
  ui::TStringGrid& grid = window.MsgStrGrid;

  auto start = std::chrono::steady_clock::now();
  window.State.AutoLoadFileName = listFile;  // the name the open dialog would give
  window.MenuFileOpenListClick();
  window.State.AutoLoadFileName.clear();
  std::fprintf(stderr, "load: %.3f s\n", secondsSince(start));
  if (messagesIn(grid) != options.messages) {
    std::fprintf(stderr, "the grid holds %d messages, not %d\n", messagesIn(grid),
                 options.messages);
    return 1;
  }
  if (options.until == Step::Load) {
    return 0;
  }

  start = std::chrono::steady_clock::now();
  drainEvents();
  window.repaint();
  grid.setRow(grid.RowCount() - 1);
  drainEvents();
  window.repaint();
  std::fprintf(stderr, "show: %.3f s\n", secondsSince(start));
  if (viewRows(grid) != grid.RowCount()) {
    std::fprintf(stderr, "the view shows %d rows of %d\n", viewRows(grid), grid.RowCount());
    return 1;
  }
  if (options.until == Step::Show) {
    return 0;
  }

  start = std::chrono::steady_clock::now();
  window.State.AutoSaveFileName = savedFile;  // the name the save dialog would give
  window.MenuFileSaveListClick();
  std::fprintf(stderr, "save: %.3f s\n", secondsSince(start));
  if (platform::testing::readFile(savedFile) != platform::testing::readFile(listFile)) {
    std::fprintf(stderr, "the saved file differs from the opened one\n");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parseOptions(argc, argv, options)) {
    std::fputs("usage: msgcenter_list_bench [--messages N] [--until start|load|show|save]\n",
               stderr);
    return 2;
  }
  const platform::testing::TempDir folder;
  // Empty: the port search that choosing the model starts reaches no real device.
  const platform::testing::PortFolder ports;
  // Qt wants its runtime folder private.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
  const platform::testing::EnvGuard dataHome("XDG_DATA_HOME", folder.path().string());
  const platform::testing::EnvGuard runtime("XDG_RUNTIME_DIR", folder.path().string());
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

  const std::string listFile = (folder.path() / "long.iml").string();
  const std::string savedFile = (folder.path() / "saved.iml").string();
  {
    std::FILE* out = std::fopen(listFile.c_str(), "wb");
    const std::string bytes = listFileOf(options.messages);
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
        std::fclose(out) != 0) {
      std::fprintf(stderr, "cannot write %s\n", listFile.c_str());
      return 1;
    }
  }

  QApplication app(argc, argv);
  ui::setBackend(std::make_unique<ui::qt::QtBackend>());
  int status = 1;
  {
    // A model on the command line: no chooser waits for a click.
    msgcenter::ProgramWindows windows({"VANTOR"});
    msgcenter::TForm1& window = windows.MainWindow();
    window.show();
    drainEvents();
    status = run(window, options, listFile, savedFile);
    window.hide();
  }
  ui::setBackend(nullptr);
  return status;
}
