"""A message list of the Message Center sent on a bus and checked: run_list. The list is read,
sent, checked and reported by the library (the reader and writer the Message Center uses, the
reports the vantor tool writes); this module hands its results and reports to Python."""

import collections
import collections.abc
import ctypes
import os

from . import _native
from ._errors import check as _check

ListResult = collections.namedtuple(
    "ListResult", "row repetition message address direction stop sent expected read outcome "
                  "time duration")
ListResult.__doc__ = (
    "One message of one pass of a list: `row` and `repetition` from 1; `message` as the Message "
    "Center shows it going out (\"[Start][xA0+R]...[stoP]\"); `address` the list's 8-bit form "
    "(0xa0 for the EEPROM at 0x50); `direction` \"W\" or \"R\" and `stop` as the row says; "
    "`sent` a write's bytes; `expected` the bytes the list holds for a checked read, else None; "
    "`read` the bytes read; `outcome` an Outcome; `time` when it was sent (seconds since the "
    "epoch, None when it was not) and `duration` in seconds.")

Outcome = collections.namedtuple("Outcome", "code text detail")
Outcome.__doc__ = (
    "How a message ended: `code` 0 when it passed, else the code of the library's tables (277: "
    "not acknowledged, 910: the bytes read differ from the list's, 912: not run, ...), `text` "
    "the code's text and `detail` what went wrong, in words (\"byte 4 read 58, expected 6C\").")
Outcome.passed = property(lambda self: self.code == _native.OK,
                          doc="True when the message passed.")

_REPORTS = {
    "summary": _native.REPORT_SUMMARY,
    "junit": _native.REPORT_JUNIT,
    "tap": _native.REPORT_TAP,
    "csv": _native.REPORT_CSV,
    "list": _native.REPORT_LIST,
}


class ListRun(collections.abc.Sequence):
    """The results of run_list, one ListResult per message and pass in order (those not run
    included), and the run's reports. `code` is what the run came to: 0 when every check held,
    909 when a message failed and the link held, a link code (274, ...) when the link was lost;
    `status` is the vantor tool's exit status for it (0, 1, 2)."""

    def __init__(self, handle, path, code, results):
        self._handle = handle
        self.path = path
        self.code = code
        self._results = results

    def __del__(self):
        if getattr(self, "_handle", None):
            _native.library().VTBusRunFree(self._handle)
            self._handle = None

    def __repr__(self):
        return f"<vantor.ListRun {self.path}: {len(self)} results, code {self.code}>"

    def __len__(self):
        return len(self._results)

    def __getitem__(self, index):
        return self._results[index]

    @property
    def passed(self):
        """True when every message passed."""
        return self.code == _native.OK

    @property
    def failures(self):
        """The results that did not pass."""
        return [result for result in self._results if not result.outcome.passed]

    @property
    def status(self):
        """0 every check held, 1 a check failed (or the run stopped), 2 the link was lost."""
        if self.code == _native.OK:
            return 0
        return 2 if _native.library().VTBusCodeClass(self.code) == _native.CLASS_LINK else 1

    def report(self, kind, path=None):
        """The report `kind` ("summary", "junit", "tap", "csv" or "list") as text, or written
        to the file `path` (created or truncated) when given."""
        if kind not in _REPORTS:
            raise ValueError(f"no report {kind!r}; reports: {', '.join(_REPORTS)}")
        lib = _native.library()
        if path is not None:
            _check(lib.VTBusRunWriteReport(self._handle, _REPORTS[kind], os.fsencode(path)))
            return None
        length = ctypes.c_size_t()
        _check(lib.VTBusRunReport(self._handle, _REPORTS[kind], None, 0, ctypes.byref(length)))
        buffer = ctypes.create_string_buffer(length.value + 1)
        _check(lib.VTBusRunReport(self._handle, _REPORTS[kind], buffer, len(buffer),
                                  ctypes.byref(length)))
        return buffer.raw[:length.value].decode(errors="replace")

    def summary(self):
        """Every failed message with the bytes expected and read, the differing ones marked,
        then the totals: what `vantor run` prints."""
        return self.report("summary")

    def tap(self):
        """The results in the Test Anything Protocol, version 13."""
        return self.report("tap")

    def junit(self, path=None):
        """JUnit XML (one test case per message and pass), as text or into `path`."""
        return self.report("junit", path)

    def csv(self, path=None):
        """One line per message and pass, as text or into `path`."""
        return self.report("csv", path)

    def save(self, path):
        """Writes the list with the bytes read, as the Message Center's AUTOSAVE writes it: a
        known-good run records the expectation."""
        self.report("list", path)


def _result_of(record):
    def data(pointer, length):
        return ctypes.string_at(pointer, length) if length else b""

    return ListResult(
        row=record.Row, repetition=record.Repetition,
        message=record.Message.decode(errors="replace"), address=record.Address,
        direction="R" if record.Read else "W", stop=bool(record.Stop),
        sent=data(record.Sent, record.SentLength),
        expected=data(record.Expected, record.ExpectedLength) if record.Checked else None,
        read=data(record.Got, record.GotLength),
        outcome=Outcome(record.Code, _native.library().VTBusCodeText(record.Code).decode(),
                        record.Detail.decode(errors="replace")),
        time=record.Time / 1e6 if record.Time else None, duration=record.Duration / 1000)


def run_list(bus, path, repeat=1, *, progress=None):
    """Sends the message list file `path` (either version, as the Message Center reads it)
    `repeat` times on the open `bus`, each row one message in order as the Message Center sends
    it, and checks every read row that holds bytes against the bytes read. Returns a ListRun:
    one ListResult per message and pass, and the run's reports.

    `progress`, when given, is called with each ListResult as it comes. Ctrl-C (or an exception
    of `progress`) stops the run after the message on its way and is raised once the library
    has returned; the bus stays open.

    A bus fault or a difference fails its message and the list goes on; a lost link ends the
    run (the messages after it are not run). A list that cannot be read, or holds no
    messages, raises RequestError before anything is sent."""
    lib = _native.library()
    handle = ctypes.c_void_p()
    _check(lib.VTBusRunLoad(os.fsencode(path), ctypes.byref(handle)))
    # What stopped the run from inside the callback (Ctrl-C, or an exception of `progress`),
    # raised once the library has returned.
    stopped = []

    def each(record, _context):
        try:
            if progress is not None:
                progress(_result_of(record.contents))
        except BaseException as error:  # noqa: B036 - raised again below
            stopped.append(error)
            return 1
        return 0

    callback = _native.RunCallback(each)
    try:
        code = lib.VTBusRunSend(handle, bus._bus(), int(repeat), callback, None)
        if code != _native.OK and lib.VTBusCodeClass(code) == _native.CLASS_REQUEST:
            _check(code)
    except BaseException:
        lib.VTBusRunFree(handle)
        raise
    record = _native.RunResult()
    results = []
    for index in range(lib.VTBusRunResultCount(handle)):
        _check(lib.VTBusRunGetResult(handle, index, ctypes.byref(record)))
        results.append(_result_of(record))
    run = ListRun(handle, os.fspath(path), code, results)
    if stopped:
        raise stopped[0]
    return run
