#pragma once
// The steps of a link sequence as text, one line per step, so that a test's expected sequence
// reads like the wire: "write /F0\\r", "baud 19200 [or abort]", "pause 50". A step's failure
// report, when it names one, follows as "[or abort: text]" or "[or close port: text]".

#include <string>
#include <string_view>
#include <vector>

#include "adapters/link_steps.h"

namespace adapters::testing {

std::string describe(const LinkStep& step);
std::vector<std::string> describe(const std::vector<LinkStep>& steps);

}  // namespace adapters::testing
