// The windows' layout as a user sees it: every control that shows lies inside its parent, and
// no two of them overlap, at the size a window opens with and at the widths the main window is
// commonly dragged to.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "msgcenter/adapter_chooser.h"
#include "msgcenter/error_window.h"
#include "msgcenter/testing/main_window_fixture.h"
#include "platform/testing/case_name.h"

namespace msgcenter::testing {
namespace {

bool intersects(const ui::TRect& a, const ui::TRect& b) {
  return a.Left < b.Left + b.Width && b.Left < a.Left + a.Width && a.Top < b.Top + b.Height &&
         b.Top < a.Top + a.Height;
}

using Pair = std::pair<std::string, std::string>;

// Adds a failure for each control of `parent` that sticks out of it or covers a sibling, but
// for the pairs `layered` on purpose.
void expectTidy(const ui::TWinControl& parent, int width, int height,
                const std::vector<Pair>& layered = {}) {
  std::vector<const ui::TControl*> shown;
  for (const ui::TControl* control : parent.Controls()) {
    if (control->Visible() && control->Width() > 0 && control->Height() > 0) {
      shown.push_back(control);
    }
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const ui::TRect r = shown[i]->BoundsRect();
    EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Left + r.Width <= width &&
                r.Top + r.Height <= height)
        << shown[i]->Name() << " sticks out of " << parent.Name() << " (" << width << " x "
        << height << ")";
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const Pair pair{shown[i]->Name(), shown[j]->Name()};
      if (std::find(layered.begin(), layered.end(), pair) != layered.end()) {
        continue;
      }
      EXPECT_FALSE(intersects(r, shown[j]->BoundsRect()))
          << shown[i]->Name() << " and " << shown[j]->Name() << " overlap in " << parent.Name();
    }
    if (const auto* group = dynamic_cast<const ui::TWinControl*>(shown[i])) {
      expectTidy(*group, r.Width, r.Height);
    }
  }
}

void expectTidy(const ui::TForm& form, const std::vector<Pair>& layered = {}) {
  expectTidy(form, form.ClientWidth(), form.ClientHeight(), layered);
}

struct WidthCase {
  const char* name;
  const char* modelArgument;
  int width;  // of the window, frame included
};

class MainWindowLayout : public MainWindowTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(MainWindowLayout, NothingSticksOutOrOverlaps) {
  TForm1& w = start({GetParam().modelArgument});
  w.setWidth(GetParam().width);
  expectTidy(w);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, MainWindowLayout,
    ::testing::Values(WidthCase{"VantorAsOpened", "VANTOR", 548},
                      WidthCase{"VantorQXAsOpened", "VANTOR/QX", 548},
                      WidthCase{"VantorDUWithItsSerialNumber", "VANTORDLL/USB", 548},
                      WidthCase{"VantorQXWidenedByTheButton", "VANTOR/QX", 540},
                      WidthCase{"VantorQXWithoutBeepOn", "VANTOR/QX", 470},
                      WidthCase{"VantorQXWithoutStopOn", "VANTOR/QX", 420},
                      WidthCase{"VantorNarrow", "VANTOR", 400}),
    platform::testing::caseName);

TEST_F(MainWindowTest, TheSerialNumberBoxFitsTheDeviceGroup) {
  TForm1& w = start({"VANTORDLL/USB"});
  w.SNBox.show();
  expectTidy(w);
}

TEST_F(MainWindowTest, ChooserAndErrorWindowAreTidy) {
  start({"VANTOR"});
  // The chooser's raised "2" sits in the gap of "Select Your I  C Bus Host Adapter".
  expectTidy(windows().Chooser(), {{"Label2", "Label3"}});
  expectTidy(windows().ErrorWindow());
}

}  // namespace
}  // namespace msgcenter::testing
