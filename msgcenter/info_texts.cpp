/*
 * Holds the Help menu's three long texts as raw string literals, which the Quick Start, ReadMe and
 * Revision Report windows take in their constructors. Each literal keeps its line breaks, blank
 * lines and leading spaces exactly as typed, starting with the first character after the opening
 * parenthesis. The views stay valid for the whole run because string literals have static storage.
 * The texts describe behaviour that other files implement: the editor's keys, the command line,
 * the exit status and the file formats. A change to any of these needs the matching change here.
 */
#include "msgcenter/info_texts.h"

namespace msgcenter {

// A raw literal ends at the first right parenthesis followed by a double quote, so text containing
// that pair would cut the string short and fail to build; a delimiter such as R"x( … )x" avoids
// this. The editor paragraphs restate edit_msg_dlg.cpp: the data cells' Insert and Delete keys are
// MsgStrGridKeyDown. The editor reopening with the last message follows from the single
// EditedMessage that the dialog shares. In the simulator example, --port 3 and the name COM3 must
// stay matched.
const std::string_view kQuickStartText = R"(1. Establish the link to the adapter

Connect the adapter to the computer and to the I2C bus, and power it. When the program starts, click the picture of your adapter. Then choose its port in the ComPort list: it shows the ports that could be opened, and for the USB models the ports of attached adapters of that model, with their serial number. After plugging an adapter in, press Refresh.

Press Open Link and watch the Status box: it reads "<<Link Open>>" once the adapter has answered. If it does not, check the port, the cable and the adapter's power, and try again.

No adapter at hand? Start the simulator in a terminal, with VANTOR_PORT_DIR naming a folder:

