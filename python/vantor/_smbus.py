"""The SMBus interface of the Linux I2C layer as Python's smbus2 offers it, over any model: a
driver written for an i2c-dev bus and smbus2 runs unchanged when it is handed a vantor.SMBus.

Addresses are 7-bit; a word goes low byte first, as SMBus sends it; each call that writes a
register and then reads is one message pair with a repeated start between, as i2c-dev makes
it; i2c_rdwr sends its messages as one transfer, a repeated start between two."""

import ctypes

from . import _native
from ._bus import Bus, Read, Write, open as _open
from ._errors import LinkError, RequestError, address as _address

# The kernel's flag of a read message (linux/i2c.h); the others ask for what the adapters do
# not do (ten-bit addresses, no start, ignored acknowledgements, ...).
I2C_M_RD = 0x0001
# An SMBus block carries at most this many bytes.
_BLOCK_MAX = 32
# The kernel's message length is 16 bits, as the adapters' is.
_MESSAGE_MAX = 0xFFFF


def _value(value, limit, what):
    # A driver's value that does not fit is refused, not cut to its low bits: a cut value would
    # go on the bus as other data.
    if not isinstance(value, int) or not 0 <= value <= limit:
        raise ValueError(f"{what} {value!r} does not fit in {limit.bit_length()} bits "
                         f"(0 to 0x{limit:x})")
    return value


def _length(length, low, high, what):
    if not isinstance(length, int) or not low <= length <= high:
        raise RequestError(_native.ERR_LENGTH, f"{what} of {length!r} bytes: {low} to {high}")
    return length


def _block(data):
    data = bytes(data)
    _length(len(data), 0, _BLOCK_MAX, "an SMBus block")
    return data


class i2c_msg(ctypes.Structure):  # smbus2's name, which drivers import
    """A message of SMBus.i2c_rdwr, laid out as the kernel's struct i2c_msg: `addr`, `flags`
    (I2C_M_RD for a read), `len` and `buf`. Made by i2c_msg.write(address, data) or
    i2c_msg.read(address, length); after the transfer a read message holds what was read, as
    bytes(msg), list(msg) or by iterating over it."""

    _fields_ = [
        ("addr", ctypes.c_uint16),
        ("flags", ctypes.c_uint16),
        ("len", ctypes.c_uint16),
        ("buf", ctypes.POINTER(ctypes.c_char)),
    ]

    @staticmethod
    def read(address, length):
        """A read of `length` bytes (1 to 65535) from `address`."""
        length = _length(length, 1, _MESSAGE_MAX, "a read")
        return i2c_msg(addr=_address(address), flags=I2C_M_RD, len=length,
                       buf=ctypes.create_string_buffer(length))

    @staticmethod
    def write(address, buf):
        """A write of `buf` (bytes, a sequence of ints, or a str of characters 0 to 255) to
        `address`."""
        data = buf.encode("latin-1") if isinstance(buf, str) else bytes(buf)
        _length(len(data), 0, _MESSAGE_MAX, "a write")
        return i2c_msg(addr=_address(address), flags=0, len=len(data),
                       buf=ctypes.create_string_buffer(data, max(len(data), 1)))

    def __len__(self):
        return self.len

    def __bytes__(self):
        return ctypes.string_at(self.buf, self.len) if self.buf and self.len else b""

    def __iter__(self):
        return iter(bytes(self))

    def __repr__(self):
        kind = "read" if self.flags & I2C_M_RD else "write"
        return f"<i2c_msg {kind} 0x{self.addr:02x} {bytes(self)!r}>"


def _transfer_message(msg):
    """The bus's message for an i2c_msg, or for a message of the same layout made elsewhere."""
    if msg.flags & ~I2C_M_RD:
        raise RequestError(_native.ERR_UNSUPPORTED,
                           f"message flags 0x{msg.flags:04x}: only a plain write or a read "
                           "(I2C_M_RD) is offered")
    if msg.len and not msg.buf:
        raise RequestError(_native.ERR_LENGTH, f"a message of {msg.len} bytes has no buffer")
    if msg.flags & I2C_M_RD:
        return Read(msg.addr, msg.len)
    return Write(msg.addr, ctypes.string_at(msg.buf, msg.len) if msg.len else b"")


