// The message list on the main window's grid: double-click, Insert and Delete through the
// message editor, the spare row, clearing, row dragging, and every refusal while a list is
// being sent.

#include <gtest/gtest.h>

#include "msgcenter/edit_msg_dlg.h"
#include "msgcenter/testing/main_window_fixture.h"
#include "ui/headless.h"

namespace msgcenter::testing {
namespace {

using Strings = std::vector<std::string>;

// Each test starts the main window with one model argument and then drives the grid only through
// user-level calls (double-click, key down, row drag), so the window's own handlers decide what
// happens.
class MessageListTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Run after the base SetUp so the fixture's folders and backend exist before the window is
    // built; the grid tests below expect 50 rows after this start.
    start({"VANTOR"});
  }

  // The editor as the grid meets it: it shows EditedMessage and, on OK, leaves the message the
  // user composed there (`message`); nullopt cancels.
  void expectEditor(std::optional<EditedMessage> message, EditedMessage* shown = nullptr) {
    // The handler answers the next modal TEditMsgDlg. It reads and writes
    // form().State.EditedMessage rather than the dialog's controls, because the grid hands the
    // message over through that shared state. `message` is captured by value so the optional
    // outlives this call, and on mrCancel the state is left as the grid loaded it.
    headless().expectModal<TEditMsgDlg>([this, message, shown](TEditMsgDlg&) {
      // Copied before the state is overwritten, so `shown` holds what the grid loaded and not the
      // reply.
      if (shown != nullptr) {
        *shown = form().State.EditedMessage;
      }
      if (!message) {
        return ui::mrCancel;
      }
      form().State.EditedMessage = *message;
      return ui::mrOk;
    });
  }

  // The check only asserts that the grid took the event, even during sending; whether an editor
  // opened is judged by ModalForms() or listRows().
  void doubleClick(int row) { EXPECT_TRUE(form().MsgStrGrid.userDblClickCell(kDataColumn, row)); }
  void press(ui::Word key, int row) {
    // The key handlers act on the grid's current row, so the row is set before the key goes down.
    form().MsgStrGrid.setRow(row);
    form().MsgStrGrid.userKeyDown(key);
  }
  // The list as the sequencer holds it while sending.
  void startSending() {
    // No link or sequencer runs here; only the two signs of sending that the grid's handlers are
    // tested against are set: the Stop caption and automatic drag mode.
    form().MasterTxBtn.setCaption("Stop");
    form().MsgStrGrid.setDragMode(ui::dmAutomatic);
  }

  static EditedMessage write(int address, std::string data, int delay = 0) {
    return {.Address = address, .IsRead = false, .Data = std::move(data), .Delay = delay};
  }
};

// Rows read address|W or R|data|flag|delay. Appending to an empty list leaves a free row below it,
// so the grid stays at 50 rows.
TEST_F(MessageListTest, DoubleClickOnTheFirstFreeRowAppendsWhatTheEditorGives) {
  expectEditor(write(0xA0, "01,02,", 100));
  doubleClick(0);
  EXPECT_EQ(listRows(), (Strings{"A0|W|01,02,|Y|100"}));
  EXPECT_EQ(form().MsgStrGrid.RowCount(), 50);
}

// Row 1 is a read of three bytes (FF,FF,FF,), so the editor opens with IsRead set and ReadCount 3;
// the reply replaces row 1 alone and row 0 is untouched.
TEST_F(MessageListTest, DoubleClickOnAMessageEditsItInPlace) {
  fillList({"A0|W|01,02,|Y|500", "40|R|FF,FF,FF,|N|0"});
  EditedMessage shown;
  expectEditor(write(0x42, "AA,"), &shown);
  doubleClick(1);
  EXPECT_EQ(shown.Address, 0x40);
  EXPECT_TRUE(shown.IsRead);
  EXPECT_EQ(shown.ReadCount, 3);
  EXPECT_FALSE(shown.DoStop);
  EXPECT_EQ(listRows(), (Strings{"A0|W|01,02,|Y|500", "42|W|AA,|Y|0"}));
}

// The editor state is not reset for a free row: after the cancelled edit of row 0, the free row 1
// opens with row 0's address, data and delay.
TEST_F(MessageListTest, TheEditorOpensWithTheMessageLastLoadedOnAFreeRow) {
  fillList({"A0|W|01,02,|Y|500"});
  expectEditor(std::nullopt);
  doubleClick(0);  // loads row 0, then cancelled
  EditedMessage shown;
  expectEditor(std::nullopt, &shown);
  doubleClick(1);
  EXPECT_EQ(shown.Address, 0xA0);
  EXPECT_EQ(shown.Data, "01,02,");
  EXPECT_EQ(shown.Delay, 500);
  EXPECT_EQ(listRows(), (Strings{"A0|W|01,02,|Y|500"})) << "Cancel stores nothing";
}

