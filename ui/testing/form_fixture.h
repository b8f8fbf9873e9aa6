#pragma once
// A test of forms on the headless backend and the virtual clock (or, for a test that talks to
// another process, the real clock) that must leave nothing behind: at its tear-down no form is
// shown and no scripted answer is unused; when it is gone, the leak guard finds no timer, window,
// thread, descriptor or port it left.
//
//   class MyFormTest : public ui::testing::UiTest { ... MyForm form; };
// Forms and controls are members of the test (or made in its body), so they are gone before
// the guard, which the fixture holds first, counts.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/clock.h"
#include "platform/testing/leak_guard.h"
#include "ui/application.h"
#include "ui/backend.h"
#include "ui/headless.h"

namespace ui::testing {

// The clock a test's forms and timers run on.
enum class TestClock { Virtual, Real };

class UiTest : public ::testing::Test {
 protected:
  explicit UiTest(TestClock clock = TestClock::Virtual);
  void SetUp() override;
  void TearDown() override;

  HeadlessBackend& headless() { return *headless_; }
  // Replaces the headless backend for the rest of the test.
  Backend& useBackend(std::unique_ptr<Backend> backend);
  // Only on the virtual clock.
  platform::VirtualClock& clock() { return *clock_; }
  bool onVirtualClock() const { return clock_.has_value(); }

 private:
  platform::testing::LeakGuard guard_;
  std::optional<platform::VirtualClock> clock_;
  HeadlessBackend* headless_ = nullptr;
};

}  // namespace ui::testing