class SMBus:
    """smbus2's SMBus on a Vantor adapter of any model.

        with vantor.SMBus("vantor", port=3) as bus:     # opens the model on COM3
            sensor = SomeDriver(bus)                    # a driver written for smbus2

    `SMBus(model, port, **options)` opens the bus (the options of vantor.open) and closes it
    with close(); `SMBus(bus)` uses a vantor.Bus that is already open and leaves it open. The
    `force` arguments are taken and change nothing: no kernel driver claims an address here.
    Failures raise the package's exceptions, which are OSErrors with the Linux I2C layer's
    errno (ENXIO for a slave that does not acknowledge, ...)."""

    def __init__(self, bus, port=None, *, force=False, **options):
        if isinstance(bus, Bus):
            if port is not None or options:
                raise TypeError("SMBus(bus) takes an open bus as it is: no port or options")
            self.bus, self._owned = bus, False
        elif isinstance(bus, str):
            if port is None:
                raise TypeError(f"SMBus({bus!r}, port): the port the adapter is on is missing")
            self.bus, self._owned = _open(bus, port, **options), True
        else:
            raise TypeError(f"SMBus takes a model name and a port, or an open vantor.Bus, "
                            f"not {bus!r}")
        self.force = force

    def __repr__(self):
        return f"<vantor.SMBus on {self.bus!r}>"

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        """Closes the bus when this SMBus opened it; later calls are refused either way."""
        bus, self.bus = self.bus, None
        if bus is not None and self._owned:
            bus.close()

    def _io(self):
        if self.bus is None:
            raise LinkError(_native.ERR_NOT_OPEN, "the SMBus is closed")
        return self.bus

    @property
    def pec(self):
        """Packet error checking: never on. Asking for it is refused, since a driver that relied
        on it would take unchecked bytes for checked ones."""
        return False

    @pec.setter
    def pec(self, enable):
        if enable:
            raise RequestError(_native.ERR_UNSUPPORTED,
                               "SMBus packet error checking (PEC) is not offered")

    def write_quick(self, i2c_addr, force=None):
        """The address alone, for writing: a slave that acknowledges is there."""
        self._io().write(i2c_addr, b"")

    def read_byte(self, i2c_addr, force=None):
        """One byte read from the slave, as an int."""
        return self._io().read(i2c_addr, 1)[0]

    def write_byte(self, i2c_addr, value, force=None):
        """One byte written to the slave."""
        self._io().write(i2c_addr, [_value(value, 0xFF, "byte")])

    def read_byte_data(self, i2c_addr, register, force=None):
        """The byte of `register`: the register written, a repeated start, one byte read."""
        return self._io().write_read(i2c_addr, [_value(register, 0xFF, "register")], 1)[0]

    def write_byte_data(self, i2c_addr, register, value, force=None):
        """`value` written to `register`."""
        self._io().write(i2c_addr, [_value(register, 0xFF, "register"),
                                    _value(value, 0xFF, "byte")])

    def read_word_data(self, i2c_addr, register, force=None):
        """The 16-bit word of `register`, sent low byte first."""
        data = self._io().write_read(i2c_addr, [_value(register, 0xFF, "register")], 2)
        return int.from_bytes(data, "little")

    def write_word_data(self, i2c_addr, register, value, force=None):
        """The 16-bit `value` written to `register`, low byte first."""
        word = _value(value, 0xFFFF, "word").to_bytes(2, "little")
        self._io().write(i2c_addr, bytes([_value(register, 0xFF, "register")]) + word)

    def process_call(self, i2c_addr, register, value, force=None):
        """The word `value` written to `register`, then after a repeated start the word the
        slave answers."""
        word = _value(value, 0xFFFF, "word").to_bytes(2, "little")
        data = self._io().write_read(
            i2c_addr, bytes([_value(register, 0xFF, "register")]) + word, 2)
        return int.from_bytes(data, "little")

    def read_i2c_block_data(self, i2c_addr, register, length, force=None):
        """`length` bytes (1 to 32) from `register` on, as a list of ints."""
        length = _length(length, 1, _BLOCK_MAX, "an I2C block read")
        return list(self._io().write_read(i2c_addr, [_value(register, 0xFF, "register")],
                                          length))

    def write_i2c_block_data(self, i2c_addr, register, data, force=None):
        """`data` (at most 32 bytes) written from `register` on."""
        self._io().write(i2c_addr, bytes([_value(register, 0xFF, "register")]) + _block(data))

    def write_block_data(self, i2c_addr, register, data, force=None):
        """An SMBus block write: `register`, the count of `data`, then `data` (at most 32)."""
        data = _block(data)
        self._io().write(i2c_addr, bytes([_value(register, 0xFF, "register"), len(data)]) + data)

    def read_block_data(self, i2c_addr, register, force=None):
        """Not offered: the slave's count comes first and sets the length of the rest, and the
        package reads only lengths known before the read. read_i2c_block_data reads a length
        given."""
        raise RequestError(_native.ERR_UNSUPPORTED, "an SMBus block read (the length sent by "
                           "the slave) is not offered; read_i2c_block_data reads a given length")

    def block_process_call(self, i2c_addr, register, data, force=None):
        """Not offered, for the reason of read_block_data."""
        raise RequestError(_native.ERR_UNSUPPORTED, "an SMBus block process call (the length "
                           "sent by the slave) is not offered")

    def i2c_rdwr(self, *i2c_msgs):
        """Sends the messages (i2c_msg.write, i2c_msg.read) as one transfer: a repeated start
        between two, a stop at the end. Each read message then holds what was read."""
        reads = self._io().transfer(*(_transfer_message(msg) for msg in i2c_msgs))
        for msg, data in zip((msg for msg in i2c_msgs if msg.flags & I2C_M_RD), reads):
            ctypes.memmove(msg.buf, data, len(data))
