#pragma once
// The adapter family both programs serve: which transport each model uses, its serial and clock
// rates, its /INT features, how its port is found, and what discovery reports when it finds no
// port. There is no "current model" here: each program's checked radio button is that.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "adapters/ascii_protocol.h"

namespace adapters {

enum class AdapterModel {
  Vantor,
  VantorDU,
  VarClk,
  VantorNX,
  VantorQX,
  VantorLX,
  Dorrit,
  VantorKX
};

enum class Transport { Frame, Ascii };

// The frame-based models' fixed pair of bus clocks.
enum class FrameClock { k12_5kHz, k100kHz };

// One model's row. A row lists only what differs from these defaults. What a program shows for
// a model (its radio button, chooser button, hints and handlers) is the program's own: the two
// programs' hints differ, and each maps a model to its own controls.
struct AdapterModelInfo {
  AdapterModel Model;
  // Both programs caption the model's choice with it.
  std::string_view Caption;
  // Qualified: the field is named as its type.
  adapters::Transport Transport = adapters::Transport::Ascii;
  bool InMsgManager = true;
  // Not among the model choices: reached only from the Message Center's command line.
  bool HiddenChoice = false;
  // Set by the model's choice; every link starts at kLinkBaud.
  int BaudRate = kLinkBaud;
  // Offered while the link is closed; empty: the baud rate menu is hidden.
  std::vector<int> BaudChoices = {kLinkBaud};
  std::vector<FrameClock> FrameClocks = {};
  std::vector<AsciiClock> AsciiClocks = {};
  // The clock comes from the variable clock dialog instead of a fixed set.
  bool VariableClock = false;
  bool LogsMenu = false;
  // The /INT group, Send On /INT and Beep On /INT.
  bool IntControls = false;
  // The USB product whose adapters discovery lists; none: every port that opens.
  std::optional<std::uint16_t> UsbProduct = std::nullopt;
};

// One row per model, in the order of AdapterModel.
std::span<const AdapterModelInfo> adapterModels();
const AdapterModelInfo& modelInfo(AdapterModel model);

bool isAsciiModel(AdapterModel model);
// Vantor/QX, /LX, /KX and Dorrit: the models with a clock, time-out and reset before close.
bool isQxGroup(AdapterModel model);
bool hasUsbDiscovery(AdapterModel model);

// Status text and port list hint when discovery finds no port ("\r" is a line break in the
// hint).
std::string_view noPortStatus(AdapterModel model, Program program);
std::string_view noPortHint(AdapterModel model);

}  // namespace adapters
