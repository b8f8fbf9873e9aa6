#pragma once
// The Message Center's program-wide state: one instance, owned by the main window, used only on
// the main thread. Everything else the program knows lives in the main window's controls (the
// message list in the grid, the options in their check boxes).
//
// The chosen model is held here, not in the device group: a model's click handler records it,
// every decision reads it, and the group's radio buttons only show it.

#include <cstdint>
#include <optional>
#include <string>

#include "adapters/adapter_models.h"
#include "adapters/ascii_link.h"
#include "msgcenter/rules/message_row.h"
#include "msgcenter/rules/unattended_run.h"
#include "vtlink/vtlink.h"

namespace msgcenter {

enum class DeferredStep {
  None,                  // a message's delay tick, if any
  AutoSendPending,       // press Send (the command line's AUTOSEND, once the link is open)
  AutoExitClosePending,  // save the list to AUTOSAVE and close the link
  AutoExitQuitPending,   // end the program
};

struct ProgramState {
  // The adapter model chosen; Vantor/NX, whose button the window's design checks, until the
  // first choice.
  adapters::AdapterModel Model = adapters::AdapterModel::VantorNX;
  // The transport of the link opened last, fixed when it opens: its reports are routed by it,
  // and the model cannot change until the link is closed again.
  adapters::Transport LinkTransport = adapters::Transport::Frame;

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
  bool AutoExitMode = false;
  // What Timer1's next tick does besides counting a message's delay: AUTOSEND's Send once the
  // link is open, and the exit chain's steps. One at a time: a later step replaces an earlier.
  DeferredStep NextStep = DeferredStep::None;

  // Sequencer: 100 ms ticks left before the next message, compared unsigned.
  std::uint32_t DelayTicks = 0;
  // Send On /INT: /INT was asserted while a list was out; the list starts again at its end.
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

  // Timer1's next tick runs `step` (the window then starts Timer1).
  void deferStep(DeferredStep step) {
    NextStep = step;
    DelayTicks = 1;
  }

  // ---- The link ----------------------------------------------------------------------------
  // An ASCII model's port, reader and line assembler; the main window makes it in its creation
  // step with its line handler and its initialisation step.
  std::optional<adapters::AsciiLink> Link;
  // A frame-based model's open parameters, and the log file path the record points to, which
  // must outlive the link.
  I2CLinkRecord LinkRecord{};
  std::string LogFilePath;
};

}  // namespace msgcenter
