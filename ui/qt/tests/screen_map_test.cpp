// The screen map file: what the backend writes is what a test reads back, texts with tabs,
// line ends and backslashes included, and lines that are not spots are passed over.

#include <gtest/gtest.h>

#include "ui/qt/screen_map.h"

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

}  // namespace
}  // namespace ui::qt
