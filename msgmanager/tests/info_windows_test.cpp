// The status window and the Help menu's windows on the headless backend: the library's status
// before any link and with a link open to the simulated adapter, read again on every
// activation; the View menu only for the library's models; the information windows shown and
// closed, Quick Start beside the main window and brought forward when asked for again.

#include "msgmanager/info_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "msgmanager/status_window.h"
#include "msgmanager/testing/window_fixture.h"
#include "platform/testing/case_name.h"
#include "ui/pictures.h"

namespace msgmanager::testing {
namespace {

using adapters::AdapterModel;
using Strings = std::vector<std::string>;

bool hasLine(const Strings& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// ---- The status window ------------------------------------------------------------------------

void ignoreEvent(std::uint32_t) {}

I2CLinkRecord libraryRecord() {
  I2CLinkRecord record{};
  I2CGetStatus(&record);
  return record;
}

class StatusWindowTest : public WindowTest {
 protected:
  void TearDown() override {
    I2CClose();
    WindowTest::TearDown();
  }

  // View, Status: the lines the window shows when it opens.
  Strings statusShown(TMain& w) {
    Strings lines;
    headless().expectModal<TForm2>([&lines](TForm2& shown) {
      lines = shown.StatusMemo1.Lines().Strings();
      EXPECT_TRUE(shown.BitBtn1.userClick());
      return ui::mrNone;
    });
    EXPECT_TRUE(w.Status1.userClick());
    EXPECT_FALSE(windows().StatusWindow().Visible());
    return lines;
  }

  // The library's link to the simulated adapter on port 9, opened as the program opens it but
  // without its setup dialog: the window shows the library's record, whoever opened the link.
  void openLibraryLink() {
    attachSimulator("vantor");
    const I2CLinkRecord parameters{.ComPortNo = kSimPort,
                                   .CallBackFunc = &ignoreEvent,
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
    ASSERT_TRUE(passUntil([] { return libraryRecord().LinkStatus == 1; }, 5000));
  }

  // A library operation carried out to its end.
  void complete(std::uint32_t result, std::uint32_t event) {
    ASSERT_EQ(result, 0u);
    ASSERT_TRUE(passUntil([event] { return libraryRecord().MasterStatus == event; }, 5000));
  }
};

// Whatever ran before in this process, with no link open the library is idle and says which
// library it is.
TEST_F(StatusWindowTest, WithoutALinkShowsTheIdleLibrary) {
  TMain& w = start(AdapterModel::Vantor);
  const Strings lines = statusShown(w);
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines.front().rfind("Using Comport  ", 0), 0u) << lines.front();
  EXPECT_TRUE(hasLine(lines, "Master Status Code = 0x101"));
  EXPECT_TRUE(hasLine(lines, "Link Status Code = 0x00"));
  EXPECT_TRUE(hasLine(lines, "DLL Version = 2.13"));
  EXPECT_TRUE(hasLine(lines, "API Version = 2"));
  EXPECT_EQ(lines.back().rfind("Firmware Version = ", 0), 0u) << lines.back();
}

TEST_F(StatusWindowTest, WithALinkShowsTheOpenParametersAndTheAdapter) {
  TMain& w = start(AdapterModel::Vantor);
  openLibraryLink();
  const Strings lines = statusShown(w);
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines[0], "Using Comport  9");
  EXPECT_EQ(lines[2], "Log File Name = null pointer");
  EXPECT_EQ(lines[4], "WmMsgNo = 0");
  // The callback's address with every one of its digits.
  const std::string callBack = lines[5].substr(std::string("CallBack Func Addr = ").size());
  EXPECT_EQ(callBack.size(), 2 * sizeof(void*)) << lines[5];
  EXPECT_EQ(std::stoull(callBack, nullptr, 16), reinterpret_cast<std::uintptr_t>(&ignoreEvent));
  EXPECT_EQ(lines[6], "Host Slave Address = 0x6E");
  EXPECT_EQ(lines[7], "Bus TimeOut (Msec) = 1000");
  EXPECT_EQ(lines[12], "Slave Rx General Call Enabled = 1");
  EXPECT_EQ(lines[15], "Master Status Code = 0x111");
  EXPECT_EQ(lines[17], "Link Status Code = 0x01");
  EXPECT_EQ(lines[27], "Firmware Version = 2.13");
}

// The window reads the library's record each time it becomes active: when it opens, and when
// the user comes back to it from another window.
TEST_F(StatusWindowTest, ReadAgainOnEveryActivation) {
  TMain& w = start(AdapterModel::Vantor);
  openLibraryLink();
  EXPECT_TRUE(hasLine(statusShown(w), "Master Status Code = 0x111"));

  const std::uint8_t bytes[] = {0x00, 'H', 'e', 'l', 'l', 'o'};
  complete(I2CMasterTx(0xA0, bytes, sizeof bytes, 1), I2C_EV_MASTER_TX_COMPLETE);
  Strings lines = statusShown(w);
  EXPECT_TRUE(hasLine(lines, "Master Status Code = 0x118"));
  EXPECT_TRUE(hasLine(lines, "Master Tx Byte Count = 6"));

  headless().expectModal<TForm2>([this](TForm2& shown) {
    // A read while the window is open; the window learns of it when it is active again.
    complete(I2CMasterRxExt(0xA0, 2, 1, 1), I2C_EV_MASTER_RX_COMPLETE);
    EXPECT_TRUE(hasLine(shown.StatusMemo1.Lines().Strings(), "Master Status Code = 0x118"));
    windows().QuickStart().show();  // another window comes to the front
    windows().QuickStart().close();
    shown.userActivate();
    const Strings again = shown.StatusMemo1.Lines().Strings();
    EXPECT_EQ(again.size(), 28u);
    EXPECT_TRUE(hasLine(again, "Master Status Code = 0x119"));
    EXPECT_TRUE(hasLine(again, "Master Rx Message Size = 2"));
    EXPECT_TRUE(hasLine(again, "Master Rx Message Present = 1"));
    return ui::mrOk;
  });
  EXPECT_TRUE(w.Status1.userClick());
}

// 435 by 478 with its frame, only a close box; the text follows the window's size on every
// side and OK stays centred below it.
TEST_F(StatusWindowTest, TextFollowsTheWindowsSize) {
  TMain& w = start(AdapterModel::Vantor);
  TForm2& status = windows().StatusWindow();
  EXPECT_EQ(status.Width(), 435);
  EXPECT_EQ(status.Height(), 478);
  EXPECT_EQ(status.BorderIcons(), ui::biSystemMenu);
  EXPECT_TRUE(status.StatusMemo1.ReadOnly());
  EXPECT_EQ(status.StatusMemo1.ScrollBars(), ui::ssVertical);
  headless().expectModal<TForm2>([](TForm2& shown) {
    const int right = shown.ClientWidth() - shown.StatusMemo1.Left() - shown.StatusMemo1.Width();
    const int bottom = shown.ClientHeight() - shown.StatusMemo1.Top() - shown.StatusMemo1.Height();
    EXPECT_TRUE(shown.userResize(600, 700));
    EXPECT_EQ(shown.StatusMemo1.Left(), 8);
    EXPECT_EQ(shown.StatusMemo1.Top(), 8);
    EXPECT_EQ(shown.ClientWidth() - shown.StatusMemo1.Left() - shown.StatusMemo1.Width(), right);
    EXPECT_EQ(shown.ClientHeight() - shown.StatusMemo1.Top() - shown.StatusMemo1.Height(), bottom);
    EXPECT_GT(shown.BitBtn1.Top(), shown.StatusMemo1.Top() + shown.StatusMemo1.Height());
    EXPECT_EQ(shown.BitBtn1.Left() * 2 + shown.BitBtn1.Width(), shown.ClientWidth());
    return ui::mrOk;
  });
  EXPECT_TRUE(w.Status1.userClick());
}

struct ViewMenuCase {
  std::string name;
  AdapterModel model;
  bool viewMenu;
};

class ViewMenuOfModel : public WindowTest, public ::testing::WithParamInterface<ViewMenuCase> {};

// The status window and the log files belong to the library's models: for the ASCII models the
// View menu is hidden, so the window cannot be reached.
TEST_P(ViewMenuOfModel, OnlyForTheLibrarysModels) {
  TMain& w = start(GetParam().model);
  EXPECT_EQ(w.View1.Visible(), GetParam().viewMenu);
  if (GetParam().viewMenu) {
    headless().expectModal<TForm2>([](TForm2&) { return ui::mrOk; });
  }
  EXPECT_EQ(w.Status1.userClick(), GetParam().viewMenu);
  EXPECT_EQ(headless().ModalForms().size(), GetParam().viewMenu ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Models, ViewMenuOfModel,
                         ::testing::Values(ViewMenuCase{"Vantor", AdapterModel::Vantor, true},
                                           ViewMenuCase{"VarClk", AdapterModel::VarClk, true},
                                           ViewMenuCase{"VantorDU", AdapterModel::VantorDU, true},
                                           ViewMenuCase{"VantorNX", AdapterModel::VantorNX, false},
                                           ViewMenuCase{"VantorQX", AdapterModel::VantorQX, false},
                                           ViewMenuCase{"VantorLX", AdapterModel::VantorLX, false},
                                           ViewMenuCase{"Dorrit", AdapterModel::Dorrit, false}),
                         platform::testing::caseName);

// ---- The Help menu's windows ------------------------------------------------------------------

using InfoWindowTest = WindowTest;

// About, ReadMe and Revision Report open modally from the Help menu and close with OK, Enter,
// Escape or the close box.
TEST_F(InfoWindowTest, HelpWindowsOpenModallyAndClose) {
  TMain& w = start(AdapterModel::VantorQX);
  headless().expectModal<TAboutBox>([](TAboutBox& shown) {
    EXPECT_TRUE(shown.OKButton.userClick());
    return ui::mrNone;
  });
  headless().expectModal<TReadMe>([](TReadMe& shown) {
    EXPECT_TRUE(shown.userKeyDown(ui::VK_RETURN));
    return ui::mrNone;
  });
  headless().expectModal<TRevReport>([](TRevReport& shown) {
    EXPECT_TRUE(shown.userKeyDown(ui::VK_ESCAPE));
    return ui::mrNone;
  });
  headless().expectModal<TReadMe>([](TReadMe& shown) {
    EXPECT_TRUE(shown.userClose());
    return ui::mrNone;
  });
  EXPECT_TRUE(w.About1.userClick());
  EXPECT_TRUE(w.ReadMe1.userClick());
  EXPECT_TRUE(w.RevisionReport1.userClick());
  EXPECT_TRUE(w.ReadMe1.userClick());
  ASSERT_EQ(headless().ModalForms().size(), 4u);
  for (const ui::ModalRecord& shown : headless().ModalForms()) {
    EXPECT_TRUE(shown.Scripted) << shown.ClassName;
  }
  EXPECT_EQ(ui::Application().VisibleFormCount(), 1);
}

// Quick Start stays open beside the main window without holding it up; asked for again, by the
// button or the menu, the same window comes to the front; OK closes it.
TEST_F(InfoWindowTest, QuickStartBesideTheMainWindowBroughtForwardWhenAskedAgain) {
  TMain& w = start(AdapterModel::Vantor);
  TForm7& quickStart = windows().QuickStart();
  EXPECT_TRUE(w.Button1.userClick());
  EXPECT_TRUE(quickStart.Visible());
  EXPECT_FALSE(quickStart.Modal());
  EXPECT_TRUE(quickStart.Active());
  EXPECT_TRUE(headless().ModalForms().empty());

  w.userActivate();
  EXPECT_FALSE(quickStart.Active());
  EXPECT_TRUE(w.QuickStart1.userClick());
  EXPECT_TRUE(quickStart.Active());
  w.userActivate();
  EXPECT_TRUE(w.Button1.userClick());
  EXPECT_TRUE(quickStart.Active());
  EXPECT_EQ(ui::Application().VisibleFormCount(), 2);

  EXPECT_TRUE(quickStart.OKButton.userClick());
  EXPECT_FALSE(quickStart.Visible());
  EXPECT_TRUE(w.QuickStart1.userClick());
  EXPECT_TRUE(quickStart.userClose());
  EXPECT_FALSE(quickStart.Visible());
}

TEST_F(InfoWindowTest, QuickStartHasFiveNumberedSectionsInAFixedWindow) {
  start(AdapterModel::Vantor);
  const TForm7& quickStart = windows().QuickStart();
  EXPECT_EQ(quickStart.Width(), 435);
  EXPECT_EQ(quickStart.Height(), 300);
  EXPECT_NE(quickStart.BorderStyle(), ui::bsSizeable);
  EXPECT_EQ(quickStart.BorderIcons() & ui::biMaximize, 0u);
  EXPECT_TRUE(quickStart.Memo1.ReadOnly());
  Strings headings;
  for (const std::string& line : quickStart.Memo1.Lines().Strings()) {
    if (line.size() > 2 && line[0] >= '1' && line[0] <= '9' && line[1] == ')') {
      headings.push_back(line.substr(0, 2));
    }
  }
  EXPECT_EQ(headings, (Strings{"1)", "2)", "3)", "4)", "5)"}));
}

// Documents to read: nothing can be typed into them, and long lines scroll.
TEST_F(InfoWindowTest, ReadMeAndRevisionReportAreReadOnlyDocuments) {
  TMain& w = start(AdapterModel::Vantor);
  const TReadMe& readMe = windows().ReadMe();
  EXPECT_EQ(readMe.Memo1.Width(), 577);
  EXPECT_EQ(readMe.Memo1.Height(), 225);
  const TRevReport& revReport = windows().RevisionReport();
  for (const ui::TMemo* memo : {&readMe.Memo1, &revReport.Memo1}) {
    EXPECT_TRUE(memo->ReadOnly());
    EXPECT_EQ(memo->ScrollBars(), ui::ssBoth);
    EXPECT_FALSE(memo->WordWrap());
  }
  EXPECT_EQ(readMe.Memo1.Lines().Strings().front(),
            "Vantor Message Manager Software for Linux V5.5");
  headless().expectModal<TReadMe>([](TReadMe& shown) {
    EXPECT_FALSE(shown.Memo1.userSetText("typed over"));
    return ui::mrOk;
  });
  EXPECT_TRUE(w.ReadMe1.userClick());
}

// Newest first, each line dated like 08-NOV-10, the releases marked.
TEST_F(InfoWindowTest, RevisionReportIsDatedNewestFirst) {
  start(AdapterModel::Vantor);
  const Strings lines = windows().RevisionReport().Memo1.Lines().Strings();
  ASSERT_GT(lines.size(), 4u);
  EXPECT_EQ(lines[0], "I2C Message Manager");
  EXPECT_EQ(lines[1], "Revision Report");
  const std::string months = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  auto dayOf = [&months](const std::string& date) {
    const int year = std::stoi(date.substr(7, 2));
    const int month = static_cast<int>(months.find(date.substr(3, 3)) / 3);
    return (year * 12 + month) * 31 + std::stoi(date.substr(0, 2));
  };
  int previous = 1 << 30;
  Strings releases;
  for (const std::string& line : lines) {
    if (line.size() < 9 || !std::isdigit(static_cast<unsigned char>(line[0])) || line[2] != '-') {
      continue;
    }
    const std::string date = line.substr(0, 9);
    ASSERT_NE(months.find(date.substr(3, 3)), std::string::npos) << line;
    EXPECT_LE(dayOf(date), previous) << line;
    previous = dayOf(date);
    if (line.find("Release Ver. ") != std::string::npos) {
      releases.push_back(line.substr(line.find("Ver. ") + 5));
    }
  }
  ASSERT_FALSE(releases.empty());
  EXPECT_EQ(releases.front().rfind("5.5", 0), 0u);
  EXPECT_EQ(releases.back(), "2.3");
}

TEST_F(InfoWindowTest, AboutNamesTheProductAndTheSevenAdaptersWithItsPictures) {
  start(AdapterModel::Vantor);
  const TAboutBox& about = windows().AboutBox();
  EXPECT_EQ(about.ProductName.Caption(), "Vantor Message Manager Ver. 5.5");
  EXPECT_EQ(about.Version.Caption(), "I2C Bus Master Tx/Rx and Slave Tx/Rx");
  EXPECT_EQ(about.Comments.Caption(), "System Requirements (one of the following I2C adapters):");
  const Strings models = {about.Model1.Caption(), about.Model2.Caption(), about.Model3.Caption(),
                          about.Model4.Caption(), about.Model5.Caption(), about.Model6.Caption(),
                          about.Model7.Caption()};
  EXPECT_EQ(models,
            (Strings{"1. Vantor (#VT-10)", "2. Variable Clock (#VT-10-V)",
                     "3. Vantor DLL/USB (#VT-10D/U)", "4. Vantor/NX (#VT-20)",
                     "5. Vantor/QX (#VT-30)", "6. Vantor/LX (#VT-40)", "7. Dorrit (#DR-70)"}));
  // Two columns: the first four on the left, the rest beside them from the top.
  EXPECT_EQ(about.Model5.Top(), about.Model1.Top());
  EXPECT_GT(about.Model5.Left(), about.Model1.Left() + about.Model1.Width() - 1);
  for (const ui::TImage* image : {&about.ProgramIcon, &about.Logo}) {
    EXPECT_TRUE(ui::findPicture(image->Picture()).has_value()) << image->Picture();
  }
}

}  // namespace
}  // namespace msgmanager::testing
