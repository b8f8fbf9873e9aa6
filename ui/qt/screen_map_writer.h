#pragma once
// Keeps the screen map file (ui/qt/screen_map.h) up to date while a program runs: every 100 ms
// it looks at what is shown and rewrites the file when that changed, in one rename, so a
// reader never sees half a map. Made by the backend only when VANTOR_SCREEN_MAP names a file.

#include <QObject>
#include <QTimer>
#include <string>
#include <vector>

#include "ui/qt/screen_map.h"

namespace ui::qt {

class QtBackend;

class ScreenMapWriter : public QObject {
 public:
  ScreenMapWriter(QtBackend& backend, std::string path);

  // What is shown now.
  std::vector<ScreenSpot> spots() const;
  void writeIfChanged();

 private:
  QtBackend& backend_;
  std::string path_;
  std::string written_;
  QTimer timer_;
};

}  // namespace ui::qt
