/*
 * Tests the rules behind the message editor. They cover the address, delay and read-count entry
 * lists and the mapping between values and list positions. They also cover splitting the
 * comma-separated data text into byte cells and rebuilding it, and the Insert and Delete keys on
 * the data grid. Each parameterised suite pairs a case struct with one TEST_P and an instantiation
 * named by caseName. The helpers build expected rows: dataRow pads a short list with empty cells
 * to the grid size, and numbered and fullRow build long rows of non-empty cells.
 */
#include "msgcenter/rules/message_editor_rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/testing/case_name.h"

namespace msgcenter {
namespace {

using ::testing::ElementsAre;

// ---- The lists ------------------------------------------------------------------------------

TEST(MessageEditor, ListsOfferEvenAddressesDelaysAndCounts) {
  // Addresses step by two from 00 to FE, so index 5 is 0A and index 80 is A0 (80 × 2 = 160).
  const std::vector<std::string> addresses = addressEntries();
  ASSERT_EQ(addresses.size(), 128u);
  EXPECT_EQ(addresses[0], "00");
  EXPECT_EQ(addresses[5], "0A");
  EXPECT_EQ(addresses[80], "A0");
  EXPECT_EQ(addresses[127], "FE");

  // Ten entries from 0 to 900 in steps of 100, plus sixty from 1000 to 60000 in steps of 1000,
  // make 70.
  const std::vector<std::string> delays = delayEntries();
  ASSERT_EQ(delays.size(), 70u);
  EXPECT_THAT(std::vector(delays.begin(), delays.begin() + 13),
              ElementsAre("0", "100", "200", "300", "400", "500", "600", "700", "800", "900",
                          "1000", "2000", "3000"));
  EXPECT_EQ(delays[69], "60000");

  // Read counts run from 1 to 999, so entry i holds i + 1.
  const std::vector<std::string> counts = readCountEntries();
  ASSERT_EQ(counts.size(), 999u);
  EXPECT_EQ(counts[0], "1");
  EXPECT_EQ(counts[998], "999");
}

// Every position converts to its value and back to the same position; the delay loop prints the
// value when it fails.
TEST(MessageEditor, EveryEntryMapsBackToItself) {
  for (int index = 0; index < kAddressEntries; ++index) {
    EXPECT_EQ(addressIndexOf(addressOfIndex(index)), index);
  }
  for (int index = 0; index < kDelayEntries; ++index) {
    EXPECT_EQ(delayIndexOf(delayOfIndex(index)), index) << delayOfIndex(index);
  }
  for (int index = 0; index < kReadCountEntries; ++index) {
    EXPECT_EQ(readCountIndexOf(readCountOfIndex(index)), index);
  }
}

struct SelectionCase {
  std::string name;
  // The lookup under test, one of the three index functions; all take an int value and return a
  // list position.
  int (*indexOf)(int value);
  int value;
  int index;
};

class ListSelection : public ::testing::TestWithParam<SelectionCase> {};
// A value between entries selects the lower one, and values outside the list clamp to its ends.
// For example, 1500 selects 10 (the 1000 entry), 65535 selects 69, -100 selects 0, an odd address
// 0xA1 selects 80 (A0), and a count of 0 selects the first entry.
TEST_P(ListSelection, SelectsTheEntryAtOrBelowTheValueWithinTheList) {
  EXPECT_EQ(GetParam().indexOf(GetParam().value), GetParam().index);
}
INSTANTIATE_TEST_SUITE_P(
    MessageEditor, ListSelection,
    ::testing::Values(SelectionCase{"DelayBelowAHundred", delayIndexOf, 50, 0},
                      SelectionCase{"DelayBetweenEntries", delayIndexOf, 150, 1},
                      SelectionCase{"DelayOneSecond", delayIndexOf, 1000, 10},
                      SelectionCase{"DelayBetweenOneAndTwoSeconds", delayIndexOf, 1500, 10},
                      SelectionCase{"DelayTwoSeconds", delayIndexOf, 2000, 11},
                      SelectionCase{"DelayLastEntry", delayIndexOf, 60000, 69},
                      SelectionCase{"DelayBeyondTheListFromAFile", delayIndexOf, 65535, 69},
                      SelectionCase{"DelayNegative", delayIndexOf, -100, 0},
                      SelectionCase{"AddressOddSelectsTheEvenBelow", addressIndexOf, 0xA1, 80},
                      SelectionCase{"AddressHighest", addressIndexOf, 0xFF, 127},
                      SelectionCase{"CountZeroSelectsTheFirst", readCountIndexOf, 0, 0},
                      SelectionCase{"CountOne", readCountIndexOf, 1, 0},
                      SelectionCase{"CountLargest", readCountIndexOf, 999, 998},
                      SelectionCase{"CountBeyondTheList", readCountIndexOf, 1200, 998}),
    platform::testing::caseName);

// ---- Data cells ------------------------------------------------------------------------

TEST(MessageEditor, DataTextFillsTheCellsTwoCharactersEach) {
  // The text is split at commas into the requested number of cells, and a last fragment with no
  // comma still fills a cell. The remaining cells stay empty. Without a count, the grid's 999
  // cells are returned.
  EXPECT_THAT(dataCellsOf("01,A5,FF,", 4), ElementsAre("01", "A5", "FF", ""));
  EXPECT_THAT(dataCellsOf("01,2", 3), ElementsAre("01", "2", ""));
  EXPECT_THAT(dataCellsOf("", 2), ElementsAre("", ""));
  EXPECT_EQ(dataCellsOf("01,").size(), 999u);
}

struct CellCase {
  std::string name;
  std::string cell;
  std::optional<int> value;
};

class DataCell : public ::testing::TestWithParam<CellCase> {};
TEST_P(DataCell, IsAByteWrittenInHexDigitsOnly) {
  // A cell holds a byte only when it is all hex digits of either case with a value up to FF.
  // Leading zeros are accepted, but prefixes, signs and blanks are not.
  const std::optional<std::uint8_t> value = dataCellValue(GetParam().cell);
  EXPECT_EQ(value.has_value(), GetParam().value.has_value());
  if (value && GetParam().value) {
    EXPECT_EQ(*value, *GetParam().value);
  }
}
INSTANTIATE_TEST_SUITE_P(
    MessageEditor, DataCell,
    ::testing::Values(CellCase{"OneDigit", "1", 1}, CellCase{"LowerCase", "ab", 0xAB},
                      CellCase{"LeadingZeros", "000ff", 0xFF}, CellCase{"Zero", "00", 0},
                      CellCase{"AboveAByte", "100", std::nullopt},
                      CellCase{"NotHex", "G1", std::nullopt},
                      CellCase{"Prefix", "0x1", std::nullopt},
                      CellCase{"Blank", " 1", std::nullopt}, CellCase{"Sign", "+1", std::nullopt}),
    platform::testing::caseName);

struct CellsCase {
  std::string name;
  std::vector<std::string> cells;
  std::string text;
  // Index of the first cell the rebuild rejects; Text is compared only when no cell is rejected.
  std::optional<int> refusedCell = std::nullopt;
  // Set when a byte lies beyond the 999th cell, as opposed to a cell that is simply invalid.
  bool tooManyBytes = false;
};

class DataCells : public ::testing::TestWithParam<CellsCase> {};
// Cells are read up to the first empty one, and each becomes two upper-case digits and a comma.
// Whatever follows that empty cell, valid or not, is ignored.
TEST_P(DataCells, BuildTheDataTextUpToTheFirstEmptyCell) {
  const DataCellsText result = dataTextOfCells(GetParam().cells);
  EXPECT_EQ(result.RefusedCell, GetParam().refusedCell);
  EXPECT_EQ(result.TooManyBytes, GetParam().tooManyBytes);
  if (!result.RefusedCell) {
    EXPECT_EQ(result.Text, GetParam().text);
  }
}

std::vector<std::string> cellsOf(int count, const std::string& cell) {
  return std::vector<std::string>(static_cast<std::size_t>(count), cell);
}
std::string textOf(int count, const std::string& entry) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += entry;
  }
  return text;
}

