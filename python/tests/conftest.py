"""vantor-sim for the package's tests: each test gets a port folder and sysfs tree of its own
(VANTOR_PORT_DIR, VANTOR_SYSFS_ROOT) and starts simulators in it (start_sim), or a simulator and
a bus open on it (opened). The simulator's program is $VANTOR_SIM; every wait has a limit, and
every simulator is stopped and every bus closed when its test ends."""

import os
import queue
import subprocess
import threading

import pytest

import vantor

WAIT = 10  # seconds


class Simulator:
    def __init__(self, model, port, *options):
        self.port = port
        self._process = subprocess.Popen(
            [os.environ["VANTOR_SIM"], "--model", model, "--port", str(port), *options],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self._lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        ready = self.line()
        if ready != f"ready COM{port}":
            self.stop()
            pytest.fail(f"vantor-sim did not start: {ready!r}")

    def _read(self):
        for line in self._process.stdout:
            self._lines.put(line.rstrip("\n"))

    def line(self, starting_with=""):
        """The next line of standard output that begins with `starting_with`."""
        while True:
            try:
                line = self._lines.get(timeout=WAIT)
            except queue.Empty:
                return ""
            if line.startswith(starting_with):
                return line

    def command(self, text):
        """Types a command and returns its answer ("ok ..." or "error: ...")."""
        self._process.stdin.write(text + "\n")
        self._process.stdin.flush()
        while True:
            line = self.line()
            if not line or line.startswith(("ok", "error")):
                return line

    def eeprom(self, start=0, count=256):
        """The EEPROM's bytes from `start` on, as the simulator reports them."""
        reported = self.command("eeprom").removeprefix("ok eeprom ").split()
        return bytes(int(text, 16) for text in reported[start:start + count])

    def stop(self):
        if self._process.poll() is None:
            self._process.terminate()
            try:
                self._process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        for stream in (self._process.stdin, self._process.stdout, self._process.stderr):
            stream.close()


@pytest.fixture
def port_folder(tmp_path, monkeypatch):
    ports = tmp_path / "ports"
    sysfs = tmp_path / "sys"
    ports.mkdir()
    sysfs.mkdir()
    monkeypatch.setenv("VANTOR_PORT_DIR", str(ports))
    monkeypatch.setenv("VANTOR_SYSFS_ROOT", str(sysfs))
    return ports


@pytest.fixture
def start_sim(port_folder):
    started = []

    def start(model, port=3, *options):
        simulator = Simulator(model, port, *options)
        started.append(simulator)
        return simulator

    yield start
    for simulator in started:
        simulator.stop()


@pytest.fixture
def opened(start_sim):
    """Starts the model's simulator on COM3 and opens a bus on it."""
    buses = []

    def open_bus(model, **options):
        sim = start_sim(model)
        bus = vantor.open(model, port=3, **options)
        buses.append(bus)
        return sim, bus

    yield open_bus
    for bus in buses:
        bus.close()
