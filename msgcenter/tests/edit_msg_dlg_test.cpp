// The message editor as the grid opens it: a row loaded into EditedMessage, the dialog shown
// modally on the headless backend, the user acting on it, and the record stored back into the
// row on OK.

#include "msgcenter/edit_msg_dlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "msgcenter/info_windows.h"
#include "platform/testing/case_name.h"
#include "ui/testing/form_fixture.h"

namespace msgcenter {
namespace {

using ::testing::ElementsAreArray;

// Rows of the tables print as their names.
template <class Case>
requires requires(const Case& c) {
  // The constraint lets this one overload take any case struct with a name member, so GoogleTest,
  // which finds PrintTo by argument-dependent lookup, prints each row of the tables below as its
  // name in failure output.
  c.name;
}
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// One EditedMessage and one dialog bound to it live for the whole test, so a second open() in the
// same test sees whatever the first left in the record and in the grid.
class EditMsgDlgTest : public ui::testing::UiTest {
 protected:
  // Opens the editor as the grid does, with `user` acting while it is shown; a script that
  // leaves the dialog open ends it with its close box.
  ui::TModalResult open(const std::function<void(TEditMsgDlg&)>& user) {
    // The script runs once the dialog goes modal; returning mrNone adds no result of its own, so
    // the dialog's ModalResult as the user's clicks set it decides, and a dialog still open after
    // a refused OK ends with mrCancel, as EditorAccepting expects.
    headless().expectModal<TEditMsgDlg>([user](TEditMsgDlg& shown) {
      user(shown);
      return ui::mrNone;
    });
    // Blocks until the script has run and the dialog has closed, then gives the modal result that
    // editRow and the tests check.
    return dialog.showModal();
  }

  // The grid's round trip: load the row, edit it, store it back on OK.
  MessageRow editRow(const MessageRow& row, const std::function<void(TEditMsgDlg&)>& user) {
    // Every row the tests pass here is expected to load; the record is filled from the row before
    // the dialog shows it.
    EXPECT_TRUE(LoadRowIntoEditedMessage(row, message));
    // Starting from a copy of the row means a cancel, or a refused OK followed by a cancel,
    // returns the row exactly as given, which the cancel tests compare against.
    MessageRow stored = row;
    // Only mrOk writes back to the row; the record itself may still have changed on other results,
    // as the refused-OK test shows for address, direction and stop.
    if (open(user) == ui::mrOk) {
      StoreEditedMessage(message, stored);
    }
    return stored;
  }

  // Collects the text of every message box the headless backend recorded, checking each one's
  // caption; EditorAccepting compares the list with one expected warning, or expects it empty when
  // OK is accepted.
  std::vector<std::string> warnings() {
    std::vector<std::string> texts;
    for (const ui::MessageRecord& record : headless().Messages()) {
      EXPECT_EQ(record.Request.Caption, "Warning");
      texts.push_back(record.Request.Text);
    }
    return texts;
  }

