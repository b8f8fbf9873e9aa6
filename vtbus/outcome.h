#pragma once
// How every step of the bus ends: a code of vtbus.h (0 when it succeeded) and, for a failure, a
// text that says what failed where ("COM9 cannot be opened: ..."), for VTBusLastError.

#include <string>
#include <utility>

namespace vtbus {

struct Outcome {
  int Code = 0;
  std::string Text;

  bool isOk() const { return Code == 0; }
  static Outcome success() { return {}; }
  static Outcome failure(int code, std::string text) { return {code, std::move(text)}; }
};

}  // namespace vtbus
