#!/usr/bin/env python3
"""Polls a sensor on the bus once a second and prints every change, here the input pins of the
8-bit I/O port at 0x20 (40 in the programs' 8-bit form); with the simulator, type "io in 0f"
to change them.

    io_poll.py MODEL PORT [SECONDS]

Runs for SECONDS, or until Ctrl-C. Exits 2 when the link cannot be opened or is lost.
"""
import sys
import time

import vantor

IO_PORT = 0x20


def stamp():
    return time.strftime("%H:%M:%S")


def poll(bus, seconds):
    bus.write(IO_PORT, b"\xff")  # every output high, so that each pin reads its input
    end = None if seconds is None else time.monotonic() + seconds
    last = None
    while end is None or time.monotonic() < end:
        try:
            (pins,) = bus.read(IO_PORT, 1)
        except vantor.BusFault as fault:  # the link stays open: try again next time
            print(f"{stamp()} {fault}", file=sys.stderr)
        else:
            if pins != last:
                print(f"{stamp()} pins {pins:08b}", flush=True)
                last = pins
        time.sleep(1)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 64
    model, port = sys.argv[1], int(sys.argv[2])
    seconds = float(sys.argv[3]) if len(sys.argv) == 4 else None
    try:
        with vantor.open(model, port=port) as bus:
            poll(bus, seconds)
    except vantor.LinkError as error:
        print(f"io_poll: {error}", file=sys.stderr)
        return 2
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
