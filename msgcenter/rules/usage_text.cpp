/*
 * Returns the help text for -h and --help. It explains that arguments apply in order and only
 * after a model that allows them, lists the options each adapter model accepts, and covers the
 * unattended-run arguments, the environment variables and the meaning of exit statuses 0, 1 and 2,
 * the values of kExitCompleted, kExitErrorReport and kExitLinkLost.
 */
#include "msgcenter/rules/command_line.h"

namespace msgcenter {

// The raw string literal keeps every line break and space as written and interprets no escapes.
// Its text starts right after the opening parenthesis, so there is no leading blank line, and it
// ends with the line break before the closing delimiter. The model names listed under each option
// are literal text and change only when edited here.
std::string usageText() {
  return R"(Usage: msgcenter [ARGUMENT]...
Vantor Message Center: edit, load, save and send lists of I2C master messages
through a Vantor adapter.

Arguments are not case-sensitive and are applied in the order given. Options
that depend on the adapter model apply only after a model argument that allows
them; anything not applied is reported in the error window and skipped.

Adapter model (without one, the adapter chooser is shown; Vantor is preselected):
  VANTOR  VANTORDLL/USB  VARIABLE  VANTOR/NX  VANTOR/QX  VANTOR/LX  VANTOR/KX
  DORRIT
Port:
  COMn            the port numbered n in the port list (every argument that
                  begins with "COM" is taken as a port); with AUTOOPEN the link
                  opens on this port or not at all
Serial rate:
  BAUD19200       any model
  BAUD57600       Vantor/QX, Vantor/LX, Vantor/KX, Dorrit
  BAUD115200      Vantor/QX, Vantor/LX, Vantor/KX, Dorrit
Bus clock:
  CLOCK12.5K      Vantor, Vantor D/U
  CLOCK100K       Vantor, Vantor D/U, Vantor/NX, Vantor/QX, Vantor/LX,
                  Vantor/KX, Dorrit
  CLOCK23K  CLOCK86K  CLOCK400K
                  Vantor/QX, Vantor/LX, Vantor/KX, Dorrit
  VCLOCK=<rate>HZ Variable: the bus clock in Hz, 451 to 57787
/INT signal:
  MONITOR/INT     Vantor/QX, Vantor/LX, Vantor/KX
  BEEPON/INT      beep on /INT assert (Vantor/QX, Vantor/LX, Vantor/KX)
Stop and beep on adapter reports:
  STOPONBUSY  STOPONARBLOSS  STOPONNAK  BEEPONBUSY  BEEPONARBLOSS  BEEPONNAK
Unattended runs:
  AUTOLOAD=<file> load this message list at start; an argument that contains
                  ".iml" (and does not begin with "COM") is loaded the same way
  AUTOSAVE=<file> save the list, with the data read from slaves, before exit
  AUTOOPEN        open the link, on the port named if one is: a port that is
                  not in the list ends the run with 2 before any port is opened
  AUTOSEND        send the list once the link is open
  AUTOEXIT        exit when the list has been sent; without AUTOOPEN, exit
                  right after loading and saving
  -h, --help      print this text and exit
  --version       print the version and exit

Exit status of a run with AUTOEXIT (it always ends by itself; a list that
would wait for a user is stopped, and the list is still saved):
  0  every message of the list completed
  1  the list ran, but at least one message ended in an error report (a bus
     fault, a message refused or not sent, an adapter still busy after 100
     resends, nothing to send), or the list file could not be loaded or saved
  2  the link could not be opened or was lost (no adapter at the port, a port
     named that is not there, a silent adapter, the link closed by a fault)

Environment:
  VANTOR_UI=headless  run without windows: message boxes and error windows go
                      to standard error and get their default answer; every
                      change of the status line goes to standard output, one
                      line each, after the time of day (hh:mm:ss.mmm)
  VANTOR_PORT_DIR     a folder whose entries COM1 to COM99 are the ports
                      (the simulator vantor-sim publishes its port there)

Example:
  msgcenter VANTOR COM3 AUTOLOAD=list.iml AUTOOPEN AUTOSEND AUTOSAVE=out.iml AUTOEXIT
)";
}

}  // namespace msgcenter
