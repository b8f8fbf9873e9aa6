"""The bus: a model opened on a port; write, read, write then read, transfer, the slave side."""

import collections
import ctypes
import time

from . import _native
from ._device import Device
from ._errors import LinkError, address as _address, check as _check

Write = collections.namedtuple("Write", "address data")
Write.__doc__ = "A write message of a transfer: `data` (bytes) to the 7-bit `address`."
Read = collections.namedtuple("Read", "address length")
Read.__doc__ = "A read message of a transfer: `length` bytes from the 7-bit `address`."
SlaveEvent = collections.namedtuple("SlaveEvent", "kind data")
SlaveEvent.__doc__ = ('What another master did: kind "write", "general call" or "read", and the '
                      "bytes written, or the bytes the read was answered with.")
Port = collections.namedtuple("Port", "number device target serial model")
Port.__doc__ = ("A port an adapter can be opened on: its number n (COMn), the device it names, "
                "where that leads when it is a link, and for a USB adapter its serial number "
                "and model name.")
Model = collections.namedtuple("Model", "name caption frame usb")
Model.__doc__ = ("A model: its name for open(), its caption, whether it is frame-based (through "
                 "the link library) and whether it is found by the USB search.")

_SLAVE_KINDS = {
    _native.SLAVE_WRITE: "write",
    _native.SLAVE_GENERAL_CALL: "general call",
    _native.SLAVE_READ: "read",
}
# A slave wait is cut into slices this long, so Ctrl-C is seen between them.
_SLAVE_SLICE_MS = 100
_SLAVE_BUFFER = 4096


def models():
    """Every model, as open() and ports() name them."""
    lib = _native.library()
    found = []
    info = _native.ModelInfo()
    while lib.VTBusGetModel(len(found), ctypes.byref(info)) == _native.OK:
        found.append(Model(info.Name.decode(), info.Caption.decode(), bool(info.Frame),
                           bool(info.Usb)))
    return found


def ports(model=None):
    """The ports `model`'s discovery finds (the USB search for the USB models, with serial
    numbers), or with no model every port that opens; in port order."""
    lib = _native.library()
    records = (_native.Port * 99)()
    count = ctypes.c_size_t()
    _check(lib.VTBusFindPorts(model.encode() if model else None, records, len(records),
                              ctypes.byref(count)))
    return [Port(r.Number, r.Device.decode(), r.Target.decode(), r.SerialNumber.decode(),
                 r.Model.decode()) for r in records[:min(count.value, len(records))]]


def open(model, port, *, bit_rate=None, bus_timeout=None, own_address=None,
         general_call=False, baud=None, timeout=None):
    """Opens `model` ("vantor", "qx", ... or the Message Center's "VANTOR/QX") on port `port`
    (n of COMn) and waits for the link; returns the Bus.

    bit_rate: the bus clock in Hz (default 100000; the variable clock model its fastest).
    bus_timeout: the adapter's bus time-out in ms (default 1000).
    own_address: the 7-bit address the adapter answers as a slave (default 0x7f).
    general_call: the slave side also takes general calls.
    baud: an ASCII model's serial rate once open (19200, 57600, 115200).
    timeout: seconds each call waits for the adapter beyond the bus time-out (default 4).
    """
    lib = _native.library()
    options = _native.Options()
    lib.VTBusDefaultOptions(ctypes.byref(options))
    if bit_rate is not None:
        options.BitRate = int(bit_rate)
    if bus_timeout is not None:
        options.BusTimeOut = int(bus_timeout)
    if own_address is not None:
        options.OwnAddress = _address(own_address)
    options.GeneralCall = 1 if general_call else 0
    if baud is not None:
        options.BaudRate = int(baud)
    if timeout is not None:
        options.ReplyTimeOut = max(1, round(timeout * 1000))
    handle = ctypes.c_void_p()
    _check(lib.VTBusOpen(str(model).encode(), int(port), ctypes.byref(options),
                         ctypes.byref(handle)))
    return Bus(handle, model, port)


