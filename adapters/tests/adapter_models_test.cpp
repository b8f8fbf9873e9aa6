// The model table as the programs read it: each model's transport, baud rate and choices,
// clocks, menus, /INT controls, USB product and availability, and what discovery reports when it
// finds no port. A default that a row forgets to override shows up here.

#include "adapters/adapter_models.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/testing/case_name.h"

namespace adapters {
namespace {

using enum AsciiClock;
using enum Transport;

// The frame models and the ASCII models without USB discovery use these texts in both programs;
// the hint puts "\r" where the status has ", ".
constexpr const char* kComPortsStatus =
    "No Available ComPorts Detected, See Windows Device Manager";
constexpr const char* kComPortsHint = "No Available ComPorts Detected\rSee Windows Device Manager";

// One expected table row. After the case name, the fields follow the column order given above the
// instantiation.
struct ModelCase {
  std::string name;
  AdapterModel model;
  std::string caption;
  Transport transport;
  bool qxGroup;
  bool inMsgManager;
  bool hiddenChoice;
  int baudRate;
  std::vector<int> baudChoices;
  std::vector<FrameClock> frameClocks;
  std::vector<AsciiClock> asciiClocks;
  bool variableClock;
  bool logsMenu;
  bool intControls;
  std::optional<std::uint16_t> usbProduct;
  std::string noPortStatusInMsgCenter;
  std::string noPortStatusInMsgManager;
  std::string noPortHint;
};

class AdapterModelTest : public ::testing::TestWithParam<ModelCase> {};

// Checks every column of one row against modelInfo. It also checks the helpers isAsciiModel,
// isQxGroup and hasUsbDiscovery, which must agree with the expected transport, QX flag and USB
// product.
TEST_P(AdapterModelTest, RowHoldsWhatTheProgramsRelyOn) {
  const ModelCase& c = GetParam();
  const AdapterModelInfo& info = modelInfo(c.model);
  EXPECT_EQ(info.Model, c.model);
  EXPECT_EQ(info.Caption, c.caption);
  EXPECT_EQ(info.Transport, c.transport);
  // A model is ASCII exactly when its transport is Ascii.
  EXPECT_EQ(isAsciiModel(c.model), c.transport == Transport::Ascii);
  EXPECT_EQ(isQxGroup(c.model), c.qxGroup);
  EXPECT_EQ(info.InMsgManager, c.inMsgManager);
  EXPECT_EQ(info.HiddenChoice, c.hiddenChoice);
  EXPECT_EQ(info.BaudRate, c.baudRate);
  EXPECT_EQ(info.BaudChoices, c.baudChoices);
  EXPECT_EQ(info.FrameClocks, c.frameClocks);
  EXPECT_EQ(info.AsciiClocks, c.asciiClocks);
  EXPECT_EQ(info.VariableClock, c.variableClock);
  EXPECT_EQ(info.LogsMenu, c.logsMenu);
  EXPECT_EQ(info.IntControls, c.intControls);
  EXPECT_EQ(info.UsbProduct, c.usbProduct);
  // USB discovery is reported exactly when the row has a USB product id.
  EXPECT_EQ(hasUsbDiscovery(c.model), c.usbProduct.has_value());
  // Both programs are asked. In these rows only Vantor D/U differs between them, writing "Dll" in
  // the Message Manager.
  EXPECT_EQ(noPortStatus(c.model, Program::MsgCenter), c.noPortStatusInMsgCenter);
  EXPECT_EQ(noPortStatus(c.model, Program::MsgManager), c.noPortStatusInMsgManager);
  EXPECT_EQ(noPortHint(c.model), c.noPortHint);
}

// Expected values that several rows share.
const std::vector<FrameClock> kFramePair = {FrameClock::k12_5kHz, FrameClock::k100kHz};
const std::vector<AsciiClock> kFourAsciiClocks = {k23kHz, k86kHz, k100kHz, k400kHz};

// Vantor D/U has its own texts rather than the usbStatus pattern, and its Message Manager status
// spells "Dll".
const std::string kDUStatus = "No Available Vantor DLL/USB Detected, Insert Device and Refresh";
const std::string kDUStatusInMsgManager =
    "No Available Vantor Dll/USB Detected, Insert Device and Refresh";
const std::string kDUHint = "No Available Vantor DLL/USB Detected\rInsert Device and Refresh";

// The USB models' texts: "No Available " + name + " Detected, Insert Device and Refresh".
std::string usbStatus(const std::string& name) {
  return "No Available " + name + " Detected, Insert Device and Refresh";
}
// Same as usbStatus, except that ", " becomes the "\r" line break.
std::string usbHint(const std::string& name) {
  return "No Available " + name + " Detected\rInsert Device and Refresh";
}

// clang-format off
// Columns: caption, transport, QX group, in the Message Manager, hidden choice; baud rate and
// choices; frame and ASCII clocks, variable clock; Logs menu, /INT controls, USB product;
// "no port" status in each program and the list's hint.
INSTANTIATE_TEST_SUITE_P(
    Models, AdapterModelTest,
    ::testing::Values(
        ModelCase{"Vantor", AdapterModel::Vantor,
                  "Vantor", Frame, false, true, false,
                  19200, {19200},
                  kFramePair, {}, false,
                  true, false, std::nullopt,
                  kComPortsStatus, kComPortsStatus, kComPortsHint},
        ModelCase{"VantorDU", AdapterModel::VantorDU,
                  "Vantor D/U", Frame, false, true, false,
                  19200, {19200},
                  kFramePair, {}, false,
                  true, false, std::uint16_t{0x0201},
                  kDUStatus, kDUStatusInMsgManager, kDUHint},
        ModelCase{"VarClk", AdapterModel::VarClk,
                  "Variable", Frame, false, true, false,
                  19200, {19200},
                  {}, {}, true,
                  true, false, std::nullopt,
                  kComPortsStatus, kComPortsStatus, kComPortsHint},
        ModelCase{"VantorNX", AdapterModel::VantorNX,
                  "Vantor/NX", Ascii, false, true, false,
                  19200, {19200},
                  {FrameClock::k100kHz}, {}, false,
                  false, false, std::nullopt,
                  kComPortsStatus, kComPortsStatus, kComPortsHint},
        ModelCase{"VantorQX", AdapterModel::VantorQX,
                  "Vantor/QX", Ascii, true, true, false,
                  115200, {19200, 57600, 115200},
                  {}, kFourAsciiClocks, false,
                  false, true, std::nullopt,
                  kComPortsStatus, kComPortsStatus, kComPortsHint},
        ModelCase{"VantorLX", AdapterModel::VantorLX,
                  "Vantor/LX", Ascii, true, true, false,
                  115200, {},
                  {}, kFourAsciiClocks, false,
                  false, true, std::uint16_t{0x0204},
                  usbStatus("Vantor/LX"), usbStatus("Vantor/LX"), usbHint("Vantor/LX")},
        ModelCase{"Dorrit", AdapterModel::Dorrit,
                  "Dorrit", Ascii, true, true, false,
                  115200, {},
                  {}, kFourAsciiClocks, false,
                  false, false, std::uint16_t{0x0207},
                  usbStatus("Dorrit"), usbStatus("Dorrit"), usbHint("Dorrit")},
        ModelCase{"VantorKX", AdapterModel::VantorKX,
                  "Vantor/KX", Ascii, true, false, true,
                  115200, {},
                  {}, {k100kHz, k400kHz, k1000kHz}, false,
                  false, true, std::uint16_t{0x0206},
                  usbStatus("Vantor/KX"), usbStatus("Vantor/KX"), usbHint("Vantor/KX")}),
    platform::testing::caseName);
// clang-format on

TEST(AdapterModelTable, HasOneRowPerModelInTheOrderOfTheEnumeration) {
  // Row i must hold the model whose enumerator value is i, so indexing the table by a model's
  // value finds that model's row; there are eight rows.
  const auto rows = adapterModels();
  ASSERT_EQ(rows.size(), 8u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(rows[i].Model), i);
  }
}

}  // namespace
}  // namespace adapters
