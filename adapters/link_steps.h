#pragma once
// Opening and closing an ASCII link, as ordered steps: write these bytes, set this rate, pause
// this long, start the watchdog. The open's two parts are built here once, from a plan of what
// differs between the programs and the bus API (their pauses, their initialisation commands and
// their order, their watchdog intervals, their failure texts); `AsciiLink` carries any list out.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/adapter_models.h"
#include "adapters/ascii_protocol.h"
#include "adapters/warning_report.h"
#include "platform/clock.h"

namespace adapters {

enum class LinkStepKind {
  OpenPort,             // open the selected port at BaudRate with the program's line settings
  StartReader,          // create and start the serial reader
  Write,                // write Bytes in one write
  SetBaudRate,          // switch the host port to BaudRate
  Pause,                // block for Milliseconds
  AwaitPrompt,          // the assembler's "*" now starts the program's initialisation
  StopAwaitingPrompt,   // the initialisation has begun: a second "*" starts nothing
  SetWatchdogInterval,  // the watchdog's interval := Milliseconds, running or not as it was
  StartWatchdog,        // start the watchdog afresh with the interval it has
  StopWatchdog,
  HaltReader,  // if the reader runs: halt it
  ClosePort,   // if the port is open: close it, then pause Milliseconds
  ShowStatus,  // the program's status line (or events pane) := Text
};

// What a failure of the step means. Each program carries it out in its own way.
enum class StepFailure {
  Ignored,         // the sequence goes on
  AbortsOpen,      // the link is torn down and `Failure` shown; the sequence ends
  LeftToWatchdog,  // the port could not be opened: the watchdog is started and its expiry opens
                   // again, without a word; the sequence ends. A port that opened but refused
                   // its line settings aborts the open instead (it would refuse them again).
  ClosesPort,      // the close command could not be written: the port is closed at once; the
                   // sequence ends
};

struct LinkStep {
  LinkStepKind Kind = LinkStepKind::Pause;
  std::string Bytes;
  int BaudRate = 0;
  platform::Millis Milliseconds = 0;
  std::string Text;
  StepFailure OnFailure = StepFailure::Ignored;
  // What the program shows when this step's failure ends the sequence (an open port refusing its
  // settings counts as a failure of OpenPort). None: the program's usual report.
  std::optional<WarningReport> Failure;
  bool operator==(const LinkStep&) const = default;
};

LinkStep openPortStep(int baud, std::optional<WarningReport> settingsRefused = std::nullopt);
LinkStep writeStep(std::string bytes, StepFailure onFailure = StepFailure::Ignored,
                   std::optional<WarningReport> failure = std::nullopt);
LinkStep setBaudRateStep(int baud, StepFailure onFailure = StepFailure::Ignored,
                         std::optional<WarningReport> failure = std::nullopt);
LinkStep pauseStep(platform::Millis ms);
LinkStep setWatchdogIntervalStep(platform::Millis ms);
LinkStep showStatusStep(std::string_view text);
// A step that needs nothing but its kind (StartReader, AwaitPrompt, StartWatchdog, ...).
LinkStep plainStep(LinkStepKind kind);

// The reset at the two rates the handshake goes through: the reset characters at the rate the
// port opened with, then at 57,600, each followed by the adapter's pause, then the port set to
// the link's 19,200, whose failure ends the open with `linkRateRefused`. `settleMs` (none when
// 0) is a pause of the program's own after the 57,600 setting.
std::vector<LinkStep> resetAtTwoRatesSteps(platform::Millis settleMs = 0,
                                           std::optional<WarningReport> linkRateRefused = {});

// A change of the link's rate after the handshake: the adapter's command, the pause the adapter
// needs to switch when the command has gone, and the port's own rate; none for 19,200, where
// every link starts.
void appendRateChangeSteps(std::vector<LinkStep>& steps, int baud,
                           StepFailure onFailure = StepFailure::Ignored);

// The open's handshake, from the port's opening to the wait for "*": resets at 115,200, 57,600
// and 19,200 baud reach an adapter that an earlier link left at a higher rate; the last one is
// answered with "*".
struct HandshakePlan {
  // The watchdog's interval for each attempt. When set, a port an earlier attempt left open is
  // closed first (the reader, then the port), and the interval set before the port opens.
  std::optional<platform::Millis> AttemptWatchdogMs;
  // The line when the port opens but refuses its settings.
  std::optional<WarningReport> SettingsRefused;
  // A pause of the program's own after the reader starts, after the 57,600 setting and before
  // the last reset (none when 0).
  platform::Millis SettleMs = 0;
  // The line when the port refuses the link's 19,200.
  std::optional<WarningReport> LinkRateRefused;
  // How long the watchdog waits for "*", set before the last reset (and its settle pause) when
  // `PromptWaitBeforeLastReset`, else after it.
  platform::Millis PromptWaitMs = 0;
  bool PromptWaitBeforeLastReset = false;
  // The line when the last reset cannot be written.
  std::optional<WarningReport> LastResetRefused;
  // What the status line (or events pane) then says; nothing when empty.
  std::string Status;
};
std::vector<LinkStep> handshakeSteps(const HandshakePlan& plan);

// The order the initialisation commands go in after the rate switch and "/F0".
enum class InitialisationOrder {
  // "/E0"; for the Vantor/QX group "/A1", the clock, the bus time-out and the /INT monitor; then
  // the own slave address and general calls.
  FixedCommandsFirst,
  // The own slave address and general calls; for the Vantor/QX group the /INT monitor off and
  // the /INT output released, the clock, the bus time-out, then the /INT monitor.
  AddressFirst,
};

// The initialisation run on "*": the rate switch, the commands of the model and of the open's
// choices, then "/O\r", whose reply "/OCC" opens the link, under the watchdog.
struct InitialisationPlan {
  AdapterModel Model = AdapterModel::VantorNX;
  InitialisationOrder Order = InitialisationOrder::FixedCommandsFirst;
  // The watchdog's interval for the initialisation, set first; none: it keeps the prompt's.
  std::optional<platform::Millis> WatchdogMs;
  int BaudRate = kLinkBaud;
  // What a failure of the host port's switch to `BaudRate` ends.
  StepFailure RateRefused = StepFailure::Ignored;
  // The Vantor/QX group's clock and bus time-out (the text goes out as given); none: not sent.
  std::optional<AsciiClock> Clock;
  std::optional<std::string> BusTimeOut;
  // The /INT monitor of the Vantor/QX group; none: the model has no /INT commands at all.
  std::optional<bool> IntMonitor;
  std::uint8_t OwnAddress = 0xFE;
  // None: general calls are not set.
  std::optional<bool> GeneralCall;
  // The line when "/O\r" cannot be written.
  std::optional<WarningReport> OpenRefused;
};
std::vector<LinkStep> initialisationSteps(const InitialisationPlan& plan);

// The port's part of a close, the same in both programs: the reset before close for the models
// that take one (Vantor/QX, /LX, /KX and Dorrit), then the reader, then the port, with their
// pauses. Each program adds what it does with its watchdog and its controls. The Message
// Manager resets only a port that is open (`portOpen`); the Message Center writes the reset and
// pauses whatever the port's state.
std::vector<LinkStep> closePortSteps(AdapterModel model, bool portOpen = true);

}  // namespace adapters
