#pragma once
// The texts and classes of the bus's codes: the link library's numbers, which the ASCII replies
// map onto as well, and the bus's own from 900. One table, so the C interface, the command-line
// tool and the Python package say the same about a code.

#include <string_view>

namespace vtbus {

enum class CodeClass {
  Ok,       // 0
  Bus,      // the bus reported a fault; the link is still open
  Link,     // the link could not be opened or was lost
  Request,  // refused before anything went on the bus
  Check,    // the bus worked, but a check of what it did failed
};

std::string_view codeText(int code);
CodeClass codeClass(int code);

}  // namespace vtbus
