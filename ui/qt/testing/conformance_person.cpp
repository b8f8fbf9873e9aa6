#include "ui/qt/testing/conformance_person.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <map>

#include "ui/qt/conversions.h"
#include "ui/qt/screen_map_writer.h"
#include "ui/qt/testing/conformance_screen.h"
#include "ui/qt/widget_peer.h"

namespace ui::qt::testing {

namespace {

using namespace ui::testing::conformance;

// Long enough for what one step sets off (a window shown, its activation, a repaint) to have
// been handled before the next step; a step that waits for a window waits for it on its own.
constexpr int kStepGapMs = 20;
constexpr int kRetryMs = 5;
// A step's window or control must show within this many retries.
constexpr int kMaxRetries = 400;
// A window takes the keyboard within this many retries, unless a modal form keeps it from it.
constexpr int kActivationRetries = 40;

struct QtKey {
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
};

std::optional<QtKey> qtKey(const std::string& name) {
  static const std::map<std::string, QtKey> keys = {
      {"Return", {Qt::Key_Return, Qt::NoModifier}},
      {"Escape", {Qt::Key_Escape, Qt::NoModifier}},
      {"Tab", {Qt::Key_Tab, Qt::NoModifier}},
      {"shift+Tab", {Qt::Key_Backtab, Qt::ShiftModifier}},
      {"space", {Qt::Key_Space, Qt::NoModifier}},
      {"End", {Qt::Key_End, Qt::NoModifier}},
      {"Home", {Qt::Key_Home, Qt::NoModifier}},
      {"BackSpace", {Qt::Key_Backspace, Qt::NoModifier}},
      {"Up", {Qt::Key_Up, Qt::NoModifier}},
      {"Down", {Qt::Key_Down, Qt::NoModifier}},
      {"Left", {Qt::Key_Left, Qt::NoModifier}},
      {"Right", {Qt::Key_Right, Qt::NoModifier}},
      {"ctrl+a", {Qt::Key_A, Qt::ControlModifier}},
      {"ctrl+v", {Qt::Key_V, Qt::ControlModifier}},
      {"ctrl+z", {Qt::Key_Z, Qt::ControlModifier}},
  };
  const auto it = keys.find(name);
  return it != keys.end() ? std::optional(it->second) : std::nullopt;
}

QWidget* widgetOfControl(const TComponent& component) {
  WidgetPeer* peer = widgetPeerOf(&component);
  return peer != nullptr ? peer->Widget() : nullptr;
}

bool shownOnScreen(const QWidget* window) {
  return window != nullptr && window->isVisible() && window->windowHandle() != nullptr &&
         window->windowHandle()->isExposed();
}

}  // namespace

QtPerson::QtPerson(QtBackend& backend, Scene& scene, const ConformanceCase& c)
    : backend_(backend), scene_(scene), case_(c) {}

Outcome QtPerson::play(std::chrono::milliseconds limit) {
  scene_.showBench();
  QWidget* bench = widgetOfControl(scene_.Bench);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 2000 &&
         !(shownOnScreen(bench) && QGuiApplication::focusWindow() == bench->windowHandle())) {
    QApplication::processEvents(QEventLoop::AllEvents, kRetryMs);
  }
  if (case_.setup) {
    case_.setup(scene_);
  }
  QApplication::sendPostedEvents();
  QApplication::processEvents();
  scene_.clearEvents();

  QEventLoop loop;
  loop_ = &loop;
  QTimer::singleShot(0, this, [this] { nextStep(); });
  QTimer::singleShot(static_cast<int>(limit.count()), this, [this] {
    if (!finished_) {
      problem("the steps did not end in time; the next was number " + std::to_string(next_));
      capture();
      finish();
    }
  });
  if (!finished_) {
    loop.exec();
  }
  // The windows closed at the end go away before the next test.
  QApplication::sendPostedEvents();
  QApplication::processEvents();
  return outcome_;
}

void QtPerson::nextStep() {
  if (finished_) {
    return;
  }
  if (next_ == case_.steps.size()) {
    capture();
    finish();
    return;
  }
  const Step& step = case_.steps[next_];
  if (!ready(step)) {
    if (++waits_ > kMaxRetries) {
      problem("step " + std::to_string(next_) + " on " + step.target + ": not shown");
      waits_ = 0;
      ++next_;
    }
    QTimer::singleShot(kRetryMs, this, [this] { nextStep(); });
    return;
  }
  waits_ = 0;
  ++next_;
  // Set before the step: when the step opens a modal form or a box, the next one is given in it.
  QTimer::singleShot(kStepGapMs, this, [this] { nextStep(); });
  perform(step);
}

