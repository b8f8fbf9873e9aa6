"""Drive a Vantor I2C host adapter from Python, on any model.

    import vantor

    with vantor.open("qx", port=3) as bus:
        bus.write(0x50, b"\\x00Hi")                 # two bytes at 0 of the EEPROM
        data = bus.write_read(0x50, b"\\x00", 2)    # b"Hi", after a repeated start
        data = bus.read(0x50, 2)                   # the next two bytes
        eeprom = bus.device(0x50)                  # the same calls without the address
        data = eeprom.write_read(b"\\x00", 2)

    with vantor.SMBus("vantor", port=3) as bus:    # smbus2's calls, for drivers written for it
        value = bus.read_byte_data(0x50, 0x00)

    with vantor.open("vantor", port=3) as bus:     # a Message Center list replayed and checked
        run = vantor.run_list(bus, "good.iml")
        print(run.summary())                       # what failed, expected and read bytes
        run.junit("report.xml")

Every call runs until the adapter has answered, or until its time-out, and raises an exception
that carries the code and the text when it did not complete: NotAcknowledged, BusError,
ArbitrationLost, BusTimeout and AdapterBusy (all BusFault: the link stays open), LinkError
(the link could not be opened or was lost) and RequestError (refused before anything went on
the bus). Each is also an OSError with the errno the Linux I2C layer gives for the same fault
(ENXIO for a slave that does not acknowledge). Addresses are 7-bit, 0x00 to 0x7f: the EEPROM
the programs show as A0 is 0x50 here.

The package is the C library libvtbus.so seen through ctypes; it uses the standard library
only. A bus is used on the thread that opened it.
"""

from . import _suite_version
from ._bus import Bus, Model, Port, Read, SlaveEvent, Write, models, open, ports
from ._device import Device
from ._errors import (AdapterBusy, ArbitrationLost, BusError, BusFault, BusTimeout, LinkError,
                      NotAcknowledged, RequestError, VantorError)
from ._run import ListResult, ListRun, Outcome, run_list
from ._smbus import SMBus, i2c_msg

__version__ = _suite_version.current()

# open is left out: `from vantor import *` must not hide the built-in open; vantor.open it is.
__all__ = [
    "AdapterBusy", "ArbitrationLost", "Bus", "BusError", "BusFault", "BusTimeout", "Device",
    "LinkError", "ListResult", "ListRun", "Model", "NotAcknowledged", "Outcome", "Port", "Read",
    "RequestError", "SMBus", "SlaveEvent", "VantorError", "Write", "i2c_msg", "models", "ports",
    "run_list",
]
