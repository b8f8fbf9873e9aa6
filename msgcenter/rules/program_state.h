#pragma once
// The Message Center's program-wide state: one instance, owned by the main window, used only on
// the main thread. Everything else the program knows lives in the main window's controls (the
// message list in the grid, the options in their check boxes).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "adapters/ascii_protocol.h"
#include "adapters/com_thread.h"
#include "msgcenter/rules/message_row.h"
#include "msgcenter/rules/unattended_run.h"
#include "platform/serial_port.h"
#include "vtlink/vtlink.h"

namespace msgcenter {

struct ProgramState {
  // The ASCII message written and not yet answered: "MTx", "MRx" or "".
  std::string PendingOperation;
  // Number of the next time-out resynchronisation attempt; 11 ends the attempts.
  int ResyncAttempt = 1;

  // The variable clock model's control value, 0 to 254.
  int VarClockControl = 0;

  // The user's data folders, each with a trailing "/"; empty: the current folder.
  std::string MessageListFolder;
  std::string AutomationFolder;
  std::string LogFilesFolder;

  // The unattended run the command line asked for.
  std::string AutoLoadFileName;
  std::string AutoSaveFileName;
  bool AutoOpenPending = false;
  bool AutoSendPending = false;
  bool AutoExitMode = false;
  // The next steps of the exit chain, consumed by Timer1's next tick.
  bool AutoExitClosePending = false;
  bool AutoExitQuitPending = false;

  // Sequencer: 100 ms ticks left before the next message, compared unsigned.
  std::uint32_t DelayTicks = 0;
  bool SendOnIntPending = false;
  // Resends of the current message in a row, after busy or arbitration loss reports.
  int RetriesInARow = 0;

  // What the error window shows when it is next opened.
  std::string ErrorText;

  // The message the grid and the message editor exchange; it outlives every use of the editor,
  // so the editor opens with the message last loaded or stored.
  msgcenter::EditedMessage EditedMessage;

  // What an unattended run saw, for its exit status.
  UnattendedRunRecorder RunReports;

  // ---- The link ----------------------------------------------------------------------------
  // An ASCII model's port, and its reader: made at each open, halted before the port closes.
  // (Declared in this order so that the reader goes before the port it reads.)
  platform::SerialPort SerialPort;
  std::unique_ptr<adapters::TComThread> Reader;
  // The ASCII replies as lines; it also holds the flag that the open handshake waits for "*".
  // The main window makes it with its line handler and its initialisation step.
  std::optional<adapters::ResponseAssembler> Assembler;
  // A frame-based model's open parameters, and the log file path the record points to, which
  // must outlive the link.
  I2CLinkRecord LinkRecord{};
  std::string LogFilePath;

  // Bytes the reader has handed over since the program started: what arrived from the
  // adapter, for a test or a soak that checks nothing is lost.
  std::uint64_t ReceivedByteCount = 0;

  bool ReaderRunning() const { return Reader != nullptr && Reader->Running(); }
};

}  // namespace msgcenter
