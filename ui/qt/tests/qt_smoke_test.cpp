// A form on the Qt backend: shown, resized, closed and rendered; the same form object on both
// backends; the platform loop running inside Qt's loop, also under a modal form.

#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "platform/loop.h"
#include "platform/testing/case_name.h"
#include "ui/headless.h"
#include "ui/qt/render.h"
#include "ui/qt/testing/qt_fixture.h"

namespace ui::qt::testing {
namespace {

// Copies the edit's text and the check box's state into the label when OK is clicked.
class EchoForm : public TForm {
 public:
  EchoForm() {
    setName("EchoForm");
    setCaption("Echo");
    setBorderStyle(bsSizeable);
    setClientSize(240, 110);
    Edit.setBounds(8, 8, 150, 21);
    Check.setBounds(8, 36, 120, 17);
    Check.setCaption("Upper case");
    Result.setBounds(8, 64, 150, 13);
    OkBtn.setBounds(160, 80, 75, 25);
    OkBtn.setCaption("OK");
    OkBtn.OnClick = [this] { OkBtnClick(); };
    OnResize = [this] { ++resizes; };
  }

  void OkBtnClick() {
    std::string text = Edit.Text();
    if (Check.Checked()) {
      for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
    }
    Result.setCaption(text);
  }

  TEdit Edit{this};
  TCheckBox Check{this};
  TLabel Result{this};
  TButton OkBtn{this};
  int resizes = 0;
};

using QtSmokeTest = QtBackendTest;

TEST_F(QtSmokeTest, ShowsResizesClosesAndRendersAForm) {
  EchoForm form;
  form.show();
  spin();
  QWidget* window = widgetOf(form);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Echo"));
  EXPECT_EQ(window->size(), QSize(240, 110));
  EXPECT_EQ(widgetOf(form.OkBtn)->geometry(), QRect(160, 80, 75, 25));

  // Code resizes the form; then the user drags the frame.
  form.setClientSize(300, 150);
  spin();
  EXPECT_EQ(window->size(), QSize(300, 150));
  window->resize(320, 170);
  spin();
  EXPECT_EQ(form.ClientWidth(), 320);
  EXPECT_EQ(form.ClientHeight(), 170);
  EXPECT_EQ(form.resizes, 2);

  const QString path = QDir::temp().filePath(QStringLiteral("vantor-qt-smoke.png"));
  ASSERT_TRUE(saveFormPng(form, path.toStdString()).ok());
  const QImage image(path);
  EXPECT_EQ(image.size(), QSize(320, 170));
  // The button's face is drawn where the control is: not the window's background colour.
  EXPECT_NE(image.pixel(10, 10), image.pixel(300, 10));
  QFile::remove(path);

  bool closing = false;
  form.OnClose = [&closing](TCloseAction&) { closing = true; };
  window->close();  // the close box
  spin();
  EXPECT_TRUE(closing);
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(QtSmokeTest, RendersAFormThatWasNeverShown) {
  EchoForm form;
  const QImage image = renderForm(form);
  EXPECT_EQ(image.size(), QSize(240, 110));
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(saveFormPng(form, "/nonexistent-folder/form.png").ok());
}

TEST_F(QtSmokeTest, AControlWhoseFormHasNoWindowYetDoesNotPopUpAlone) {
  TForm lone;
  TButton button(&lone);
  button.attachPeer(backend());
  spin();
  ASSERT_NE(widgetOf(button), nullptr);
  EXPECT_FALSE(widgetOf(button)->isVisible());
}

TEST_F(QtSmokeTest, TheSameFormObjectRunsOnBothBackends) {
  EchoForm form;

  // Headless: the test acts as the user through the controls.
  auto& headless = static_cast<HeadlessBackend&>(setBackend(std::make_unique<HeadlessBackend>()));
  form.show();
  EXPECT_TRUE(form.Edit.userSetText("abc"));
  EXPECT_TRUE(form.Check.userClick());
  EXPECT_TRUE(form.OkBtn.userClick());
  EXPECT_EQ(form.Result.Caption(), "ABC");
  form.hide();
  EXPECT_TRUE(headless.Unmet().empty());

  // Qt: the same object, now driven through its widgets.
  setBackend(std::make_unique<QtBackend>());
  form.Check.setChecked(false);
  form.Edit.setText("");
  form.show();
  spin();
  auto* edit = widgetAs<QLineEdit>(form.Edit);
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "xyz");
  QTest::mouseClick(widgetAs<QCheckBox>(form.Check), Qt::LeftButton);
  QTest::mouseClick(widgetAs<QPushButton>(form.OkBtn), Qt::LeftButton);
  EXPECT_EQ(form.Edit.Text(), "xyz");
  EXPECT_TRUE(form.Check.Checked());
  EXPECT_EQ(form.Result.Caption(), "XYZ");
  EXPECT_EQ(widgetAs<QLabel>(form.Result)->text(), QStringLiteral("XYZ"));
  form.hide();
}

TEST_F(QtSmokeTest, PlatformTimersAndPostsRunInsideQtsLoop) {
  platform::Loop& loop = platform::Loop::current();
  int posted = 0;
  const platform::WindowHandle hwnd = loop.createWindow(
      [&posted](const platform::Message& m) { posted += static_cast<int>(m.wparam); });
  int ticks = 0;
  TTimer timer;
  timer.setInterval(10);
  timer.OnTimer = [&ticks] { ++ticks; };

  std::thread poster([hwnd] { platform::Loop::post(hwnd, 1024, 5, 0); });
  poster.join();
  EXPECT_TRUE(spinUntil([&] { return ticks >= 3 && posted == 5; }));
  timer.setEnabled(false);
  loop.destroyWindow(hwnd);
}

TEST_F(QtSmokeTest, AModalFormEndsThroughItsWidgetAndKeepsTheLoopRunning) {
  EchoForm form;
  form.OkBtn.setModalResult(mrOk);
  int ticks = 0;
  TTimer timer;
  timer.setInterval(5);
  timer.OnTimer = [&ticks] { ++ticks; };
  bool wasModal = false;
  // The click comes once the nested loop has run the timer a few times.
  std::function<void()> clickWhenTicked;
  clickWhenTicked = [&] {
    if (ticks < 3) {
      QTimer::singleShot(5, clickWhenTicked);
      return;
    }
    // Modal by the control layer's rule, which the backend keeps: the form takes input while it
    // runs (Qt's own modality would also block the windows opened from it).
    wasModal = form.Modal() && QtBackend::takesInput(*widgetOf(form));
    QTest::mouseClick(widgetAs<QPushButton>(form.OkBtn), Qt::LeftButton);
  };
  QTimer::singleShot(0, clickWhenTicked);
  EXPECT_EQ(form.showModal(), mrOk);
  EXPECT_TRUE(wasModal);
  EXPECT_GE(ticks, 3);
  EXPECT_FALSE(widgetOf(form)->isVisible());
  timer.setEnabled(false);
}

// Counts the timer events Qt delivers to any object while it lives.
class TimerEventCount : public QObject {
 public:
  TimerEventCount() { QApplication::instance()->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Timer) {
      ++count;
    }
    return false;
  }
};

// A modal form whose end comes from the platform loop sleeps until it comes: no timer runs
// while it waits, and the message from another thread that ends it ends it. (The sender's pause
// only gives a timer the time to show; nothing depends on its length.)
TEST_F(QtSmokeTest, AModalFormWaitsWithoutATimerForTheMessageThatEndsIt) {
  TForm form;
  form.setName("WaitForm");
  form.setClientSize(120, 40);
  platform::Loop& loop = platform::Loop::current();
  const platform::WindowHandle hwnd =
      loop.createWindow([&form](const platform::Message&) { form.setModalResult(mrOk); });
  std::optional<TimerEventCount> timers;
  std::thread sender;
  QTimer::singleShot(0, [&] {
    timers.emplace();  // counted from when the form is up
    sender = std::thread([hwnd] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      platform::Loop::post(hwnd, 1, 0, 0);
    });
  });
  EXPECT_EQ(form.showModal(), mrOk);
  sender.join();
  EXPECT_EQ(timers->count, 0);
  timers.reset();
  loop.destroyWindow(hwnd);
}