// With one message the first free row is row 1; row 2 lies below it, so no modal form is shown.
TEST_F(MessageListTest, DoubleClickBelowTheFirstFreeRowDoesNothing) {
  fillList({"A0|W|01,|Y|0"});
  doubleClick(2);
  EXPECT_TRUE(headless().ModalForms().empty());
}

TEST_F(MessageListTest, AMessageBeyondTheLimitIsNotOpenedButKept) {
  std::string data;
  // 1000 copies of "00," make 1000 data bytes, one more than the 999 the warning names.
  for (int i = 0; i < 1000; ++i) {
    data += "00,";
  }
  fillList({"A0|W|" + data + "|Y|0"});
  doubleClick(0);
  EXPECT_TRUE(headless().ModalForms().empty());
  EXPECT_EQ(messages(), (Strings{"[Warning] Message 1 has 1000 data bytes, more than the 999 a "
                                 "message can carry. It is kept and saved unchanged, but it "
                                 "cannot be edited or sent."}));
  EXPECT_EQ(form().MsgStrGrid.Cells(kDataColumn, 0), data);
}

// Insert on row 0 opens the editor and places the reply at that row, shifting both messages down;
// the number column is checked over four rows, the spare row included.
TEST_F(MessageListTest, InsertOnAMessagePutsTheNewOneFirstAndRenumbers) {
  fillList({"A0|W|01,|Y|0", "A0|W|02,|Y|0"});
  expectEditor(write(0x50, ""));
  press(ui::VK_INSERT, 0);
  EXPECT_EQ(listRows(), (Strings{"50|W||Y|0", "A0|W|01,|Y|0", "A0|W|02,|Y|0"}));
  EXPECT_EQ(numberCells(4), (Strings{"1", "2", "3", "4"}));
}

// 50 messages leave 51 rows (50 plus the spare row). Insert at row 10 adds one row, numbered "52";
// the reply lands at row 10 and the last message moves from row 49 to row 50.
TEST_F(MessageListTest, InsertInAFullGridGrowsItByOneNumberedRow) {
  std::vector<std::string> rows(50, "A0|W|01,|Y|0");
  fillList(rows);
  ASSERT_EQ(form().MsgStrGrid.RowCount(), 51);
  expectEditor(write(0x50, ""));
  press(ui::VK_INSERT, 10);
  EXPECT_EQ(listRows().size(), 51u);
  EXPECT_EQ(form().MsgStrGrid.RowCount(), 52);
  EXPECT_EQ(form().MsgStrGrid.Cells(kNumberColumn, 51), "52");
  EXPECT_EQ(form().MsgStrGrid.Cells(kAddressColumn, 10), "50");
  EXPECT_EQ(form().MsgStrGrid.Cells(kAddressColumn, 50), "A0");
}

// The cancelled Insert on row 0 is the only modal form; row 3 is two rows below the free row 1, so
// no editor opens for it.
TEST_F(MessageListTest, InsertCancelledOrBelowTheListChangesNothing) {
  fillList({"A0|W|01,|Y|0"});
  expectEditor(std::nullopt);
  press(ui::VK_INSERT, 0);
  press(ui::VK_INSERT, 3);  // below the first free row: no editor
  EXPECT_EQ(listRows(), (Strings{"A0|W|01,|Y|0"}));
  EXPECT_EQ(headless().ModalForms().size(), 1u);
}

// Deleting row 0 of three shifts rows 1 and 2 up and takes one row off the grid (50 to 49); the
// number cells are rewritten from 1.
TEST_F(MessageListTest, DeleteMovesTheRestUpAndShrinksTheGrid) {
  fillList({"A0|W|01,|Y|0", "A0|W|02,|Y|0", "A0|W|03,|Y|0"});
  press(ui::VK_DELETE, 0);
  EXPECT_EQ(listRows(), (Strings{"A0|W|02,|Y|0", "A0|W|03,|Y|0"}));
  EXPECT_EQ(form().MsgStrGrid.RowCount(), 49);
  EXPECT_EQ(numberCells(3), (Strings{"1", "2", "3"}));
}

