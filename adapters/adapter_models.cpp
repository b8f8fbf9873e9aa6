/*
 * Keeps one static row per adapter model and answers questions about a model by looking up its
 * row; only the QX group and the no-port texts switch on the model directly instead. The table is
 * built once, on the first call of table(). Every lookup, adapterModels included, reads that same
 * array, so the references and spans handed out stay valid for the program's life. Each row leaves
 * out any field that keeps its default from AdapterModelInfo.
 */
#include "adapters/adapter_models.h"

#include <array>

namespace adapters {

namespace {

using enum AsciiClock;

constexpr std::uint16_t kVantorDUProduct = 0x0201;
constexpr std::uint16_t kVantorLXProduct = 0x0204;
constexpr std::uint16_t kVantorKXProduct = 0x0206;
constexpr std::uint16_t kDorritProduct = 0x0207;

const std::array<AdapterModelInfo, 8>& table() {
  // Designated initialisers must follow the field order of AdapterModelInfo, so a field newly set
  // in a row goes in its declared place. AsciiClock's names are brought in unqualified above, so
  // FrameClock values stay qualified here: both enums have a k100kHz.
  static const std::array<AdapterModelInfo, 8> models = {{
      {.Model = AdapterModel::Vantor,
       .Caption = "Vantor",
       .Transport = Transport::Frame,
       .FrameClocks = {FrameClock::k12_5kHz, FrameClock::k100kHz},
       .LogsMenu = true},
      {.Model = AdapterModel::VantorDU,
       .Caption = "Vantor D/U",
       .Transport = Transport::Frame,
       .FrameClocks = {FrameClock::k12_5kHz, FrameClock::k100kHz},
       .LogsMenu = true,
       .UsbProduct = kVantorDUProduct},
      {.Model = AdapterModel::VarClk,
       .Caption = "Variable",
       .Transport = Transport::Frame,
       .VariableClock = true,
       .LogsMenu = true},
      // An ASCII model, but its one clock is the frame-based models' 100 kHz choice.
      {.Model = AdapterModel::VantorNX,
       .Caption = "Vantor/NX",
       .FrameClocks = {FrameClock::k100kHz}},
      {.Model = AdapterModel::VantorQX,
       .Caption = "Vantor/QX",
       .BaudRate = 115200,
       .BaudChoices = {19200, 57600, 115200},
       .AsciiClocks = {k23kHz, k86kHz, k100kHz, k400kHz},
       .IntControls = true},
      {.Model = AdapterModel::VantorLX,
       .Caption = "Vantor/LX",
       .BaudRate = 115200,
       .BaudChoices = {},
       .AsciiClocks = {k23kHz, k86kHz, k100kHz, k400kHz},
       .IntControls = true,
       .UsbProduct = kVantorLXProduct},
      {.Model = AdapterModel::Dorrit,
       .Caption = "Dorrit",
       .BaudRate = 115200,
       .BaudChoices = {},
       .AsciiClocks = {k23kHz, k86kHz, k100kHz, k400kHz},
       .UsbProduct = kDorritProduct},
      {.Model = AdapterModel::VantorKX,
       .Caption = "Vantor/KX",
       .InMsgManager = false,
       .HiddenChoice = true,
       .BaudRate = 115200,
       .BaudChoices = {},
       .AsciiClocks = {k100kHz, k400kHz, k1000kHz},
       .IntControls = true,
       .UsbProduct = kVantorKXProduct},
  }};
  return models;
}

}  // namespace

std::span<const AdapterModelInfo> adapterModels() {
  return table();
}

// This is a linear search over the rows, and the first row whose Model matches wins, so a
// duplicate row further down would never be returned.
const AdapterModelInfo& modelInfo(AdapterModel model) {
  for (const AdapterModelInfo& info : table()) {
    if (info.Model == model)
      return info;
  }
  return table().front();  // unreachable: every enumerator has a row
}

bool isAsciiModel(AdapterModel model) {
  return modelInfo(model).Transport == Transport::Ascii;
}

// The group is decided by the enumerators listed here, not by a table field, so a new model that
// belongs to it must be added here as well as to the table.
bool isQxGroup(AdapterModel model) {
  return model == AdapterModel::VantorQX || model == AdapterModel::VantorLX ||
         model == AdapterModel::VantorKX || model == AdapterModel::Dorrit;
}

// This is true for the four rows with a UsbProduct: Vantor D/U, Vantor/LX, Dorrit and Vantor/KX.
bool hasUsbDiscovery(AdapterModel model) {
  return modelInfo(model).UsbProduct.has_value();
}

// Only Vantor D/U's text depends on the program: the Message Manager gets "Dll/USB", the Message
// Center "DLL/USB". Models without a case of their own get the ComPorts text.
std::string_view noPortStatus(AdapterModel model, Program program) {
  switch (model) {
    case AdapterModel::VantorLX:
      return "No Available Vantor/LX Detected, Insert Device and Refresh";
    case AdapterModel::Dorrit:
      return "No Available Dorrit Detected, Insert Device and Refresh";
    case AdapterModel::VantorKX:
      return "No Available Vantor/KX Detected, Insert Device and Refresh";
    case AdapterModel::VantorDU:
      return program == Program::MsgManager
                 ? "No Available Vantor Dll/USB Detected, Insert Device and Refresh"
                 : "No Available Vantor DLL/USB Detected, Insert Device and Refresh";
    default:
      return "No Available ComPorts Detected, See Windows Device Manager";
  }
}

// It has the same cases as noPortStatus, but the Vantor D/U text is the same for both programs.
std::string_view noPortHint(AdapterModel model) {
  switch (model) {
    case AdapterModel::VantorLX:
      return "No Available Vantor/LX Detected\rInsert Device and Refresh";
    case AdapterModel::Dorrit:
      return "No Available Dorrit Detected\rInsert Device and Refresh";
    case AdapterModel::VantorKX:
      return "No Available Vantor/KX Detected\rInsert Device and Refresh";
    case AdapterModel::VantorDU:
      return "No Available Vantor DLL/USB Detected\rInsert Device and Refresh";
    default:
      return "No Available ComPorts Detected\rSee Windows Device Manager";
  }
}

}  // namespace adapters
