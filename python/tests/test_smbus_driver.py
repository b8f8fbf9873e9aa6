"""Drivers written for smbus2 (smbus_style_drivers.py) read and write the simulator's EEPROM and
I/O port through vantor.SMBus, unchanged, on a frame-based and an ASCII model."""

import importlib
import sys

import pytest

import vantor


@pytest.fixture
def drivers(monkeypatch):
    # The drivers import smbus2, as drivers do; a script without smbus2 can give them vantor in
    # its place, which has the two names they take from it.
    monkeypatch.setitem(sys.modules, "smbus2", vantor)
    sys.modules.pop("smbus_style_drivers", None)
    yield importlib.import_module("smbus_style_drivers")
    sys.modules.pop("smbus_style_drivers", None)


@pytest.mark.parametrize("model", ["vantor", "qx"])
def test_smbus2_drivers_run_unchanged_on_the_simulators_devices(start_sim, drivers, model):
    sim = start_sim(model)
    label = b"bench board 07"
    assert sim.command("eeprom 00 " + " ".join(f"{byte:02x}" for byte in label)).startswith("ok")
    assert sim.command("io in 3c").startswith("ok")
    record = bytes(range(1, 41))

    with vantor.SMBus(model, port=3) as bus:
        eeprom = drivers.Eeprom(bus)
        assert eeprom.read(0, len(label)) == label
        assert eeprom.read_block(6, 5) == b"board"
        assert eeprom.read_byte(0) == ord("b")
        eeprom.write(0x5C, record)  # across three pages
        eeprom.write_byte(0xFF, 0x7E)
        assert eeprom.read(0x5C, len(record)) == record

        port = drivers.PortExpander(bus)
        assert port.inputs() == 0x3C
        port.set_pin(2, False)
        assert port.inputs() == 0x38

    assert sim.eeprom(0x5C, len(record)) == record
    assert sim.eeprom(0xFF, 1) == b"\x7e"
    assert sim.command("io") == "ok io latch FB"
