/*
 * Attempts 1 to 10 reopen and count up; 11, the given-up mark, warns and restarts at 1.
 */
#include "adapters/resync.h"

namespace adapters {

std::string resyncAttemptLine(int attempt) {
  return "<< COMMUNICATION TIME-OUT (" + std::to_string(attempt) + " of " +
         std::to_string(kResyncAttempts) + "): Attempting to Resynchronize... >>";
}

ResyncStep resyncStep(int attempt) {
  if (attempt <= kResyncAttempts) {
    return {.Reopen = true, .NextAttempt = attempt + 1};
  }
  return {.Reopen = false, .NextAttempt = 1};
}

}  // namespace adapters
