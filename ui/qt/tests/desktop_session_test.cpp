// The desktop session against a small program on a real X server: it finds the window by its
// title, waits for a spot's text or a condition on it, clicks controls, cells, list items
// (scrolled into view) and radio items and menu items where the program's screen map puts them,
// types, answers a message box, and the program ends when its window closes.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "ui/qt/testing/desktop_session.h"

namespace ui::qt::testing {
namespace {

TEST(DesktopSessionTest, DrivesAProgramThroughTheXServer) {
  DesktopSession desktop;
  ASSERT_TRUE(desktop.startDisplay()) << desktop.failure();
  ASSERT_TRUE(desktop.launch(VANTOR_DESKTOP_DEMO, {})) << desktop.failure();
  ASSERT_TRUE(desktop.waitForWindow("Desktop Demo")) << desktop.failure();

  ASSERT_TRUE(desktop.click("DemoForm.CountBtn")) << desktop.failure();
  ASSERT_TRUE(desktop.click("DemoForm.CountBtn")) << desktop.failure();
  EXPECT_TRUE(desktop.waitForText("DemoForm.Report", "clicks 2")) << desktop.failure();
  // A spot awaited by a condition: the spot once it holds, else what the spot showed.
  const auto counted = [](const ScreenSpot& spot) { return spot.Text.starts_with("clicks "); };
  const std::optional<ScreenSpot> report = desktop.waitForSpot("DemoForm.Report", counted);
  ASSERT_TRUE(report) << desktop.failure();
  EXPECT_EQ(report->Text, "clicks 2");
  const auto thrice = [](const ScreenSpot& spot) { return spot.Text == "clicks 3"; };
  EXPECT_FALSE(desktop.waitForSpot("DemoForm.Report", thrice, std::chrono::milliseconds(300)));
  EXPECT_NE(desktop.failure().find("\"DemoForm.Report\" did not come to what was awaited; it "
                                   "shows \"clicks 2\""),
            std::string::npos)
      << desktop.failure();

  ASSERT_TRUE(desktop.click("DemoForm.Entry")) << desktop.failure();
  ASSERT_TRUE(desktop.typeText("A0 ok")) << desktop.failure();
  EXPECT_TRUE(desktop.waitForText("DemoForm.Entry", "A0 ok")) << desktop.failure();

  ASSERT_TRUE(desktop.click("DemoForm.Choices[2]")) << desktop.failure();
  EXPECT_TRUE(desktop.waitForText("DemoForm.Report", "item 2")) << desktop.failure();
  ASSERT_TRUE(desktop.clickItem("DemoForm.Choices", "choice 35")) << desktop.failure();
  EXPECT_TRUE(desktop.waitForText("DemoForm.Report", "item 34")) << desktop.failure();
  ASSERT_TRUE(desktop.clickItem("DemoForm.Choices", "choice 1")) << desktop.failure();
  EXPECT_TRUE(desktop.waitForText("DemoForm.Report", "item 0")) << desktop.failure();
  ASSERT_TRUE(desktop.click("DemoForm.Speed[1]")) << desktop.failure();
  EXPECT_TRUE(desktop.waitForText("DemoForm.Report", "speed fast")) << desktop.failure();

  ASSERT_TRUE(desktop.doubleClick("DemoForm.Grid[2,3]")) << desktop.failure();
  EXPECT_TRUE(desktop.waitForText("DemoForm.Report", "cell 2,3")) << desktop.failure();

  ASSERT_TRUE(desktop.click("DemoForm.MenuFile")) << desktop.failure();
  ASSERT_TRUE(desktop.click("DemoForm.MenuFileGreet")) << desktop.failure();
  EXPECT_TRUE(desktop.waitForText("MessageBox", "Hello, desktop")) << desktop.failure();
  ASSERT_TRUE(desktop.click("MessageBox.OK")) << desktop.failure();
  EXPECT_TRUE(desktop.waitForGone("MessageBox")) << desktop.failure();

  ASSERT_TRUE(desktop.click("DemoForm.MenuFile")) << desktop.failure();
  ASSERT_TRUE(desktop.click("DemoForm.MenuFileExit")) << desktop.failure();
  EXPECT_EQ(desktop.waitForExit(), 0) << desktop.ProgramErrors();
}

// A pointer that leaves an edit (a widget with a cursor of its own) for the screen's background
// makes Qt create a window of its own, which only the QApplication's end destroys: after the
// program's forms have gone, at exit.
TEST(DesktopSessionTest, TheProgramEndsWithItsExitCodeAfterThePointerLeftAnEditForTheBackground) {
  DesktopSession desktop;
  ASSERT_TRUE(desktop.startDisplay()) << desktop.failure();
  ASSERT_TRUE(desktop.launch(VANTOR_DESKTOP_DEMO, {})) << desktop.failure();
  ASSERT_TRUE(desktop.waitForWindow("Desktop Demo")) << desktop.failure();
  ASSERT_TRUE(desktop.click("DemoForm.Entry")) << desktop.failure();
  ASSERT_TRUE(desktop.clickAt(2, 2)) << desktop.failure();  // the background, far from the window

  ASSERT_TRUE(desktop.click("DemoForm.MenuFile")) << desktop.failure();
  ASSERT_TRUE(desktop.click("DemoForm.MenuFileExit")) << desktop.failure();
  EXPECT_EQ(desktop.waitForExit(), 0) << desktop.ProgramErrors();
}

}  // namespace
}  // namespace ui::qt::testing
