// The message editor and the Help menu's windows as real widgets: rendered to PNG for review
// (VANTOR_RENDER_DIR, else the build's renders/ folder), and checked for what a reviewer would
// see first: text cut off by its control, and controls lying over each other or outside their
// box.

#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <string>
#include <vector>

#include "msgcenter/edit_msg_dlg.h"
#include "msgcenter/info_windows.h"
#include "ui/qt/testing/form_review.h"
#include "ui/qt/testing/qt_fixture.h"

namespace msgcenter {
namespace {

using ui::qt::testing::layoutFaults;
using ui::qt::testing::saveForReview;
using ui::qt::testing::widgetOf;

void render(ui::TForm& form, const char* file) {
  EXPECT_TRUE(saveForReview(form, file)) << file;
}

// The widest texts the data grid shows: two hexadecimal digits, and the number of the last
// column that Insert can add.
std::vector<std::string> cutGridTexts(const TEditMsgDlg& editor) {
  const auto* grid = qobject_cast<const QTableView*>(widgetOf(editor.MsgStrGrid));
  const int margins =
      2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
  std::vector<std::string> cut;
  for (const char* text : {"DD", "BB", "1001"}) {
    if (grid->fontMetrics().horizontalAdvance(QString::fromLatin1(text)) + margins >
        editor.MsgStrGrid.DefaultColWidth()) {
      cut.push_back(text);
    }
  }
  return cut;
}

class DialogsRenderTest : public ui::qt::testing::QtBackendTest {
 protected:
  // Shows the editor modally with `message`, hands it to `look` once it is on screen, and
  // cancels it.
  void showEditor(EditedMessage message, const std::function<void(TEditMsgDlg&)>& look) {
    TEditMsgDlg editor(message);
    QTimer::singleShot(0, [&] {
      look(editor);
      editor.CancelBtn.click();
    });
    EXPECT_EQ(editor.showModal(), ui::mrCancel);
  }
};

TEST_F(DialogsRenderTest, EditorWithAWrite) {
  showEditor(
      {.Address = 0xA0, .Data = "00,10,48,65,6C,6C,6F,2C,20,62,75,73,", .Delay = 500},
      [](TEditMsgDlg& editor) {
        render(editor, "msgcenter-editor-write.png");
        EXPECT_TRUE(layoutFaults(editor).empty()) << ::testing::PrintToString(layoutFaults(editor));
        EXPECT_TRUE(cutGridTexts(editor).empty()) << ::testing::PrintToString(cutGridTexts(editor));
        auto* grid = qobject_cast<QTableView*>(widgetOf(editor.MsgStrGrid));
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->isVisible());
        EXPECT_EQ(grid->model()->data(grid->model()->index(1, 2)).toString(), QStringLiteral("48"));
        EXPECT_FALSE(widgetOf(editor.ReadParametersGroupBox)->isVisible());
      });
}

TEST_F(DialogsRenderTest, EditorWithARead) {
  showEditor({.Address = 0xA0, .IsRead = true, .ReadCount = 16, .DoStop = true, .Delay = 0},
             [](TEditMsgDlg& editor) {
               render(editor, "msgcenter-editor-read.png");
               EXPECT_TRUE(layoutFaults(editor).empty())
                   << ::testing::PrintToString(layoutFaults(editor));
               EXPECT_TRUE(widgetOf(editor.BytesToReadListBox)->isVisible());
               EXPECT_FALSE(widgetOf(editor.MsgStrGrid)->isVisible());
             });
}

TEST_F(DialogsRenderTest, QuickStart) {
  TForm4 quickStart;
  quickStart.show();
  render(quickStart, "msgcenter-quick-start.png");
  EXPECT_TRUE(layoutFaults(quickStart).empty())
      << ::testing::PrintToString(layoutFaults(quickStart));
  quickStart.OKButton.click();
  EXPECT_FALSE(widgetOf(quickStart)->isVisible());
}

TEST_F(DialogsRenderTest, About) {
  TAboutBox about;
  QTimer::singleShot(0, [&] {
    render(about, "msgcenter-about.png");
    EXPECT_TRUE(layoutFaults(about).empty()) << ::testing::PrintToString(layoutFaults(about));
    about.OKButton.click();
  });
  EXPECT_EQ(about.showModal(), ui::mrOk);
}

TEST_F(DialogsRenderTest, ReadMeAndRevisionReport) {
  TReadMe readMe;
  TRevReport revReport;
  QTimer::singleShot(0, [&] {
    render(readMe, "msgcenter-readme.png");
    EXPECT_TRUE(layoutFaults(readMe).empty());
    readMe.OKButton.click();
  });
  EXPECT_EQ(readMe.showModal(), ui::mrOk);
  QTimer::singleShot(0, [&] {
    render(revReport, "msgcenter-revision-report.png");
    EXPECT_TRUE(layoutFaults(revReport).empty());
    revReport.OKButton.click();
  });
  EXPECT_EQ(revReport.showModal(), ui::mrOk);
}

}  // namespace
}  // namespace msgcenter
