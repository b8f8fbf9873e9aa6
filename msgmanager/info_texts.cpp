/*
 * Holds the three help texts the program shows, as raw string constants: a quick start, a read-me
 * and a revision report.
 */
#include "msgmanager/info_texts.h"

namespace msgmanager {

// Takes the user in five numbered steps from opening the link to a write-then-read, naming for
// each step the control to use and the events-pane message that confirms it. The simulator line
// names port 3, the same port the text then tells the user to choose. Worked example from the last
// step: destination A0, transmit data ~10 and 8 bytes to read make Master TxRx write the memory
// address 0x10 and then read 8 bytes from there after a repeated start.
const std::string_view kQuickStartText = R"(1) Establish the communications link

Connect the adapter to the computer and to the I2C bus, and power it. Click the picture of your adapter when the program starts (or choose it in the DeviceSelect group later), then press Open. In the setup dialog choose the adapter's port in the ComPort list and press OK. The Communication Events pane reports "** Open Successful **" once the adapter has answered; if it does not, check the port, the cable and the adapter's power, and try again.

No adapter at hand? Start the simulator in a terminal, with VANTOR_PORT_DIR naming a folder:

    vantor-sim --model vantor --port 3

and start this program with the same VANTOR_PORT_DIR: the simulated adapter is on port 3.

2) Choose the destination

Choose the slave address of the device to talk to in the "I2C Destination Address" list, for example A0 for a serial EEPROM.

3) Master transmit

Click the "Master Tx Message Data" box and enter the bytes to send, as text or as hexadecimal bytes written ~00 to ~FF; for example ~05. Press Master Tx. The events pane reports "** Master Tx Transfer Complete **" once the bytes have gone out.

4) Master receive

Enter the number of bytes to read in "Bytes to Master Rx" and press Master Rx. The bytes read appear in the Received Messages pane, in hexadecimal while Hex Display is checked.

5) Master transmit and receive in one click

Master TxRx sends the transmit data and then reads the number of bytes given, with a repeated start between them. This is how most memories are read: to read 8 bytes of an EEPROM from its memory address 10, choose A0, enter ~10 as the transmit data and 8 as the bytes to read, and press Master TxRx.)";

// Covers the seven adapters, the data limits, port numbering, the simulator, the variable clock,
// log files and requirements. Limits: a plain 69-character entry sends 69 bytes, but one written
// all as ~HH sends only 23. Ports: without VANTOR_PORT_DIR, port 5 is /dev/ttyS4 and port 33 is
// /dev/ttyUSB0. Rate formula: control value 0 gives 11095200 div (256 × 96) = 451 Hz, and 254
// gives 11095200 div (2 × 96) = 57787 Hz, which are the two ends of the stated range.
const std::string_view kReadMeText = R"(Vantor Message Manager Software for Linux V5.5
==============================================

