// The conformance table on a real X server: the rows the headless backend keeps, given to the Qt
// backend's windows with the mouse and the keyboard through the X server (xdotool) and by an
// assistive tool through the accessibility bus, in a program of their own (conformance_window)
// on a display and buses of the test's own. The window class and icon are read off the X
// server. A row with an input method is given in-process only (conformance_test.cpp): no tool
// outside a program can commit text as an input method does.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/case_name.h"
#include "platform/testing/leak_guard.h"
#include "platform/testing/poll_until.h"
#include "platform/testing/temp_dir.h"
#include "ui/qt/testing/assistive_tool.h"
#include "ui/qt/testing/desktop_session.h"
#include "ui/testing/conformance_cases.h"

namespace ui::qt::testing {
namespace {

using namespace ui::testing::conformance;

constexpr const char* kStepProperty = "_VANTOR_CONFORMANCE";
constexpr const char* kBench = "Conformance Bench";

struct ProgramState {
  std::string phase;
  std::vector<std::string> events;
  std::vector<std::string> state;
};

ProgramState parse(const std::string& text) {
  ProgramState out;
  std::istringstream in(text);
  std::vector<std::string>* section = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("phase=")) {
      out.phase = line.substr(6);
    } else if (line == "events:") {
      section = &out.events;
    } else if (line == "state:") {
      section = &out.state;
    } else if (section != nullptr) {
      section->push_back(line);
    }
  }
  return out;
}

// The window a name of the scene is shown in: "Dialog.OKBtn" is in "Conformance Dialog".
std::string captionOf(const std::string& name) {
  return "Conformance " + name.substr(0, name.find('.'));
}

class DesktopConformanceTest : public ::testing::TestWithParam<ConformanceCase> {
 protected:
  ProgramState programState() {
    return parse(platform::testing::readFile(desktop_.Folder() / "state.txt"));
  }

  bool waitForPhase(const std::string& phase) {
    if (platform::testing::pollUntil(
            std::chrono::seconds(10), [&] { return programState().phase == phase; },
            std::chrono::milliseconds(50))) {
      return true;
    }
    return desktop_.fail("the program did not come to \"" + phase + "\"");
  }

  // What the X server knows of the windows replaces what the program says of itself.
  std::vector<std::string> withTheXServersFacts(std::vector<std::string> state) {
    for (std::string& line : state) {
      if (line.starts_with("screen WindowClass=")) {
        const std::optional<std::string> names = desktop_.windowProperty(kBench, "WM_CLASS");
        const std::string value = line.substr(line.find('=') + 1);
        line = "screen WindowClass=" +
               (names == "\"" + value + "\", \"" + value + "\"" ? value : names.value_or("none"));
      } else if (line.starts_with("screen WindowIcon=")) {
        line = std::string("screen WindowIcon=") +
               (desktop_.windowProperty(kBench, "_NET_WM_ICON") ? "shown" : "none");
      }
    }
    return state;
  }

  bool ask(std::size_t step) {
    return desktop_.setWindowProperty(kBench, kStepProperty, "step " + std::to_string(step));
  }

  bool perform(const Step& step, std::size_t index) {
    switch (step.act) {
      case Act::Click:
        return desktop_.click(step.target);
      case Act::DoubleClick:
        return desktop_.doubleClick(step.target);
      case Act::Keys:
        return desktop_.waitForFocus(captionOf(step.target)) && desktop_.pressKeys(step.keys);
      case Act::Type:
        return desktop_.waitForFocus(captionOf(step.target)) && desktop_.typeText(step.text);
      case Act::Paste:
        return ask(index) && desktop_.waitForFocus(captionOf(step.target)) &&
               desktop_.pressKeys({"ctrl+v"});
      case Act::AssistiveText:
      case Act::AssistivePress: {
        const std::optional<ScreenSpot> spot = desktop_.waitForSpot(step.target);
        if (!spot) {
          return false;
        }
        return step.act == Act::AssistiveText
                   ? tool_.setText(spot->centerX(), spot->centerY(), step.text)
                   : tool_.press(spot->centerX(), spot->centerY());
      }
      case Act::Code:
        return ask(index);
      case Act::InputMethod:
        return false;
    }
    return false;
  }

  platform::testing::LeakGuard guard_;
  DesktopSession desktop_;
  AssistiveTool tool_{desktop_};
};

TEST_P(DesktopConformanceTest, KeepsTheBehaviour) {
  const ConformanceCase& c = GetParam();
  if (c.needsInputMethod()) {
    GTEST_SKIP() << "an input method commits its text inside the program: the offscreen run "
                    "(vtui_qt_conformance_tests) gives this row";
  }
  ASSERT_TRUE(desktop_.startDisplay()) << desktop_.failure();
  if (c.needsAccessibility()) {
    ASSERT_TRUE(tool_.start()) << tool_.failure();
  }
  ASSERT_TRUE(
      desktop_.launch(VANTOR_CONFORMANCE_WINDOW, {c.name},
                      {"VANTOR_CONFORMANCE_STATE=" + (desktop_.Folder() / "state.txt").string()}))
      << desktop_.failure();
  ASSERT_TRUE(desktop_.waitForWindow(kBench)) << desktop_.failure();
  ASSERT_TRUE(waitForPhase("ready")) << desktop_.failure();
  ASSERT_TRUE(desktop_.setWindowProperty(kBench, kStepProperty, "begin")) << desktop_.failure();
  ASSERT_TRUE(waitForPhase("begun")) << desktop_.failure();
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    ASSERT_TRUE(perform(c.steps[i], i))
        << "step " << i << ": " << desktop_.failure() << tool_.failure();
  }
  ProgramState last;
  platform::testing::pollUntil(
      std::chrono::seconds(10),
      [&] {
        last = programState();
        last.state = withTheXServersFacts(last.state);
        return last.events == c.events && last.state == c.state;
      },
      std::chrono::milliseconds(50));
  EXPECT_EQ(last.events, c.events);
  EXPECT_EQ(last.state, c.state);
}

INSTANTIATE_TEST_SUITE_P(Table, DesktopConformanceTest, ::testing::ValuesIn(conformanceCases()),
                         platform::testing::caseName);

}  // namespace
}  // namespace ui::qt::testing
