"""The package's exceptions: each carries the library's code and text, and is an OSError with
the errno the Linux I2C layer gives for the same fault, so a script written against an i2c-dev
bus catches it where it always has."""

import errno

from . import _native


class VantorError(OSError):
    """A call that did not complete. `code` is the code of the library's tables (277: not
    acknowledged, 274: adapter not responding, ...), `text` the short text for that code,
    `detail` what the library said about this failure, and `errno` the Linux I2C layer's
    error number for the same fault (ENXIO for a slave that does not acknowledge, ...)."""

    def __init__(self, code, detail=""):
        self.code = code
        self.text = _native.library().VTBusCodeText(code).decode()
        self.detail = detail or self.text
        super().__init__(_errno_of(code), f"{self.detail} (code {code})")

    def __str__(self):
        # The library's words and code say more than "[Errno 6] ...", and scripts print them.
        return self.strerror

    def __reduce__(self):
        return type(self), (self.code, self.detail)


class BusFault(VantorError):
    """The bus reported a fault; the link is still open."""


class NotAcknowledged(BusFault):
    """The addressed slave did not acknowledge (277)."""


class BusError(BusFault):
    """The adapter saw a bus error (276)."""


class ArbitrationLost(BusFault):
    """Another master won the bus (278)."""


class BusTimeout(BusFault):
    """Bus acquisition or a byte transfer timed out (279)."""


class AdapterBusy(BusFault):
    """The adapter was still busy after being asked again (275)."""


class LinkError(VantorError):
    """The link could not be opened (no such port, the port in use, a silent adapter) or was
    lost; a lost bus must be opened again."""


class RequestError(VantorError, ValueError):
    """The request was refused before anything went on the bus: a bad address or length, an
    option or a sequence of messages the model does not take."""


# What the Linux I2C layer returns for the same fault. The adapters do not tell a missing
# acknowledgement of the address from one of a data byte, and the kernel names ENXIO for the
# address (EREMOTEIO is one driver's choice for both): a scan of the bus, where a missing
# acknowledgement is met most, sees what i2c-dev gives it.
_ERRNO_OF_CODE = {
    _native.ERR_NOT_RESPONDING: errno.EIO,
    _native.ERR_ADAPTER_BUSY: errno.EBUSY,
    _native.ERR_BUS_ERROR: errno.EIO,
    _native.ERR_NOT_ACKNOWLEDGED: errno.ENXIO,
    _native.ERR_ARBITRATION_LOST: errno.EAGAIN,
    _native.ERR_BUS_TIMEOUT: errno.ETIMEDOUT,
    _native.ERR_ALREADY_OPEN: errno.EBUSY,
    _native.ERR_IN_PROGRESS: errno.EBUSY,
    _native.ERR_PORT_OPEN: errno.ENODEV,
    _native.ERR_ALLOCATION: errno.ENOMEM,
    _native.ERR_NOT_OPEN: errno.ENODEV,
    _native.ERR_BUSY: errno.EBUSY,
    _native.ERR_FIRMWARE: errno.EOPNOTSUPP,
    _native.ERR_UNSUPPORTED: errno.EOPNOTSUPP,
}
_ERRNO_OF_CLASS = {
    _native.CLASS_BUS: errno.EIO,
    _native.CLASS_LINK: errno.EIO,
    _native.CLASS_REQUEST: errno.EINVAL,
}


def _errno_of(code):
    if code in _ERRNO_OF_CODE:
        return _ERRNO_OF_CODE[code]
    return _ERRNO_OF_CLASS.get(_native.library().VTBusCodeClass(code), errno.EIO)


_BUS_FAULTS = {
    _native.ERR_ADAPTER_BUSY: AdapterBusy,
    _native.ERR_BUS_ERROR: BusError,
    _native.ERR_NOT_ACKNOWLEDGED: NotAcknowledged,
    _native.ERR_ARBITRATION_LOST: ArbitrationLost,
    _native.ERR_BUS_TIMEOUT: BusTimeout,
}
_CLASSES = {
    _native.CLASS_BUS: BusFault,
    _native.CLASS_LINK: LinkError,
    _native.CLASS_REQUEST: RequestError,
}


def check(code):
    """Raises the exception of a code the library returned; returns on success."""
    if code == _native.OK:
        return
    lib = _native.library()
    detail = lib.VTBusLastError().decode(errors="replace")
    kind = _BUS_FAULTS.get(code) or _CLASSES.get(lib.VTBusCodeClass(code), LinkError)
    raise kind(code, detail)


def address(value):
    """`value` when it can be an address; the library explains an 8-bit one itself."""
    # ctypes would cut a larger number to its low byte without a word.
    if not isinstance(value, int) or not 0 <= value <= 0xFF:
        raise RequestError(_native.ERR_ADDRESS,
                           f"{value!r} is not a 7-bit address (0x00 to 0x7f)")
    return value
