// The Message Center's windows on the Qt backend, rendered to PNG for review
// (VANTOR_RENDER_DIR, else the build's renders/ folder): the main window with a sample list for
// a frame-based model and for Vantor/QX with its /INT controls, the chooser and the error
// window.

#include <QImage>
#include <filesystem>

#include "msgcenter/adapter_chooser.h"
#include "msgcenter/error_window.h"
#include "msgcenter/main_window.h"
#include "msgcenter/program_windows.h"
#include "platform/testing/port_folder.h"
#include "ui/qt/render.h"
#include "ui/qt/testing/form_review.h"
#include "ui/qt/testing/qt_fixture.h"

namespace msgcenter {
namespace {

std::string sample(const char* name) {
  return std::string(VANTOR_SAMPLE_FOLDER) + name;
}

class RenderTest : public ui::qt::testing::QtBackendTest {
 protected:
  void TearDown() override {
    windows_.reset();
    QtBackendTest::TearDown();
  }

  // `expected`: faults drawn that way on purpose.
  void save(ui::TForm& form, const char* file, std::vector<std::string> expected = {}) {
    const QImage image = ui::qt::renderForm(form);
    const int menu = form.Menu() != nullptr ? ui::TForm::kMenuBarHeight : 0;
    EXPECT_EQ(image.width(), form.ClientWidth());
    EXPECT_GE(image.height(), form.ClientHeight() + menu - 4);
    EXPECT_TRUE(ui::qt::testing::saveForReview(form, file));
    const std::vector<std::string> faults = ui::qt::testing::layoutFaults(form);
    EXPECT_EQ(faults, expected) << file;
  }

  // A box on the Qt backend waits for a user: a list that cannot be loaded must fail the test
  // instead.
  TForm1& startWithList(const std::string& model, const char* list) {
    EXPECT_TRUE(std::filesystem::exists(sample(list))) << sample(list);
    return start({model, "AUTOLOAD=" + sample(list)});
  }

  TForm1& start(std::vector<std::string> arguments) {
    windows_.emplace(std::move(arguments));
    windows_->MainWindow().show();
    return windows_->MainWindow();
  }

  platform::testing::PortFolder ports_;  // empty: no real device is probed
  std::optional<ProgramWindows> windows_;
};

TEST_F(RenderTest, MainWindowWithAFrameModelAndASampleList) {
  TForm1& w = startWithList("VANTOR", "eeprom-write-read.iml");
  EXPECT_EQ(w.MsgStrGrid.Cells(kAddressColumn, 2), "A0");
  save(w, "main-vantor.png");
  w.hide();
}

TEST_F(RenderTest, MainWindowWithVantorQXAndItsIntControls) {
  TForm1& w = startWithList("VANTOR/QX", "io-port.iml");
  EXPECT_TRUE(w.IntSignalGrpBox.Visible());
  save(w, "main-qx.png");
  w.setWidth(420);
  save(w, "main-qx-narrow.png");
  w.hide();
}

TEST_F(RenderTest, ChooserAndErrorWindow) {
  TForm1& w = start({"VANTOR"});
  windows_->Chooser().ensurePeers();
  // The raised 2 of "I2C" sits in the gap left for it in the line below.
  save(windows_->Chooser(), "chooser.png", {"Label3 overlaps Label2"});
  w.State.ErrorText = "Error: Command Line Argument \"BAUD57600\" Ignored";
  windows_->ErrorWindow().Error.setCaption(w.State.ErrorText);
  windows_->ErrorWindow().ensurePeers();
  save(windows_->ErrorWindow(), "error-window.png");
  w.hide();
}

}  // namespace
}  // namespace msgcenter
