#pragma once
// The choices an open of the link reads: the Options menu's check marks, the /INT monitor box,
// the Logs menu's "Create Log File" and the variable clock's control value. The window reads its
// controls into one of these; the open sequences, the link record and the Options menu's
// captions are computed from it.

#include "adapters/adapter_models.h"
#include "adapters/ascii_protocol.h"

namespace msgcenter {

struct LinkOptions {
  // The checked item of the RS-232 submenu: 19200, 57600 or 115200.
  int BaudRate = 19200;
  // The checked item of the frame-based pair.
  adapters::FrameClock FrameClock = adapters::FrameClock::k100kHz;
  // The checked item of the ASCII set; k1000kHz also when none of the others is checked.
  adapters::AsciiClock AsciiClock = adapters::AsciiClock::k100kHz;
  bool IntMonitor = false;
  bool CreateLogFile = false;
  int VarClockControl = 0;
};

// The serial rate the RS-232 items choose. The 57,600 item is read first, as the open does.
int checkedBaudRate(bool baud57600Checked, bool baud115200Checked);

// The clock the ASCII items choose: the first of the 23, 86, 100 and 400 kHz items that is
// checked, else 1000 kHz.
adapters::AsciiClock checkedAsciiClock(bool k23Checked, bool k86Checked, bool k100Checked,
                                       bool k400Checked);

}  // namespace msgcenter
