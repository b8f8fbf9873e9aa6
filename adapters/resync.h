#pragma once
// Resynchronisation of an ASCII link: when a reply does not come, the program closes the port
// and opens the link again, up to ten times in a row, and then gives up with the time-out
// warning. The texts and the count are the same in both programs; when the watchdog fires and
// what the programs do around it are their own.

#include <string>
#include <string_view>

namespace adapters {

inline constexpr int kResyncAttempts = 10;
// Set after a user's Close or Stop, so that a later expiry gives up at once.
inline constexpr int kResyncGivenUp = kResyncAttempts + 1;

// "<< COMMUNICATION TIME-OUT (" + attempt + " of 10): Attempting to Resynchronize... >>"
std::string resyncAttemptLine(int attempt);

// The box (caption "Warning") when the attempts are used up; "\r" is a line break.
inline constexpr std::string_view kTimeOutWarningText =
    "COMMUNICATION TIME-OUT DETECTED\r\rPossible Conditions:\r\r1) I2C Clock (SCL) Line LOW "
    "(I2C Clock stretch in progress).\r2) Adapter Not Responding.\r\rCheck I2C Pull-Ups, Slave "
    "Device, Comm Port, Power, Cables, Adapter Type...";
// The line that stays after the box.
inline constexpr std::string_view kTimeOutLine =
    "<< TIME-OUT: Check I2C Pull-Ups, Slave Device, Comm Port, Power, Cables, Adapter Type... >>";

// What a watchdog expiry does with the attempt count.
struct ResyncStep {
  bool Reopen = false;  // false: the attempts are used up; warn and start counting again
  int NextAttempt = 1;
};
ResyncStep resyncStep(int attempt);

}  // namespace adapters
