// What the review check finds on a form: a text cut off by its control, a control reaching out
// of its box, overlapping siblings; hidden controls and a well-laid form give nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/qt/testing/form_review.h"
#include "ui/qt/testing/qt_fixture.h"

namespace ui::qt::testing {
namespace {

// Each of the three faults is built in: Label1 is 20 pixels wide with AutoSize off, Button1 ends
// at 60 + 40 = 100 inside a box 80 wide, and Check2 (x 30 to 70, y 75 to 92) covers part of Check1
// (x 8 to 48, y 70 to 87).
class FaultyForm : public TForm {
 public:
  UI_FORM({.ClientWidth = 240, .ClientHeight = 120});
  UI_CONTROL(TLabel, Label1, this,
             {.Caption = "A caption far wider than its label",
              .Bounds = {8, 8, 20, 13},
              .AutoSize = false});
  UI_CONTROL(TGroupBox, GroupBox1, this, {.Caption = "Box", .Bounds = {120, 8, 80, 60}});
  UI_CONTROL(TButton, Button1, &GroupBox1, {.Caption = "OK", .Bounds = {60, 20, 40, 24}});
  UI_CONTROL(TCheckBox, Check1, this, {.Caption = "A", .Bounds = {8, 70, 40, 17}});
  UI_CONTROL(TCheckBox, Check2, this, {.Caption = "B", .Bounds = {30, 75, 40, 17}});
  // Over Check1, but nobody sees it.
  UI_CONTROL(TLabel, Hidden, this, {.Caption = "C", .Bounds = {8, 70, 30, 13}, .Visible = false});
};

// Every control fits: Button1 ends at 10 + 60 = 70 in a box 100 wide, and Check1 starts at y 70,
// below GroupBox1's bottom at 8 + 60 = 68.
class TidyForm : public TForm {
 public:
  UI_FORM({.ClientWidth = 240, .ClientHeight = 120});
  UI_CONTROL(TLabel, Label1, this, {.Caption = "Status:", .Bounds = {8, 8, 60, 13}});
  UI_CONTROL(TGroupBox, GroupBox1, this, {.Caption = "Box", .Bounds = {120, 8, 100, 60}});
  UI_CONTROL(TButton, Button1, &GroupBox1, {.Caption = "OK", .Bounds = {10, 20, 60, 24}});
  UI_CONTROL(TCheckBox, Check1, this, {.Caption = "Auto Repeat", .Bounds = {8, 70, 100, 17}});
};

class FormReviewTest : public QtBackendTest {
 protected:
  template <class Form>
  std::vector<std::string> faultsOf() {
    Form form;
    // The form is shown and its events delivered before layoutFaults runs on it, then hidden again
    // before it goes out of scope.
    form.show();
    spin();
    std::vector<std::string> faults = layoutFaults(form);
    form.hide();
    return faults;
  }
};

TEST_F(FormReviewTest, FindsEachFaultOnceAndPassesOverHiddenControls) {
  const std::vector<std::string> faults = faultsOf<FaultyForm>();
  // The order checked below is label, then box, then overlap; the hidden label over Check1 adds
  // nothing.
  ASSERT_EQ(faults.size(), 3u) << ::testing::PrintToString(faults);
  EXPECT_EQ(faults[0].rfind("Label1 needs ", 0), 0u) << faults[0];
  // The needed width depends on the font, so only the prefix and the label's actual width of 20
  // are checked.
  EXPECT_NE(faults[0].find(" pixels for its text, has 20"), std::string::npos) << faults[0];
  EXPECT_EQ(faults[1], "Button1 reaches out of GroupBox1");
  EXPECT_EQ(faults[2], "Check2 overlaps Check1");
}

TEST_F(FormReviewTest, ATidyFormHasNone) {
  EXPECT_EQ(faultsOf<TidyForm>(), std::vector<std::string>{});
}

}  // namespace
}  // namespace ui::qt::testing
