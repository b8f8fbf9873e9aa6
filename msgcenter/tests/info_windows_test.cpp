// The Help menu's windows on the headless backend: how each is shown and closed, and what the
// About window and Quick Start must say.

#include "msgcenter/info_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/pictures.h"
#include "ui/testing/form_fixture.h"

namespace msgcenter {
namespace {

using InfoWindowTest = ui::testing::UiTest;

// The three modal windows, each closed by OK, Enter, Escape or its close box.
template <class Window>
class ModalInfoWindow : public ui::testing::UiTest {
 protected:
  // A fresh window of the parameter type for each test; the typed tests below run once for each of
  // the three types and show it modally through this->window.
  Window window;
};
using ModalInfoWindows = ::testing::Types<TReadMe, TRevReport, TAboutBox>;
TYPED_TEST_SUITE(ModalInfoWindow, ModalInfoWindows);

// Three closings that must end with mrOk are tried in turn on the same window object, then the
// close box, which must end with mrCancel. So showModal has to work again on a window that was
// already shown and closed.
TYPED_TEST(ModalInfoWindow, OkAndTheKeysCloseIt) {
  using Window = TypeParam;
  const std::vector<std::function<void(Window&)>> closings = {
      [](Window& w) { EXPECT_TRUE(w.OKButton.userClick()); },
      [](Window& w) { EXPECT_TRUE(w.userKeyDown(ui::VK_RETURN)); },
      [](Window& w) { EXPECT_TRUE(w.userKeyDown(ui::VK_ESCAPE)); },
  };
  for (const auto& close : closings) {
    // The headless backend runs this script when the window is shown modally. The script returns
    // mrNone, so the mrOk checked below has to come from the window's own handling of the click or
    // key.
    this->headless().template expectModal<Window>([&close](Window& shown) {
      EXPECT_TRUE(shown.Modal());
      close(shown);
      return ui::mrNone;
    });
    EXPECT_EQ(this->window.showModal(), ui::mrOk);
  }
  this->headless().template expectModal<Window>([](Window& shown) {
    shown.userClose();
    return ui::mrNone;
  });
  EXPECT_EQ(this->window.showModal(), ui::mrCancel);
  // Checked once, after the close box: no form is left visible.
  EXPECT_EQ(ui::Application().VisibleFormCount(), 0);
}

// The memos are documents to read: nothing can be typed into them, and long lines scroll.
template <class Window>
void expectReadOnlyDocument(const Window& window) {
  EXPECT_TRUE(window.Memo1.ReadOnly());
  EXPECT_EQ(window.Memo1.ScrollBars(), ui::ssBoth);
  EXPECT_FALSE(window.Memo1.WordWrap());
  // More than ten lines, although the window is never shown: the memo holds its document from the
  // moment the window is built.
  EXPECT_GT(window.Memo1.Lines().Count(), 10);
}

TEST_F(InfoWindowTest, ReadMeAndRevisionReportAreReadOnlyDocuments) {
  TReadMe readMe;
  TRevReport revReport;
  expectReadOnlyDocument(readMe);
  expectReadOnlyDocument(revReport);
  // userSetText acts as a user's typing into the shown window. It must be refused, which the
  // ReadOnly flag checked above does not prove by itself.
  headless().expectModal<TReadMe>([](TReadMe& shown) {
    EXPECT_FALSE(shown.Memo1.userSetText("typed over"));
    return ui::mrOk;
  });
  readMe.showModal();
}

TEST_F(InfoWindowTest, QuickStartStaysOpenWithoutHoldingUpTheProgram) {
  TForm4 quickStart;
  // The window is opened with show, not showModal: it is visible, but the backend's list of modal
  // forms stays empty.
  quickStart.show();
  EXPECT_TRUE(quickStart.Visible());
  EXPECT_FALSE(quickStart.Modal());
  EXPECT_TRUE(headless().ModalForms().empty());
  EXPECT_TRUE(quickStart.OKButton.userClick());
  EXPECT_FALSE(quickStart.Visible());

  // The window is shown again to try the close box, and again for Escape. Each closing hides the
  // same object, which can then be shown once more.
  quickStart.show();
  EXPECT_TRUE(quickStart.userClose());
  EXPECT_FALSE(quickStart.Visible());

  quickStart.show();
  EXPECT_TRUE(quickStart.userKeyDown(ui::VK_ESCAPE));
  EXPECT_FALSE(quickStart.Visible());
}

TEST_F(InfoWindowTest, QuickStartIsAFixedWindowThatCanBeMinimized) {
  TForm4 quickStart;
  EXPECT_NE(quickStart.BorderStyle(), ui::bsSizeable);
  // BorderIcons is a bit set, so each button is tested by masking: minimize must be present and
  // maximize absent.
  EXPECT_NE(quickStart.BorderIcons() & ui::biMinimize, 0u);
  EXPECT_EQ(quickStart.BorderIcons() & ui::biMaximize, 0u);
  EXPECT_TRUE(quickStart.Memo1.ReadOnly());
  EXPECT_EQ(quickStart.Memo1.ScrollBars(), ui::ssVertical);
}

// Three numbered sections, in order, then the note on the adapter's own slave address.
TEST_F(InfoWindowTest, QuickStartHasItsThreeSectionsAndTheClosingNote) {
  TForm4 quickStart;
  std::vector<std::string> headings;
  for (const std::string& line : quickStart.Memo1.Lines().Strings()) {
    // A heading is a digit from 1 to 9, a dot and at least one more character. For example "2. x"
    // gives "2.", while a bare "2." line is not counted.
    if (line.size() > 2 && line[0] >= '1' && line[0] <= '9' && line[1] == '.') {
      headings.push_back(line.substr(0, 2));
    }
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"1.", "2.", "3."}));
  // The closing note is the memo's last line, and it must mention FE, the address the comment
  // above calls the adapter's own slave address.
  const std::string& last = quickStart.Memo1.Lines().Strings().back();
  EXPECT_NE(last.find("FE"), std::string::npos) << last;
}

