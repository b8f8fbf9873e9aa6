"""vantor.SMBus against vantor-sim on a frame-based and an ASCII model: what each call puts on
the bus, read back from the simulator's devices byte for byte, and its refusals."""

import ctypes
import errno

import pytest

import vantor

MODELS = pytest.mark.parametrize("model", ["vantor", "qx"])
EEPROM = 0x50  # A0 in the simulator's 8-bit form
IO_PORT = 0x20  # 40
NOBODY = 0x28  # 50: never acknowledges


@pytest.fixture
def smbus(opened):
    def open_smbus(model):
        sim, bus = opened(model)
        return sim, vantor.SMBus(bus)

    return open_smbus


@MODELS
def test_byte_and_word_data_go_to_the_register_low_byte_first(smbus, model):
    sim, bus = smbus(model)
    bus.write_byte_data(EEPROM, 0x10, 0x5A)
    bus.write_word_data(EEPROM, 0x20, 0x1234)
    assert sim.eeprom(0x10, 1) == b"\x5a"
    assert sim.eeprom(0x20, 2) == b"\x34\x12"
    assert bus.read_byte_data(EEPROM, 0x10) == 0x5A
    assert bus.read_word_data(EEPROM, 0x20) == 0x1234


@MODELS
def test_i2c_blocks_are_written_from_the_register_and_read_back_at_their_length(smbus, model):
    sim, bus = smbus(model)
    bus.write_i2c_block_data(EEPROM, 0x30, list(range(0xA0, 0xB0)))
    assert sim.eeprom(0x30, 16) == bytes(range(0xA0, 0xB0))
    assert bus.read_i2c_block_data(EEPROM, 0x30, 16) == list(range(0xA0, 0xB0))
    assert bus.read_i2c_block_data(EEPROM, 0x38, 3) == [0xA8, 0xA9, 0xAA]


@MODELS
def test_an_smbus_block_write_sends_its_count_first(smbus, model):
    sim, bus = smbus(model)
    bus.write_block_data(EEPROM, 0x60, b"\x01\x02\x03")
    assert sim.eeprom(0x60, 4) == b"\x03\x01\x02\x03"


@MODELS
def test_a_process_call_writes_its_word_then_reads_the_answer(smbus, model):
    sim, bus = smbus(model)
    assert sim.command("eeprom 42 11 22").startswith("ok")
    # The EEPROM stores the word at 0x40 and answers from where its pointer then stands.
    assert bus.process_call(EEPROM, 0x40, 0xBBAA) == 0x2211
    assert sim.eeprom(0x40, 2) == b"\xaa\xbb"


@MODELS
def test_plain_bytes_drive_the_io_port(smbus, model):
    sim, bus = smbus(model)
    assert sim.command("io in f3").startswith("ok")
    bus.write_byte(IO_PORT, 0x0F)
    assert sim.command("io") == "ok io latch 0F"
    assert bus.read_byte(IO_PORT) == 0x03


@MODELS
def test_a_quick_write_finds_who_answers(smbus, model):
    _, bus = smbus(model)
    bus.write_quick(EEPROM)
    with pytest.raises(OSError) as raised:
        bus.write_quick(NOBODY)
    assert raised.value.errno == errno.ENXIO
    assert isinstance(raised.value, vantor.NotAcknowledged)


@MODELS
def test_i2c_rdwr_fills_its_read_messages(smbus, model):
    sim, bus = smbus(model)
    assert sim.command("eeprom 70 41 42 43 44").startswith("ok")
    write = vantor.i2c_msg.write(EEPROM, [0x70])
    read = vantor.i2c_msg.read(EEPROM, 4)
    bus.i2c_rdwr(write, read)
    assert list(read) == [0x41, 0x42, 0x43, 0x44]
    assert bytes(read) == b"ABCD"
    assert len(read) == 4


class KernelMessage(ctypes.Structure):
    """struct i2c_msg of linux/i2c.h, made the way another library makes it."""

    _fields_ = [("addr", ctypes.c_uint16), ("flags", ctypes.c_uint16), ("len", ctypes.c_uint16),
                ("buf", ctypes.POINTER(ctypes.c_char))]


def test_i2c_rdwr_takes_messages_of_the_kernels_layout_made_elsewhere(smbus):
    sim, bus = smbus("vantor")
    assert sim.command("eeprom 80 5a a5").startswith("ok")
    pointer, received = ctypes.create_string_buffer(b"\x80", 1), ctypes.create_string_buffer(2)
    write = KernelMessage(addr=EEPROM, flags=0, len=1, buf=pointer)
    read = KernelMessage(addr=EEPROM, flags=1, len=2, buf=received)
    bus.i2c_rdwr(write, read)
    assert received.raw == b"\x5a\xa5"


@pytest.mark.parametrize("call, exception, error_number", [
    pytest.param(lambda bus: bus.read_i2c_block_data(EEPROM, 0, 33), vantor.RequestError,
                 errno.EINVAL, id="block-read-over-32"),
    pytest.param(lambda bus: bus.write_i2c_block_data(EEPROM, 0, bytes(33)), vantor.RequestError,
                 errno.EINVAL, id="block-write-over-32"),
    pytest.param(lambda bus: bus.read_block_data(EEPROM, 0), vantor.RequestError,
                 errno.EOPNOTSUPP, id="smbus-block-read"),
    pytest.param(lambda bus: bus.i2c_rdwr(vantor.i2c_msg(addr=EEPROM, flags=0x10, len=0)),
                 vantor.RequestError, errno.EOPNOTSUPP, id="ten-bit-address"),
    pytest.param(lambda bus: setattr(bus, "pec", True), vantor.RequestError, errno.EOPNOTSUPP,
                 id="packet-error-checking"),
    pytest.param(lambda bus: bus.write_byte_data(0xA0, 0, 0), vantor.RequestError, errno.EINVAL,
                 id="8-bit-address"),
])
def test_requests_the_bus_cannot_carry_are_refused_before_the_bus(smbus, call, exception,
                                                                  error_number):
    sim, bus = smbus("qx")
    with pytest.raises(exception) as raised:
        call(bus)
    assert raised.value.errno == error_number
    assert isinstance(raised.value, ValueError)
    assert sim.eeprom(0, 1) == b"\xff"


@pytest.mark.parametrize("call", [
    pytest.param(lambda bus: bus.write_byte_data(EEPROM, 0, 0x100), id="byte"),
    pytest.param(lambda bus: bus.write_word_data(EEPROM, 0, -1), id="word"),
    pytest.param(lambda bus: bus.read_byte_data(EEPROM, 0x100), id="register"),
])
def test_values_that_do_not_fit_are_refused_not_cut(smbus, call):
    sim, bus = smbus("qx")
    with pytest.raises(ValueError, match="does not fit"):
        call(bus)
    assert sim.eeprom(0, 1) == b"\xff"


def test_an_smbus_opens_and_closes_its_own_bus_and_leaves_a_given_one_open(start_sim):
    start_sim("qx")
    with vantor.SMBus("qx", port=3, force=True) as own:
        own.write_byte_data(EEPROM, 0, 0x42, force=True)
        bus = own.bus
    assert bus.closed
    with pytest.raises(vantor.LinkError):
        own.read_byte(EEPROM)
    with vantor.open("qx", port=3) as bus:
        with vantor.SMBus(bus) as borrowed:
            assert borrowed.read_byte_data(EEPROM, 0) == 0x42
        assert not bus.closed
