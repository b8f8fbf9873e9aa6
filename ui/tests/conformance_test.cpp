// The conformance table on the headless backend, whose controls every other test of the
// programs trusts: each case's input given through the controls as a person would, and the
// events and state the table expects. The same rows run on the Qt backend (ui/qt/tests).

#include <gtest/gtest.h>

#include "platform/testing/case_name.h"
#include "ui/testing/conformance_headless.h"
#include "ui/testing/form_fixture.h"

namespace ui::testing::conformance {
namespace {

class HeadlessConformanceTest : public UiTest,
                                public ::testing::WithParamInterface<ConformanceCase> {};

TEST_P(HeadlessConformanceTest, KeepsTheBehaviour) {
  const ConformanceCase& c = GetParam();
  Scene scene;
  auto& person =
      static_cast<HeadlessPerson&>(useBackend(std::make_unique<HeadlessPerson>(scene, c)));
  const Outcome outcome = person.play();
  EXPECT_EQ(outcome.problems, std::vector<std::string>{});
  EXPECT_EQ(outcome.events, c.events);
  EXPECT_EQ(outcome.state, c.state);
}

INSTANTIATE_TEST_SUITE_P(Table, HeadlessConformanceTest, ::testing::ValuesIn(conformanceCases()),
                         platform::testing::caseName);

}  // namespace
}  // namespace ui::testing::conformance
