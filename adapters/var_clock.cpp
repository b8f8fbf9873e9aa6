/*
 * Converts between the 8-bit control value and the bus clock rate, both ways by rounded-down
 * integer division.
 */
#include "adapters/var_clock.h"

#include <algorithm>

namespace adapters {

namespace {
constexpr std::uint64_t kClockBase = 11095200;
constexpr std::uint64_t kDivider = 96;
}  // namespace

std::uint32_t varClockRateHz(int control) {
  const int value = std::clamp(control, kMinVarClockControl, kMaxVarClockControl);
  return static_cast<std::uint32_t>(kClockBase / ((256 - value) * kDivider));
}

std::optional<int> varClockControlFor(std::uint32_t rateHz) {
  if (rateHz == 0)
    return std::nullopt;
  // 64-bit: rate x 96 overflows 32 bits for rates past 44 MHz.
  const std::uint64_t quotient = kClockBase / (rateHz * kDivider);
  // Example: 450 Hz gives 11095200 / 43200 = 256, control 0; 115576 Hz gives 0, so 256 is past 254
  // and refused.
  if (quotient > 256 || 256 - quotient > static_cast<std::uint64_t>(kMaxVarClockControl)) {
    return std::nullopt;
  }
  return static_cast<int>(256 - quotient);
}

}  // namespace adapters
