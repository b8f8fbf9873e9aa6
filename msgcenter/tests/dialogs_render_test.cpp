// The message editor and the Help menu's windows as real widgets: rendered to PNG for review
// (VANTOR_RENDER_DIR, else the build's renders/ folder), and checked for what a reviewer would
// see first: text cut off by its control, and controls lying over each other or outside their
// box.

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

#include "msgcenter/edit_msg_dlg.h"
#include "msgcenter/info_windows.h"
#include "ui/qt/render.h"
#include "ui/qt/testing/qt_fixture.h"

namespace msgcenter {
namespace {

using ui::qt::saveFormPng;
using ui::qt::testing::widgetOf;

QString renderDir() {
  const char* dir = std::getenv("VANTOR_RENDER_DIR");
  if (dir == nullptr || *dir == '\0') {
    const char* build = std::getenv("VANTOR_BINARY_DIR");
    return QDir(build != nullptr ? build : ".").filePath(QStringLiteral("renders"));
  }
  return QString::fromLocal8Bit(dir);
}

void render(ui::TForm& form, const char* file) {
  QDir().mkpath(renderDir());
  EXPECT_TRUE(saveFormPng(form, QDir(renderDir()).filePath(QString::fromLatin1(file)).toStdString(),
                          ui::qt::Frame::TitleBar));
}

// The width a widget needs to show its whole text.
int neededWidth(const QWidget& widget) {
  if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) {
    return box->fontMetrics().horizontalAdvance(box->title()) + 16;
  }
  return widget.sizeHint().width();
}

bool showsText(const QWidget& widget) {
  return qobject_cast<const QLabel*>(&widget) != nullptr ||
         qobject_cast<const QAbstractButton*>(&widget) != nullptr ||
         qobject_cast<const QGroupBox*>(&widget) != nullptr;
}

// What a reviewer would call unfinished: a text that does not fit its control, a control that
// reaches out of its parent, visible siblings that overlap.
std::vector<std::string> layoutFaults(const ui::TWinControl& parent) {
  std::vector<std::string> faults;
  std::vector<const ui::TControl*> shown;
  const QWidget* parentWidget = widgetOf(parent);
  for (const ui::TControl* control : parent.Controls()) {
    const QWidget* widget = widgetOf(*control);
    if (widget == nullptr || !control->Visible()) {
      continue;
    }
    if (showsText(*widget) && neededWidth(*widget) > widget->width()) {
      faults.push_back(control->Name() + " needs " + std::to_string(neededWidth(*widget)) +
                       " pixels for its text, has " + std::to_string(widget->width()));
    }
    if (parentWidget != nullptr && !parentWidget->rect().contains(widget->geometry())) {
      faults.push_back(control->Name() + " reaches out of " + parent.Name());
    }
    for (const ui::TControl* other : shown) {
      if (widget->geometry().intersects(widgetOf(*other)->geometry())) {
        faults.push_back(control->Name() + " overlaps " + other->Name());
      }
    }
    shown.push_back(control);
    if (const auto* inner = dynamic_cast<const ui::TWinControl*>(control)) {
      std::vector<std::string> innerFaults = layoutFaults(*inner);
      faults.insert(faults.end(), innerFaults.begin(), innerFaults.end());
    }
  }
  return faults;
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
