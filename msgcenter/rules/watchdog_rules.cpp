/*
 * Decides what a watchdog expiry means. A status line holding "Invalid Command" ends the link with
 * an invalid-command warning; otherwise adapters::resyncStep decides between reopening the link
 * and giving up with a time-out warning.
 */
#include "msgcenter/rules/watchdog_rules.h"

#include "adapters/resync.h"

namespace msgcenter {

namespace {

constexpr std::string_view kInvalidCommandMark = "Invalid Command";

}  // namespace

WatchdogExpiry watchdogExpiry(std::string_view statusLine, int resyncAttempt,
                              bool messageOutstanding) {
  WatchdogExpiry expiry;
  // Checked before the resync count, so it wins at any attempt and restarts the next resync
  // sequence at 1.
  if (statusLine.find(kInvalidCommandMark) != std::string_view::npos) {
    expiry.Ending = WatchdogEnding::InvalidCommand;
    expiry.BoxText = "INVALID COMMAND DETECTED\r\rPossible Cause:\r\rWrong Device Selected.";
    expiry.StatusText = "<< INVALID COMMAND DETECTED - Possible Cause: Wrong Device Selected. >>";
    expiry.NextResyncAttempt = 1;
    expiry.ClearsPendingOperation = true;
    expiry.Report = RunReport::LinkLost;
    return expiry;
  }
  // resyncStep gives, for the attempt just made, the next attempt number and whether to reopen.
  const adapters::ResyncStep step = adapters::resyncStep(resyncAttempt);
  expiry.NextResyncAttempt = step.NextAttempt;
  if (step.Reopen) {
    expiry.Ending = WatchdogEnding::Resynchronize;
    expiry.StatusText = adapters::resyncAttemptLine(resyncAttempt);
    // The message that was out is skipped once the link is back: it did not complete.
    expiry.Report = messageOutstanding ? RunReport::ErrorReport : RunReport::None;
  } else {
    expiry.Ending = WatchdogEnding::TimeOut;
    expiry.BoxText = adapters::kTimeOutWarningText;
    expiry.StatusText = adapters::kTimeOutLine;
    expiry.ClearsPendingOperation = true;
    expiry.Report = RunReport::LinkLost;
  }
  return expiry;
}

}  // namespace msgcenter
