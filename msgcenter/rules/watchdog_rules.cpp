#include "msgcenter/rules/watchdog_rules.h"

namespace msgcenter {

namespace {

constexpr std::string_view kInvalidCommandMark = "Invalid Command";

}  // namespace

WatchdogExpiry watchdogExpiry(std::string_view statusLine, int resyncAttempt,
                              bool messageOutstanding) {
  WatchdogExpiry expiry;
  if (statusLine.find(kInvalidCommandMark) != std::string_view::npos) {
    expiry.Ending = WatchdogEnding::InvalidCommand;
    expiry.BoxText = "INVALID COMMAND DETECTED\r\rPossible Cause:\r\rWrong Device Selected.";
    expiry.StatusText = "<< INVALID COMMAND DETECTED - Possible Cause: Wrong Device Selected. >>";
    expiry.NextResyncAttempt = 1;
    expiry.ClearsPendingOperation = true;
    expiry.Report = RunReport::LinkLost;
  } else if (resyncAttempt <= kResyncAttempts) {
    expiry.Ending = WatchdogEnding::Resynchronize;
    expiry.StatusText = "<< COMMUNICATION TIME-OUT (" + std::to_string(resyncAttempt) + " of " +
                        std::to_string(kResyncAttempts) + "): Attempting to Resynchronize... >>";
    expiry.NextResyncAttempt = resyncAttempt + 1;
    // The message that was out is skipped once the link is back: it did not complete.
    expiry.Report = messageOutstanding ? RunReport::ErrorReport : RunReport::None;
  } else {
    expiry.Ending = WatchdogEnding::TimeOut;
    expiry.BoxText =
        "COMMUNICATION TIME-OUT DETECTED\r\rPossible Conditions:\r\r1) I2C Clock (SCL) Line LOW "
        "(I2C Clock stretch in progress).\r2) Adapter Not Responding.\r\rCheck I2C Pull-Ups, Slave "
        "Device, Comm Port, Power, Cables, Adapter Type...";
    expiry.StatusText =
        "<< TIME-OUT: Check I2C Pull-Ups, Slave Device, Comm Port, Power, Cables, Adapter "
        "Type... >>";
    expiry.NextResyncAttempt = 1;
    expiry.ClearsPendingOperation = true;
    expiry.Report = RunReport::LinkLost;
  }
  return expiry;
}

}  // namespace msgcenter
