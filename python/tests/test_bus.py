"""The package against vantor-sim on pseudo-terminals: one frame-based and two ASCII models,
the same calls, the same exceptions, with the Linux I2C layer's errno."""

import errno
import time

import pytest

import vantor

MODELS = pytest.mark.parametrize("model", ["vantor", "qx", "nx"])
EEPROM = 0x50  # A0 in the simulator's 8-bit form
NOBODY = 0x28  # 50: never acknowledges


@MODELS
def test_writes_and_reads_back_the_eeprom(opened, model):
    sim, bus = opened(model)
    bus.write(EEPROM, b"\x10Hi")
    assert bus.write_read(EEPROM, b"\x10", 2) == b"Hi"
    assert bus.read(EEPROM, 1) == b"\xff"  # the EEPROM's pointer goes on after what was read
    assert "48 69" in sim.command("eeprom")


@MODELS
def test_a_read_without_a_stop_holds_the_bus_for_the_next(opened, model):
    sim, bus = opened(model)
    assert sim.command("eeprom 30 41 42 43") == "ok eeprom 30 3"
    bus.write(EEPROM, b"\x30")
    assert bus.read(EEPROM, 2, stop=False) == b"AB"
    assert bus.read(EEPROM, 1) == b"C"


@MODELS
def test_a_transfer_returns_the_bytes_of_each_read(opened, model):
    sim, bus = opened(model)
    assert sim.command("eeprom 20 41 42 43") == "ok eeprom 20 3"
    reads = bus.transfer(vantor.Write(0x20, [0x5A]), vantor.Write(EEPROM, b"\x20"),
                         vantor.Read(EEPROM, 3))
    assert reads == [b"ABC"]


@MODELS
def test_a_slave_that_does_not_acknowledge_raises_and_leaves_the_link_open(opened, model):
    _, bus = opened(model)
    with pytest.raises(vantor.NotAcknowledged) as raised:
        bus.write(NOBODY, b"\x00")
    assert raised.value.code == 277
    assert raised.value.text == "addressed slave not acknowledging"
    assert "w1@0x28" in str(raised.value)
    assert isinstance(raised.value, vantor.BusFault)
    assert raised.value.errno == errno.ENXIO
    bus.write(EEPROM, b"\x00")


@MODELS
@pytest.mark.parametrize("fault, exception, error_number", [
    pytest.param("bus-error", vantor.BusError, errno.EIO, id="bus-error"),
    pytest.param("arbitration", vantor.ArbitrationLost, errno.EAGAIN, id="arbitration"),
    pytest.param("timeout", vantor.BusTimeout, errno.ETIMEDOUT, id="timeout"),
])
def test_bus_faults_raise_their_exceptions(opened, model, fault, exception, error_number):
    sim, bus = opened(model)
    assert sim.command(f"fault {fault} once").startswith("ok")
    with pytest.raises(OSError) as raised:
        bus.write(EEPROM, b"\x00")
    assert type(raised.value) is exception
    assert raised.value.errno == error_number
    assert str(raised.value).endswith(f"(code {raised.value.code})")


@MODELS
def test_an_adapter_still_busy_after_the_resends_is_a_bus_fault(opened, model):
    sim, bus = opened(model)
    assert sim.command("fault busy on") == "ok fault busy on"
    with pytest.raises(vantor.AdapterBusy) as raised:
        bus.write(EEPROM, b"\x00")
    assert raised.value.code == 275
    assert raised.value.errno == errno.EBUSY
    assert "still busy after 20 resends" in raised.value.detail
    assert isinstance(raised.value, vantor.BusFault)
    assert sim.command("fault busy off") == "ok fault busy off"
    bus.write(EEPROM, b"\x00")  # the link stays open