// Each Qt timer event the bridge takes runs a platform timer: Qt never wakes for a pass that
// finds nothing due, while a timer keeps its period and after it changes to a shorter or a
// longer one from its own tick.
struct PeriodChange {
  std::string name;
  platform::Millis first;   // three ticks at this period,
  platform::Millis second;  // then three at this one
  friend void PrintTo(const PeriodChange& row, std::ostream* out) { *out << row.name; }
};

class QtLoopBridgeTest : public QtBackendTest,
                         public ::testing::WithParamInterface<PeriodChange> {};

TEST_P(QtLoopBridgeTest, EveryTimerEventRunsATick) {
  platform::Loop& loop = platform::Loop::current();
  QEventLoop qtLoop;
  QTimer limit;  // ends the wait should the ticks stop
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &qtLoop, &QEventLoop::quit);
  int ticks = 0;
  platform::TimerId id = 0;
  id = loop.setTimer(GetParam().first, [&] {
    if (++ticks == 3) {
      loop.killTimer(id);
      id = loop.setTimer(GetParam().second, [&] {
        if (++ticks == 6) {
          qtLoop.quit();
        }
      });
    }
  });
  TimerEventCount timerEvents;
  limit.start(5000);
  qtLoop.exec();
  limit.stop();
  loop.killTimer(id);
  EXPECT_EQ(ticks, 6);
  EXPECT_EQ(timerEvents.count, ticks);
}