  // Declared before the dialog because members are built in declaration order, so the record
  // exists when the dialog is constructed with it.
  EditedMessage message;
  TEditMsgDlg dialog{message};
};

// A byte in every data cell.
const std::vector<std::string> kFullRow(kDataCells, "EE");

// Types each text into the data cell of its position, as a user does: select, then edit.
void typeCells(TEditMsgDlg& shown, const std::vector<std::string>& cells) {
  // Selecting before editing matters: the edit goes into the selected cell, so cell i receives
  // cells[i] and a text for column 0 overwrites whatever was there.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // ASSERT_TRUE in a void helper returns from the helper only, so a refused selection stops the
    // remaining typing while the test's script goes on.
    ASSERT_TRUE(shown.MsgStrGrid.userSelectCell(static_cast<int>(i), TEditMsgDlg::kDataRow));
    ASSERT_TRUE(shown.MsgStrGrid.userEditCell(cells[i]));
  }
}

// Reads what the grid holds now rather than the record; e.g. first = kDataCells - 2 with count 4
// reads two original columns and the two that Insert adds to a full row.
std::vector<std::string> cellsFrom(const TEditMsgDlg& shown, int first, std::size_t count) {
  std::vector<std::string> cells;
  for (int col = first; col < first + static_cast<int>(count); ++col) {
    cells.push_back(shown.MsgStrGrid.Cells(col, TEditMsgDlg::kDataRow));
  }
  return cells;
}

std::vector<std::string> firstCells(const TEditMsgDlg& shown, std::size_t count) {
  return cellsFrom(shown, 0, count);
}

// ---- Opening on a row, and OK without changes ---------------------------------------------

struct OpeningCase {
  std::string name;
  MessageRow row;
  // From here to cells: what the dialog should show right after opening, before the user acts.
  std::string address;
  int direction;
  int stop;
  std::string delay;
  std::string readCount;
  // Data cells from column 0; a trailing "" checks that the cell just past the data is blank, and
  // {"", ""} checks an empty data text.
  std::vector<std::string> cells;
  // The row after OK without edits; it differs from row exactly where the editor settles a value
  // read from a file, as in the odd address, delay and direction cases.
  MessageRow storedOnOk;
};

class EditorOpening : public EditMsgDlgTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(EditorOpening, ShowsTheRowAndOkStoresWhatIsShown) {
  const OpeningCase& c = GetParam();
  // The checks run inside the script, while the dialog is shown, because the controls hold the
  // opened state only then.
  const MessageRow stored = editRow(c.row, [&c](TEditMsgDlg& shown) {
    EXPECT_EQ(shown.DestAddrListBox.SelectedText(), c.address);
    EXPECT_EQ(shown.DirectionRadioGroup.ItemIndex(), c.direction);
    EXPECT_EQ(shown.doStopRadioGroup.ItemIndex(), c.stop);
    EXPECT_EQ(shown.PostDelayListBox.SelectedText(), c.delay);
    EXPECT_EQ(shown.BytesToReadListBox.SelectedText(), c.readCount);
    EXPECT_THAT(firstCells(shown, c.cells.size()), ElementsAreArray(c.cells));
    // The grid opens on column 0 whatever the data length.
    EXPECT_EQ(shown.MsgStrGrid.Col(), 0);
    // A read shows the read parameters and focuses the count list; a write shows the write
    // parameters and focuses the grid.
    const bool isRead = c.direction == TEditMsgDlg::kReadItem;
    EXPECT_EQ(shown.ReadParametersGroupBox.Visible(), isRead);
    EXPECT_EQ(shown.WriteParametersGroupBox.Visible(), !isRead);
    EXPECT_TRUE(isRead ? shown.BytesToReadListBox.Focused() : shown.MsgStrGrid.Focused());
    EXPECT_TRUE(shown.VisibleOKBtn.userClick());
  });
  EXPECT_EQ(stored, c.storedOnOk);
  // None of these rows raises a message box, including those whose values the editor adjusts on
  // opening.
  EXPECT_TRUE(headless().Messages().empty());
}

// Worked cases: delay 1500 opens and stores as 1000, 150 as 100, 65535 as 60000; address A1 shows
// A0; direction X shows and stores as W; empty data shows blank cells with read count 1.
INSTANTIATE_TEST_SUITE_P(MessageEditor, EditorOpening,
                         ::testing::Values(OpeningCase{"WriteOfTwoBytes",
                                                       {"1", "A0", "W", "01,02,", "Y", "500"},
                                                       "A0",
                                                       TEditMsgDlg::kWriteItem,
                                                       TEditMsgDlg::kYesItem,
                                                       "500",
                                                       "2",
                                                       {"01", "02", ""},
                                                       {"1", "A0", "W", "01,02,", "Y", "500"}},
                                           OpeningCase{"ReadOfThreeWithoutStop",
                                                       {"4", "3C", "R", "FF,FF,FF,", "N", "0"},
                                                       "3C",
                                                       TEditMsgDlg::kReadItem,
                                                       TEditMsgDlg::kNoItem,
                                                       "0",
                                                       "3",
                                                       {"FF", "FF", "FF", ""},
                                                       {"4", "3C", "R", "FF,FF,FF,", "N", "0"}},
                                           OpeningCase{"ZeroLengthGeneralCall",
                                                       {"1", "00", "W", "", "Y", "0"},
                                                       "00",
                                                       TEditMsgDlg::kWriteItem,
                                                       TEditMsgDlg::kYesItem,
                                                       "0",
                                                       "1",
                                                       {"", ""},
                                                       {"1", "00", "W", "", "Y", "0"}},
                                           OpeningCase{"DelayBetweenSecondsFromAFile",
                                                       {"1", "40", "W", "55,", "Y", "1500"},
                                                       "40",
                                                       TEditMsgDlg::kWriteItem,
                                                       TEditMsgDlg::kYesItem,
                                                       "1000",
                                                       "1",
                                                       {"55"},
                                                       {"1", "40", "W", "55,", "Y", "1000"}},
                                           OpeningCase{"DelayBetweenTenthsFromAFile",
                                                       {"1", "40", "W", "55,", "Y", "150"},
                                                       "40",
                                                       TEditMsgDlg::kWriteItem,
                                                       TEditMsgDlg::kYesItem,
                                                       "100",
                                                       "1",
                                                       {"55"},
                                                       {"1", "40", "W", "55,", "Y", "100"}},
                                           OpeningCase{"DelayBeyondTheListFromAFile",
                                                       {"1", "40", "W", "55,", "Y", "65535"},
                                                       "40",
                                                       TEditMsgDlg::kWriteItem,
                                                       TEditMsgDlg::kYesItem,
                                                       "60000",
                                                       "1",
                                                       {"55"},
                                                       {"1", "40", "W", "55,", "Y", "60000"}},
                                           OpeningCase{"OddAddressFromAFile",
                                                       {"1", "A1", "W", "07,", "N", "0"},
                                                       "A0",
                                                       TEditMsgDlg::kWriteItem,
                                                       TEditMsgDlg::kNoItem,
                                                       "0",
                                                       "1",
                                                       {"07"},
                                                       {"1", "A0", "W", "07,", "N", "0"}},
                                           OpeningCase{"DirectionNeitherReadNorWriteFromAFile",
                                                       {"1", "50", "X", "0A,", "Y", "0"},
                                                       "50",
                                                       TEditMsgDlg::kWriteItem,
                                                       TEditMsgDlg::kYesItem,
                                                       "0",
                                                       "1",
                                                       {"0A"},
                                                       {"1", "50", "W", "0A,", "Y", "0"}}),
                         platform::testing::caseName);

// The byte-number row is 1-based: column 0 is labelled "1" and column 998 "999".
TEST_F(EditMsgDlgTest, ListsOfferEveryAddressDelayAndCount) {
  open([](TEditMsgDlg& shown) {
    EXPECT_EQ(shown.DestAddrListBox.Items().Count(), kAddressEntries);
    EXPECT_EQ(shown.PostDelayListBox.Items().Count(), kDelayEntries);
    EXPECT_EQ(shown.BytesToReadListBox.Items().Count(), kReadCountEntries);
    EXPECT_EQ(shown.MsgStrGrid.ColCount(), kDataCells);
    EXPECT_EQ(shown.MsgStrGrid.Cells(0, TEditMsgDlg::kByteNumberRow), "1");
    EXPECT_EQ(shown.MsgStrGrid.Cells(998, TEditMsgDlg::kByteNumberRow), "999");
    shown.CancelBtn.userClick();
  });
}

// A free row keeps the record as it is: the editor shows the message last opened or stored.
TEST_F(EditMsgDlgTest, OpensWithTheRecordItWasLastGiven) {
  // Set directly, with no row loaded, so the dialog shows the record as it stands; designated
  // initializers must follow the member order of EditedMessage.
  message = {.Address = 0x70, .IsRead = false, .Data = "0A,0B,", .DoStop = false, .Delay = 3000};
  open([](TEditMsgDlg& shown) {
    EXPECT_EQ(shown.DestAddrListBox.SelectedText(), "70");
    EXPECT_EQ(shown.PostDelayListBox.SelectedText(), "3000");
    EXPECT_THAT(firstCells(shown, 3), ElementsAreArray({"0A", "0B", ""}));
    shown.VisibleOKBtn.userClick();
  });
  // OK without edits leaves the data text and delay as they were set.
  EXPECT_EQ(message.Data, "0A,0B,");
  EXPECT_EQ(message.Delay, 3000);
}

// ---- OK and its checks --------------------------------------------------------------------

struct AcceptCase {
  std::string name;
  // Runs before OK with the grid on column 0.
  std::function<void(TEditMsgDlg&)> edit;
  std::optional<std::string> warning;  // none: accepted
  int currentCell;                     // after OK: the refused cell, or 0
  std::string data;                    // EditedMessage's data text after OK
};

class EditorAccepting : public EditMsgDlgTest, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(EditorAccepting, ChecksTheMessageBeforeItIsStored) {
  const AcceptCase& c = GetParam();
  // A known data text before editing: refused cases must leave "5A," and accepted ones replace it.
  message.Data = "5A,";
  bool stillOpen = false;
  int currentCell = -1;
  const ui::TModalResult result = open([&](TEditMsgDlg& shown) {
    c.edit(shown);
    // Putting the grid on column 0 before OK makes currentCell show only where OK itself moved it:
    // 0 when accepted, the refused cell otherwise.
    shown.MsgStrGrid.setCol(0);
    shown.VisibleOKBtn.userClick();
    // Read right after the click: a refused OK leaves ModalResult at mrNone, so the dialog is
    // still shown.
    stillOpen = shown.ModalResult() == ui::mrNone;
    currentCell = shown.MsgStrGrid.Col();
  });
  if (c.warning) {
    EXPECT_TRUE(stillOpen);
    // The refused dialog is then ended by the close box, which gives mrCancel.
    EXPECT_EQ(result, ui::mrCancel);
    // Exactly one warning: one refused OK raises one message box.
    EXPECT_THAT(warnings(), ElementsAreArray({*c.warning}));
  } else {
    EXPECT_EQ(result, ui::mrOk);
    EXPECT_TRUE(warnings().empty());
  }
  EXPECT_EQ(currentCell, c.currentCell);
  EXPECT_EQ(message.Data, c.data);
}

// addressIndexOf turns an address into its list position; the ASSERT ends only this helper if the
// selection is refused.
void selectAddress(TEditMsgDlg& shown, int address) {
  ASSERT_TRUE(shown.DestAddrListBox.userSelect(addressIndexOf(address)));
}

INSTANTIATE_TEST_SUITE_P(
    MessageEditor, EditorAccepting,
    ::testing::Values(
        AcceptCase{"ReadFromTheBroadcastAddress",
                   [](TEditMsgDlg& shown) {
                     // Address 0 with direction read is the one combination refused before any
                     // data check.
                     selectAddress(shown, 0);
                     shown.DirectionRadioGroup.userSelect(TEditMsgDlg::kReadItem);
                   },
                   "Cannot Read from I2C Broadcast Address (0)", 0, "5A,"},
        AcceptCase{"GeneralCallWrite", [](TEditMsgDlg& shown) { selectAddress(shown, 0); },
                   std::nullopt, 0, "5A,"},
        AcceptCase{"CellsOfEitherCaseAndOneDigit",
                   [](TEditMsgDlg& shown) {
                     // One digit is stored padded ("1" as "01") and lower case as upper ("ab" as
                     // "AB").
                     typeCells(shown, {"1", "ab", "0F"});
                   },
                   std::nullopt, 0, "01,AB,0F,"},
        AcceptCase{"ValueAboveAByte",
                   [](TEditMsgDlg& shown) {
                     // "100" is above FF, so OK is refused and the grid moves to cell 1, the bad
                     // value.
                     typeCells(shown, {"01", "100"});
                   },
                   "Invalid Message Data.", 1, "5A,"},
        AcceptCase{"NotHexadecimal", [](TEditMsgDlg& shown) { typeCells(shown, {"G1"}); },
                   "Invalid Message Data.", 0, "5A,"},
        AcceptCase{"BlankInACell",
                   [](TEditMsgDlg& shown) {
                     // A leading blank makes " 3" invalid, so OK refuses cell 2 even though the
                     // value would fit.
                     typeCells(shown, {"01", "02", " 3"});
                   },
                   "Invalid Message Data.", 2, "5A,"},
        AcceptCase{"DataEndsAtTheFirstEmptyCell",
                   [](TEditMsgDlg& shown) {
                     // Data stops at the first empty cell: the "02" after the gap is dropped and
                     // the text becomes "01,".
                     typeCells(shown, {"01", "", "02"});
                   },
                   std::nullopt, 0, "01,"},
        AcceptCase{"NoDataIsAZeroLengthWrite", [](TEditMsgDlg& shown) { typeCells(shown, {""}); },
                   std::nullopt, 0, ""},
        AcceptCase{"ByteBeyondTheLastCell",
                   [](TEditMsgDlg& shown) {
                     typeCells(shown, kFullRow);
                     // Insert acts at the current column, and typeCells left it on the last cell,
                     // so the grid is put back on column 0 first.
                     shown.MsgStrGrid.setCol(0);
                     shown.MsgStrGrid.userKeyDown(ui::VK_INSERT);
                     // After Insert at 0 the EEs fill columns 1 to kDataCells; typing into column
                     // 0 makes kDataCells + 1 bytes, so OK refuses and moves to column kDataCells,
                     // the first byte past the limit.
                     typeCells(shown, {"11"});
                   },
                   std::string(kTooManyBytesWarning), kDataCells, "5A,"},
        // The cells of a read are hidden: they cannot hold up its OK.
        AcceptCase{"ReadWithHiddenInvalidCells",
                   [](TEditMsgDlg& shown) {
                     typeCells(shown, {"01", "XY", "03"});
                     // Switching to read after typing hides the grid, so "XY" raises no warning;
                     // the record's data becomes "01,", the cells before the invalid one.
                     shown.DirectionRadioGroup.userSelect(TEditMsgDlg::kReadItem);
                   },
                   std::nullopt, 0, "01,"}),
    platform::testing::caseName);

TEST_F(EditMsgDlgTest, RefusedReadFocusesTheAddressList) {
  open([](TEditMsgDlg& shown) {
    // Address 0 plus read is refused on OK, after which focus must be on the address list.
    selectAddress(shown, 0);
    shown.DirectionRadioGroup.userSelect(TEditMsgDlg::kReadItem);
    shown.VisibleOKBtn.userClick();
    EXPECT_TRUE(shown.DestAddrListBox.Focused());
    shown.CancelBtn.userClick();
  });
}

TEST_F(EditMsgDlgTest, RefusedDataFocusesTheGrid) {
  open([](TEditMsgDlg& shown) {
    typeCells(shown, {"01", "1G"});
    // Focus is moved away first so that focus on the grid after OK comes from the refusal, not
    // from the typing.
    shown.DestAddrListBox.userSetFocus();
    shown.VisibleOKBtn.userClick();
    EXPECT_TRUE(shown.MsgStrGrid.Focused());
    shown.CancelBtn.userClick();
  });
}

TEST_F(EditMsgDlgTest, OkStoresEveryChoice) {
  // The row starts as a one-byte write; every control below is changed before OK.
  const MessageRow stored = editRow({"1", "A0", "W", "01,", "Y", "0"}, [](TEditMsgDlg& shown) {
    selectAddress(shown, 0x3C);
    shown.doStopRadioGroup.userSelect(TEditMsgDlg::kNoItem);
    shown.PostDelayListBox.userSelect(delayIndexOf(45000));
    shown.DirectionRadioGroup.userSelect(TEditMsgDlg::kReadItem);
    shown.BytesToReadListBox.userSelect(readCountIndexOf(999));
    shown.VisibleOKBtn.userClick();
  });
  // A read's row carries one "FF," per byte to read, 999 here, instead of any data typed.
  std::string placeholders;
  for (int i = 0; i < 999; ++i) {
    placeholders += "FF,";
  }
  EXPECT_EQ(stored, (MessageRow{"1", "3C", "R", placeholders, "N", "45000"}));
  // The count itself is kept in the record, apart from the placeholder text.
  EXPECT_EQ(message.ReadCount, 999);
}

// ---- Cancel -------------------------------------------------------------------------------

struct CancelCase {
  std::string name;
  std::function<void(TEditMsgDlg&)> cancel;
};

class EditorCancelling : public EditMsgDlgTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(EditorCancelling, LeavesTheRecordAndTheRowAsTheyWere) {
  // The cancel tests load this row, then type a byte and pick delay entry 0, so that both the row
  // and the record would show any change that leaked through.
  const MessageRow row{"2", "A0", "W", "01,02,", "Y", "500"};
  const MessageRow stored = editRow(row, [](TEditMsgDlg& shown) {
    typeCells(shown, {"7F"});
    shown.PostDelayListBox.userSelect(0);
    // GetParam is a static member of WithParamInterface, so the lambda can call it without
    // capturing the fixture.
    GetParam().cancel(shown);
  });
  EXPECT_EQ(stored, row);
  // Unlike a refused OK, a plain cancel leaves even the record's data and delay untouched.
  EXPECT_EQ(message.Data, "01,02,");
  EXPECT_EQ(message.Delay, 500);
}

INSTANTIATE_TEST_SUITE_P(
    MessageEditor, EditorCancelling,
    ::testing::Values(CancelCase{"CancelButton", [](TEditMsgDlg& d) { d.CancelBtn.userClick(); }},
                      CancelCase{"EscapeKey", [](TEditMsgDlg& d) { d.userKeyDown(ui::VK_ESCAPE); }},
                      CancelCase{"CloseBox", [](TEditMsgDlg& d) { d.userClose(); }}),
    platform::testing::caseName);

TEST_F(EditMsgDlgTest, EnterAccepts) {
  // Return acts as OK: the typed byte is stored and the result is mrOk.
  EXPECT_EQ(open([](TEditMsgDlg& shown) {
              typeCells(shown, {"33"});
              shown.userKeyDown(ui::VK_RETURN);
            }),
            ui::mrOk);
  EXPECT_EQ(message.Data, "33,");
}

// After a refused OK the address, direction and stop chosen stay in the record (they are
// written before the checks) and the next opening shows them; the row is not touched.
TEST_F(EditMsgDlgTest, CancelAfterARefusedOkKeepsTheChoicesForTheNextOpening) {
  const MessageRow row{"1", "A0", "W", "01,", "Y", "500"};
  // OK is refused here because address 0 is combined with read; the cancel that follows ends the
  // dialog.
  const MessageRow stored = editRow(row, [](TEditMsgDlg& shown) {
    selectAddress(shown, 0);
    shown.DirectionRadioGroup.userSelect(TEditMsgDlg::kReadItem);
    shown.doStopRadioGroup.userSelect(TEditMsgDlg::kNoItem);
    shown.VisibleOKBtn.userClick();
    shown.CancelBtn.userClick();
  });
  EXPECT_EQ(stored, row);
  // Address, direction and stop were written before the checks refused OK, so they stay in the
  // record while data and delay keep the loaded values.
  EXPECT_EQ(message.Address, 0);
  EXPECT_TRUE(message.IsRead);
  EXPECT_FALSE(message.DoStop);
  EXPECT_EQ(message.Data, "01,");
  EXPECT_EQ(message.Delay, 500);
  // A second opening of the same dialog shows the kept choices, including the read parameters made
  // visible by the read direction.
  open([](TEditMsgDlg& shown) {
    EXPECT_EQ(shown.DestAddrListBox.SelectedText(), "00");
    EXPECT_EQ(shown.DirectionRadioGroup.ItemIndex(), TEditMsgDlg::kReadItem);
    EXPECT_EQ(shown.doStopRadioGroup.ItemIndex(), TEditMsgDlg::kNoItem);
    EXPECT_TRUE(shown.ReadParametersGroupBox.Visible());
    shown.CancelBtn.userClick();
  });
}

// ---- Direction ----------------------------------------------------------------------------

TEST_F(EditMsgDlgTest, DirectionShowsItsParametersAndFocusesThem) {
  open([](TEditMsgDlg& shown) {
    // Bytes typed before switching to read must survive the switch back to write.
    typeCells(shown, {"01", "02"});
    shown.DirectionRadioGroup.userSelect(TEditMsgDlg::kReadItem);
    EXPECT_TRUE(shown.ReadParametersGroupBox.Visible());
    EXPECT_FALSE(shown.WriteParametersGroupBox.Visible());
    EXPECT_TRUE(shown.BytesToReadListBox.Focused());

    shown.DirectionRadioGroup.userSelect(TEditMsgDlg::kWriteItem);
    EXPECT_FALSE(shown.ReadParametersGroupBox.Visible());
    EXPECT_TRUE(shown.WriteParametersGroupBox.Visible());
    EXPECT_TRUE(shown.MsgStrGrid.Focused());
    // Returning to write focuses the grid on column 0.
    EXPECT_EQ(shown.MsgStrGrid.Col(), 0);
    EXPECT_THAT(firstCells(shown, 3), ElementsAreArray({"01", "02", ""}));
    shown.CancelBtn.userClick();
  });
}

// ---- The data grid's keys -----------------------------------------------------------------

struct KeyCase {
  std::string name;
  std::vector<std::string> cells;  // typed from cell 0
  int current;
  // Sent to the dialog, which passes it to the focused grid.
  ui::Word key;
  // With after: the cells checked, starting at this column.
  int from;                        // afterwards, the cells from this one on
  std::vector<std::string> after;  // hold these
  // ColCount expected after the key.
  int columns;
};

class EditorDataKeys : public EditMsgDlgTest, public ::testing::WithParamInterface<KeyCase> {};

// The keys reach the grid as a user presses them: through the form, to the focused grid.
TEST_P(EditorDataKeys, InsertAndDeleteShiftTheCells) {
  const KeyCase& c = GetParam();
  open([&c](TEditMsgDlg& shown) {
    typeCells(shown, c.cells);
    // The selection makes the grid focused and sets the column the key acts on.
    ASSERT_TRUE(shown.MsgStrGrid.userSelectCell(c.current, TEditMsgDlg::kDataRow));
    ASSERT_TRUE(shown.userKeyDown(c.key));
    EXPECT_THAT(cellsFrom(shown, c.from, c.after.size()), ElementsAreArray(c.after));
    EXPECT_EQ(shown.MsgStrGrid.ColCount(), c.columns);
    // The key must not leave the grid in cell-edit mode.
    EXPECT_FALSE(shown.MsgStrGrid.EditorMode());
    // After any shift, every column's byte number must again be its position plus one.
    for (int col = 0; col < shown.MsgStrGrid.ColCount(); ++col) {
      ASSERT_EQ(shown.MsgStrGrid.Cells(col, TEditMsgDlg::kByteNumberRow), std::to_string(col + 1));
    }
    shown.CancelBtn.userClick();
  });
}

// Insert shifts the cells from the current one right and leaves a blank there, but does nothing on
// or past the first empty cell; in a full row it adds two columns, so the EEs run to column
// kDataCells and column kDataCells + 1 is blank; Delete shifts left and empties the last cell.
INSTANTIATE_TEST_SUITE_P(MessageEditor, EditorDataKeys,
                         ::testing::Values(KeyCase{"InsertInFrontOfTheFirstByte",
                                                   {"01", "02"},
                                                   0,
                                                   ui::VK_INSERT,
                                                   0,
                                                   {"", "01", "02", ""},
                                                   kDataCells},
                                           KeyCase{"InsertBetweenBytes",
                                                   {"01", "02"},
                                                   1,
                                                   ui::VK_INSERT,
                                                   0,
                                                   {"01", "", "02", ""},
                                                   kDataCells},
                                           KeyCase{"InsertBeyondTheDataDoesNothing",
                                                   {"01"},
                                                   2,
                                                   ui::VK_INSERT,
                                                   0,
                                                   {"01", "", ""},
                                                   kDataCells},
                                           KeyCase{"InsertOnTheFirstEmptyCellDoesNothing",
                                                   {"01"},
                                                   1,
                                                   ui::VK_INSERT,
                                                   0,
                                                   {"01", "", ""},
                                                   kDataCells},
                                           KeyCase{"InsertInAFullRowAddsNumberedColumns",
                                                   kFullRow,
                                                   0,
                                                   ui::VK_INSERT,
                                                   kDataCells - 2,
                                                   {"EE", "EE", "EE", ""},
                                                   kDataCells + 2},
                                           KeyCase{"DeleteClosesTheGap",
                                                   {"01", "02", "03"},
                                                   0,
                                                   ui::VK_DELETE,
                                                   0,
                                                   {"02", "03", ""},
                                                   kDataCells},
                                           KeyCase{"DeleteOnAnEmptyCell",
                                                   {"01", "", "03"},
                                                   1,
                                                   ui::VK_DELETE,
                                                   0,
                                                   {"01", "03", ""},
                                                   kDataCells},
                                           KeyCase{"DeleteInTheLastColumnEmptiesIt",
                                                   kFullRow,
                                                   kDataCells - 1,
                                                   ui::VK_DELETE,
                                                   kDataCells - 2,
                                                   {"EE", ""},
                                                   kDataCells}),
                         platform::testing::caseName);

TEST_F(EditMsgDlgTest, DeleteShrinksAGrownRowBack) {
  // Two Deletes bring a row grown by Insert back to kDataCells columns, with the last cell empty
  // and an EE still in column 0.
  open([](TEditMsgDlg& shown) {
    typeCells(shown, kFullRow);
    shown.MsgStrGrid.userSelectCell(0, TEditMsgDlg::kDataRow);
    shown.userKeyDown(ui::VK_INSERT);
    ASSERT_EQ(shown.MsgStrGrid.ColCount(), kDataCells + 2);
    shown.userKeyDown(ui::VK_DELETE);
    shown.userKeyDown(ui::VK_DELETE);
    EXPECT_EQ(shown.MsgStrGrid.ColCount(), kDataCells);
    EXPECT_EQ(shown.MsgStrGrid.Cells(kDataCells - 1, TEditMsgDlg::kDataRow), "");
    EXPECT_EQ(shown.MsgStrGrid.Cells(0, TEditMsgDlg::kDataRow), "EE");
    shown.CancelBtn.userClick();
  });
}

// A cancelled Insert in a full row leaves columns beyond the 999th behind; the next opening
// starts again with one cell per byte a message carries.
TEST_F(EditMsgDlgTest, TheNextOpeningDropsColumnsThatInsertAdded) {
  // Cancelling leaves the grid with kDataCells + 2 columns; the second opening must start again
  // with kDataCells.
  open([](TEditMsgDlg& shown) {
    typeCells(shown, kFullRow);
    shown.MsgStrGrid.userSelectCell(0, TEditMsgDlg::kDataRow);
    shown.userKeyDown(ui::VK_INSERT);
    shown.CancelBtn.userClick();
  });
  open([](TEditMsgDlg& shown) {
    EXPECT_EQ(shown.MsgStrGrid.ColCount(), kDataCells);
    shown.CancelBtn.userClick();
  });
}

// ---- Quick Start --------------------------------------------------------------------------

TEST_F(EditMsgDlgTest, QuickStartOpensBesideTheEditorAndCanBeClosedFromThere) {
  // The Quick Start window is given to the dialog before it opens; Button1 shows it without making
  // it modal.
  TForm4 quickStart;
  dialog.setQuickStart(quickStart);
  open([&quickStart](TEditMsgDlg& shown) {
    ASSERT_TRUE(shown.Button1.userClick());
    EXPECT_TRUE(quickStart.Visible());
    EXPECT_FALSE(quickStart.Modal());
    EXPECT_TRUE(shown.Visible()) << "the editor stays open";
    // Its OK must work while the editor is modal, and clicking it hides the window.
    EXPECT_TRUE(quickStart.OKButton.userClick()) << "reachable while the editor is modal";
    EXPECT_FALSE(quickStart.Visible());
    shown.CancelBtn.userClick();
  });
}

// With no window given, Button1 still accepts the click but shows nothing: the editor stays the
// only visible form.
TEST_F(EditMsgDlgTest, QuickStartWithoutItsWindowDoesNothing) {
  open([](TEditMsgDlg& shown) {
    EXPECT_TRUE(shown.Button1.userClick());
    EXPECT_EQ(ui::Application().VisibleFormCount(), 1);
    shown.CancelBtn.userClick();
  });
}

}  // namespace
}  // namespace msgcenter
