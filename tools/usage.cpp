#include "tools/command_line.h"

namespace tools {

std::string_view usageText() {
  return R"(Usage: vantor COMMAND [OPTIONS] [ARGUMENTS]
Drives a Vantor I2C host adapter from the shell, on any model.

Commands:
  ports [--model M]                   the ports an adapter can be opened on
  detect --model M --port N [--read]  probe the addresses 0x08 to 0x77 and print the grid
                                      ("--" where no slave answered)
  transfer --model M --port N MSG...  send the messages as one transfer and print each
                                      read as one line of bytes
  slave --model M --port N --address A [--respond BYTES]
                                      answer as a slave at A and print every message
                                      another master writes, until interrupted
  run --model M --port N LIST         send a list the Message Center saved (.iml), row by
                                      row, and check every read row that holds bytes
                                      against the bytes read; print what failed
  help                                this text

Messages (transfer): wLENGTH@ADDRESS followed by LENGTH data bytes, or rLENGTH@ADDRESS.
  vantor transfer --model qx --port 3 w1@0x50 0x00 r5@0x50
A repeated start goes between two messages, a stop after the last. @ADDRESS may be left out
after the first message. A data byte ending in = fills the rest of its message, one ending
in + or - counts up or down from it.

Addresses are 7-bit, 0x00 to 0x7f, as the Linux I2C tools write them. The Message Center and
the Message Manager show 8-bit addresses with the read/write bit: their A0 (the EEPROM) is
0x50 here, their 40 is 0x20.

Options:
  -m, --model M      vantor, vantor-du, varclk (frame-based); nx, qx, lx, kx, dorrit
                     (ASCII); or the Message Center's names (VANTOR/QX, DORRIT, ...)
  -p, --port N       port number 1 to 99, or COMn
  --bit-rate R       bus clock in Hz, or with k: 100k (default), 12.5k, 23k, 86k, 400k,
                     1000k, as the model offers; the variable clock model 451 to 57787
  --bus-timeout MS   the adapter's bus time-out in milliseconds (default 1000)
  --baud B           an ASCII link's serial rate once open: 19200, 57600, 115200
  --timeout MS       how long to wait for the adapter's answer beyond the bus time-out
                     (default 4000)
  --read             detect: probe with a one-byte read instead of a write of no bytes
  --address A        slave: the adapter's own 7-bit address
  --respond BYTES    slave: what a read by another master gets, as "0x5a 0x5b" or
                     0x5a,0x5b (default 0xff)
  --no-general-call  slave: leave general calls unanswered
  --repeat K         run: run the list K times (default 1)
  --save FILE        run: write the list with the bytes read, as the Message Center
                     saves it
  --junit FILE       run: write a JUnit XML report, one test case per message and pass
  --csv FILE         run: write one line per message and pass
  --tap              run: print TAP instead of the summary, which goes to standard error
  --trace            print every byte on the serial line to standard error
  -h, --help         this text
  --version          the version

Exit status: 0 when everything completed; 1 when the bus reported a fault (not
acknowledged, arbitration lost, bus error, bus time-out, adapter still busy), or run's check
failed; 2 when the link could not be opened or was lost; 64 for a usage error, or a list that
cannot be run.
)";
}

}  // namespace tools