// InvalidCellIsNamed refuses index 1, because "100" is over a byte, before G1 is reached. With
// 1000 cells of 01, index 999 is refused with TooManyBytes set. When that cell is itself invalid
// it is refused as invalid, and TooManyBytes stays false.
INSTANTIATE_TEST_SUITE_P(
    MessageEditor, DataCells,
    ::testing::Values(
        CellsCase{"NormalisedToTwoUpperCaseDigits", {"1", "ab", "0F", ""}, "01,AB,0F,"},
        CellsCase{"CellsAfterTheFirstEmptyOneAreIgnored", {"01", "", "02", "zz"}, "01,"},
        CellsCase{"NoDataIsAZeroLengthWrite", cellsOf(999, ""), ""},
        CellsCase{"InvalidCellIsNamed", {"01", "100", "G1"}, "", 1},
        CellsCase{"InvalidCellAfterAnEmptyOneDoesNotCount", {"01", "", "G1"}, "01,"},
        CellsCase{"FullMessage", cellsOf(999, "7f"), textOf(999, "7F,")},
        // Insert can push a byte past the 999th cell; dropping it without a word would lose it.
        CellsCase{"ByteBeyondTheLastCellIsRefused", cellsOf(1000, "01"), "", 999, true},
        CellsCase{"InvalidCellBeyondTheLastIsInvalid",
                  [] {
                    auto cells = cellsOf(1001, "01");
                    cells[999] = "x";
                    return cells;
                  }(),
                  "", 999, false}),
    platform::testing::caseName);

