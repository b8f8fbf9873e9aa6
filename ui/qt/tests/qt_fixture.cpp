/*
 * Runs every Qt test in this program under one QApplication, made by a global test environment
 * before the first test and destroyed after the last. Each QtBackendTest installs a fresh
 * QtBackend in SetUp and, in TearDown, first delivers pending events, then fails for each
 * top-level window left open other than tooltips and for each form still visible, removes the
 * backend, resets the application and checks that the platform loop holds no timers or windows.
 * spin and spinUntil drive Qt's event loop for the tests, and widgetOf finds a component's widget
 * through its peer.
 */
#include "ui/qt/tests/qt_fixture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "platform/loop.h"
#include "ui/qt/widget_peer.h"

namespace ui::qt::testing {

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Static because QApplication keeps references to argc and argv for its whole life, so they
    // must outlive the environment's SetUp.
    static int argc = 1;
    static char name[] = "vtui_qt_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

// Registered during static initialisation, before main runs the tests; googletest takes ownership
// of the environment.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Widgets Qt keeps for itself between uses (the tooltip) are not windows a test left open.
bool isTestWindow(const QWidget* widget) {
  return !widget->inherits("QTipLabel") && !widget->windowFlags().testFlag(Qt::ToolTip);
}

}  // namespace

void QtBackendTest::SetUp() {
  // setBackend returns the installed backend as its base type; the cast recovers the QtBackend
  // that was just made, for backend() to return.
  backend_ = &static_cast<QtBackend&>(setBackend(std::make_unique<QtBackend>()));
}

void QtBackendTest::TearDown() {
  // Posted events are delivered before counting, so windows whose close is still queued are not
  // reported as left behind.
  spin();
  int windows = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (isTestWindow(widget)) {
      ++windows;
      ADD_FAILURE() << "window left behind: " << widget->metaObject()->className() << " "
                    << widget->objectName().toStdString();
    }
  }
  EXPECT_EQ(windows, 0);
  EXPECT_EQ(Application().VisibleFormCount(), 0);
  // The backend goes before the application is reset, and only then can the loop's timer and
  // window counts be expected to reach zero.
  setBackend(nullptr);
  Application().reset();
  EXPECT_EQ(platform::Loop::current().timerCount(), 0u);
  EXPECT_EQ(platform::Loop::current().windowCount(), 0u);
}

bool QtBackendTest::spinUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  // Waits in 5 ms slices of a nested event loop; done is asked once more after the loop, so a
  // condition that turns true on the last slice still counts.
  while (!done() && clock.elapsed() < timeoutMs) {
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
}

void QtBackendTest::spin() {
  QApplication::sendPostedEvents();
  QApplication::processEvents();
}

QWidget* widgetOf(const TComponent& component) {
  WidgetPeer* peer = widgetPeerOf(&component);
  return peer != nullptr ? peer->Widget() : nullptr;
}

}  // namespace ui::qt::testing