QWindow* QtPerson::windowNamed(const std::string& name) {
  QWidget* window = windowShowing(scene_, name);
  return shownOnScreen(window) ? window->windowHandle() : nullptr;
}

bool QtPerson::ready(const Step& step) {
  switch (step.act) {
    case Act::Click:
    case Act::DoubleClick: {
      const std::optional<ScreenSpot> spot = findSpot(screenSpots(backend_), step.target);
      QWindow* window = windowNamed(step.target);
      if (!spot || !spot->Enabled || window == nullptr) {
        return false;
      }
      // A press on a window that does not have the keyboard gives it the keyboard first, as the
      // window system does (Qt's X11 platform asks for it on every such press); the offscreen
      // platform has no one to do that. A modal form may keep the window from having it.
      if (QGuiApplication::focusWindow() != window && waits_ < kActivationRetries) {
        window->requestActivate();
        return false;
      }
      return true;
    }
    case Act::Keys:
    case Act::Type:
    case Act::Paste:
    case Act::InputMethod: {
      QWindow* window = windowNamed(step.target);
      return window != nullptr && QGuiApplication::focusWindow() == window;
    }
    case Act::AssistiveText:
    case Act::AssistivePress: {
      const std::optional<Target> target = scene_.find(step.target);
      return target && target->control != nullptr && shownOnScreen(widgetOfControl(*target->form));
    }
    case Act::Code:
      return true;
  }
  return true;
}

void QtPerson::perform(const Step& step) {
  switch (step.act) {
    case Act::Click:
      clickAt(step.target, false);
      break;
    case Act::DoubleClick:
      clickAt(step.target, true);
      break;
    case Act::Keys:
      for (const std::string& key : step.keys) {
        if (QWindow* window = windowNamed(step.target)) {
          pressKey(*window, key);
        }
      }
      break;
    case Act::Type:
      for (const char c : step.text) {
        if (QWindow* window = windowNamed(step.target)) {
          QTest::keyClick(window, c);
        }
      }
      break;
    case Act::Paste:
      QGuiApplication::clipboard()->setText(toQString(step.text));
      if (QWindow* window = windowNamed(step.target)) {
        pressKey(*window, "ctrl+v");
      }
      break;
    case Act::InputMethod:
      // What the platform's input context does when its input method commits a text.
      if (QWidget* focus = windowShowing(scene_, step.target)->focusWidget()) {
        QInputMethodEvent commit;
        commit.setCommitString(toQString(step.text));
        QCoreApplication::sendEvent(focus, &commit);
      } else {
        problem("no widget has the focus for the input method");
      }
      break;
    case Act::AssistiveText:
    case Act::AssistivePress: {
      // What the accessibility bridge does for an assistive tool's SetTextContents and DoAction.
      QWidget* widget = widgetOfControl(*scene_.find(step.target)->control);
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
      if (accessible == nullptr) {
        problem(step.target + " has no accessible interface");
      } else if (step.act == Act::AssistiveText) {
        if (QAccessibleEditableTextInterface* editable = accessible->editableTextInterface()) {
          editable->replaceText(0, accessible->textInterface()->characterCount(),
                                toQString(step.text));
        } else {
          problem(step.target + " has no editable text");
        }
      } else if (QAccessibleActionInterface* actions = accessible->actionInterface();
                 actions != nullptr && !actions->actionNames().isEmpty()) {
        actions->doAction(actions->actionNames().first());
      } else {
        problem(step.target + " has no action");
      }
      break;
    }
    case Act::Code:
      step.code(scene_);
      break;
  }
}

void QtPerson::clickAt(const std::string& key, bool twice) {
  const std::optional<ScreenSpot> spot = findSpot(screenSpots(backend_), key);
  QWindow* window = windowNamed(key);
  if (!spot || window == nullptr) {
    problem("nothing to click at " + key);
    return;
  }
  const QPoint at = window->mapFromGlobal(QPoint(spot->centerX(), spot->centerY()));
  if (twice) {
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
  } else {
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
  }
}

void QtPerson::pressKey(QWindow& window, const std::string& key) {
  if (const std::optional<QtKey> code = qtKey(key)) {
    QTest::keyClick(&window, code->key, code->modifiers);
  } else {
    problem("no key " + key);
  }
}

void QtPerson::capture() {
  outcome_.events = scene_.Events();
  outcome_.state = readState(scene_, case_, qtScreenFact);
}

// Whatever is still shown goes: a box with its close, modal forms with Cancel (each returns
// from its loop in turn), then the loop of the play itself.
void QtPerson::finish() {
  finished_ = true;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(window); box != nullptr && box->isVisible()) {
      box->reject();
    }
  }
  scene_.closeAll();
  if (loop_) {
    loop_->quit();
  }
}

}  // namespace ui::qt::testing
