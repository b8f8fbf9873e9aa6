#include "ui/testing/form_fixture.h"

#include <string>

#include "ui/application.h"

namespace ui::testing {

UiTest::UiTest(TestClock clock) {
  if (clock == TestClock::Virtual) {
    clock_.emplace();
  }
}

void UiTest::SetUp() {
  headless_ = &static_cast<HeadlessBackend&>(setBackend(std::make_unique<HeadlessBackend>()));
}

void UiTest::TearDown() {
  // Forms are members of the test, so they are still alive here; they must all be hidden.
  EXPECT_EQ(Application().VisibleFormCount(), 0) << "a form was left shown";
  if (headless_ != nullptr) {
    for (const std::string& unmet : headless_->Unmet()) {
      ADD_FAILURE() << unmet;
    }
  }
  Application().reset();
  setBackend(nullptr);
}

Backend& UiTest::useBackend(std::unique_ptr<Backend> backend) {
  headless_ = nullptr;
  return setBackend(std::move(backend));
}

}  // namespace ui::testing
