"""One slave of a bus: the bus's calls with its address filled in."""

from ._errors import address as _address


class Device:
    """The slave at `address` on `bus` (`bus.device(0x50)`). Its calls are the bus's, and
    raise what the bus raises."""

    def __init__(self, bus, address):
        self.bus = bus
        self.address = _address(address)

    def __repr__(self):
        return f"<vantor.Device 0x{self.address:02x} on {self.bus!r}>"

    def write(self, data, *, stop=True):
        """Writes `data` (bytes, or a sequence of ints); without `stop` the bus stays held."""
        self.bus.write(self.address, data, stop=stop)

    def read(self, length, *, stop=True, nack=True):
        """Reads `length` bytes; `stop` and `nack` as in Bus.read."""
        return self.bus.read(self.address, length, stop=stop, nack=nack)

    def write_read(self, data, length):
        """Writes `data`, then after a repeated start reads `length` bytes, ending with a
        stop."""
        return self.bus.write_read(self.address, data, length)
