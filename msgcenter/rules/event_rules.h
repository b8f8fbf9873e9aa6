#pragma once
// What `HandleAdapterEvent` does with each report of the adapter: the event codes of both
// transports (the link library's, and those the ASCII replies stand for), and the ASCII replies
// that are handled directly. Each rule says what to show, whether to beep, what happens to the
// list and the link, and how the report counts for an unattended run. The window carries the
// rule out in the order given with `EventFollowUp`.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "adapters/ascii_protocol.h"
#include "adapters/warning_report.h"
#include "msgcenter/rules/unattended_run.h"

namespace msgcenter {

// The message number on which the application's message hook takes event codes (wParam).
inline constexpr std::uint32_t kAdapterEventMessage = 1024;

// The Beep On and Stop On boxes, and Send On /INT, as the window's check boxes hold them.
struct EventOptions {
  bool BeepOnBusy = false;
  bool BeepOnArbLoss = false;
  bool BeepOnNak = false;
  bool BeepOnAlert = false;
  bool BeepOnBusError = false;
  bool StopOnBusy = false;
  bool StopOnArbLoss = false;
  bool StopOnNak = false;
  bool StopOnBusError = false;
  bool SendOnAlert = false;  // Send On /INT
};

enum class BeepBox { None, BeepOnBusy, BeepOnArbLoss, BeepOnNak, BeepOnBusError };
enum class StopOnBox { None, StopOnBusy, StopOnArbLoss, StopOnNak, StopOnBusError };

// After `ResyncAttempt` := 1, `PendingOperation` := "" when the rule says so, and the beep:
enum class EventFollowUp {
  // Only the status text.
  None,
  // 273. Status; watchdog interval 5000 ms, not started; controls to the open state; then
  // `ResumeAfterOpen`.
  LinkOpened,
  // 274. `ClosePortAndReset`; the warning box; then the status text (the warning's).
  LinkLost,
  // 275, 278. Status; then `retryRule`.
  RetryRule,
  // 276, 277. Status; then `advanceRule`.
  AdvanceRule,
  // 279. Status; enable and focus `MasterTxBtn`; a running list stays halted for the user.
  HaltForUser,
  // 280. Status; `AdvanceAfterMessage`.
  MessageComplete,
  // 281. Status; store the received data in the current row; `AdvanceAfterMessage`.
  StoreReceivedData,
  // 529. Status; frame-based: fetch the slave message (at most kSlaveMessageFetchLimit bytes)
  // and drop it.
  DropSlaveMessage,
  // 530. Status; answer with one byte 0xFF (`slaveAnswerCommand()` on an ASCII model; a failed
  // write closes the port with `slaveAnswerFailedWarning()`).
  AnswerSlaveRequest,
  // Any code the program does not know. Status; the grid's drag mode becomes manual.
  Unsupported,
};

struct EventRule {
  std::string StatusText;
  bool ClearsPendingOperation = false;
  BeepBox Beep = BeepBox::None;
  StopOnBox StopOn = StopOnBox::None;
  EventFollowUp FollowUp = EventFollowUp::None;
  std::optional<adapters::WarningReport> Warning;  // LinkLost
  // How the report counts when nothing else is decided (the retry rule decides for itself).
  RunReport Report = RunReport::None;
};

EventRule eventRule(std::uint16_t code);

bool beeps(BeepBox box, const EventOptions& options);
bool stops(StopOnBox box, const EventOptions& options);

// What the list does after a busy or arbitration loss report, and after a bus error or a slave
// that did not acknowledge.
enum class ListStep {
  StopSending,          // a Stop On box is checked
  RetryCurrentMessage,  // the same message again after 100 ms
  SelectFirstRow,       // not sending: only row 0 is selected
  AdvanceAfterMessage,  // on with the next message (row 0 when not sending)
};

struct ListDecision {
  ListStep Step = ListStep::AdvanceAfterMessage;
  RunReport Report = RunReport::None;
};

// Busy and arbitration loss repeat the message without limit unless their Stop On box is
// checked. A message that is repeated has not ended; one that is not has ended in the report.
// (An unattended run, with no one to press Stop, gives the message up after
// kUnattendedRetryLimit resends in a row.)
ListDecision retryRule(StopOnBox box, const EventOptions& options, bool sending);
// An AUTOEXIT run resends one message at most this often in a row (at least 10 s, a resend
// 100 ms after each report) before it counts as an error report and the list stops: an
// adapter that stays busy must not keep a batch run from ending.
inline constexpr int kUnattendedRetryLimit = 100;

// A bus error or a missing acknowledge skips the message unless its Stop On box is checked;
// either way the message has ended in the report.
ListDecision advanceRule(StopOnBox box, const EventOptions& options);

// ---- Received data -------------------------------------------------------------------------

// The data text of an ASCII "/MRC" line: the two characters of each byte exactly as received
// (no case change), each followed by ",".
std::string asciiReceivedDataText(std::string_view line);
// The data text of the bytes the library handed over: two upper-case hexadecimal digits and
// "," per byte.
std::string frameReceivedDataText(std::span<const std::uint8_t> bytes);
// The bytes of a frame-based receive that count: the record's `MasterRxMsgSize`, but never more
// than `I2CGetMasterRxMsg` copied, so nothing beyond the fetched bytes is ever read.
std::size_t frameReceivedByteCount(std::uint32_t masterRxMsgSize, std::uint32_t copied);

// `I2CGetMasterRxMsg` is asked for at most this many bytes.
inline constexpr std::uint32_t kMasterMessageFetchLimit = 999;
// `I2CGetSlaveRxMsg` is asked for at most this many; the message is dropped anyway.
inline constexpr std::uint32_t kSlaveMessageFetchLimit = 1;

// ---- Slave requests ------------------------------------------------------------------------

// The one byte the adapter sends when another master reads it.
inline constexpr std::uint8_t kSlaveAnswerByte = 0xFF;
std::string slaveAnswerCommand();  // "/S~FF\r"
adapters::WarningReport slaveAnswerFailedWarning();

// ---- ASCII replies handled directly ----------------------------------------------------------

enum class ReplyAction {
  None,         // "/BC0" to "/BC2"
  ShowStatus,   // StatusText
  LinkClosed,   // "/CCC": `PendingOperation` := ""; `ClosePortAndReset`; status;
                // `AutoExitAfterClose` under AUTOEXIT
  RxOverflow,   // "/I90": `ClosePortAndReset`; the warning box; its status
  IntAsserted,  // "/NSA": beep if Beep On /INT; lamp red; status; `SendOnInterrupt` if Send On
                // /INT is checked
  IntReleased,  // "/NSR": status; lamp white
};

struct ReplyRule {
  // Taken from the reply table: the replies that end the wait stop `Timer2` before anything.
  bool StopsWatchdog = false;
  ReplyAction Action = ReplyAction::None;
  std::string StatusText;  // an unrecognised line: the whole line as received
  std::optional<adapters::WarningReport> Warning;
  RunReport Report = RunReport::None;
};

// For a line whose token stands for no event code. (A line that stands for one stops `Timer2`
// first when `adapters::endsWait(token)` says so, and then goes through `eventRule`.) These replies
// leave `ResyncAttempt` alone, and the two "Invalid Command" texts stay in the status line for the
// watchdog to read.
ReplyRule replyRule(const adapters::ResponseLine& line);

}  // namespace msgcenter
