// Images and bit buttons show their pictures from the program's data folder, found the same way
// from the build folder and from an install; a missing picture shows nothing and stops nothing.

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <memory>

#include "ui/qt/testing/qt_fixture.h"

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

class QtPictureTest : public QtBackendTest {
 protected:
  void SetUp() override {
    QtBackendTest::SetUp();
    form_ = std::make_unique<PictureForm>();
    form_->show();
    spin();
  }
  void TearDown() override {
    form_.reset();
    QtBackendTest::TearDown();
  }
  PictureForm& form() { return *form_; }

 private:
  std::unique_ptr<PictureForm> form_;
};

TEST_F(QtPictureTest, AnImageShowsItsPictureFromTheDataFolder) {
  const QPixmap pixmap = widgetAs<QLabel>(form().Image1)->pixmap();
  ASSERT_FALSE(pixmap.isNull());
  const QImage image = pixmap.toImage();
  EXPECT_EQ(image.size(), QSize(8, 6));
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(7, 5), QColor(Qt::blue));
}

TEST_F(QtPictureTest, AMissingPictureShowsNothing) {
  EXPECT_TRUE(widgetAs<QLabel>(form().Image2)->pixmap().isNull());
}

TEST_F(QtPictureTest, ABitButtonShowsItsGlyph) {
  const QIcon icon = widgetAs<QPushButton>(form().BitBtn1)->icon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.pixmap(QSize(8, 6)).toImage().pixelColor(0, 0), QColor(Qt::red));
}

// A picture drawn for its button shows at its own size, and smaller only inside a button too
// small for it.
TEST_F(QtPictureTest, ABitButtonsGlyphShowsAtItsSizeWithinTheButtonsFrame) {
  auto* button = widgetAs<QPushButton>(form().BitBtn1);
  EXPECT_EQ(button->iconSize(), QSize(8, 6));
  form().BitBtn1.setBounds(8, 40, 12, 12);
  EXPECT_EQ(button->iconSize(), QSize(4, 4));
  form().BitBtn1.setBounds(8, 40, 153, 50);
  EXPECT_EQ(button->iconSize(), QSize(8, 6));
}

}  // namespace
}  // namespace ui::qt::testing
