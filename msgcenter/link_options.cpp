/*
 * Turns the Options menu's check marks into the next open's settings. Items are tested in order
 * and the first checked one wins; with none checked, the result is 19,200 baud.
 */
#include "msgcenter/link_options.h"

namespace msgcenter {

int checkedBaudRate(bool baud57600Checked, bool baud115200Checked) {
  if (baud57600Checked) {
    return 57600;
  }
  return baud115200Checked ? 115200 : 19200;
}

shared::AsciiClock checkedAsciiClock(bool k23Checked, bool k86Checked, bool k100Checked,
                                     bool k400Checked) {
  if (k23Checked) {
    return shared::AsciiClock::k23kHz;
  }
  if (k86Checked) {
    return shared::AsciiClock::k86kHz;
  }
  if (k100Checked) {
    return shared::AsciiClock::k100kHz;
  }
  // With no item checked, the clock falls back to 1000 kHz.
  return k400Checked ? shared::AsciiClock::k400kHz : shared::AsciiClock::k1000kHz;
}

}  // namespace msgcenter
