// The Message Manager's windows on the Qt backend, rendered to PNG for review
// (VANTOR_RENDER_DIR, else the build's renders/ folder), each checked for text cut off by its
// control and controls that overlap or reach out of their box.

#include <QImage>
#include <QTimer>

#include "msgmanager/adapter_chooser.h"
#include "msgmanager/data_edit_dialogs.h"
#include "msgmanager/info_windows.h"
#include "msgmanager/main_window.h"
#include "msgmanager/program_windows.h"
#include "msgmanager/setup_dialog.h"
#include "msgmanager/status_window.h"
#include "platform/testing/port_folder.h"
#include "sim/testing/sim_process.h"
#include "ui/qt/render.h"
#include "ui/qt/testing/form_review.h"
#include "ui/qt/testing/qt_fixture.h"

namespace msgmanager::testing {
namespace {

class RenderTest : public ui::qt::testing::QtBackendTest {
 protected:
  void TearDown() override {
    windows_.reset();
    QtBackendTest::TearDown();
  }

  // `expected`: faults drawn that way on purpose.
  void save(ui::TForm& form, const char* file, std::vector<std::string> expected = {}) {
    form.ensurePeers();
    EXPECT_TRUE(ui::qt::testing::saveForReview(form, file));
    EXPECT_EQ(ui::qt::testing::layoutFaults(form), expected) << file;
  }

  // The main window with `model` chosen, as the chooser leaves it.
  TMain& start(adapters::AdapterModel model) {
    windows_.emplace();
    windows_->MainWindow().selectModel(model);
    windows_->MainWindow().show();
    return windows_->MainWindow();
  }

  platform::testing::PortFolder ports_;  // empty: no real device is probed
  std::optional<ProgramWindows> windows_;
};

TEST_F(RenderTest, MainWindowClosed) {
  TMain& w = start(adapters::AdapterModel::Vantor);
  save(w, "msgmanager-main-closed.png");
  w.hide();
}

// Open on `model` against vantor-sim on port 5 with the setup dialog's defaults, after a write
// and a read of the EEPROM at A0 and a message from the simulator's other master.
class OpenRenderTest : public RenderTest {
 protected:
  TMain& openWithTransactions(adapters::AdapterModel model, const std::string& simModel) {
    EXPECT_TRUE(sim_.start({.model = simModel, .port = kPort})) << sim_.failure();
    TMain& w = start(model);
    QTimer::singleShot(0, [this] {
      TForm4& setup = windows_->Setup();
      setup.ComportListBox.Items().insert(0, std::to_string(kPort));
      setup.ComportListBox.setItemIndex(0);
      setup.OKBitBtn.click();
    });
    w.OpenButton.click();
    EXPECT_TRUE(spinUntil([&w] { return w.CloseButton.Enabled(); }, kWaitMs));
    w.TargetAddrBox.userClickItem(0xA0 / 2);
    operate(w, w.MasterTxButton, "~00Hello");
    w.MRCntEdit.setText("5");
    operate(w, w.MTxRxButton, "~00");
    EXPECT_EQ(sim_.command("write 0x37 41 42"), "ok write 0x37 2");
    EXPECT_TRUE(spinUntil([&w] { return w.RecMemo.Lines().Count() == 2; }, kWaitMs));
    return w;
  }

  void close(TMain& w) {
    w.CloseButton.click();
    EXPECT_TRUE(spinUntil([&w] { return w.OpenButton.Enabled(); }, kWaitMs));
    w.hide();
  }

 private:
  static void operate(TMain& w, ui::TButton& button, const std::string& data) {
    w.SendData.setText(data);
    button.click();
    EXPECT_TRUE(spinUntil([&button] { return button.Enabled(); }, kWaitMs));
  }

