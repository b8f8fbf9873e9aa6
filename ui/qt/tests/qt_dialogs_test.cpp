// Message boxes as QMessageBox and file dialogs as QFileDialog, answered through their widgets.

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/testing/case_name.h"
#include "ui/qt/conversions.h"
#include "ui/qt/testing/qt_fixture.h"

namespace ui::qt::testing {
namespace {

using QtDialogsTest = QtBackendTest;

// OnDialogShown receives the dialog while it is shown; the handler records what it displays and
// clicks No, which ends messageBox.
TEST_F(QtDialogsTest, AMessageBoxShowsItsTextAndReturnsTheButtonClicked) {
  QString title;
  QString text;
  QStringList buttons;
  QPushButton* defaultButton = nullptr;
  backend().OnDialogShown = [&](QWidget& dialog) {
    auto& box = static_cast<QMessageBox&>(dialog);
    title = box.windowTitle();
    text = box.text();
    for (QAbstractButton* b : box.buttons()) {
      buttons << b->text();
    }
    defaultButton = box.defaultButton();
    box.button(QMessageBox::No)->click();
  };
  // The carriage return in the text comes out as a newline, MB_YESNO gives two buttons and
  // MB_DEFBUTTON2 makes the second one, No, the default.
  const TModalResult answer = messageBox("Port in use.\rTry another?", "Warning",
                                         MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
  EXPECT_EQ(answer, mrNo);
  EXPECT_EQ(title, QStringLiteral("Warning"));
  EXPECT_EQ(text, QStringLiteral("Port in use.\nTry another?"));
  EXPECT_EQ(buttons.size(), 2);
  ASSERT_NE(defaultButton, nullptr);
  EXPECT_TRUE(defaultButton->text().contains(QStringLiteral("No")));
}

TEST_F(QtDialogsTest, AMessageBoxClosedWithoutAButtonGivesItsDefaultAnswer) {
  // A message box closed without a button gives its default answer, mrOk for MB_OK.
  backend().OnDialogShown = [](QWidget& dialog) { dialog.close(); };
  EXPECT_EQ(messageBox("Saved.", "List File", MB_OK), mrOk);
}

// The filter string alternates descriptions and patterns; FilterIndex 2 picks the second pair, All
// Files, and the default extension is still added to a name typed without one, so "list1" becomes
// "list1.iml".
TEST_F(QtDialogsTest, AFileDialogTakesTheFiltersFolderAndDefaultExtension) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QStringList filters;
  QString selectedFilter;
  QString directory;
  backend().OnDialogShown = [&](QWidget& dialog) {
    auto& files = static_cast<QFileDialog&>(dialog);
    filters = files.nameFilters();
    selectedFilter = files.selectedNameFilter();
    directory = files.directory().absolutePath();
    files.selectFile(QStringLiteral("list1"));
    // accept is a slot, so it is invoked by name, as a click on the Save button would.
    QMetaObject::invokeMethod(&files, "accept");  // the Save button
  };
  TSaveDialog save;
  save.setFilter("Message Lists (*.iml)|*.iml|All Files|*.*");
  save.setFilterIndex(2);
  save.setDefaultExt("iml");
  save.setInitialDir(folder.path().toStdString());
  ASSERT_TRUE(save.execute());
  EXPECT_EQ(filters, (QStringList{QStringLiteral("Message Lists (*.iml)"),
                                  QStringLiteral("All Files (*.*)")}));
  EXPECT_EQ(selectedFilter, QStringLiteral("All Files (*.*)"));
  EXPECT_EQ(directory, QDir(folder.path()).absolutePath());
  EXPECT_EQ(save.FileName(),
            QDir(folder.path()).filePath(QStringLiteral("list1.iml")).toStdString());
}

TEST_F(QtDialogsTest, ACancelledFileDialogLeavesTheFileName) {
  // Rejecting the dialog makes execute return false and keeps the file name set before it.
  backend().OnDialogShown = [](QWidget& dialog) { QMetaObject::invokeMethod(&dialog, "reject"); };
  TOpenDialog open;
  open.setFileName("previous.iml");
  EXPECT_FALSE(open.execute());
  EXPECT_EQ(open.FileName(), "previous.iml");
}

// name is what caseName gives each instantiated case as its test name.
struct FilterCase {
  const char* name;
  const char* filter;
  QStringList expected;
};

class NameFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(NameFilterTest, ConvertsTheClassicFilterString) {
  EXPECT_EQ(toNameFilters(GetParam().filter), GetParam().expected);
}

// Each description gets its patterns in brackets unless it already shows them, and semicolons
// between patterns become spaces: "Scripts|*.bat;*.lnk" gives "Scripts (*.bat *.lnk)"; an empty
// string gives no filters at all.
INSTANTIATE_TEST_SUITE_P(
    Filters, NameFilterTest,
    ::testing::Values(FilterCase{"Plain", "Text|*.txt", {QStringLiteral("Text (*.txt)")}},
                      FilterCase{"PatternsInTheDescription",
                                 "Log Files (*.log)|*.log",
                                 {QStringLiteral("Log Files (*.log)")}},
                      FilterCase{
                          "SeveralPatterns",
                          "Scripts|*.bat;*.lnk|All|*.*",
                          {QStringLiteral("Scripts (*.bat *.lnk)"), QStringLiteral("All (*.*)")}},
                      FilterCase{"Empty", "", {}}),
    platform::testing::caseName);

}  // namespace
}  // namespace ui::qt::testing
