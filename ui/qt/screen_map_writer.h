#pragma once
// Keeps the screen map file (ui/qt/screen_map.h) up to date while a program runs: when a widget
// has been painted, shown, hidden, moved, resized, enabled or disabled or retitled, it looks at
// what is shown once Qt has nothing more to do, and rewrites the file when that changed, in one
// rename, so a reader never sees half a map. An idle program is not woken for it. Made by the
// backend only when VANTOR_SCREEN_MAP names a file.

#include <QObject>
#include <string>
#include <vector>

#include "ui/qt/screen_map.h"

namespace ui::qt {

class QtBackend;

// What the backend's windows show now, and where on the screen, as the map writes it.
std::vector<ScreenSpot> screenSpots(const QtBackend& backend);

class ScreenMapWriter : public QObject {
 public:
  ScreenMapWriter(QtBackend& backend, std::string path);

  void writeIfChanged();
  // Something may look different: the map is looked at when Qt is next about to wait.
  void changed() { changed_ = true; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void writeIfSomethingChanged();

  QtBackend& backend_;
  std::string path_;
  std::string written_;
  bool changed_ = true;
};

}  // namespace ui::qt
