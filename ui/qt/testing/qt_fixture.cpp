#include "ui/qt/testing/qt_fixture.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMimeDatabase>
#include <QSemaphore>
#include <QThreadPool>
#include <QTimer>
#include <memory>

#include "ui/qt/widget_peer.h"

namespace ui::qt::testing {

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "vtui_qt_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
    startQtsOwnResources();
  }
  void TearDown() override { app_.reset(); }

 private:
  // Qt starts a few things of its own on first use and keeps them for the rest of the process:
  // the threads of its global pool (with a wake-up descriptor each) and the open MIME cache of
  // the file dialogs. Started here, before any test, they are part of every test's "before",
  // and the leak guard counts only what a test leaves.
  static void startQtsOwnResources() {
    QThreadPool& pool = *QThreadPool::globalInstance();
    pool.setExpiryTimeout(-1);
    const int threads = pool.maxThreadCount();
    // Each task holds its thread until all have one, so every thread of the pool is started.
    QSemaphore started;
    QSemaphore release;
    QSemaphore finished;
    for (int i = 0; i < threads; ++i) {
      pool.start([&] {
        started.release();
        release.acquire();
        finished.release();
      });
    }
    started.acquire(threads);
    release.release(threads);
    finished.acquire(threads);
    QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain"));
  }

  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Widgets Qt keeps for itself between uses (the tooltip) are not windows a test left open.
bool isTestWindow(const QWidget* widget) {
  return !widget->inherits("QTipLabel") && !widget->windowFlags().testFlag(Qt::ToolTip);
}

}  // namespace

void QtBackendTest::SetUp() {
  backend_ = &static_cast<QtBackend&>(setBackend(std::make_unique<QtBackend>()));
}

void QtBackendTest::TearDown() {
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
  setBackend(nullptr);
  Application().reset();
}

bool QtBackendTest::spinUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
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
