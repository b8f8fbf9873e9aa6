#pragma once
// The Message Center's link sequences, as the ordered steps of adapters/link_steps.h that the main
// window carries out: its open handshake and its initialisation (this program's plans for the
// open's builder), its close. A step that aborts the open names no report of its own: the Message
// Center's is always `openNotAcceptedWarning()`.

#include <string_view>
#include <vector>

#include "adapters/adapter_models.h"
#include "adapters/link_steps.h"
#include "adapters/warning_report.h"
#include "msgcenter/rules/link_options.h"

namespace msgcenter {

// `OpenAsciiLink` from the port's opening to the wait for "*": the three resets at 115,200,
// 57,600 and 19,200 baud reach an adapter that an earlier link left at a higher rate.
std::vector<adapters::LinkStep> asciiOpenSteps();

// `InitAsciiAdapter`, run when "*" arrives while it is awaited: the rate switch, the fixed
// steps, the model's clock, time-out and /INT monitor commands, the own slave address, and
// "/O\r", whose reply "/OCC" opens the link.
std::vector<adapters::LinkStep> asciiInitSteps(adapters::AdapterModel model,
                                               const LinkOptions& options);

// The port's part of `ClosePortAndReset`: the close of both programs (the reset before close for
// the models that take one, the reader, the port), then the watchdog, stopped with its interval
// back at 10000 ms (nothing is awaited from a closed port). The window then returns its controls
// to the closed state.
std::vector<adapters::LinkStep> closePortAndResetSteps(adapters::AdapterModel model);

// "Close Link" on an ASCII model, after `ResyncAttempt` := 11 and `PendingOperation` := "":
// "/C\r" is written, the status line says so, and the watchdog (with the interval it has) runs
// until "/CCC" comes.
std::vector<adapters::LinkStep> asciiCloseSteps();

// The status line texts of the link's life.
inline constexpr std::string_view kAttemptingToOpenFrameLink = "<<Attempting to Open Vantor Link>>";
inline constexpr std::string_view kAttemptingToOpenLink = "<<Attempting to Open Link>>";
inline constexpr std::string_view kLinkOpen = "<<Link Open>>";
inline constexpr std::string_view kAttemptingToCloseLink = "<<Attempting to Close Link>>";
// The frame-based close shows this, unframed, while the library closes.
inline constexpr std::string_view kAttemptingToCloseFrameLink = "Attempting to Close Link";
inline constexpr std::string_view kLinkClosed = "<<Link Closed>>";

// A refused `I2COpen`, refused line settings, or a failed write of the final resets or "/O\r".
adapters::WarningReport openNotAcceptedWarning();

}  // namespace msgcenter
