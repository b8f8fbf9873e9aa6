// Components declared with their properties: the name comes from the declaration, properties
// that depend on each other end up as declared whatever order they are applied in, a kind refuses
// (at compile time) a property it does not have, and a child declared before its parent is
// reported by name instead of touching the parent's unbuilt storage.

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/testing/case_name.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/menu.h"
#include "ui/testing/form_fixture.h"
#include "ui/timer.h"

namespace ui::test {

using testing::UiTest;

namespace {

// ---- A kind takes only its own properties --------------------------------------------------

template <class Properties>
concept TakesCaption = requires {
  Properties{.Caption = "OK"};
};
template <class Properties>
concept TakesText = requires {
  Properties{.Text = "451"};
};
template <class Properties>
concept TakesTabStop = requires {
  Properties{.TabStop = true};
};
template <class Properties>
concept TakesChecked = requires {
  Properties{.Checked = true};
};
template <class Properties>
concept TakesKind = requires {
  Properties{.Kind = bkOK};
};
template <class Properties>
concept TakesItems = requires {
  Properties{.Items = {"19200", "57600"}};
};

// An edit has a text, not a caption; a label is not a tab stop; only check boxes and radio
// buttons are checked; only a bit button has a kind.
static_assert(TakesCaption<TLabel::Properties> && !TakesCaption<TEdit::Properties>);
static_assert(TakesText<TEdit::Properties> && !TakesText<TLabel::Properties>);
static_assert(TakesTabStop<TButton::Properties> && !TakesTabStop<TLabel::Properties>);
static_assert(TakesChecked<TCheckBox::Properties> && TakesChecked<TRadioButton::Properties>);
static_assert(!TakesChecked<TButton::Properties> && !TakesChecked<TGroupBox::Properties>);
static_assert(TakesKind<TBitBtn::Properties> && !TakesKind<TButton::Properties>);
static_assert(TakesItems<TListBox::Properties> && TakesItems<TRadioGroup::Properties>);
static_assert(!TakesItems<TMemo::Properties> && !TakesItems<TEdit::Properties>);

// ---- Names and properties ------------------------------------------------------------------

class TChoiceForm : public TForm {
 public:
  UI_FORM({.Caption = "Choice",
           .ClientWidth = 300,
           .ClientHeight = 200,
           .BorderStyle = bsDialog,
           .Constraints = TSizeConstraints{.MinWidth = 200, .MinHeight = 150}});