// 45 messages leave a 50-row grid; 45 deletes would take it to 5 rows, but it stops at 10.
TEST_F(MessageListTest, DeletesNeverShrinkTheGridBelowTenRows) {
  fillList(std::vector<std::string>(45, "A0|W|01,|Y|0"));
  for (int i = 0; i < 45; ++i) {
    press(ui::VK_DELETE, 0);
  }
  EXPECT_TRUE(listRows().empty());
  EXPECT_EQ(form().MsgStrGrid.RowCount(), 10);
}

// Row 9 is both the last row and the spare one, here holding only an address. Delete there clears
// the cells instead of removing a row, so the grid keeps 10 rows; a second Delete on the now empty
// row changes nothing.
TEST_F(MessageListTest, DeleteOnTheLastRowEmptiesItAndOnAFreeRowDoesNothing) {
  fillList(std::vector<std::string>(9, "A0|W|01,|Y|0"));
  form().MsgStrGrid.setRowCount(10);  // as after deletes: the spare row is the last
  form().MsgStrGrid.setCells(kAddressColumn, 9, "B0");
  press(ui::VK_DELETE, 9);
  EXPECT_EQ(form().MsgStrGrid.Cells(kAddressColumn, 9), "");
  EXPECT_EQ(form().MsgStrGrid.RowCount(), 10);
  press(ui::VK_DELETE, 9);
  EXPECT_EQ(listRows().size(), 9u);
}

// userMoveRow(0, 2) carries row 0 to the bottom together with its number cell, so the numbers read
// 2, 3, 1 and are not rewritten.
TEST_F(MessageListTest, ADraggedRowTakesItsNumberAlong) {
  fillList({"A0|W|01,|Y|0", "A0|W|02,|Y|0", "A0|W|03,|Y|0"});
  EXPECT_TRUE(form().MsgStrGrid.userMoveRow(0, 2));
  EXPECT_EQ(listRows(), (Strings{"A0|W|02,|Y|0", "A0|W|03,|Y|0", "A0|W|01,|Y|0"}));
  EXPECT_EQ(numberCells(3), (Strings{"2", "3", "1"}));
}

// Each route is tried: double-click on a message and on the free row, Insert on both, Delete, a
// drag, and selecting a cell, which in automatic drag mode starts a drag instead.
TEST_F(MessageListTest, NothingIsEditedOrMovedWhileAListIsBeingSent) {
  fillList({"A0|W|01,|Y|0", "A0|W|02,|Y|0"});
  startSending();
  doubleClick(0);
  doubleClick(2);
  press(ui::VK_INSERT, 0);
  press(ui::VK_INSERT, 2);
  press(ui::VK_DELETE, 0);
  EXPECT_FALSE(form().MsgStrGrid.userMoveRow(0, 1));
  EXPECT_FALSE(form().MsgStrGrid.userSelectCell(kDataColumn, 1)) << "a click starts a drag";
  EXPECT_TRUE(headless().ModalForms().empty());
  EXPECT_EQ(listRows(), (Strings{"A0|W|01,|Y|0", "A0|W|02,|Y|0"}));
}

// The grid is first shrunk to 10 rows, then given two messages, a caption ending in " - [old.iml]"
// and row 1 as current, so New List has each of these to undo.
TEST_F(MessageListTest, NewListClearsTheListAndItsOptions) {
  form().AutoRepeat.setChecked(true);
  fillList(std::vector<std::string>(45, "A0|W|01,|Y|0"));
  for (int i = 0; i < 45; ++i) {
    press(ui::VK_DELETE, 0);  // the grid shrinks to ten rows
  }
  fillList({"A0|W|01,|Y|0", "A0|W|02,|Y|0"});
  form().setCaption("Orrin Systems Corp. - Vantor Message Center - [old.iml]");
  form().MsgStrGrid.setRow(1);

  // New List empties the list, unchecks Auto Repeat, drops the file part of the caption, regrows
  // the grid to 50 numbered rows and puts the focused cursor on row 0's data column.
  form().MenuFileNewList.userClick();

  EXPECT_TRUE(listRows().empty());
  EXPECT_FALSE(form().AutoRepeat.Checked());
  EXPECT_EQ(form().Caption(), "Orrin Systems Corp. - Vantor Message Center");
  EXPECT_EQ(form().MsgStrGrid.RowCount(), 50);
  EXPECT_EQ(form().MsgStrGrid.Cells(kNumberColumn, 49), "50") << "rows it regained are numbered";
  EXPECT_EQ(form().MsgStrGrid.Row(), 0);
  EXPECT_EQ(form().MsgStrGrid.Col(), kDataColumn);
  EXPECT_TRUE(form().MsgStrGrid.Focused());
}

}  // namespace
}  // namespace msgcenter::testing
