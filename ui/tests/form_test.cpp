// Forms: modal results, closing, sizes, focus, keys and the main form's run.

#include <string>
#include <vector>

#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/testing/form_fixture.h"

namespace ui::test {

using testing::UiTest;

namespace {

// A dialog in the programs' manner: a visible OK that checks before ending the dialog through
// an invisible OK button, and a Cancel button.
class EditDialog : public TForm {
 public:
  // The constructor sets up the dialog's two OK buttons: only the hidden OKBtn carries mrOk, so
  // ending the dialog with OK always passes through the visible button's check first.
  EditDialog() {
    OKBtn.setModalResult(mrOk);
    OKBtn.hide();
    VisibleOKBtn.setDefault(true);
    // A click on the visible default button goes on to the hidden OK only when the edit holds
    // text. With empty text nothing sets a modal result, so the dialog stays open.
    VisibleOKBtn.OnClick = [this] {
      if (!Value.Text().empty()) {
        OKBtn.click();
      }
    };
    // bkCancel gives this button the cancel role, which the Escape test below relies on to end the
    // dialog with mrCancel.
    CancelBtn.setKind(bkCancel);
    // Counts the closes so the tests can check that each modal end, by OK or by Cancel, passes
    // through OnClose.
    OnClose = [this](TCloseAction&) { ++closes; };
  }
  TEdit Value{this};
  TButton VisibleOKBtn{this};
  TButton OKBtn{this};
  TBitBtn CancelBtn{this};
  int closes = 0;
};

using FormTest = UiTest;

TEST_F(FormTest, ModalResultComesFromTheButtonThatEndedTheDialog) {
  EditDialog dialog;
  // Scripts are queued in order, and each answers the next showModal. Returning mrNone leaves the
  // result to whatever the script's clicks set.
  headless().expectModal<EditDialog>([](EditDialog& d) {
    EXPECT_TRUE(d.Visible());
    EXPECT_TRUE(d.Modal());
    d.VisibleOKBtn.userClick();  // refused: empty value keeps the dialog open
    // The result is still mrNone here because the hidden OK was never clicked.
    EXPECT_EQ(d.ModalResult(), mrNone);
    d.Value.userSetText("12");
    d.VisibleOKBtn.userClick();
    return mrNone;
  });
  headless().expectModal<EditDialog>([](EditDialog& d) {
    d.CancelBtn.userClick();
    return mrNone;
  });

  // The first showModal takes its result from the hidden OK's mrOk, and the form is hidden again
  // when it returns.
  EXPECT_EQ(dialog.showModal(), mrOk);
  EXPECT_FALSE(dialog.Visible());
  EXPECT_EQ(dialog.showModal(), mrCancel);
  // Two modal runs ended, one by OK and one by Cancel, so OnClose ran twice.
  EXPECT_EQ(dialog.closes, 2);
}

TEST_F(FormTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
  EditDialog dialog;
  headless().expectModal<EditDialog>([](EditDialog& d) {
    d.Value.setFocus();
    d.Value.userSetText("1");
    // Enter goes to the default button, VisibleOKBtn, whose check passes because the edit now
    // holds "1".
    d.userKeyDown(VK_RETURN);
    return mrNone;
  });
  headless().expectModal<EditDialog>([](EditDialog& d) {
    // Escape presses the bkCancel button even though the edit is empty, so this run ends with
    // mrCancel.
    d.userKeyDown(VK_ESCAPE);
    return mrNone;
  });
  EXPECT_EQ(dialog.showModal(), mrOk);
  EXPECT_EQ(dialog.showModal(), mrCancel);
}

// A backend with nothing of its own: the modal loop is the platform loop, as under a GUI.
class LoopOnlyBackend : public Backend {
 public:
  // Only the name is overridden, so showModal spins the platform loop instead of answering from a
  // script.
  std::string Name() const override { return "loop"; }
};

TEST_F(FormTest, CloseHandlerCanKeepAModalFormOpenInTheRealLoop) {
  // From here on, showModal runs the real loop, so the messages posted below play the user.
  useBackend(std::make_unique<LoopOnlyBackend>());
  EditDialog dialog;
  // Set to one, so only the first close attempt is refused and the second is let through.
  int refusals = 1;
  // Setting caNone vetoes the close. Because refusals-- counts down from 1, only the first call
  // vetoes.
  dialog.OnClose = [&](TCloseAction& action) {
    if (refusals-- > 0) {
      action = caNone;
    }
  };
  std::vector<std::string> seen;
  // Each posted message is one user action, handled by the modal loop.
  platform::WindowHandle user =
      platform::Loop::current().createWindow([&](const platform::Message& m) {
        // Message 1 tries to close the dialog. The handler refuses, so the dialog stays up with no
        // modal result.
        if (m.msg == 1) {
          dialog.userClose();
        } else {
          // Message 2 records whether the refusal held, then presses Cancel, which is no longer
          // refused and ends the loop.
          seen.push_back(dialog.Visible() && dialog.ModalResult() == mrNone ? "still open"
                                                                            : "closed");
          dialog.CancelBtn.userClick();
        }
      });
  // Both posts go out before showModal, so they wait in the queue until the modal loop handles
  // them in order.
  platform::Loop::post(user, 1, 0, 0);
  platform::Loop::post(user, 2, 0, 0);

  EXPECT_EQ(dialog.showModal(), mrCancel);
  EXPECT_EQ(seen, std::vector<std::string>{"still open"});
  // The window's handler captures this test's locals by reference, so the window is destroyed
  // before they go out of scope.
  platform::Loop::current().destroyWindow(user);
}

// Nobody can answer a headless dialog that never agrees to close: it must not hang the run.
TEST_F(FormTest, HeadlessGivesUpOnAFormThatAlwaysRefusesToClose) {
  EditDialog dialog;
  // No script is queued, and the handler refuses every close.
  dialog.OnClose = [](TCloseAction& action) { action = caNone; };
  // The headless backend gives up with mrCancel and records one unmet entry instead of waiting
  // forever.
  EXPECT_EQ(dialog.showModal(), mrCancel);
  ASSERT_EQ(headless().Unmet().size(), 1u);
  // The unmet entry is expected here, so the records are cleared before the test ends.
  headless().clearRecords();
}

TEST_F(FormTest, WhileModalOnlyTheDialogAndWindowsOpenedFromItTakeInput) {
  TForm main;
  TButton mainButton{&main};
  EditDialog dialog;
  TForm quickStart;
  TButton quickStartOk{&quickStart};
  main.show();
  headless().expectModal<EditDialog>([&](EditDialog& d) {
    // While the dialog is modal, input to the main form is refused: both userClick and userClose
    // report false.
    EXPECT_FALSE(mainButton.userClick());
    EXPECT_FALSE(main.userClose());
    quickStart.show();  // modeless, shown from the dialog
    // A form shown from inside the modal dialog does take input.
    EXPECT_TRUE(quickStartOk.userClick());
    quickStart.hide();
    // Cancel ends the dialog. mrAbort is returned only if that click was refused, which would then
    // fail the showModal check.
    return d.CancelBtn.userClick() ? mrNone : mrAbort;
  });
  EXPECT_EQ(dialog.showModal(), mrCancel);
  // Once the dialog has ended, the main form takes input again and is the active form.
  EXPECT_TRUE(mainButton.userClick());
  EXPECT_TRUE(main.Active());
  main.hide();
}

TEST_F(FormTest, SizeChangesKeepConstraintsAndRunResizeFromCodeToo) {
  TForm form;
  form.setClientSize(532, 457);
  // Setting the client size adds the frame: Width becomes 532 + kFrameWidth, while ClientHeight
  // stays 457.
  EXPECT_EQ(form.Width(), 532 + TForm::kFrameWidth);
  EXPECT_EQ(form.ClientHeight(), 457);
  // As the checks below show, the first two values are the minimum width, 350, and the minimum
  // height, 338.
  form.setConstraints({350, 338, 0, 0});
  std::vector<int> widths;
  // The rule of one program: narrower than 530 snaps back to 530, from inside the handler.
  form.OnResize = [&] {
    widths.push_back(form.Width());
    if (form.Width() < 530) {
      form.setWidth(530);
    }
  };

  // Trace: 200 is clamped to the minimum of 350. OnResize records 350 and sets 530, which runs
  // OnResize again; that call records 530 and changes nothing more.
  form.setWidth(200);
  EXPECT_EQ(form.Width(), 530);
  EXPECT_EQ(widths, (std::vector<int>{350, 530}));
  form.setLeft(10);  // a move is no resize
  // Still two entries, because moving the form did not run OnResize.
  EXPECT_EQ(widths.size(), 2u);
  EXPECT_FALSE(form.userResize(900, 600)) << "not shown";
  form.show();
  // The requested height of 100 is below the minimum, so the form ends up 338 high.
  EXPECT_TRUE(form.userResize(900, 100));
  EXPECT_EQ(form.Height(), 338);
  form.setBorderStyle(bsDialog);
  // With the bsDialog border style, the user can no longer resize the form.
  EXPECT_FALSE(form.userResize(700, 600));
  form.hide();
}

TEST_F(FormTest, FocusMovesRunExitThenEnterAndSkipsControlsThatCannotTakeIt) {
  TForm form;
  TEdit SlaveDataEdit{&form};
  TButton OpenButton{&form};
  TLabel title{&form};
  std::vector<std::string> seen;
  SlaveDataEdit.OnExit = [&] { seen.push_back("edit exit"); };
  OpenButton.OnEnter = [&] { seen.push_back("button enter"); };

  // Moving focus from the edit to the button runs the edit's OnExit before the button's OnEnter.
  // The label cannot take focus, and neither can a disabled edit; a refused setFocus leaves focus
  // on the button.
  EXPECT_TRUE(SlaveDataEdit.setFocus());
  EXPECT_TRUE(OpenButton.setFocus());
  EXPECT_FALSE(title.setFocus());
  SlaveDataEdit.setEnabled(false);
  EXPECT_FALSE(SlaveDataEdit.setFocus());

  EXPECT_TRUE(OpenButton.Focused());
  EXPECT_EQ(seen, (std::vector<std::string>{"edit exit", "button enter"}));
}

TEST_F(FormTest, TabWalksTheTabStopsInOrderAndLeavingAnEditRunsItsExit) {
  TForm form;
  TEdit SendData{&form};
  TGroupBox DeviceSelect{&form};
  TRadioButton VantorButton{&DeviceSelect};
  TRadioButton DorritButton{&DeviceSelect};
  TButton MasterTxButton{&form};
  TLabel Label2{&form};
  TEdit SlaveDataEdit{&form};
  // A tab order of -1 puts this edit first in the tab list.
  SlaveDataEdit.setTabOrder(-1);  // first
  MasterTxButton.setEnabled(false);
  DorritButton.setChecked(true);
  int exits = 0;
  SendData.OnExit = [&] { ++exits; };
  form.show();

  // The list keeps only enabled tab stops, in order. The disabled MasterTxButton and the label are
  // left out, and the group box contributes only its checked radio button.
  EXPECT_EQ(form.TabOrderList(),
            (std::vector<TControl*>{&SlaveDataEdit, &SendData, &DorritButton}));
  SendData.setFocus();
  // Tab from SendData moves to DorritButton and runs SendData's OnExit once.
  form.userKeyDown(VK_TAB);
  EXPECT_TRUE(DorritButton.Focused());
  form.userKeyDown(VK_TAB);
  EXPECT_TRUE(SlaveDataEdit.Focused()) << "wraps round";
  // Shift+Tab walks backwards, from the first entry round to the last.
  form.userKeyDown(VK_TAB, ssShift);
  EXPECT_TRUE(DorritButton.Focused());
  // Only the single Tab out of SendData counted. The later moves between other controls do not
  // touch it.
  EXPECT_EQ(exits, 1);
  form.hide();
}

TEST_F(FormTest, ClosingTheMainFormEndsTheRunAndShowRunsOnEveryShowing) {
  TForm main;
  int shows = 0;
  int creates = 0;
  main.OnCreate = [&] { ++creates; };
  main.OnShow = [&] {
    ++shows;
    Application().processMessages();
  };
  // createForm runs OnCreate once and makes this form the application's MainForm.
  Application().createForm(main);
  EXPECT_EQ(Application().MainForm(), &main);
  EXPECT_EQ(creates, 1);
  main.show();
  main.hide();
  // The program closes its main window from a posted message, as the exit menu item would.
  platform::WindowHandle target =
      platform::Loop::current().createWindow([&](const platform::Message&) { main.close(); });
  // The message is posted before run, so it is already waiting when the loop starts.
  platform::Loop::post(target, 1, 0, 0);

  // Trace: run shows the main form again, which is the second OnShow. The posted message is
  // dispatched, either from the handler's processMessages or by the loop, and closes the main
  // form. That ends the run with 0 and sets Terminated.
  EXPECT_EQ(Application().run(), 0);
  EXPECT_TRUE(Application().Terminated());
  EXPECT_FALSE(main.Visible());
  EXPECT_EQ(shows, 2);
  platform::Loop::current().destroyWindow(target);
}

TEST_F(FormTest, MessageHookSeesEveryMessageFirst) {
  std::vector<std::uint32_t> hooked;
  int dispatched = 0;
  // The hook sees each message before it is dispatched. Returning true marks the message as
  // handled.
  Application().setOnMessage([&](const platform::Message& m) {
    hooked.push_back(m.msg);
    return m.msg == 1024;  // handled: not dispatched
  });
  platform::WindowHandle hwnd =
      platform::Loop::current().createWindow([&](const platform::Message&) { ++dispatched; });
  // 1024 is swallowed by the hook, 5 reaches the window, and 2222 goes to the application's window
  // rather than this one.
  platform::Loop::post(hwnd, 1024, 280, 0);
  platform::Loop::post(hwnd, 5, 0, 0);
  // The library's notifications go to the application's own window.
  platform::Loop::post(Application().Handle(), 2222, 0, 0);
  Application().processMessages();

  EXPECT_EQ(hooked, (std::vector<std::uint32_t>{1024, 5, 2222}));
  // Only message 5 reached the test window's handler.
  EXPECT_EQ(dispatched, 1);
  platform::Loop::current().destroyWindow(hwnd);
}

}  // namespace
}  // namespace ui::test