INSTANTIATE_TEST_SUITE_P(Periods, QtLoopBridgeTest,
                         ::testing::Values(PeriodChange{"SamePeriod", 20, 20},
                                           PeriodChange{"ShorterPeriod", 40, 10},
                                           PeriodChange{"LongerPeriod", 10, 60}),
                         platform::testing::caseName);

// A platform timer whose tick runs a nested loop (a message box raised by a library event) does
// not stop the others, even one whose next deadline is the one the bridge's timer is already
// set for: Qt delivers no event of a timer whose slot is still running. Both timers keep the
// same period, and the nested loop begins once the bridge has settled on it.
TEST_F(QtSmokeTest, TimersKeepRunningInALoopNestedInATick) {
  platform::Loop& loop = platform::Loop::current();
  QEventLoop nested;
  int ticksInside = 0;
  bool inside = false;
  const platform::TimerId other = loop.setTimer(30, [&] {
    if (inside && ++ticksInside == 3) {
      nested.quit();
    }
  });
  int nestingTicks = 0;
  const platform::TimerId nesting = loop.setTimer(30, [&] {
    if (++nestingTicks != 4) {
      return;
    }
    QTimer limit;  // ends the nested loop should the other timer stop
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &nested, &QEventLoop::quit);
    limit.start(2000);
    inside = true;
    nested.exec();
    inside = false;
  });
  EXPECT_TRUE(spinUntil([&] { return nestingTicks >= 5; }, 5000));
  loop.killTimer(nesting);
  loop.killTimer(other);
  EXPECT_EQ(ticksInside, 3);
}

TEST_F(QtSmokeTest, TheApplicationRunsUntilItsMainFormIsClosed) {
  EchoForm form;
  Application().createForm(form);
  QTimer::singleShot(0, [&] { widgetOf(form)->close(); });  // the close box
  EXPECT_EQ(Application().run(), 0);
  EXPECT_FALSE(form.Visible());
}

TEST_F(QtSmokeTest, TheHourglassIsSetOnceAndTakenAwayOnce) {
  Application().setCursor(crHourGlass);
  Application().setCursor(crHourGlass);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  Application().setCursor(crDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtSmokeTest, EscapeAndEnterPressTheCancelAndDefaultButtons) {
  EchoForm form;
  TButton cancel(&form);
  cancel.setCancel(true);
  cancel.setModalResult(mrCancel);
  form.OkBtn.setDefault(true);
  form.OkBtn.setModalResult(mrOk);
  QTimer::singleShot(0, [&] { QTest::keyClick(widgetOf(form.Edit), Qt::Key_Escape); });
  EXPECT_EQ(form.showModal(), mrCancel);
  QTimer::singleShot(0, [&] {
    widgetOf(form.Edit)->setFocus();
    QTest::keyClick(widgetOf(form.Edit), Qt::Key_Return);
  });
  EXPECT_EQ(form.showModal(), mrOk);
}

}  // namespace
}  // namespace ui::qt::testing
