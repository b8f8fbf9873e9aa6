#pragma once
// A person at the Qt backend's windows in this process (the offscreen platform), for the
// conformance table: every input goes in through the window system as a real one does (Qt's
// test events on the top-level window, at the place the screen map gives, so Qt picks the
// widget under the point, its modality and focus rules apply), text through the keyboard, the
// clipboard, an input method's commit and the accessibility interface an assistive tool calls.
// Each step is given from a timer, so a step that opens a modal form or a message box is
// followed by the next one inside it, as a person acts on the window that came up.
//
//   Scene scene;
//   QtPerson person(backend(), scene, row);
//   Outcome outcome = person.play();

#include <QObject>
#include <QPointer>
#include <chrono>
#include <string>

#include "ui/qt/qt_backend.h"
#include "ui/testing/conformance_cases.h"

class QEventLoop;
class QWindow;

namespace ui::qt::testing {

class QtPerson : public QObject {
 public:
  QtPerson(QtBackend& backend, ui::testing::conformance::Scene& scene,
           const ui::testing::conformance::ConformanceCase& c);

  // Shows the bench, runs the setup and the steps, reads the state after the last one, and
  // closes what is still shown. Gives up after `limit`.
  ui::testing::conformance::Outcome play(
      std::chrono::milliseconds limit = std::chrono::seconds(10));

 private:
  void nextStep();
  // False while the step's window or control is not shown yet.
  bool ready(const ui::testing::conformance::Step& step);
  void perform(const ui::testing::conformance::Step& step);
  void clickAt(const std::string& key, bool twice);
  void pressKey(QWindow& window, const std::string& key);
  QWindow* windowNamed(const std::string& name);
  void capture();
  void finish();
  void problem(const std::string& what) { outcome_.problems.push_back(what); }

  QtBackend& backend_;
  ui::testing::conformance::Scene& scene_;
  const ui::testing::conformance::ConformanceCase& case_;
  std::size_t next_ = 0;
  int waits_ = 0;
  bool finished_ = false;
  QPointer<QEventLoop> loop_;
  ui::testing::conformance::Outcome outcome_;
};

}  // namespace ui::qt::testing
