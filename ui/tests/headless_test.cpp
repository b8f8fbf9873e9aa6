// The headless backend as tests and batch runs meet it: scripted modal forms, message boxes and
// file dialogs, everything recorded, unscripted boxes answered with their default button.

#include <optional>
#include <string>
#include <vector>

#include "platform/testing/case_name.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/testing/form_fixture.h"

namespace ui::test {

using testing::UiTest;

namespace {

// Its caption is what the headless backend records, and its bkOK button is what the backend
// presses when no matching script answers the form.
class ErrForm : public TForm {
 public:
  ErrForm() {
    setCaption("Vantor Message Center");
    Error.setCaption("Error: ");
    OKButton.setKind(bkOK);
  }
  TLabel Error{this};
  TBitBtn OKButton{this};
};

class AboutBox : public TForm {
 public:
  TBitBtn OKButton{this};
};

using HeadlessTest = UiTest;

TEST_F(HeadlessTest, ScriptsAnswerModalFormsInOrderAndEveryFormIsRecorded) {
  ErrForm errForm;
  AboutBox about;
  headless().expectModal<ErrForm>([](ErrForm& f) {
    EXPECT_EQ(f.Error.Caption(), "Error: ");
    return mrOk;
  });
  // The script is matched by class name. Returning mrNone without a click closes the form with its
  // box, which gives mrCancel.
  headless().expectModal("AboutBox", [](TForm&) { return mrNone; });  // closed with its box

  EXPECT_EQ(errForm.showModal(), mrOk);
  EXPECT_EQ(about.showModal(), mrCancel);

  // Each modal form is recorded with its class name, caption, whether a script answered it, and
  // its result.
  ASSERT_EQ(headless().ModalForms().size(), 2u);
  EXPECT_EQ(headless().ModalForms()[0].ClassName, "ErrForm");
  EXPECT_EQ(headless().ModalForms()[0].Caption, "Vantor Message Center");
  EXPECT_TRUE(headless().ModalForms()[1].Scripted);
  EXPECT_EQ(headless().ModalForms()[1].Result, mrCancel);
}

TEST_F(HeadlessTest, AFormThatMeetsTheWrongScriptIsAnsweredByItsDefaultButtonAndReported) {
  ErrForm errForm;
  AboutBox about;
  // The only script is for AboutBox, so ErrForm meets it out of order.
  headless().expectModal<AboutBox>([](AboutBox&) { return mrOk; });

  EXPECT_EQ(errForm.showModal(), mrOk) << "pressed its default OK button";
  // Two entries: ErrForm meeting the wrong script, and the AboutBox script, which has not been
  // used yet when Unmet is read.
  std::vector<std::string> unmet = headless().Unmet();
  ASSERT_EQ(unmet.size(), 2u);
  EXPECT_EQ(unmet[0], "modal form ErrForm shown while AboutBox was expected");
  EXPECT_EQ(unmet[1], "modal form never shown: AboutBox");
  EXPECT_EQ(about.showModal(), mrOk);  // the script is still there for the right form
  // The mismatch is expected here, so the records are cleared.
  headless().clearRecords();
}

TEST_F(HeadlessTest, MessageBoxesAreRecordedAndAnsweredFromTheQueueOrByDefault) {
  // One queued answer, which only the first box uses.
  headless().answerMessage(mrNo);
  EXPECT_EQ(messageBox("Save changes?", "Question", MB_YESNOCANCEL | MB_ICONQUESTION), mrNo);
  // With no queued answer, a box with the default buttons answers with its OK.
  EXPECT_EQ(messageBox("Cannot Access File", "Log File Error"), mrOk);
  // MB_DEFBUTTON2 makes the second button, Cancel, the default answer.
  EXPECT_EQ(messageBox("Retry?", "Busy", MB_RETRYCANCEL | MB_DEFBUTTON2), mrCancel);
  Application().setTitle("Vantor - Vantor Message Center");
  // showMessage takes the application title as its caption, as boxes[3] shows.
  showMessage("Done");
  Application().beep();
  Application().beep();

  const auto& boxes = headless().Messages();
  // Four boxes are recorded; the beeps are only counted.
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_TRUE(boxes[0].Scripted);
  EXPECT_EQ(boxes[0].Request.Buttons, (std::vector<TModalResult>{mrYes, mrNo, mrCancel}));
  EXPECT_EQ(boxes[0].Request.Icon, MessageIcon::Question);
  EXPECT_EQ(boxes[1].Request.Caption, "Log File Error");
  EXPECT_EQ(boxes[1].Request.Text, "Cannot Access File");
  EXPECT_FALSE(boxes[1].Scripted);
  EXPECT_EQ(boxes[3].Request.Caption, "Vantor - Vantor Message Center");
  EXPECT_EQ(headless().BeepCount(), 2);
}

// One row per message dialog type: the buttons asked for, the caption and buttons expected to be
// shown, and the answer the default gives.
struct DialogCase {
  std::string name;
  TMsgDlgType type;
  TMsgDlgButtons buttons;
  std::string caption;
  std::vector<TModalResult> offered;
  TModalResult defaultAnswer;
};

class MessageDlgTest : public UiTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(MessageDlgTest, CaptionButtonsAndDefaultFollowTheType) {
  const DialogCase& c = GetParam();
  // This title is the caption that mtCustom expects.
  Application().setTitle("Vantor-Vantor/NX Message Manager");
  EXPECT_EQ(messageDlg("Invalid Message Data.", c.type, c.buttons), c.defaultAnswer);
  ASSERT_EQ(headless().Messages().size(), 1u);
  const MessageRequest& shown = headless().Messages()[0].Request;
  EXPECT_EQ(shown.Kind, MessageKind::Dialog);
  EXPECT_EQ(shown.Caption, c.caption);
  EXPECT_EQ(shown.Text, "Invalid Message Data.");
  EXPECT_EQ(shown.Buttons, c.offered);
}

// Custom, with mbRetry | mbCancel, offers Cancel before Retry yet answers Retry, so the default is
// not always the first button offered. A zero button set falls back to a single OK.
INSTANTIATE_TEST_SUITE_P(
    Types, MessageDlgTest,
    ::testing::Values(DialogCase{"Warning", mtWarning, mbOK, "Warning", {mrOk}, mrOk},
                      DialogCase{"Information", mtInformation, mbOK, "Information", {mrOk}, mrOk},
                      DialogCase{
                          "Error", mtError, mbOK | mbCancel, "Error", {mrOk, mrCancel}, mrOk},
                      DialogCase{"Confirm",
                                 mtConfirmation,
                                 mbYes | mbNo | mbCancel,
                                 "Confirm",
                                 {mrYes, mrNo, mrCancel},
                                 mrYes},
                      DialogCase{"Custom",
                                 mtCustom,
                                 mbRetry | mbCancel,
                                 "Vantor-Vantor/NX Message Manager",
                                 {mrCancel, mrRetry},
                                 mrRetry},
                      DialogCase{"NoButtons", mtWarning, 0, "Warning", {mrOk}, mrOk}),
    platform::testing::caseName);

TEST_F(HeadlessTest, InformationBoxIsAnInformationDialogWithOk) {
  informationBox("I2C Bus TimeOut is not an Integer");
  ASSERT_EQ(headless().Messages().size(), 1u);
  EXPECT_EQ(headless().Messages()[0].Request.Caption, "Information");
  EXPECT_EQ(headless().Messages()[0].Request.Buttons, std::vector<TModalResult>{mrOk});
}

TEST_F(HeadlessTest, FileDialogsTakeQueuedNamesAddTheDefaultExtensionAndCancelOtherwise) {
  TForm form;
  TOpenDialog OpenDialog1{&form};
  TSaveDialog SaveDialog1{&form};
  OpenDialog1.setFilter("I2C Message List Files (*.iml)|*.iml");
  OpenDialog1.setDefaultExt("iml");
  OpenDialog1.setInitialDir("/home/u/Message Lists/");
  SaveDialog1.setDefaultExt("iml");
  // Three answers are queued in order: a name, a cancel given as nullopt, and another name.
  headless().answerFileDialog("/tmp/lists/test");
  headless().answerFileDialog(std::nullopt);
  headless().answerFileDialog("/tmp/v1.0/list.old");

  EXPECT_TRUE(OpenDialog1.execute());
  // ".iml" is appended because "test" has no extension.
  EXPECT_EQ(OpenDialog1.FileName(), "/tmp/lists/test.iml");
  // The queued nullopt cancels this save dialog.
  EXPECT_FALSE(SaveDialog1.execute());
  EXPECT_TRUE(SaveDialog1.execute());
  EXPECT_EQ(SaveDialog1.FileName(), "/tmp/v1.0/list.old") << "a dot in a folder is no extension";
  EXPECT_FALSE(OpenDialog1.execute()) << "unscripted: cancelled";
  EXPECT_EQ(OpenDialog1.FileName(), "/tmp/lists/test.iml") << "a cancel keeps the old name";

  const auto& shown = headless().FileDialogs();
  // Four dialogs are recorded, the unscripted cancelled one included. The second is the cancelled
  // save.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_FALSE(shown[0].Save);
  EXPECT_EQ(shown[0].InitialDir, "/home/u/Message Lists/");
  EXPECT_EQ(shown[0].Filter, "I2C Message List Files (*.iml)|*.iml");
  EXPECT_TRUE(shown[1].Save);
}

TEST_F(HeadlessTest, SaveDialogAddsTheExtensionToANameWithoutOneInADottedFolder) {
  TSaveDialog SaveDialog1;
  SaveDialog1.setDefaultExt("iml");
  headless().answerFileDialog("/tmp/v1.0/list");
  EXPECT_TRUE(SaveDialog1.execute());
  // The dot belongs to the folder "v1.0", so "list" has no extension and gets ".iml".
  EXPECT_EQ(SaveDialog1.FileName(), "/tmp/v1.0/list.iml");
}

TEST_F(HeadlessTest, UnscriptedBoxesAndFormsArePrintedToStandardError) {
  // HeadlessBackend(true) prints unanswered boxes and forms. useBackend hands back the installed
  // backend, so its records can be read below.
  auto& printing =
      static_cast<HeadlessBackend&>(useBackend(std::make_unique<HeadlessBackend>(true)));
  ErrForm errForm;
  errForm.Error.setCaption("Error: Command Line Argument \"FOO\" Ignored");
  ::testing::internal::CaptureStderr();
  // The \r breaks come out as \n, and the printed line ends with the answer given, OK.
  messageBox("INVALID COMMAND DETECTED\r\rPossible Cause:", "Warning");
  errForm.showModal();
  std::string printed = ::testing::internal::GetCapturedStderr();

  // A form prints its caption in brackets, then its label's caption on the next line.
  EXPECT_EQ(printed,
            "[Warning] INVALID COMMAND DETECTED\n\nPossible Cause: -> OK\n"
            "[Vantor Message Center]\nError: Command Line Argument \"FOO\" Ignored\n");
  // ErrForm was answered by its default OK button.
  EXPECT_EQ(printing.ModalForms().at(0).Result, mrOk);
}

// env stands in for the environment's variables, and qtRegistered says whether "qt" is offered
// among the registered backends.
struct SelectionCase {
  std::string name;
  std::vector<std::pair<std::string, std::string>> env;
  bool qtRegistered;
  std::string expected;
};

class BackendSelectionTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(BackendSelectionTest, FollowsTheEnvironmentAndWhatTheProgramLinked) {
  const SelectionCase& c = GetParam();
  std::vector<std::string> registered = {"headless"};
  if (c.qtRegistered) {
    registered.push_back("qt");
  }
  // Returns the value of the first matching pair, or nullopt when the variable is absent.
  auto env = [&](const std::string& name) -> std::optional<std::string> {
    for (const auto& [key, value] : c.env) {
      if (key == name) {
        return value;
      }
    }
    return std::nullopt;
  };
  EXPECT_EQ(chooseBackendName(env, registered), c.expected);
}

// With a display variable set, qt is chosen if registered; an empty DISPLAY counts as no display,
// and the offscreen platform picks qt with no display at all. An explicit choice wins over the
// display, but an unknown name, or qt when it is not linked, falls back to headless.
INSTANTIATE_TEST_SUITE_P(
    Environments, BackendSelectionTest,
    ::testing::Values(
        SelectionCase{"NoDisplay", {}, true, "headless"},
        SelectionCase{"X11", {{"DISPLAY", ":0"}}, true, "qt"},
        SelectionCase{"Wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, true, "qt"},
        SelectionCase{"Offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}, true, "qt"},
        SelectionCase{"EmptyDisplayIsNoDisplay", {{"DISPLAY", ""}}, true, "headless"},
        SelectionCase{
            "AskedHeadless", {{"DISPLAY", ":0"}, {"VANTOR_UI", "headless"}}, true, "headless"},
        SelectionCase{"AskedQt", {{"VANTOR_UI", "qt"}}, true, "qt"},
        SelectionCase{"AskedUnknown", {{"DISPLAY", ":0"}, {"VANTOR_UI", "tk"}}, true, "headless"},
        SelectionCase{"QtNotLinked", {{"DISPLAY", ":0"}}, false, "headless"}),
    platform::testing::caseName);

}  // namespace
}  // namespace ui::test
