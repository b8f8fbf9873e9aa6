/*
 * Runs the Message Manager's windows under test, advancing time either through the simulated
 * adapter's rig on the virtual clock or through the platform loop on the real one. `start` builds
 * the windows and must come before any helper that reads `main()` or the panes. `openLink` scripts
 * the setup dialog before pressing Open, and `startLinked` chains both and waits for the link.
 */
#include "msgmanager/testing/window_fixture.h"

#include <gtest/gtest.h>

#include "msgmanager/setup_dialog.h"
#include "platform/loop.h"

namespace msgmanager::testing {

WindowTest::WindowTest(ui::testing::TestClock clock) : UiTest(clock) {
  if (onVirtualClock()) {
    // The rig asks for the link later, possibly before `start` has built the windows, so this
    // yields null until windows and a link both exist.
    simulated_.emplace(this->clock(), [this]() -> const adapters::AsciiLink* {
      return windows_ && main().State.Link ? &*main().State.Link : nullptr;
    });
  }
}

void WindowTest::pass(platform::Millis ms) {
  if (simulated_) {
    simulated_->pass(ms);
  } else {
    // The predicate is never true, so the loop runs for the whole `ms`.
    platform::Loop::current().runUntil([] { return false; }, ms);
  }
}

bool WindowTest::passUntil(const std::function<bool()>& done, platform::Millis limitMs) {
  if (simulated_) {
    return simulated_->passUntil(done, limitMs);
  }
  return platform::Loop::current().runUntil(done, limitMs);
}

void WindowTest::TearDown() {
  // `start` may never have run, so there may be no main window to hide.
  if (windows_) {
    main().hide();
  }
  UiTest::TearDown();
}

TMain& WindowTest::start(adapters::AdapterModel model) {
  windows_.emplace();
  main().selectModel(model);
  main().show();
  // A user takes a moment: what the start-up's timers do on their own has run.
  pass(2);
  return main();
}

sim::Adapter& WindowTest::attachSimulator(const std::string& simModel) {
  // `simulated_` exists only on the virtual clock; on the real one this dereferences an empty
  // optional.
  return simulated_->attach(simModel, kSimPort);
}

void WindowTest::openLink(const std::function<void(TForm4&)>& setup) {
  // The answer is registered before the click because the dialog is shown modally from within
  // `OpenButton.click()`.
  headless().expectModal<TForm4>([&setup](TForm4& dialog) {
    // The in-process port hangs below no USB device, so discovery does not list it for the USB
    // models: it is put in the list as discovery would.
    dialog.ComportListBox.Items().insert(0, std::to_string(kSimPort));
    dialog.ComportListBox.setItemIndex(0);
    if (setup) {
      setup(dialog);
    }
    dialog.OKBitBtn.click();
    return ui::mrOk;
  });
  main().OpenButton.click();
}

TMain& WindowTest::startLinked(adapters::AdapterModel model,
                               const std::function<void(TForm4&)>& setup) {
  TMain& w = start(model);
  openLink(setup);
  // EXPECT rather than ASSERT: the test goes on with `w` even if the link never opened within ten
  // seconds.
  EXPECT_TRUE(passUntil([&w] { return w.CloseButton.Enabled(); }, 10000))
      << "the link did not open: " << w.StatusMemo.Text();
  return w;
}

std::vector<std::string> WindowTest::events() const {
  return windows_->MainWindow().StatusMemo.Lines().Strings();
}

std::vector<std::string> WindowTest::received() const {
  return windows_->MainWindow().RecMemo.Lines().Strings();
}

std::vector<std::string> WindowTest::eventsFrom(const std::string& first) const {
  const std::vector<std::string> lines = events();
  for (auto at = lines.begin(); at != lines.end(); ++at) {
    if (at->starts_with(first)) {
      return {at, lines.end()};
    }
  }
  // No line begins with `first`: empty, which callers test with `empty()`.
  return {};
}

std::vector<std::string> WindowTest::messages() {
  std::vector<std::string> texts;
  for (const ui::MessageRecord& record : headless().Messages()) {
    texts.push_back("[" + record.Request.Caption + "] " + record.Request.Text);
  }
  return texts;
}

std::string WindowTest::path(const std::string& name) const {
  return (folder_.path() / name).string();
}

}  // namespace msgmanager::testing