TEST_F(InfoWindowTest, AboutNamesTheProductAndTheSevenAdaptersInOrder) {
  TAboutBox about;
  EXPECT_EQ(about.ProductName.Caption(), "Vantor Message Center Ver. 5.5");
  EXPECT_EQ(about.Version.Caption(), "I2C Bus Master Transmitter/Receiver");
  EXPECT_EQ(about.Comments.Caption(), "System Requirements (one of the following I2C adapters):");
  // The labels are paired by index with the expected captions. Both vectors hold seven entries, so
  // the loop index stays in range for both.
  const std::vector<const ui::TLabel*> models = {&about.Model1, &about.Model2, &about.Model3,
                                                 &about.Model4, &about.Model5, &about.Model6,
                                                 &about.Model7};
  const std::vector<std::string> expected = {
      "1. Vantor (#VT-10)",    "2. Variable Clock (#VT-10-V)", "3. Vantor DLL/USB (#VT-10D/U)",
      "4. Vantor/NX (#VT-20)", "5. Vantor/QX (#VT-30)",        "6. Vantor/LX (#VT-40)",
      "7. Dorrit (#DR-70)"};
  for (std::size_t i = 0; i < models.size(); ++i) {
    EXPECT_EQ(models[i]->Caption(), expected[i]);
  }
}

// Every picture the About window names is in the build's data folder, where an install puts
// it too.
TEST_F(InfoWindowTest, AboutPicturesAreFoundFromTheBuildFolder) {
  TAboutBox about;
  int pictures = 0;
  // Only images are counted among the window's components. The total of two catches a missing
  // picture component, which the check on each image alone would not.
  for (const ui::TComponent* component : about.Components()) {
    if (const auto* image = dynamic_cast<const ui::TImage*>(component)) {
      // The picture's name is streamed on failure, so the report names the file that was not
      // found.
      EXPECT_TRUE(ui::findPicture(image->Picture()).has_value()) << image->Picture();
      ++pictures;
    }
  }
  EXPECT_EQ(pictures, 2);
}

}  // namespace
}  // namespace msgcenter