    vantor-sim --model qx --port 3

and start this program with the same VANTOR_PORT_DIR: the simulated adapter is COM3.

2. Edit the messages

Double-click the first free row of the message list to open the message editor. Choose the slave address, the direction (Write or Read), the bytes to write (one hexadecimal byte, 00 to FF, per cell) or the number of bytes to read, whether the message ends with a stop (do Stop), and the delay after it, then press OK. Double-click a message to change it.

The editor always opens with the last message you opened or stored. To copy a message, double-click it and press OK, then double-click the first free row and press OK again.

In the message list, the Insert key opens the editor and puts the new message in front of the selected one; the Delete key removes the selected message. In the editor's data cells, Insert makes room for a byte in front of the current cell and Delete removes the current cell's byte.

Save the list with File, Save List or Save List As..., and load a list with File, Open List...

3. Send the messages

Press Send: the messages go out one after the other, from the first row down to the first free row, each followed by its delay. The Status box reports each message, and the row of a read message shows the bytes received. Press Stop to halt the list.

With Auto Repeat checked, the list starts again from the top after its last message. With Send On /INT checked (Vantor/QX, Vantor/LX and Vantor/KX), the list is sent each time the adapter's /INT input is asserted.

Note: the program sets the adapter's own slave address to FE (hexadecimal) and ignores the messages that other bus masters send to that address.)";

// The clock formulas use integer division. ControlValue 0 gives 11095200 div (256 × 96) = 11095200
// div 24576 = 451 Hz, and 128 gives 11095200 div 12288 = 902 Hz. Going back, 902 Hz gives 11095200
// div 86592 = 128, and 256 − 128 = 128. The port table maps by offset: COM40 is /dev/ttyUSB7 (40 −
// 33) and COM70 is /dev/ttyACM5 (70 − 65). The 999-byte limit and the 0, 1 and 2 exit statuses
// appear again in the Revision Report, so the two texts change together.
const std::string_view kReadMeText = R"(Vantor Message Center 5.5 for Linux
===================================

The Vantor Message Center builds lists of I2C master messages, saves and loads them as
message list files (.iml), and sends them through a Vantor I2C host adapter, message by
message, with a delay after each and a choice of stop or repeated start.

Supported adapters
------------------
  Vantor (#VT-10)             serial port, 19,200 baud, bus clock 12.5 or 100 kHz
  Variable Clock (#VT-10-V)   serial port, 19,200 baud, bus clock 451 to 57,787 Hz
  Vantor DLL/USB (#VT-10D/U)  USB virtual serial port, bus clock 12.5 or 100 kHz
  Vantor/NX (#VT-20)          serial port, 19,200 baud, bus clock 100 kHz
  Vantor/QX (#VT-30)          serial port, 19,200, 57,600 or 115,200 baud (115,200 at
                              first), bus clock 23, 86, 100 or 400 kHz, /INT signal
  Vantor/LX (#VT-40)          USB virtual serial port, bus clock 23, 86, 100 or 400 kHz,
                              /INT signal
  Dorrit (#DR-70)             USB virtual serial port, bus clock 23, 86, 100 or 400 kHz
  Vantor/KX (#VT-60)          USB virtual serial port, bus clock 100, 400 or 1000 kHz,
                              /INT signal; chosen with the VANTOR/KX argument only

The first three are driven through the bus link library libvtlink.so, which can also write a
diagnostic log (Logs, Create Log File); the others take text commands on their port.

Features
--------
  - Lists of any length of write and read messages of up to 999 data bytes each
  - A delay of 0 to 60,000 ms after each message, a stop or a repeated start
  - Auto Repeat of the whole list, and sending on the adapter's /INT signal
  - Stop and beep on busy, arbitration loss, slave Nak and bus error
  - Message list files, versions 1 and 2, read and written byte for byte
  - A command line for unattended runs: load, open, send, save, exit, with an exit status

Getting started
---------------
  1. Connect the adapter to the computer and to the I2C bus.
  2. Start msgcenter and click the picture of your adapter.
  3. Choose the port in the ComPort list and press Open Link.
  4. Double-click the first row of the message list, enter a message and press OK.
  5. Press Send. The Status box reports each message; a read shows its bytes in its row.

Entering and sending messages
-----------------------------
Double-click a row to edit its message in the message editor, or the first free row to add
one. The Insert key puts a new message in front of the selected row, the Delete key removes
it, and a row can be dragged by its number to another place. Send sends the list from the
first row to the first free row; Stop halts it. The editor takes data as hexadecimal bytes,
one per cell (00 to FF); its Insert and Delete keys insert and remove cells.

Command line
------------
  msgcenter [ARGUMENT]...

Arguments are not case-sensitive and are applied in the order given; an option that depends
on the model applies only after the model argument. Anything that cannot be applied is
reported in an error window and skipped.

  VANTOR, VANTORDLL/USB, VARIABLE, VANTOR/NX, VANTOR/QX, VANTOR/LX, VANTOR/KX, DORRIT
                  the adapter model; without one the adapter chooser is shown, with
                  Vantor preselected
  COMn            the port numbered n (default: the first port found). Every argument that
                  begins with COM is taken as a port. With AUTOOPEN the link opens on this
                  port or not at all: a port that is not there ends the run with 2.
  BAUD19200       19,200 baud (the default of Vantor, Vantor D/U, Variable and Vantor/NX)
  BAUD57600, BAUD115200
                  Vantor/QX, Vantor/LX, Vantor/KX, Dorrit (default 115,200)
  CLOCK12.5K      Vantor, Vantor D/U
  CLOCK100K       every model but Variable (the default clock)
  CLOCK23K, CLOCK86K, CLOCK400K
                  Vantor/QX, Vantor/LX, Vantor/KX, Dorrit
  VCLOCK=<rate>HZ Variable: the bus clock in Hz, 451 to 57787 (default 451); a rate out of
                  range is reported and the nearest end is used
  MONITOR/INT     watch the /INT signal (Vantor/QX, Vantor/LX, Vantor/KX; default off)
  STOPONBUSY, STOPONARBLOSS, STOPONNAK
                  stop the list on busy, arbitration loss, slave Nak (default off)
  BEEPONBUSY, BEEPONARBLOSS, BEEPONNAK, BEEPON/INT
                  beep on busy, arbitration loss, slave Nak, /INT assert (default off)
  AUTOLOAD=<file> load this message list at start (default: none); an argument that
                  contains .iml is loaded the same way
  AUTOSAVE=<file> save the list to this file: without AUTOOPEN right after loading, with
                  AUTOOPEN and AUTOEXIT once the list has been sent (with the bytes read)
  AUTOOPEN        open the link at start
  AUTOSEND        send the list once the link is open
  AUTOEXIT        exit when the list has been sent; without AUTOOPEN, right after loading
                  and saving
  -h, --help      print the arguments and exit

Example:
  msgcenter VANTOR/QX COM3 AUTOLOAD=eeprom.iml AUTOOPEN AUTOSEND AUTOSAVE=out.iml AUTOEXIT

Exit status of an unattended run. A run with AUTOEXIT always ends by itself: a list that
would wait for a user (a bus time-out, a message refused or not sent, a Stop On box) is
stopped and the list is still saved; a link that cannot be opened or is lost ends the run
after its warning.
  0  every message of the list completed
  1  the list ran, but at least one message ended in an error report (a bus fault, a message
     refused or not sent, an adapter still busy after 100 resends, nothing to send), or the
     list file could not be loaded or saved
  2  the link could not be opened or was lost (no adapter at the port, a port named that is
     not there, a silent adapter, the link closed by a fault)

Without a display, or with VANTOR_UI=headless, the program runs without windows: message
boxes and error windows go to standard error and get their default answer, and every change
of the status line is printed to standard output with the time.

Ports
-----
Ports are numbered 1 to 99, as COM1 to COM99. When the environment variable VANTOR_PORT_DIR
names a folder, port n is the entry COMn in that folder (a symbolic link to the device) and
no other port exists. Otherwise COM1 to COM32 are /dev/ttyS0 to /dev/ttyS31, COM33 to COM64
/dev/ttyUSB0 to /dev/ttyUSB31, and COM65 to COM96 /dev/ttyACM0 to /dev/ttyACM31.

USB virtual serial ports (Vantor D/U, Vantor/LX, Dorrit, Vantor/KX): the ComPort list shows
the ports of the attached adapters of the chosen model, and the box below the models shows
the serial number of the one selected. The port number follows from the device name the
system gives the adapter; press Refresh after plugging it in. A port is opened for this
program alone: close other programs that use it. Access to serial devices needs membership
of the dialout group on most systems.

The simulator
-------------
vantor-sim plays any of the adapters on a pseudo-terminal, with an EEPROM at A0 and an I/O
port at 40 on its bus:

  export VANTOR_PORT_DIR=$HOME/vantor-ports
  mkdir -p "$VANTOR_PORT_DIR"
  vantor-sim --model qx --port 3 &
  msgcenter VANTOR/QX COM3

Variable clock
--------------
The Variable Clock adapter makes its bus clock from a control value of 0 to 254, set with
Options, I2C Bus Clock Rate, Set Clock Rate... or VCLOCK=:

  rate in Hz    = 11095200 div ((256 - ControlValue) * 96)
  ControlValue  = 256 - (11095200 div (96 * MasterBitRateInHz))

The value 0 gives 451 Hz, 128 gives 902 Hz, 253 gives 38525 Hz and 254 gives 57787 Hz.

Files and folders
-----------------
Message lists, automation scripts and log files have their folders below the user's data
folder, $XDG_DATA_HOME (by default ~/.local/share):

  Orrin/Vantor Message Center 5.5/Message Lists/
  Orrin/Vantor Message Center 5.5/Automation Samples/
  Orrin/Vantor Message Center 5.5/Log Files/

The file dialogs start there. The diagnostic log of the bus link library is log.txt in the
Log Files folder. File, Automation Scripts... starts a script with the program the system
associates with it; an executable script is run directly.

System requirements
-------------------
  - Linux with a graphical desktop, or none for unattended runs
  - one of the adapters above, or the simulator vantor-sim
  - libvtlink.so and libvtplatform.so, installed with the program)";

// Entries run newest first under a header whose dashes mark the two column widths. A continuation
// line is indented to the second column, so a multi-line entry reads as one item only when every
// line keeps those leading spaces.
const std::string_view kRevisionReportText = R"(Vantor Message Center for Linux
Revision Report

Date         Revision
----------   ------------------------------------------------------------------------
2026-12-12   Release Ver. 5.5 for Linux
2026-12-12   An unattended run opens the port it was given and no other: a port named
             that is not there ends it with 2 before any port is opened
2026-12-12   Message editor with its data grid of 999 cells; Quick Start, ReadMe,
             Revision Report and About windows; pictures of every adapter model
2026-12-12   Messages of more than 999 data bytes from a list file are kept and saved
             unchanged, but neither edited nor sent
2026-12-12   A 999-byte read comes back whole on the ASCII models
2026-12-12   Links to all eight models; the list sent with delays, Stop On, retries,
             Auto Repeat and Send On /INT; unattended runs always end by themselves
2026-12-12   The frame-based models send and read messages of up to 999 bytes
2026-12-12   Unattended runs end with an exit status: 0 all messages completed, 1 an
             error report, 2 the link could not be opened or was lost
2026-12-12   The command line: --help, file names of any length, ports 1 to 9 found
             by USB search
2026-12-12   Message list files, versions 1 and 2; a file cut short keeps what it holds
2026-12-11   The bus link library on Linux serial ports, with its diagnostic log
2026-12-11   The ASCII adapter protocol and the serial reader
2026-12-11   Port discovery by port number and by USB device, with serial numbers
2026-12-11   Variable clock dialog
2026-12-11   The adapter simulator vantor-sim, for every model)";

}  // namespace msgcenter
