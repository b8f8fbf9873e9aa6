"""The C interface of libvtbus.so as ctypes sees it (vtbus/vtbus.h), and where the library is
found: $VANTOR_LIBRARY when set (a path, as the tests in the build folder use it), else by name
where the system's loader looks (an installed library)."""

import ctypes
import ctypes.util
import os

# Codes of vtbus.h.
OK = 0
ERR_NOT_RESPONDING = 274
ERR_ADAPTER_BUSY = 275
ERR_BUS_ERROR = 276
ERR_NOT_ACKNOWLEDGED = 277
ERR_ARBITRATION_LOST = 278
ERR_BUS_TIMEOUT = 279
ERR_ALREADY_OPEN = 769
ERR_IN_PROGRESS = 770
ERR_PORT_OPEN = 773
ERR_ADDRESS = 775
ERR_ALLOCATION = 777
ERR_NOT_OPEN = 801
ERR_BUSY = 802
ERR_LENGTH = 804
ERR_FIRMWARE = 807
ERR_UNSUPPORTED = 901
ERR_CHECK = 909
ERR_MISMATCH = 910
ERR_NOT_SENT = 911
ERR_NOT_RUN = 912
ERR_FILE = 913

CLASS_OK, CLASS_BUS, CLASS_LINK, CLASS_REQUEST, CLASS_CHECK = 0, 1, 2, 3, 4

REPORT_SUMMARY, REPORT_JUNIT, REPORT_TAP, REPORT_CSV, REPORT_LIST = 0, 1, 2, 3, 4

NO_STOP = 0x1
NO_NACK = 0x2
MSG_READ = 0x1

SLAVE_NONE, SLAVE_WRITE, SLAVE_GENERAL_CALL, SLAVE_READ = 0, 1, 2, 3


class Message(ctypes.Structure):
    _fields_ = [
        ("Address", ctypes.c_uint8),
        ("Flags", ctypes.c_uint8),
        ("Length", ctypes.c_uint32),
        ("Data", ctypes.POINTER(ctypes.c_uint8)),
    ]


class Options(ctypes.Structure):
    _fields_ = [
        ("Size", ctypes.c_uint32),
        ("BitRate", ctypes.c_uint32),
        ("BusTimeOut", ctypes.c_int32),
        ("OwnAddress", ctypes.c_uint8),
        ("GeneralCall", ctypes.c_uint8),
        ("Reserved", ctypes.c_uint16),
        ("BaudRate", ctypes.c_uint32),
        ("ReplyTimeOut", ctypes.c_uint32),
    ]


class SlaveEvent(ctypes.Structure):
    _fields_ = [("Kind", ctypes.c_uint32), ("Length", ctypes.c_uint32)]


class Port(ctypes.Structure):
    _fields_ = [
        ("Number", ctypes.c_int32),
        ("Device", ctypes.c_char * 256),
        ("Target", ctypes.c_char * 256),
        ("SerialNumber", ctypes.c_char * 64),
        ("Model", ctypes.c_char * 32),
    ]


class ModelInfo(ctypes.Structure):
    _fields_ = [
        ("Name", ctypes.c_char_p),
        ("Caption", ctypes.c_char_p),
        ("Frame", ctypes.c_uint32),
        ("Usb", ctypes.c_uint32),
    ]


class RunResult(ctypes.Structure):
    _fields_ = [
        ("Row", ctypes.c_uint32),
        ("Repetition", ctypes.c_uint32),
        ("Code", ctypes.c_int32),
        ("Address", ctypes.c_uint8),
        ("Read", ctypes.c_uint8),
        ("Stop", ctypes.c_uint8),
        ("Checked", ctypes.c_uint8),
        ("Time", ctypes.c_int64),
        ("Duration", ctypes.c_uint32),
        ("Message", ctypes.c_char_p),
        ("Detail", ctypes.c_char_p),
        ("Sent", ctypes.c_void_p),
        ("SentLength", ctypes.c_size_t),
        ("Got", ctypes.c_void_p),
        ("GotLength", ctypes.c_size_t),
        ("Expected", ctypes.c_void_p),
        ("ExpectedLength", ctypes.c_size_t),
    ]