@MODELS
def test_the_slave_side_reports_writes_and_answers_reads(opened, model):
    sim, bus = opened(model, own_address=0x41, general_call=True)
    bus.set_slave_response(b"\x5a\x5b")
    assert sim.command("write 0x41 01 02") == "ok write 0x41 2"
    assert bus.wait_slave(3) == vantor.SlaveEvent("write", b"\x01\x02")
    assert sim.command("read 0x41 2") == "ok read 0x41 2"
    assert bus.wait_slave(3) == vantor.SlaveEvent("read", b"\x5a\x5b")
    assert sim.line("event read") == "event read 0x41 5A 5B"
    assert sim.command("gc 06") == "ok gc 1"
    assert bus.wait_slave(3) == vantor.SlaveEvent("general call", b"\x06")
    assert bus.wait_slave(0) is None


@MODELS
def test_a_silent_adapter_raises_a_link_error_and_the_bus_stays_closed(opened, model):
    sim, bus = opened(model, timeout=0.3)
    assert sim.command("fault silence on") == "ok fault silence on"
    start = time.monotonic()
    with pytest.raises(vantor.LinkError) as raised:
        bus.write(EEPROM, b"\x00")
    assert time.monotonic() - start < 5
    assert (raised.value.code, raised.value.errno) == (274, errno.EIO)
    assert "no answer" in raised.value.detail
    with pytest.raises(vantor.LinkError) as again:
        bus.write(EEPROM, b"\x00")
    assert (again.value.code, again.value.errno) == (801, errno.ENODEV)


@pytest.mark.parametrize("model", ["vantor", "qx"])
def test_a_missing_port_is_a_link_error_that_names_it(port_folder, model):
    with pytest.raises(vantor.LinkError) as raised:
        vantor.open(model, port=9)
    assert (raised.value.code, raised.value.errno) == (773, errno.ENODEV)
    assert "COM9" in raised.value.detail


def test_refused_requests_are_request_errors(opened):
    with pytest.raises(vantor.RequestError) as unknown:
        vantor.open("ex", port=3)
    assert (unknown.value.code, unknown.value.errno) == (900, errno.EINVAL)
    assert isinstance(unknown.value, ValueError)
    _, bus = opened("qx")
    with pytest.raises(vantor.RequestError, match="as an 8-bit address it is 0x50"):
        bus.write(0xA0, b"\x00")
    with pytest.raises(vantor.RequestError):
        bus.write(0x150, b"\x00")  # not cut to its low byte


def test_a_sequence_the_model_cannot_express_is_not_supported(opened):
    _, bus = opened("vantor")
    with pytest.raises(vantor.RequestError) as raised:
        bus.transfer(vantor.Write(EEPROM, bytes(13)), vantor.Read(EEPROM, 1))
    assert (raised.value.code, raised.value.errno) == (901, errno.EOPNOTSUPP)


@MODELS
def test_a_device_writes_and_reads_at_its_address(opened, model):
    sim, bus = opened(model)
    eeprom = bus.device(EEPROM)
    eeprom.write(b"\x40\x11\x22\x33")
    assert eeprom.write_read(b"\x40", 2) == b"\x11\x22"
    assert eeprom.read(1) == b"\x33"
    assert sim.eeprom(0x40, 3) == b"\x11\x22\x33"
    with pytest.raises(vantor.NotAcknowledged):
        bus.device(NOBODY).write(b"\x00")
    with pytest.raises(vantor.RequestError):
        bus.device(0x100)


def test_a_closed_bus_refuses_further_calls(opened):
    _, bus = opened("qx")
    with bus:
        bus.write(EEPROM, b"\x00")
    assert bus.closed
    with pytest.raises(vantor.LinkError):
        bus.read(EEPROM, 1)


def test_ports_lists_usb_adapters_with_their_serial_numbers(start_sim, port_folder):
    start_sim("lx", 5, "--serial", "LX0012")
    (found,) = vantor.ports("lx")
    assert (found.number, found.serial, found.model) == (5, "LX0012", "lx")
    assert found.device == str(port_folder / "COM5")
    assert found.target.startswith("/dev/pts/")
    assert vantor.ports("dorrit") == []


def test_models_name_every_model_open_takes():
    names = [model.name for model in vantor.models()]
    assert names == ["vantor", "vantor-du", "varclk", "nx", "qx", "lx", "kx", "dorrit"]
    assert [model.name for model in vantor.models() if model.frame] == names[:3]
