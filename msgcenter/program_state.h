#pragma once
// The Message Center's program-wide state: one instance, owned by the main window, used only on
// the main thread. Everything else the program knows lives in the main window's controls (the
// message list in the grid, the options in their check boxes).

#include <cstdint>
#include <string>

#include "msgcenter/message_row.h"
#include "msgcenter/unattended_run.h"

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

  // What the error window shows when it is next opened.
  std::string ErrorText;

  // The message the grid and the message editor exchange; it outlives every use of the editor,
  // so the editor opens with the message last loaded or stored.
  msgcenter::EditedMessage EditedMessage;

  // What an unattended run saw, for its exit status.
  UnattendedRunRecorder RunReports;

  // The link work adds here the serial port, the reader with its running flag, the response
  // assembler (which holds the flag that the open handshake waits for "*"), the link record
  // and the log file path.
};

}  // namespace msgcenter
