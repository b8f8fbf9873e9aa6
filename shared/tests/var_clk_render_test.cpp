// The variable clock dialog on the Qt backend: what it shows on first opening and with the
// slider at its right end, rendered to PNG for review (VANTOR_RENDER_DIR, else the build's
// renders/ folder).

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <string>

#include "shared/var_clk_select_form.h"
#include "ui/qt/render.h"
#include "ui/qt/testing/form_review.h"
#include "ui/qt/testing/qt_fixture.h"

namespace shared {
namespace {

using ui::qt::testing::layoutFaults;
using ui::qt::testing::QtBackendTest;
using ui::qt::testing::saveForReview;
using ui::qt::testing::widgetAs;
using ui::qt::testing::widgetOf;

// What one shown state of the dialog leaves for the checks made after showModal() returns: the
// rate box text, the control parameter label and the rendered image.
struct Shown {
  QString rate;
  QString control;
  QImage image;
};

// Reads both texts before rendering, so the image and the strings describe the same moment; a
// failed PNG save fails the test without stopping it.
Shown capture(TVarClkSelectForm& form, const std::string& file) {
  Shown shown{widgetAs<QLineEdit>(form.VarClockRateEdit)->text(),
              widgetAs<QLabel>(form.ReloadCount)->text(), ui::qt::renderForm(form)};
  EXPECT_TRUE(saveForReview(form, file));
  return shown;
}

using VarClkRenderTest = QtBackendTest;

TEST_F(VarClkRenderTest, FirstOpeningAndTheSliderAtItsRightEnd) {
  int varClockControl = 0;
  TVarClkSelectForm form(varClockControl);
  Shown first;
  Shown atMax;
  // A zero-delay timer fires only once the event loop under showModal() runs, so the lambda acts
  // on the dialog as shown, and its OK click is what ends the modal loop.
  QTimer::singleShot(0, [&] {
    first = capture(form, "varclk-first.png");
    widgetAs<QSlider>(form.TrackBar1)->triggerAction(QAbstractSlider::SliderToMaximum);
    atMax = capture(form, "varclk-max.png");
    // Computed twice so the failure message lists the faults it found.
    EXPECT_TRUE(layoutFaults(form).empty()) << ::testing::PrintToString(layoutFaults(form));
    QTest::mouseClick(widgetAs<QPushButton>(form.VisibleOKBtn), Qt::LeftButton);
  });
  EXPECT_EQ(form.showModal(), ui::mrOk);

  // 451 and 57787 are the rates at slider positions 0 and 254, the two ends of its range.
  EXPECT_EQ(first.rate, QStringLiteral("451"));
  EXPECT_EQ(first.control, QStringLiteral("0"));
  EXPECT_EQ(atMax.rate, QStringLiteral("57787"));
  EXPECT_EQ(atMax.control, QStringLiteral("254"));
  EXPECT_EQ(varClockControl, 254);
  EXPECT_EQ(first.image.size(), QSize(form.ClientWidth(), form.ClientHeight()));
  // The invisible OK button stays invisible; the visible one is the default.
  EXPECT_FALSE(widgetOf(form.OKBtn)->isVisible());
  EXPECT_TRUE(widgetAs<QPushButton>(form.VisibleOKBtn)->isDefault());
}

// The slider moved to 0 before Cancel must not reach the setting.
TEST_F(VarClkRenderTest, CancelThroughItsButtonKeepsTheValue) {
  int varClockControl = 128;
  TVarClkSelectForm form(varClockControl);
  QString shownRate;
  QTimer::singleShot(0, [&] {
    shownRate = widgetAs<QLineEdit>(form.VarClockRateEdit)->text();
    widgetAs<QSlider>(form.TrackBar1)->triggerAction(QAbstractSlider::SliderToMinimum);
    QTest::mouseClick(widgetAs<QPushButton>(form.CancelBtn), Qt::LeftButton);
  });
  EXPECT_EQ(form.showModal(), ui::mrCancel);
  // Shows that the first opening uses the stored 128, not the slider's default position.
  EXPECT_EQ(shownRate, QStringLiteral("902"));
  EXPECT_EQ(varClockControl, 128);
}

}  // namespace
}  // namespace shared
