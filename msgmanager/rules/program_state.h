#pragma once
// The Message Manager's program-wide state: one instance for the whole run, owned by the main
// window, used only on the main thread, and given to the setup dialog, which edits it. The rest
// of what the program knows lives in its controls (the entry texts, the check boxes).
//
// The chosen model is held here, not in the device group: a model's click handler records it,
// every decision reads it, and the group's radio buttons only show it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "adapters/adapter_models.h"
#include "adapters/ascii_link.h"
#include "msgmanager/rules/link_sequences.h"
#include "vtlink/vtlink.h"

namespace msgmanager {

// The bytes the data entry texts become, and those a receive brings.
inline constexpr std::size_t kTxDataSize = 101;
inline constexpr std::size_t kRxDataSize = 301;
// The log name buffer the record points to: 257 characters and a terminator.
inline constexpr std::size_t kLogNameBufferSize = 258;

struct ProgramState {
  // The adapter model chosen; none before the chooser's first choice.
  std::optional<adapters::AdapterModel> Model;
  // The transport of the link opened last, fixed when it opens; the model cannot change until the
  // link is closed again.
  adapters::Transport LinkTransport = adapters::Transport::Frame;
  // What the setup dialog's "OK" chose for an ASCII open, which the initialisation sends.
  AsciiOpenChoices AsciiOpen;

  // The open parameters and the link's status, handed to I2COpen and refreshed by I2CGetStatus.
  I2CLinkRecord LinkRecord{.HostSlaveAddr = 0x6E};
  // The destination of master operations (8-bit form, bit 0 clear).
  std::uint8_t TargetAddress = 0x6E;
  // Number of the next time-out resynchronisation attempt.
  int ResyncAttempt = 1;
  // The ASCII master operation written most recently: "MTx", "MRx", "MTxRx" or "".
  std::string PendingOperation;
  // Caption of the button of the last master operation: "Master Tx", "Master Rx", "Master TxRx".
  std::string LastOperation;
  // The result of the latest write to the serial port.
  bool LastWriteOk = false;
  // The receive options captured when a master receive starts.
  int RxDoStop = 1;
  int RxDoNak = 1;
  // The result code of the latest frame-based master receive.
  std::uint32_t LastLibraryResult = 0;
  std::array<std::uint8_t, kTxDataSize> TxData{};
  std::array<std::uint8_t, kRxDataSize> RxData{};
  // The library's diagnostic log folder ("" : the working folder).
  std::string LogFolder;
  // The variable clock model's control value, 0 to 254.
  int VarClockControl = 0;
  // The text the record's LogFileName points to; it lives as long as the program.
  std::array<char, kLogNameBufferSize> LogFileName{};

  // An ASCII model's port, reader and line assembler; the main window makes it in its creation
  // step with its line handler and its "*" step.
  std::optional<adapters::AsciiLink> Link;

  bool frameModelSelected() const { return Model && !adapters::isAsciiModel(*Model); }
  bool asciiModelSelected() const { return Model && adapters::isAsciiModel(*Model); }
  // Vantor/QX and Vantor/LX: the models whose /INT output the program drives.
  bool intOutputModelSelected() const {
    return Model == adapters::AdapterModel::VantorQX || Model == adapters::AdapterModel::VantorLX;
  }
  // The link opened (or opening) is an ASCII one.
  bool asciiLink() const { return LinkTransport == adapters::Transport::Ascii; }
};

}  // namespace msgmanager
