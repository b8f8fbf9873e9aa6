// The conformance table on the Qt backend under the offscreen platform: the rows the headless
// backend keeps (ui/tests/conformance_test.cpp), given as input through Qt's window system and
// read back from the model and from what the widgets show. A backend that drops a behaviour the
// model has fails its row.

#include <gtest/gtest.h>

#include "platform/testing/case_name.h"
#include "ui/qt/testing/conformance_person.h"
#include "ui/qt/testing/qt_fixture.h"

namespace ui::qt::testing {
namespace {

using ui::testing::conformance::ConformanceCase;
using ui::testing::conformance::Outcome;
using ui::testing::conformance::Scene;

class QtConformanceTest : public QtBackendTest,
                          public ::testing::WithParamInterface<ConformanceCase> {};

TEST_P(QtConformanceTest, KeepsTheBehaviour) {
  const ConformanceCase& c = GetParam();
  Scene scene;
  QtPerson person(backend(), scene, c);
  const Outcome outcome = person.play();
  EXPECT_EQ(outcome.problems, std::vector<std::string>{});
  EXPECT_EQ(outcome.events, c.events);
  EXPECT_EQ(outcome.state, c.state);
}

INSTANTIATE_TEST_SUITE_P(Table, QtConformanceTest,
                         ::testing::ValuesIn(ui::testing::conformance::conformanceCases()),
                         platform::testing::caseName);

}  // namespace
}  // namespace ui::qt::testing