// ---- Insert and Delete on the data cells -------------------------------------------------

// The first cells of a row of 999 (or `count`).
std::vector<std::string> dataRow(std::vector<std::string> first, int count = kDataCells) {
  // resize pads with empty strings, which the rules treat as the end of the data.
  first.resize(static_cast<std::size_t>(count));
  return first;
}

enum class Key { Insert, Delete };

struct KeyCase {
  std::string name;
  std::vector<std::string> before;
  Key key;
  // Index of the cell the cursor is on when the key is pressed.
  int current;
  std::vector<std::string> after;
};

class DataGridKey : public ::testing::TestWithParam<KeyCase> {};
// The size is compared on its own first, so a row that grew or shrank is reported plainly before
// the full comparison.
TEST_P(DataGridKey, MovesTheCellsAsTheEditorDoes) {
  std::vector<std::string> cells = GetParam().before;
  if (GetParam().key == Key::Insert) {
    insertDataCell(cells, GetParam().current);
  } else {
    deleteDataCell(cells, GetParam().current);
  }
  EXPECT_EQ(cells.size(), GetParam().after.size());
  EXPECT_EQ(cells, GetParam().after);
}

// Cells hold (first + i) mod 100 as text, so they repeat every 100 cells and are never empty.
std::vector<std::string> numbered(int count, int first = 0) {
  std::vector<std::string> cells;
  for (int i = 0; i < count; ++i) {
    cells.push_back(std::to_string((first + i) % 100));
  }
  return cells;
}
// A full row of 999 bytes with `edit` applied.
template <typename Edit>
std::vector<std::string> fullRow(int count, Edit edit) {
  std::vector<std::string> cells = numbered(count);
  edit(cells);
  return cells;
}

// Insert before the data moves it one place right, and does nothing on or past the first empty
// cell. Whenever the last cell holds a value, an empty cell is appended. In a full row of 999,
// Insert at 0 shifts all 999 bytes into cells 1 to 999 and appends one more empty cell, giving
// 1001; the three-cell case grows even though the insert itself changes nothing. Delete pulls
// later cells left and empties the last one. A grown row shrinks by one, but never below 999.
INSTANTIATE_TEST_SUITE_P(
    MessageEditor, DataGridKey,
    ::testing::Values(KeyCase{"InsertBeforeTheFirstCell", dataRow({"01", "02"}), Key::Insert, 0,
                              dataRow({"", "01", "02"})},
                      KeyCase{"InsertInTheMiddle", dataRow({"01", "02"}), Key::Insert, 1,
                              dataRow({"01", "", "02"})},
                      KeyCase{"InsertOnTheFirstEmptyCellChangesNothing", dataRow({"01", "02"}),
                              Key::Insert, 2, dataRow({"01", "02"})},
                      KeyCase{"InsertBeyondTheEndOfTheData", dataRow({"01", "02"}), Key::Insert, 5,
                              dataRow({"01", "02"})},
                      KeyCase{"InsertIntoAFullRowGrowsIt", numbered(999), Key::Insert, 0,
                              fullRow(1001,
                                      [](auto& cells) {
                                        std::rotate(cells.begin(), cells.begin() + 999,
                                                    cells.begin() + 1000);
                                        cells[0] = "";
                                        cells[1000] = "";
                                      })},
                      KeyCase{"InsertOnAnEmptyCellStillGrowsPastAFullLastCell",
                              {"01", "", "03"},
                              Key::Insert,
                              1,
                              {"01", "", "03", ""}},
                      KeyCase{"DeleteInTheMiddle", dataRow({"01", "02", "03"}), Key::Delete, 1,
                              dataRow({"01", "03"})},
                      KeyCase{"DeleteAnEmptyCellPullsTheRestLeft", dataRow({"01", "", "03"}),
                              Key::Delete, 1, dataRow({"01", "03"})},
                      KeyCase{"DeleteTheLastCellEmptiesIt", numbered(999), Key::Delete, 998,
                              fullRow(999, [](auto& cells) { cells[998] = ""; })},
                      KeyCase{"DeleteShrinksAGrownRow", dataRow({"01", "02"}, 1001), Key::Delete, 0,
                              dataRow({"02"}, 1000)},
                      KeyCase{"DeleteNeverShrinksBelowTheStartingCells", dataRow({"01", "02"}),
                              Key::Delete, 0, dataRow({"02"})}),
    platform::testing::caseName);

}  // namespace
}  // namespace msgcenter
