/*
 * Drives the variable clock dialog headlessly through its shown controls. Each test opens it with
 * a callback that plays the user while the dialog is modal, then checks the modal result and the
 * shared setting. They cover the first view, storing on OK or Enter, keeping the value on Cancel,
 * Escape or window close, and the slider's 255 positions. The dialog holds a reference to the
 * fixture's `varClockControl`, so a change the fixture makes before `open()` is what the next
 * opening shows.
 */
#include "shared/var_clk_select_form.h"

#include <gtest/gtest.h>

#include <memory>

#include "ui/testing/form_fixture.h"

namespace shared {
namespace {

class VarClkSelectFormTest : public ui::testing::UiTest {
 protected:
  // Opens the dialog as the programs do, with `user` acting on it while it is shown.
  ui::TModalResult open(std::function<void(TVarClkSelectForm&)> user) {
    // The callback answers `mrNone`, so the result `open()` returns is whatever the clicks or keys
    // inside `user` set.
    headless().expectModal<TVarClkSelectForm>([user](TVarClkSelectForm& dialog) {
      user(dialog);
      return ui::mrNone;  // whatever the dialog's buttons decided
    });
    return form->showModal();
  }

  int varClockControl = 0;
  // Built after `varClockControl` because the form keeps a reference to it; declaration order
  // gives that order.
  std::unique_ptr<TVarClkSelectForm> form = std::make_unique<TVarClkSelectForm>(varClockControl);
};

TEST_F(VarClkSelectFormTest, FirstOpeningShowsTheSlowestRate) {
  open([](TVarClkSelectForm& dialog) {
    EXPECT_EQ(dialog.VarClockRateEdit.Text(), "451");
    EXPECT_EQ(dialog.ReloadCount.Caption(), "0");
    EXPECT_EQ(dialog.TrackBar1.Position(), 0);
    EXPECT_TRUE(dialog.TrackBar1.Focused());
    dialog.CancelBtn.userClick();
  });
}

TEST_F(VarClkSelectFormTest, RightEndAndOkStores254) {
  const ui::TModalResult result = open([](TVarClkSelectForm& dialog) {
    dialog.TrackBar1.userSetPosition(dialog.TrackBar1.Max());
    EXPECT_EQ(dialog.VarClockRateEdit.Text(), "57787");
    EXPECT_EQ(dialog.ReloadCount.Caption(), "254");
    dialog.VisibleOKBtn.userClick();
  });
  EXPECT_EQ(result, ui::mrOk);
  EXPECT_EQ(varClockControl, 254);
}

// Reopening the same form after Cancel shows that each opening reads the setting afresh rather
// than keeping the slider where Cancel left it.
TEST_F(VarClkSelectFormTest, CancelKeepsTheValueAndTheNextOpeningShowsIt) {
  varClockControl = 128;
  const ui::TModalResult result = open([](TVarClkSelectForm& dialog) {
    EXPECT_EQ(dialog.VarClockRateEdit.Text(), "902");
    EXPECT_EQ(dialog.ReloadCount.Caption(), "128");
    dialog.TrackBar1.userSetPosition(253);
    EXPECT_EQ(dialog.VarClockRateEdit.Text(), "38525");
    dialog.CancelBtn.userClick();
  });
  EXPECT_EQ(result, ui::mrCancel);
  EXPECT_EQ(varClockControl, 128);
  open([](TVarClkSelectForm& dialog) {
    EXPECT_EQ(dialog.TrackBar1.Position(), 128);
    EXPECT_EQ(dialog.VarClockRateEdit.Text(), "902");
    dialog.CancelBtn.userClick();
  });
}

// Enter reaches the default visible OK button, which stores 10; Escape ends with `mrCancel`, so
// the 200 is dropped.
TEST_F(VarClkSelectFormTest, EnterAcceptsAndEscapeCancels) {
  open([](TVarClkSelectForm& dialog) {
    dialog.TrackBar1.userSetPosition(10);
    dialog.userKeyDown(ui::VK_RETURN);
  });
  EXPECT_EQ(varClockControl, 10);
  const ui::TModalResult result = open([](TVarClkSelectForm& dialog) {
    dialog.TrackBar1.userSetPosition(200);
    dialog.userKeyDown(ui::VK_ESCAPE);
  });
  EXPECT_EQ(result, ui::mrCancel);
  EXPECT_EQ(varClockControl, 10);
}

// The rate box shows the slider's rate and the parameter is computed back from that rate; the
// two must agree at every position.
TEST_F(VarClkSelectFormTest, BothDisplaysAgreeAtEveryPosition) {
  open([](TVarClkSelectForm& dialog) {
    // Runs downward from the right end; ASSERT stops the callback at the first position whose
    // computed-back parameter differs from the slider.
    for (int position = 254; position >= 0; --position) {
      dialog.TrackBar1.userSetPosition(position);
      ASSERT_EQ(dialog.ReloadCount.Caption(), std::to_string(position));
    }
    dialog.CancelBtn.userClick();
  });
}

// Closing the window never passes through the visible OK handler, the only place that stores the
// slider, so the setting stays 0.
TEST_F(VarClkSelectFormTest, ClosingTheWindowCancels) {
  const ui::TModalResult result = open([](TVarClkSelectForm& dialog) {
    dialog.TrackBar1.userSetPosition(77);
    dialog.close();
  });
  EXPECT_EQ(result, ui::mrCancel);
  EXPECT_EQ(varClockControl, 0);
}

}  // namespace
}  // namespace shared
