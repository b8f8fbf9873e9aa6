/*
 * Builds the fixed texts the program prints for --help and --version; neither reads any state, so
 * both return the same string on every call.
 */
#include "msgmanager/rules/usage.h"

#include "vtlink/vtlink.h"

namespace msgmanager {

std::string usageText() {
  return "Usage: msgmanager [--help | --version]\n"
         "\n"
         "The Vantor Message Manager: one I2C master transmit, receive or transmit-then-receive\n"
         "at a time through a Vantor host adapter, the data the adapter sends when another\n"
         "master reads it, and its /INT output. Choose the adapter in the window that opens,\n"
         "press Open and choose its port in the setup dialog.\n"
         "\n"
         "Ports: port n is COMn in $VANTOR_PORT_DIR when that is set (vantor-sim publishes its\n"
         "adapter there), otherwise COM1-32 are /dev/ttyS0-31, COM33-64 /dev/ttyUSB0-31 and\n"
         "COM65-96 /dev/ttyACM0-31.\n"
         "Environment: VANTOR_UI=headless runs without a window (the program then ends at once),\n"
         "VANTOR_TRACE=1 traces every serial port operation on standard error.\n"
         "Log files of the link library go to $XDG_DATA_HOME/Orrin/Vantor Message Manager 5.5/\n"
         "Log Files/ (default $HOME/.local/share).\n";
}

std::string versionText() {
  // VANTOR_VERSION is joined to the surrounding literals at compile time, so it must expand to a
  // string literal; the result ends in a newline like the usage text.
  return "msgmanager " VANTOR_VERSION "\n";
}

}  // namespace msgmanager
