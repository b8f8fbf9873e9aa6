/*
 * Turns the Options menu's check marks into the serial rate and the ASCII clock an open uses.
 * Items are tested in a fixed order, so the first checked one wins.
 */
#include "msgcenter/rules/link_options.h"

namespace msgcenter {

int checkedBaudRate(bool baud57600Checked, bool baud115200Checked) {
  if (baud57600Checked) {
    return 57600;
  }
  // 57,600 wins even when 115,200 is also checked; with neither checked the rate falls back to
  // 19,200.
  return baud115200Checked ? 115200 : 19200;
}

adapters::AsciiClock checkedAsciiClock(bool k23Checked, bool k86Checked, bool k100Checked,
                                       bool k400Checked) {
  if (k23Checked) {
    return adapters::AsciiClock::k23kHz;
  }
  if (k86Checked) {
    return adapters::AsciiClock::k86kHz;
  }
  if (k100Checked) {
    return adapters::AsciiClock::k100kHz;
  }
  return k400Checked ? adapters::AsciiClock::k400kHz : adapters::AsciiClock::k1000kHz;
}

}  // namespace msgcenter
