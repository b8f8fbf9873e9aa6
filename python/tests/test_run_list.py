"""vantor.run_list against the simulator on a frame-based and an ASCII model: a list recorded by
a run of its own replays and passes, and fails on the row and byte where the EEPROM differs; a
fault fails its message with its code; the reports come from the library; a list that cannot
be run is refused before the bus."""

import csv
import io
import xml.etree.ElementTree as ElementTree

import pytest

import vantor

# The EEPROM's pointer set to 0 without a stop, then eight bytes read: placeholders, not yet
# read.
READ_LIST = (b"Orrin I2C Message List File V2\r\n"
             b"$A0,W,N,$0000,00,\r\n"
             b"$A0,R,Y,$0000,FF,FF,FF,FF,FF,FF,FF,FF,\r\n"
             b"AutoRepeat = OFF\r\nSendOnInt = OFF\r\nEnd of Sequence\r\n")
MODELS = ["vantor", "qx"]


@pytest.fixture
def recorded(opened, tmp_path):
    """A simulator whose EEPROM holds "Hello", a bus on it, and good.iml recorded from it."""

    def record(model):
        sim, bus = opened(model)
        assert sim.command("eeprom 00 48 65 6C 6C 6F").startswith("ok")
        (tmp_path / "read.iml").write_bytes(READ_LIST)
        first = vantor.run_list(bus, tmp_path / "read.iml")
        assert first.passed, first.summary()
        assert first[1].expected is None, "placeholders are not checked"
        first.save(tmp_path / "good.iml")
        return sim, bus, tmp_path / "good.iml"

    return record


@pytest.mark.parametrize("model", MODELS)
def test_a_recorded_list_passes_and_fails_where_the_eeprom_differs(recorded, model):
    sim, bus, good = recorded(model)
    assert good.read_bytes() == READ_LIST.replace(b"FF,FF,FF,FF,FF,FF,FF,FF,",
                                                  b"48,65,6C,6C,6F,FF,FF,FF,")
    replayed = vantor.run_list(bus, good)
    assert replayed.passed and replayed.status == 0
    assert [(r.row, r.repetition, r.direction) for r in replayed] == [(1, 1, "W"), (2, 1, "R")]
    read = replayed[1]
    assert read.message == "[Start][xA0+R]...[stoP]"
    assert read.address == 0xA0 and read.stop
    assert read.expected == read.read == b"Hello\xff\xff\xff"
    assert read.outcome == (0, "ok", "") and read.outcome.passed

    assert sim.command("write 0x50 02 58").startswith("ok")  # the bus's other master
    changed = vantor.run_list(bus, good, repeat=2)
    assert changed.status == 1 and not changed.passed
    assert [r.outcome.code for r in changed] == [0, 910, 0, 910]
    assert changed[3].outcome.detail == "byte 3 read 58, expected 6C"
    assert changed[3].read == b"He\x58lo\xff\xff\xff"
    assert changed.failures == [changed[1], changed[3]]


@pytest.mark.parametrize("model", MODELS)
def test_a_fault_fails_its_message_with_its_code_and_the_list_goes_on(recorded, model):
    sim, bus, good = recorded(model)
    assert sim.command("fault nack once").startswith("ok")
    run = vantor.run_list(bus, good)
    assert run[0].outcome[:2] == (277, "addressed slave not acknowledging")
    # The pointer was not set, so the read went on from where the last one ended.
    assert run[1].outcome.code == 910 and run[1].read == b"\xff" * 8
    assert run.status == 1


def test_the_reports_are_the_librarys(recorded, tmp_path):
    sim, bus, good = recorded("vantor")
    assert sim.command("write 0x50 00 49").startswith("ok")
    run = vantor.run_list(bus, good)

    summary = run.summary()
    assert "row 2: [Start][xA0+R]...[stoP]\n" in summary
    assert "  expected 48 65 6C 6C 6F FF FF FF\n  read     49 65 6C 6C 6F FF FF FF\n" in summary
    assert summary.endswith("FAILED: 1 of 2 messages failed, 1 passed\n")

    assert run.tap().splitlines()[:4] == [
        "TAP version 13", "1..2", "ok 1 - row 1: [Start][xA0+W][00][NO stoP]",
        "not ok 2 - row 2: [Start][xA0+R]...[stoP]"]

    run.junit(tmp_path / "report.xml")
    suite = ElementTree.parse(tmp_path / "report.xml").getroot().find("testsuite")
    assert (suite.get("tests"), suite.get("failures")) == ("2", "1")
    assert suite.findall("testcase")[1].find("failure").get("type") == "910"
    assert run.junit() == (tmp_path / "report.xml").read_text()

    rows = list(csv.DictReader(io.StringIO(run.csv(), newline="")))
    assert [(r["row"], r["direction"], r["code"]) for r in rows] == [("1", "W", "0"),
                                                                     ("2", "R", "910")]
    assert rows[1]["read"] == "49 65 6C 6C 6F FF FF FF"

    run.save(tmp_path / "again.iml")
    assert b"$A0,R,Y,$0000,49,65," in (tmp_path / "again.iml").read_bytes()


def test_progress_sees_each_result_and_an_exception_in_it_stops_the_run(recorded):
    sim, bus, good = recorded("qx")
    seen = []
    vantor.run_list(bus, good, repeat=2, progress=seen.append)
    assert [(r.row, r.repetition) for r in seen] == [(1, 1), (2, 1), (1, 2), (2, 2)]

    def stop(result):
        raise RuntimeError(f"stop after row {result.row}")

    with pytest.raises(RuntimeError, match="stop after row 1"):
        vantor.run_list(bus, good, repeat=2, progress=stop)
    assert bus.read(0x50, 1) == b"H", "the bus stays open"


@pytest.mark.parametrize("content, code, words", [
    (None, 913, "Cannot Open Message List File"),
    (b"Orrin I2C Message List File V3\r\n", 913, "Invalid I2C Message List File"),
    (b"Orrin I2C Message List File V2\r\nEnd of Sequence\r\n", 911,
     "No I2C Messages To Transmit"),
], ids=["missing", "not_a_list", "empty"])
def test_a_list_that_cannot_run_is_refused_before_the_bus(opened, tmp_path, content, code, words):
    sim, bus = opened("vantor")
    path = tmp_path / "list.iml"
    if content is not None:
        path.write_bytes(content)
    with pytest.raises(vantor.RequestError) as refused:
        vantor.run_list(bus, path)
    assert refused.value.code == code and words in str(refused.value)
