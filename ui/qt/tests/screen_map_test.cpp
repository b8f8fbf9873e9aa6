// The screen map file: what the backend writes is what a test reads back, texts with tabs,
// line ends and backslashes included, and lines that are not spots are passed over; the backend
// rewrites it when the screen changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/testing/env_guard.h"
#include "platform/testing/temp_dir.h"
#include "ui/qt/screen_map.h"
#include "ui/qt/testing/qt_fixture.h"

namespace ui::qt {
namespace {

TEST(ScreenMapTest, SpotsComeBackAsTheyWereWritten) {
  const std::vector<ScreenSpot> spots{
      {.Key = "Form1", .Left = 374, .Top = 283, .Width = 532, .Height = 477, .Text = "Title"},
      {.Key = "Form1.MsgStrGrid[3,0]", .Left = -5, .Top = 0, .Width = 1, .Height = 14},
      {.Key = "Form1.MasterTxBtn", .Enabled = false, .Text = "Send"},
      {.Key = "Form1.Memo", .Text = "a\tb\nc\\d\\n"},
  };
  EXPECT_EQ(parseScreenMap(formatScreenMap(spots)), spots);
}

TEST(ScreenMapTest, LinesThatAreNotSpotsArePassedOver) {
  const std::string text =
      "Form1.A\t1\t2\t3\t4\t1\tok\n"
      "Form1.B\t1\t2\tthree\t4\t1\tx\n"  // not a number
      "Form1.C\t1\t2\t3\t4\t1\n"         // a field short
      "\t1\t2\t3\t4\t1\tno key\n"
      "Form1.D\t1\t2\t3\t4\t2\tnot a flag\n"
      "Form1.E\t1\t2\t3\t4\t0\tlast, without its line end";
  const std::vector<ScreenSpot> spots = parseScreenMap(text);
  ASSERT_EQ(spots.size(), 1u);
  EXPECT_EQ(spots[0].Key, "Form1.A");
  EXPECT_EQ(spots[0].centerX(), 2);
  EXPECT_EQ(spots[0].centerY(), 4);
  EXPECT_FALSE(findSpot(spots, "Form1.E"));
}

// A backend made while VANTOR_SCREEN_MAP names a file of the test's own.
class ScreenMapFileTest : public testing::QtBackendTest {
 protected:
  std::optional<ScreenSpot> spot(const std::string& key) const {
    return findSpot(parseScreenMap(platform::testing::readFile(path_)), key);
  }
  bool shows(const std::string& key, const std::string& text) const {
    const std::optional<ScreenSpot> found = spot(key);
    return found && found->Text == text;
  }

  platform::testing::TempDir folder_;
  std::filesystem::path path_ = folder_.path() / "screen-map.txt";
  platform::testing::EnvGuard variable_{kScreenMapVariable, path_.string()};
};

// Nothing wakes the program to look at the screen on a period of its own: each change a test
// reads back (a text, a control disabled, hidden, a window gone) comes from what Qt does to show
// it.
TEST_F(ScreenMapFileTest, FollowsEachChangeOfTheScreen) {
  TForm form;
  form.setName("MapForm");
  form.setCaption("Map");
  form.setClientSize(200, 80);
  TLabel status(&form);
  status.setName("Status");
  status.setBounds(8, 8, 150, 13);
  status.setCaption("one");
  TButton go(&form);
  go.setName("Go");
  go.setBounds(8, 40, 75, 25);
  go.setCaption("Go");
  form.show();
  ASSERT_TRUE(spinUntil([&] { return shows("MapForm.Status", "one") && spot("MapForm.Go"); }));

  status.setCaption("two");
  EXPECT_TRUE(spinUntil([&] { return shows("MapForm.Status", "two"); }));
  go.setEnabled(false);
  EXPECT_TRUE(spinUntil([&] { return spot("MapForm.Go") && !spot("MapForm.Go")->Enabled; }));
  go.setVisible(false);
  EXPECT_TRUE(spinUntil([&] { return !spot("MapForm.Go"); }));
  form.setCaption("Map again");
  EXPECT_TRUE(spinUntil([&] { return shows("MapForm", "Map again"); }));
  form.hide();
  EXPECT_TRUE(spinUntil([&] { return !spot("MapForm") && !spot("MapForm.Status"); }));
}

}  // namespace
}  // namespace ui::qt
