// Menus: a menu's own click handler runs every time it is opened, which is how the Logs menu
// enables its items just in time.

#include "ui/menu.h"
#include "ui/form.h"
#include "ui/testing/form_fixture.h"

namespace ui::test {

using testing::UiTest;

namespace {

class MenuForm : public TForm {
 public:
  MenuForm() {
    // The Logs menu's click handler runs at each opening and enables its item only while
    // linkClosed is true.
    MenuLogs.OnClick = [this] {
      ++opened;
      MenuLogsCreateLogFile.setEnabled(linkClosed);
    };
    MenuLogsCreateLogFile.OnClick = [this] {
      // Each click toggles the check mark.
      MenuLogsCreateLogFile.setChecked(!MenuLogsCreateLogFile.Checked());
    };
  }
  UI_COMPONENT(TMainMenu, MainMenu1, this);
  UI_COMPONENT(TMenuItem, MenuLogs, &MainMenu1, {.Caption = "Logs"});
  UI_COMPONENT(TMenuItem, MenuLogsCreateLogFile, &MenuLogs, {.Caption = "Create Log File"});
  UI_COMPONENT(TMenuItem, MenuHelp, &MainMenu1, {.Caption = "Help"});
  UI_COMPONENT(TMenuItem, N1, &MenuHelp, {.Caption = "-"});
  int opened = 0;
  bool linkClosed = true;
};

using MenuTest = UiTest;

TEST_F(MenuTest, OpenHandlerRunsEachTimeTheMenuOpens) {
  MenuForm form;
  form.show();

  // linkClosed is true, so opening enables the item, and the click checks it.
  EXPECT_TRUE(form.MenuLogs.userClick());
  EXPECT_TRUE(form.MenuLogsCreateLogFile.userClick());
  // With linkClosed false, the next opening disables the item.
  form.linkClosed = false;
  EXPECT_TRUE(form.MenuLogs.userClick());
  EXPECT_FALSE(form.MenuLogsCreateLogFile.userClick()) << "disabled by the open handler";

  EXPECT_EQ(form.opened, 2);
  // Still checked from the one click that was accepted.
  EXPECT_TRUE(form.MenuLogsCreateLogFile.Checked());
  form.hide();
}

TEST_F(MenuTest, HiddenOrDisabledParentsAndSeparatorsCannotBeChosen) {
  MenuForm form;
  EXPECT_FALSE(form.MenuLogs.userClick()) << "form not shown";
  form.show();
  // With its parent hidden, the item cannot be chosen by the user.
  form.MenuLogs.setVisible(false);
  EXPECT_FALSE(form.MenuLogsCreateLogFile.userClick());
  // N1, captioned "-", is a separator and cannot be chosen.
  EXPECT_FALSE(form.N1.userClick());
  form.MenuLogsCreateLogFile.click();  // code may still run it
  EXPECT_TRUE(form.MenuLogsCreateLogFile.Checked());
  // Menu() gives the form's main menu.
  EXPECT_EQ(form.Menu(), &form.MainMenu1);
  form.hide();
}

}  // namespace
}  // namespace ui::test