The Vantor Message Manager sends and receives I2C messages one at a time, as bus
master and as slave, through any one of these Vantor I2C host adapters:

  1. Vantor (#VT-10)              serial port, bus clock 12.5 or 100 kHz
  2. Variable Clock (#VT-10-V)    serial port, bus clock 451 to 57,787 Hz
  3. Vantor DLL/USB (#VT-10D/U)   USB, bus clock 12.5 or 100 kHz
  4. Vantor/NX (#VT-20)           serial port, bus clock 100 kHz
  5. Vantor/QX (#VT-30)           serial port, 23, 86, 100 or 400 kHz, /INT
  6. Vantor/LX (#VT-40)           USB, 23, 86, 100 or 400 kHz, /INT
  7. Dorrit (#DR-70)              USB, 23, 86, 100 or 400 kHz

The first three are driven through the bus link library libvtlink.so, which also
keeps the status shown by View, Status and can write a diagnostic log; the others
take text commands on their port.

What is new
-----------
  5.5    Runs on Linux. Ports are found by number or, for the USB adapters, by
         the USB devices attached; the pictures and windows are drawn anew.
  5.4.1  Support for the Dorrit adapter.
  5.4.0  The USB adapters work through the serial port driver of the system:
         Vantor/LX and Dorrit appear as a serial port with a number of its own.
  5.3.0  Port discovery shows every port from 1 to 99 that can be opened.
  5.2.1  Automatic retry expanded: an ASCII adapter that stops answering is
         reset and its link opened again, up to ten times, before the program
         gives up with a warning.
  5.2.0  Log files are kept in a data folder of each user's own; View, Log File
         shows one of them.

What the program does
---------------------
The Message Manager exercises an I2C bus and the devices on it, one transaction
at a time, and shows what the adapter reports. It can:

  - set the adapter's own slave address, general call reception, the bus clock
    and the bus time-out (the setup dialog shown by Open)
  - master transmit ASCII text or hexadecimal [~00...~FF] data
  - master receive up to 256 bytes
  - slave transmit: answer another master's read with the Slave Tx data
  - slave receive: show what another master writes to the adapter
  - display all received data, as text or in hexadecimal
  - master read after write (Master TxRx): write a memory address, then read
    from it, with a repeated start between

A master transmit holds up to 69 bytes (the data box takes 69 characters, and
~HH takes three of them for one byte; Master TxRx sends up to 12 bytes through
the first three adapters), a slave transmit up to 101 bytes, a master receive up
to 256 bytes. Auto Repeat sends the same transaction again as soon as the last
one has completed, until it is unchecked.

Getting started
---------------
  1. Attach the adapter to the computer and to the I2C bus, and power it.
  2. Install the program, or run it from the build folder (build/bin).
  3. Start msgmanager.
  4. Click the picture of your adapter.
  5. Press Open. In the setup dialog only the port needs choosing; press OK.
     "** Open Successful **" in the Communication Events pane says the link is
     up. Quick Start (Help menu) goes on from there.

Ports
-----
Ports are numbered 1 to 99. When the environment variable VANTOR_PORT_DIR names a
folder, port n is the entry COMn in that folder (a symbolic link to the device)
and no other port exists. Otherwise ports 1 to 32 are /dev/ttyS0 to /dev/ttyS31,
33 to 64 /dev/ttyUSB0 to /dev/ttyUSB31 and 65 to 96 /dev/ttyACM0 to /dev/ttyACM31.
A port is opened for this program alone; using serial devices needs membership of
the dialout group on most systems.

USB adapters (Vantor D/U, Vantor/LX, Dorrit): the system gives the adapter a
serial device, and with it its port number, when it is plugged in; the setup
dialog lists the ports of the attached adapters of the chosen model with their
serial numbers. Press Refresh there after plugging an adapter in.

The simulator
-------------
vantor-sim plays any of the adapters on a pseudo-terminal, with a 256-byte EEPROM
at A0 and an I/O port at 40 on its bus:

  export VANTOR_PORT_DIR=$HOME/vantor-ports
  mkdir -p "$VANTOR_PORT_DIR"
  vantor-sim --model vantor --port 3 &
  msgmanager

Then choose Vantor, press Open and choose port 3.

Variable Clock adapter
----------------------
The Variable Clock adapter makes its master clock from a control value of 0 to
254, chosen in the setup dialog with Edit Rate; the link takes it in place of the
bus time-out (BusTimeOut). Rates run from 451 to 57787 Hz:

  rate in Hz                = 11095200 div ((256 - VarClockControlValue) * 96)
  VarClockControlValue      = 256-(11095200 div (96 * MasterBitRateInHz))

Log files
---------
For the first three adapters the setup dialog's Diagnostic Setup asks the link
library for a log at level 1 (least) to 4 (everything). Log files are kept in

  $XDG_DATA_HOME/Orrin/Vantor Message Manager 5.5/Log Files/

($XDG_DATA_HOME is ~/.local/share unless set). View, Log File, with the link
closed, opens one with the program the desktop uses for text files.

System requirements
-------------------
  - Linux with a graphical desktop
  - one of the adapters above, or the simulator vantor-sim
  - libvtlink.so and libvtplatform.so, installed with the program in the
    library folder beside it or in a folder of the system's library path)";

// Lists the revisions newest first in two columns. Each release row is followed by the changes it
// brought, and longer entries continue on indented lines under the revision column.
const std::string_view kRevisionReportText = R"(I2C Message Manager
Revision Report

Date        Revision
---------   -----------------------------------------------------------------
12-DEC-26   Release Ver. 5.5, for Linux
12-DEC-26   Current Status window: every field of the link library's status
            record, read again each time the window is brought forward; the
            callback's address with all its digits
12-DEC-26   Quick Start, ReadMe, Revision Report and About windows
12-DEC-26   Slave transmit data and the /INT output (Vantor/QX, Vantor/LX)
12-DEC-26   Master Tx, Rx and TxRx with Auto Repeat; received data as text or
            in hexadecimal
12-DEC-26   The setup dialog with every open parameter; links to all seven
            adapters
11-DEC-26   The bus link library on Linux serial ports, with its diagnostic log
11-DEC-26   Port discovery by port number and by USB device, with serial numbers
11-DEC-26   The adapter simulator vantor-sim
08-NOV-10   Release Ver. 5.4.1
08-NOV-10   Support for the Dorrit adapter
14-JUN-10   Release Ver. 5.4.0
14-JUN-10   USB adapters through the system's serial port driver
22-FEB-10   Release Ver. 5.3.0
22-FEB-10   Port discovery shows every port from 1 to 99
05-OCT-09   Release Ver. 5.2.1
05-OCT-09   Automatic retry expanded: up to ten reopens of a silent ASCII link
18-MAY-09   Release Ver. 5.2.0
18-MAY-09   Log files kept in each user's own data folder; View, Log File
09-JAN-09   Release Ver. 5.1
09-JAN-09   Vantor/LX USB adapter
27-AUG-08   Release Ver. 5.0
27-AUG-08   Variable Clock adapter, with its rate dialog
11-MAR-08   Release Ver. 4.0
11-MAR-08   Vantor/QX adapter: 57,600 and 115,200 baud, four bus clocks, /INT
30-JUL-07   Release Ver. 3.1
30-JUL-07   Vantor DLL/USB adapter
12-DEC-06   Release Ver. 3.0
12-DEC-06   Master TxRx: write then read in one click, with a repeated start
04-APR-06   Release Ver. 2.4
04-APR-06   Auto Repeat of the last transaction
16-SEP-05   Release Ver. 2.3
16-SEP-05   Vantor/NX adapter beside Vantor)";

}  // namespace msgmanager
