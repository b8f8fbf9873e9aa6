// Images and bit buttons show their pictures from the program's data folder, found the same way
// from the build folder and from an install; a missing picture shows nothing and stops nothing.

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "ui/qt/tests/qt_fixture.h"

namespace ui::qt::testing {
namespace {

class PictureForm : public TForm {
 public:
  UI_FORM({.ClientWidth = 200, .ClientHeight = 100});
  UI_CONTROL(TImage, Image1, this, {.Bounds = {8, 8, 8, 6}, .Picture = "test-pattern.png"});
  UI_CONTROL(TImage, Image2, this, {.Bounds = {30, 8, 8, 6}, .Picture = "no-such-picture.png"});
  UI_CONTROL(TBitBtn, BitBtn1, this,
             {.Caption = "Vantor/QX", .Bounds = {8, 40, 153, 50}, .Glyph = "test-pattern.png"});
};

using QtPictureTest = QtBackendTest;

TEST_F(QtPictureTest, AnImageShowsItsPictureFromTheDataFolder) {
  PictureForm form;
  form.show();
  spin();
  const QPixmap pixmap = widgetAs<QLabel>(form.Image1)->pixmap();
  ASSERT_FALSE(pixmap.isNull());
  const QImage image = pixmap.toImage();
  EXPECT_EQ(image.size(), QSize(8, 6));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(7, 5), QColor(Qt::blue));
  form.hide();
}

TEST_F(QtPictureTest, AMissingPictureShowsNothing) {
  PictureForm form;
  form.show();
  spin();
  EXPECT_TRUE(widgetAs<QLabel>(form.Image2)->pixmap().isNull());
  form.hide();
}

TEST_F(QtPictureTest, ABitButtonShowsItsGlyph) {
  PictureForm form;
  form.show();
  spin();
  const QIcon icon = widgetAs<QPushButton>(form.BitBtn1)->icon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.pixmap(QSize(8, 6)).toImage().pixelColor(0, 0), QColor(Qt::red));
  form.hide();
}

}  // namespace
}  // namespace ui::qt::testing