class Bus:
    """An open link to an adapter. Use it on the thread that opened it, and close it (or use
    it in a with statement)."""

    def __init__(self, handle, model, port):
        self._handle = handle
        self.model = model
        self.port = port

    def __repr__(self):
        state = "closed" if self.closed else "open"
        return f"<vantor.Bus {self.model} on COM{self.port}, {state}>"

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def __del__(self):
        # A bus left to the collector is closed, but only on its own thread (the library refuses
        # any other and keeps it open), and not once the interpreter has taken its modules down.
        if getattr(self, "_handle", None):
            try:
                self.close()
            except Exception:
                pass

    @property
    def closed(self):
        return self._handle is None

    def _bus(self):
        if self._handle is None:
            raise LinkError(_native.ERR_NOT_OPEN, "the bus is closed")
        return self._handle

    def close(self):
        """Closes the link; the adapter is told where it can be."""
        if self._handle is not None:
            handle, self._handle = self._handle, None
            _check(_native.library().VTBusClose(handle))

    def write(self, address, data, *, stop=True):
        """Writes `data` (bytes, or a sequence of ints) to `address`. Without `stop` the bus
        stays held and the next call begins with a repeated start."""
        data = bytes(data)
        flags = 0 if stop else _native.NO_STOP
        _check(_native.library().VTBusWrite(self._bus(), _address(address), data, len(data),
                                            flags))

    def read(self, address, length, *, stop=True, nack=True):
        """Reads `length` bytes from `address`. Without `stop` the bus stays held; without
        `nack` as well, the last byte is acknowledged and the next read of the same address
        continues the message (frame-based models only)."""
        buffer = ctypes.create_string_buffer(max(int(length), 1))
        flags = (0 if stop else _native.NO_STOP) | (0 if nack else _native.NO_NACK)
        _check(_native.library().VTBusRead(self._bus(), _address(address), buffer, int(length),
                                           flags))
        return buffer.raw[:length]

    def write_read(self, address, data, length):
        """Writes `data`, then after a repeated start reads `length` bytes, ending with a stop:
        a register pointer and what is behind it."""
        data = bytes(data)
        buffer = ctypes.create_string_buffer(max(int(length), 1))
        _check(_native.library().VTBusWriteRead(self._bus(), _address(address), data, len(data),
                                                buffer, int(length)))
        return buffer.raw[:length]

    def device(self, address):
        """The slave at `address` on this bus, to write and read without naming it each time:
        `eeprom = bus.device(0x50)`, then `eeprom.write_read(b"\\x00", 16)`."""
        return Device(self, address)

    def transfer(self, *messages):
        """Sends Write and Read messages as one transfer: a repeated start between two, a stop
        at the end. Returns the bytes of each Read, in order."""
        records = (_native.Message * len(messages))()
        buffers = []
        for record, message in zip(records, messages):
            if isinstance(message, Write):
                buffer = (ctypes.c_uint8 * max(len(message.data), 1)).from_buffer_copy(
                    bytes(message.data) or b"\0")
                record.Flags, record.Length = 0, len(message.data)
            elif isinstance(message, Read):
                buffer = (ctypes.c_uint8 * max(int(message.length), 1))()
                record.Flags, record.Length = _native.MSG_READ, int(message.length)
            else:
                raise TypeError(f"{message!r} is neither a vantor.Write nor a vantor.Read")
            record.Address = _address(message.address)
            record.Data = ctypes.cast(buffer, ctypes.POINTER(ctypes.c_uint8))
            buffers.append(buffer)
        completed = ctypes.c_size_t()
        _check(_native.library().VTBusTransfer(self._bus(), records, len(messages),
                                               ctypes.byref(completed)))
        return [bytes(buffer)[:message.length] for message, buffer in zip(messages, buffers)
                if isinstance(message, Read)]

    def set_slave_response(self, data):
        """The bytes another master reads from the adapter (1 to 1024; until set, 0xff)."""
        data = bytes(data)
        _check(_native.library().VTBusSetSlaveResponse(self._bus(), data, len(data)))

    def wait_slave(self, timeout=None):
        """Waits up to `timeout` seconds (None: until something comes) for another master to
        write to the adapter's own address, send a general call, or read from it (the read is
        answered with the slave response). Returns a SlaveEvent, or None when nothing came."""
        lib = _native.library()
        deadline = None if timeout is None else time.monotonic() + timeout
        event = _native.SlaveEvent()
        buffer = ctypes.create_string_buffer(_SLAVE_BUFFER)
        while True:
            slice_ms = _SLAVE_SLICE_MS
            if deadline is not None:
                slice_ms = max(0, min(slice_ms, round((deadline - time.monotonic()) * 1000)))
            _check(lib.VTBusWaitSlave(self._bus(), slice_ms, ctypes.byref(event), buffer,
                                      len(buffer)))
            if event.Kind != _native.SLAVE_NONE:
                return SlaveEvent(_SLAVE_KINDS[event.Kind],
                                  buffer.raw[:min(event.Length, len(buffer))])
            if deadline is not None and time.monotonic() >= deadline:
                return None