  UI_CONTROL(TGroupBox, GroupBox1, this, {.Caption = "Device Select", .Bounds = {8, 8, 140, 90}});
  UI_CONTROL(TRadioButton, VantorButton, &GroupBox1, {.Caption = "Vantor", .Checked = true});
  UI_CONTROL(TRadioButton, VantorNXButton, &GroupBox1, {.Caption = "Vantor/NX"});
  // The classic slider runs from 0 to 10; a position beyond that needs the range first.
  UI_CONTROL(TTrackBar, TrackBar1, this, {.Max = 254, .Position = 200});
  UI_CONTROL(TRadioGroup, BaudGroup, this,
             {.Caption = "Baud", .Items = {"19200", "57600", "115200"}, .ItemIndex = 2});
  UI_CONTROL(TListBox, ComPortListBox, this, {.Items = {"12", " 5"}, .Sorted = true});
  // A grid starts with 5 rows; 6 fixed rows fit only once it has 10.
  UI_CONTROL(TStringGrid, MsgStrGrid, this, {.RowCount = 10, .FixedRows = 6});
  // An explicit caption wins over the one the kind brings.
  UI_CONTROL(TBitBtn, CancelBtn, this, {.Caption = "Abort", .Kind = bkCancel});
  UI_CONTROL(TMemo, RecMemo, this, {.ReadOnly = true, .Lines = {"/OCC", "/MTC"}});
  UI_COMPONENT(TTimer, Timer2, this, {.Enabled = false, .Interval = 10000});
  UI_COMPONENT(TMainMenu, MainMenu1, this);
  UI_COMPONENT(TMenuItem, MenuLogs, &MainMenu1, {.Caption = "&Logs", .Visible = false});
  UI_COMPONENT(TOpenDialog, OpenDialog1, this, {.Filter = "Lists|*.iml", .DefaultExt = "iml"});
};

using DeclarationTest = UiTest;

TEST_F(DeclarationTest, EachComponentIsNamedByItsDeclarationAndTheFormByItsClass) {
  TChoiceForm form;
  EXPECT_EQ(form.Name(), "ChoiceForm");
  EXPECT_EQ(form.VantorNXButton.Name(), "VantorNXButton");
  EXPECT_EQ(form.VantorNXButton.Parent(), &form.GroupBox1);
  EXPECT_EQ(form.Timer2.Name(), "Timer2");
  EXPECT_EQ(form.MainMenu1.findItem("MenuLogs"), &form.MenuLogs);
  EXPECT_EQ(form.OpenDialog1.Name(), "OpenDialog1");
}

TEST_F(DeclarationTest, PropertiesEndUpAsDeclared) {
  TChoiceForm form;
  EXPECT_EQ(form.Caption(), "Choice");
  EXPECT_EQ(form.ClientWidth(), 300);
  EXPECT_EQ(form.ClientHeight(), 200);
  EXPECT_EQ(form.BorderStyle(), bsDialog);
  EXPECT_EQ(form.Constraints().MinWidth, 200);

  EXPECT_EQ(form.GroupBox1.BoundsRect(), (TRect{8, 8, 140, 90}));
  EXPECT_TRUE(form.VantorButton.Checked());
  EXPECT_EQ(form.TrackBar1.Position(), 200);
  EXPECT_EQ(form.BaudGroup.ItemIndex(), 2);
  EXPECT_EQ(form.ComPortListBox.Items().Strings(), (std::vector<std::string>{" 5", "12"}));
  EXPECT_EQ(form.MsgStrGrid.FixedRows(), 6);
  EXPECT_EQ(form.CancelBtn.Caption(), "Abort");
  EXPECT_EQ(form.CancelBtn.ModalResult(), mrCancel);
  EXPECT_TRUE(form.CancelBtn.Cancel());
  EXPECT_EQ(form.RecMemo.Text(), "/OCC\n/MTC");
  EXPECT_TRUE(form.RecMemo.ReadOnly());
  EXPECT_EQ(form.Timer2.Interval(), 10000u);
  EXPECT_FALSE(form.Timer2.Running()) << "a timer declared disabled holds no platform timer";
  EXPECT_EQ(form.MenuLogs.Caption(), "&Logs");
  EXPECT_FALSE(form.MenuLogs.Visible());
  EXPECT_EQ(form.OpenDialog1.DefaultExt(), "iml");
}

// ---- A holder declared after what it holds -------------------------------------------------

class TLateGroupBoxForm : public TForm {
 public:
  UI_CONTROL(TRadioButton, VantorButton, &GroupBox1, {.Caption = "Vantor"});
  UI_CONTROL(TGroupBox, GroupBox1, this);
};

class TLateMenuForm : public TForm {
 public:
  UI_COMPONENT(TMenuItem, MenuFile, &MainMenu1, {.Caption = "&File"});
  UI_COMPONENT(TMainMenu, MainMenu1, this);
};

class TLateMenuItemForm : public TForm {
 public:
  UI_COMPONENT(TMainMenu, MainMenu1, this);
  UI_COMPONENT(TMenuItem, MenuFileExit, &MenuFile, {.Caption = "E&xit"});
  UI_COMPONENT(TMenuItem, MenuFile, &MainMenu1, {.Caption = "&File"});
};

struct LateHolderCase {
  std::string name;
  std::function<void()> build;
  std::string message;
};

class LateHolderTest : public UiTest, public ::testing::WithParamInterface<LateHolderCase> {};

TEST_P(LateHolderTest, IsReportedWithBothNames) {
  const LateHolderCase& c = GetParam();
  try {
    c.build();
    FAIL() << "the form was built";
  } catch (const std::logic_error& error) {
    EXPECT_EQ(std::string(error.what()), c.message);
  }
  EXPECT_TRUE(Application().Forms().empty()) << "the half-built form is still registered";
}

INSTANTIATE_TEST_SUITE_P(
    Holders, LateHolderTest,
    ::testing::Values(
        LateHolderCase{"ControlInAGroupBox", [] { TLateGroupBoxForm form; },
                       "VantorButton is declared before its parent GroupBox1: declare a parent "
                       "(or owner) before the components it holds"},
        LateHolderCase{"ItemInAMainMenu", [] { TLateMenuForm form; },
                       "MenuFile is declared before its parent MainMenu1: declare a parent (or "
                       "owner) before the components it holds"},
        LateHolderCase{"SubItemInAnItem", [] { TLateMenuItemForm form; },
                       "MenuFileExit is declared before its parent MenuFile: declare a parent "
                       "(or owner) before the components it holds"}),
    platform::testing::caseName);

TEST_F(DeclarationTest, AControlBuiltWithoutADeclarationStillChecksItsParent) {
  TForm form;
  alignas(TGroupBox) unsigned char notYetBuilt[sizeof(TGroupBox)];
  auto* groupBox = reinterpret_cast<TGroupBox*>(notYetBuilt);
  EXPECT_THROW(TLabel label(groupBox), std::logic_error);
  TLabel label(&form);
  EXPECT_EQ(label.Parent(), &form);
}

}  // namespace
}  // namespace ui::test
