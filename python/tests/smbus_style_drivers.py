"""Drivers for the two parts on the simulator's bus, written the way drivers for smbus2 are:
each takes the bus object the script opened and knows nothing of the adapter behind it. Nothing
here may change for vantor.SMBus: that is what the tests of this file show."""

import time

from smbus2 import i2c_msg


class Eeprom:
    """A 256-byte EEPROM with a one-byte word address, written in pages of 16 bytes (a write
    that runs past a page's end wraps to its start, so writes are cut at the pages)."""

    PAGE = 16
    WRITE_CYCLE = 0.005  # seconds the part takes to store a page

    def __init__(self, bus, address=0x50):
        self.bus = bus
        self.address = address

    def read_byte(self, offset):
        return self.bus.read_byte_data(self.address, offset)

    def write_byte(self, offset, value):
        self.bus.write_byte_data(self.address, offset, value)
        time.sleep(self.WRITE_CYCLE)

    def read_block(self, offset, length):
        """Up to 32 bytes, the SMBus way."""
        return bytes(self.bus.read_i2c_block_data(self.address, offset, length))

    def read(self, offset, length):
        """Any length, as one combined transfer."""
        pointer = i2c_msg.write(self.address, [offset])
        data = i2c_msg.read(self.address, length)
        self.bus.i2c_rdwr(pointer, data)
        return bytes(data)

    def write(self, offset, data):
        data = bytes(data)
        while data:
            chunk = data[:self.PAGE - offset % self.PAGE]
            self.bus.write_i2c_block_data(self.address, offset, list(chunk))
            time.sleep(self.WRITE_CYCLE)
            offset, data = offset + len(chunk), data[len(chunk):]


class PortExpander:
    """An 8-bit quasi-bidirectional port: the byte written drives the pins low where it has a
    0; a pin left high reads its input."""

    def __init__(self, bus, address=0x20):
        self.bus = bus
        self.address = address
        self.outputs = 0xFF
        self.bus.write_byte(self.address, self.outputs)

    def set_pin(self, pin, high):
        if high:
            self.outputs |= 1 << pin
        else:
            self.outputs &= ~(1 << pin) & 0xFF
        self.bus.write_byte(self.address, self.outputs)

    def inputs(self):
        return self.bus.read_byte(self.address)