  static constexpr int kPort = 5;
  static constexpr int kWaitMs = 10000;
  sim::testing::SimProcess sim_;
};

TEST_F(OpenRenderTest, OnVantor) {
  TMain& w = openWithTransactions(adapters::AdapterModel::Vantor, "vantor");
  save(w, "msgmanager-main-vantor.png");
  close(w);
}

TEST_F(OpenRenderTest, OnVantorQX) {
  TMain& w = openWithTransactions(adapters::AdapterModel::VantorQX, "qx");
  save(w, "msgmanager-main-qx.png");
  close(w);
}

TEST_F(RenderTest, ChooserAndDataDialogs) {
  start(adapters::AdapterModel::VantorQX);
  // The raised 2 of "I2C" sits in the gap left for it in the line below.
  save(windows_->Chooser(), "msgmanager-chooser.png", {"Label3 overlaps Label2"});
  save(windows_->MasterDataEditor(), "msgmanager-master-data.png");
  save(windows_->SlaveDataEditor(), "msgmanager-slave-data.png");
  windows_->MainWindow().hide();
}

I2CLinkRecord libraryRecord() {
  I2CLinkRecord record{};
  I2CGetStatus(&record);
  return record;
}

void ignoreEvent(std::uint32_t) {}

// After a write and a read through the library, against vantor-sim on port 5.
TEST_F(RenderTest, StatusAfterAFewTransactions) {
  sim::testing::SimProcess sim;
  ASSERT_TRUE(sim.start({.model = "vantor", .port = 5})) << sim.failure();
  const char* logName =
      "/home/user/.local/share/Orrin/Vantor Message Manager 5.5/Log Files/"
      "LOG_COM5.TXT";
  const I2CLinkRecord parameters{.ComPortNo = 5,
                                 .CallBackFunc = &ignoreEvent,
                                 .LogFileName = logName,
                                 .LogFileSize = 512,
                                 .HostSlaveAddr = 0x6E,
                                 .BusTimeOut = 1000,
                                 .MasterBitRate = 2,
                                 .MasterRxBufSize = 512,
                                 .MasterTxBufSize = 512,
                                 .SlaveRxGCEnable = 1,
                                 .SlaveRxBufSize = 512,
                                 .SlaveTxBufSize = 512};
  ASSERT_EQ(I2COpen(ui::Application().Handle(), 0, &parameters), 0u);
  ASSERT_TRUE(spinUntil([] { return libraryRecord().LinkStatus == 1; }, 10000));
  const std::uint8_t bytes[] = {0x00, 'H', 'e', 'l', 'l', 'o'};
  ASSERT_EQ(I2CMasterTx(0xA0, bytes, sizeof bytes, 1), 0u);
  ASSERT_TRUE(
      spinUntil([] { return libraryRecord().MasterStatus == I2C_EV_MASTER_TX_COMPLETE; }, 10000));
  ASSERT_EQ(I2CMasterTxRx(0xA0, bytes, 1, 5, 1), 0u);
  ASSERT_TRUE(
      spinUntil([] { return libraryRecord().MasterStatus == I2C_EV_MASTER_RX_COMPLETE; }, 10000));

  TForm2 status;
  QTimer::singleShot(0, [&] {
    save(status, "msgmanager-status.png");
    status.BitBtn1.click();
  });
  EXPECT_EQ(status.showModal(), ui::mrOk);
  EXPECT_EQ(I2CClose(), 0u);
  EXPECT_EQ(sim.stop(), 0);
}

TEST_F(RenderTest, HelpWindows) {
  start(adapters::AdapterModel::Vantor);
  save(windows_->AboutBox(), "msgmanager-about.png");
  save(windows_->ReadMe(), "msgmanager-readme.png");
  save(windows_->RevisionReport(), "msgmanager-revision-report.png");
  save(windows_->QuickStart(), "msgmanager-quick-start.png");
  windows_->MainWindow().hide();
}

// The setup dialog as "Open" shows it, with two ports found, on the tabs given.
class SetupRenderTest : public RenderTest {
 protected:
  void renderTabs(adapters::AdapterModel model, const std::string& name, std::vector<int> tabs) {
    TMain& w = start(model);
    TForm4& setup = windows_->Setup();
    setup.show();
    const char* tabNames[] = {"serial", "advanced", "diagnostic"};
    for (const int tab : tabs) {
      setup.TabSet1.setTabIndex(tab);
      const std::string file = "msgmanager-setup-" + name + "-" + tabNames[tab] + ".png";
      save(setup, file.c_str());
    }
    setup.hide();
    w.hide();
  }
};

TEST_F(SetupRenderTest, FrameModel) {
  ports_.addPty(3);
  ports_.addPty(4);
  renderTabs(adapters::AdapterModel::Vantor, "vantor", {0, 1, 2});
}

TEST_F(SetupRenderTest, AsciiModel) {
  ports_.addPty(3);
  ports_.addPty(4);
  renderTabs(adapters::AdapterModel::VantorQX, "qx", {0, 1, 2});
}

// The variable clock's rate where the other models have their bit rates.
TEST_F(SetupRenderTest, VariableClockModel) {
  ports_.addPty(3);
  renderTabs(adapters::AdapterModel::VarClk, "variable", {1});
}

// A USB model's serial number below the port list.
TEST_F(SetupRenderTest, UsbModel) {
  ports_.addPty(5);
  ports_.describeUsb(5, {.product = "0204", .serial = "LX0012"});
  renderTabs(adapters::AdapterModel::VantorLX, "lx", {0});
}

}  // namespace
}  // namespace msgmanager::testing
