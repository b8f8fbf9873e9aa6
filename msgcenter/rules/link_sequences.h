#pragma once
// Opening and closing the link, as ordered steps the main window carries out one after the
// other: write these bytes, set this rate, pause this long, start the watchdog. The window owns
// the port, the reader, the line assembler and the watchdog; these lists say what to do with
// them and in which order, and what a failure of each step means.

#include <string>
#include <string_view>
#include <vector>

#include "adapters/adapter_models.h"
#include "msgcenter/rules/link_options.h"
#include "msgcenter/rules/warning_report.h"
#include "platform/clock.h"

namespace msgcenter {

enum class LinkStepKind {
  OpenPort,             // open the selected port at BaudRate with the program's line settings
  StartReader,          // create and start the serial reader
  Write,                // write Bytes in one write
  SetBaudRate,          // switch the host port to BaudRate
  Pause,                // block for Milliseconds
  AwaitPrompt,          // the assembler's "*" now starts the initialisation
  StopAwaitingPrompt,   // the initialisation has begun: a second "*" starts nothing
  SetWatchdogInterval,  // Timer2's interval := Milliseconds, running or not as it was
  StartWatchdog,        // start Timer2 with the interval it has
  StopWatchdog,
  HaltReader,  // if the reader runs: halt it
  ClosePort,   // if the port is open: close it, then pause Milliseconds
  ShowStatus,  // the status line := Text
};

enum class StepFailure {
  Ignored,         // the sequence goes on
  AbortsOpen,      // close the port, show `openNotAcceptedWarning()`; the sequence ends
  LeftToWatchdog,  // the port could not be opened: start the watchdog with
                   // kWatchdogPortRetryMs and end the sequence, without a word; the expiry
                   // opens again. A port that opened but refused its settings aborts the open.
  ClosesPort,      // "/C\r" could not be written: `ClosePortAndReset`, the status line says
                   // kLinkClosed; the sequence ends
};

struct LinkStep {
  LinkStepKind Kind = LinkStepKind::Pause;
  std::string Bytes;
  int BaudRate = 0;
  platform::Millis Milliseconds = 0;
  std::string Text;
  StepFailure OnFailure = StepFailure::Ignored;
  bool operator==(const LinkStep&) const = default;
};

// `OpenAsciiLink` from the port's opening to the wait for "*": the three resets at 115,200,
// 57,600 and 19,200 baud reach an adapter that an earlier link left at a higher rate. The
// window resets the line assembler before the first step.
std::vector<LinkStep> asciiOpenSteps();

// `InitAsciiAdapter`, run when "*" arrives while it is awaited: the rate switch, the fixed
// steps, the model's clock, time-out and /INT monitor commands, the own slave address, and
// "/O\r", whose reply "/OCC" opens the link.
std::vector<LinkStep> asciiInitSteps(adapters::AdapterModel model, const LinkOptions& options);

// The port's part of `ClosePortAndReset`: the reset before close for the models that take one,
// the reader, the port, and the watchdog, stopped with its interval back at 10000 ms (nothing is
// awaited from a closed port). The window then returns its controls to the closed state.
std::vector<LinkStep> closePortSteps(adapters::AdapterModel model);

// "Close Link" on an ASCII model, after `ResyncAttempt` := 11 and `PendingOperation` := "":
// "/C\r" is written, the status line says so, and the watchdog (with the interval it has) runs
// until "/CCC" comes.
std::vector<LinkStep> asciiCloseSteps();

// The status line texts of the link's life.
inline constexpr std::string_view kAttemptingToOpenFrameLink = "<<Attempting to Open Vantor Link>>";
inline constexpr std::string_view kAttemptingToOpenLink = "<<Attempting to Open Link>>";
inline constexpr std::string_view kLinkOpen = "<<Link Open>>";
inline constexpr std::string_view kAttemptingToCloseLink = "<<Attempting to Close Link>>";
// The frame-based close shows this, unframed, while the library closes.
inline constexpr std::string_view kAttemptingToCloseFrameLink = "Attempting to Close Link";
inline constexpr std::string_view kLinkClosed = "<<Link Closed>>";

// A refused `I2COpen`, refused line settings, or a failed write of the final resets or "/O\r".
WarningReport openNotAcceptedWarning();

}  // namespace msgcenter
