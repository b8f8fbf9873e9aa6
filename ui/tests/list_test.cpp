// List boxes and their item lists: the port list and the serial-number list are filled sorted
// and must stay in step; the selection and the mouse-down handler are read by the programs.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/testing/case_name.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/testing/form_fixture.h"

namespace ui::test {

using testing::UiTest;

namespace {

using ListTest = UiTest;

// Sorting compares the whole string, so the blank-padded " 5" sorts before "12". Because both
// lists begin each entry with the same port string, they come out in the same order.
TEST_F(ListTest, SortedListsPutBlankPaddedPortsFirstAndStayInStep) {
  TForm form;
  TListBox ComPortListBox{&form};
  TListBox SNListBox{&form};
  ComPortListBox.setSorted(true);
  SNListBox.setSorted(true);
  // Found in instance-name order, which is not port order.
  for (auto [port, instance] : {std::pair{"12", "A100"}, {" 5", "B200"}, {"33", "C300"}}) {
    ComPortListBox.Items().add(port);
    // Each serial-number entry starts with its port, which keeps the two lists in step once
    // sorted.
    SNListBox.Items().add(std::string(port) + "=" + instance);
  }

  EXPECT_EQ(ComPortListBox.Items().Strings(), (std::vector<std::string>{" 5", "12", "33"}));
  EXPECT_EQ(SNListBox.Items().Strings(),
            (std::vector<std::string>{" 5=B200", "12=A100", "33=C300"}));
}

TEST_F(ListTest, TurningSortingOnSortsWhatIsThereAndForbidsPlacedInserts) {
  TStrings items;
  items.add("b");
  items.add("a");
  // Turning sorting on sorts the items already there straight away.
  items.setSorted(true);
  EXPECT_EQ(items.Strings(), (std::vector<std::string>{"a", "b"}));
  // An insert at a chosen place cannot hold in a sorted list, so it throws logic_error.
  EXPECT_THROW(items.insert(0, "c"), std::logic_error);
  // Erasing past the end throws, while reading past the end returns an empty string.
  EXPECT_THROW(items.erase(2), std::out_of_range);
  EXPECT_EQ(items[5], "");
}

TEST_F(ListTest, SelectionFollowsItsItemAndIsLostWithIt) {
  TForm form;
  TListBox list{&form};
  list.Items().add("1");
  list.Items().add("3");
  list.setItemIndex(1);

  // Inserting before the selected item shifts ItemIndex from 1 to 2, so the selection still names
  // "3".
  list.Items().insert(0, "0");
  EXPECT_EQ(list.SelectedText(), "3");
  list.Items().erase(0);
  EXPECT_EQ(list.SelectedText(), "3");
  // After erase(0) the selection is back at 1, and erasing that item clears the selection to -1.
  list.Items().erase(1);
  EXPECT_EQ(list.ItemIndex(), -1);
  // An index past the end is refused, so the selection stays -1.
  list.setItemIndex(9);
  EXPECT_EQ(list.ItemIndex(), -1);
}

// The setup dialog's mouse-down handler reads the item the click selected.
TEST_F(ListTest, ClickSelectsBeforeMouseDownAndClickHandlersRun) {
  TForm form;
  TListBox ComportListBox{&form};
  for (const char* port : {"1", "3", "12"}) {
    ComportListBox.Items().add(port);
  }
  std::vector<std::string> seen;
  ComportListBox.OnMouseDown = [&](TMouseButton, TShiftState, int, int) {
    seen.push_back("down " + ComportListBox.SelectedText());
  };
  ComportListBox.OnClick = [&] { seen.push_back("click " + ComportListBox.SelectedText()); };

  ComportListBox.setItemIndex(0);  // code: no handler
  form.show();
  // The click selects item 2 first, so both handlers read "12".
  EXPECT_TRUE(ComportListBox.userClickItem(2));
  // Up moves the selection to "3" and runs OnClick, but not OnMouseDown.
  EXPECT_TRUE(ComportListBox.userKeyDown(VK_UP));
  // Index 3 is past the three items, so the click is refused.
  EXPECT_FALSE(ComportListBox.userClickItem(3));

  EXPECT_EQ(seen, (std::vector<std::string>{"down 12", "click 12", "click 3"}));
  form.hide();
}

TEST_F(ListTest, MemoTextSplitsOnEveryLineBreakKind) {
  TForm form;
  TMemo memo{&form};
  int changes = 0;
  memo.OnChange = [&] { ++changes; };
  // "\r\n", "\r" and "\n" each end a line.
  memo.setText("one\r\ntwo\rthree\nfour");
  EXPECT_EQ(memo.Lines().Strings(), (std::vector<std::string>{"one", "two", "three", "four"}));
  memo.Lines().add("five");
  EXPECT_EQ(memo.Lines().Count(), 5);
  memo.clear();
  EXPECT_EQ(memo.Text(), "");
  // Three changes: setText, add and clear.
  EXPECT_EQ(changes, 3);
}

struct FilterCase {
  std::string name;
  std::string filter;
  std::vector<FileFilter> expected;
};

class FilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterTest, ParsesDescriptionPatternPairs) {
  // The filter is split on '|' into description and pattern pairs, and each pattern on ';'.
  EXPECT_EQ(parseFilter(GetParam().filter), GetParam().expected);
}

// A description without a pattern gets "*", and an empty filter gives no entries.
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterTest,
    ::testing::Values(
        FilterCase{"Single",
                   "I2C Message List Files (*.iml)|*.iml",
                   {{"I2C Message List Files (*.iml)", {"*.iml"}}}},
        FilterCase{"Two",
                   "Automation Batch Files (*.bat)|*.bat|Automation Shortcut Files (*.lnk)|*.lnk",
                   {{"Automation Batch Files (*.bat)", {"*.bat"}},
                    {"Automation Shortcut Files (*.lnk)", {"*.lnk"}}}},
        FilterCase{"SeveralPatterns", "Lists|*.iml;*.txt", {{"Lists", {"*.iml", "*.txt"}}}},
        FilterCase{"MissingPattern", "Everything", {{"Everything", {"*"}}}},
        FilterCase{"Empty", "", {}}),
    platform::testing::caseName);

}  // namespace
}  // namespace ui::test