RunCallback = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(RunResult), ctypes.c_void_p)

_library = None


def _declare(lib):
    bus = ctypes.c_void_p
    size = ctypes.c_size_t
    lib.VTBusDefaultOptions.argtypes = [ctypes.POINTER(Options)]
    lib.VTBusDefaultOptions.restype = None
    lib.VTBusOpen.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(Options),
                              ctypes.POINTER(bus)]
    lib.VTBusClose.argtypes = [bus]
    lib.VTBusWrite.argtypes = [bus, ctypes.c_uint8, ctypes.c_char_p, size, ctypes.c_uint32]
    lib.VTBusRead.argtypes = [bus, ctypes.c_uint8, ctypes.c_void_p, size, ctypes.c_uint32]
    lib.VTBusWriteRead.argtypes = [bus, ctypes.c_uint8, ctypes.c_char_p, size, ctypes.c_void_p,
                                   size]
    lib.VTBusTransfer.argtypes = [bus, ctypes.POINTER(Message), size, ctypes.POINTER(size)]
    lib.VTBusSetSlaveResponse.argtypes = [bus, ctypes.c_char_p, size]
    lib.VTBusWaitSlave.argtypes = [bus, ctypes.c_int, ctypes.POINTER(SlaveEvent),
                                   ctypes.c_void_p, size]
    lib.VTBusFindPorts.argtypes = [ctypes.c_char_p, ctypes.POINTER(Port), size,
                                   ctypes.POINTER(size)]
    lib.VTBusGetModel.argtypes = [size, ctypes.POINTER(ModelInfo)]
    lib.VTBusCodeText.argtypes = [ctypes.c_int]
    lib.VTBusCodeText.restype = ctypes.c_char_p
    lib.VTBusCodeClass.argtypes = [ctypes.c_int]
    lib.VTBusLastError.argtypes = []
    lib.VTBusLastError.restype = ctypes.c_char_p
    run = ctypes.c_void_p
    lib.VTBusRunLoad.argtypes = [ctypes.c_char_p, ctypes.POINTER(run)]
    lib.VTBusRunWarning.argtypes = [run]
    lib.VTBusRunWarning.restype = ctypes.c_char_p
    lib.VTBusRunMessageCount.argtypes = [run]
    lib.VTBusRunMessageCount.restype = size
    lib.VTBusRunSend.argtypes = [run, bus, ctypes.c_uint32, RunCallback, ctypes.c_void_p]
    lib.VTBusRunResultCount.argtypes = [run]
    lib.VTBusRunResultCount.restype = size
    lib.VTBusRunGetResult.argtypes = [run, size, ctypes.POINTER(RunResult)]
    lib.VTBusRunReport.argtypes = [run, ctypes.c_int, ctypes.c_char_p, size, ctypes.POINTER(size)]
    lib.VTBusRunWriteReport.argtypes = [run, ctypes.c_int, ctypes.c_char_p]
    lib.VTBusRunFree.argtypes = [run]
    lib.VTBusRunFree.restype = None
    for name in ("VTBusOpen", "VTBusClose", "VTBusWrite", "VTBusRead", "VTBusWriteRead",
                 "VTBusTransfer", "VTBusSetSlaveResponse", "VTBusWaitSlave", "VTBusFindPorts",
                 "VTBusGetModel", "VTBusCodeClass", "VTBusRunLoad", "VTBusRunSend",
                 "VTBusRunGetResult", "VTBusRunReport", "VTBusRunWriteReport"):
        getattr(lib, name).restype = ctypes.c_int


def library():
    """libvtbus.so, loaded at the first call that needs it."""
    global _library
    if _library is not None:
        return _library
    path = os.environ.get("VANTOR_LIBRARY")
    candidates = [path] if path else ["libvtbus.so", ctypes.util.find_library("vtbus")]
    failures = []
    for candidate in candidates:
        if not candidate:
            continue
        try:
            lib = ctypes.CDLL(candidate)
        except OSError as error:
            failures.append(str(error))
            continue
        _declare(lib)
        _library = lib
        return lib
    raise OSError("libvtbus.so cannot be loaded (install the Vantor libraries, or set "
                  "VANTOR_LIBRARY to the library's path): " + "; ".join(failures))
