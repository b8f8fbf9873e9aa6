#!/usr/bin/env bash
# The bus API's speed on a frame-based model against a line that runs at its rate: vantor-sim
# --pace on model vantor (19,200 baud) with a reply delay of 0, so that the wire and the host
# are all there is between a request and its answer. Measured, each on the line's readiness (the
# bus API's driver) and on the library's tick (VANTOR_FRAME_DRIVER=tick), against one simulator:
#   - N one-byte writes through `vantor transfer` (one transfer, a repeated start between them);
#   - N one-byte writes through the Python package (one bus.write each);
#   - a read of B bytes, `vantor transfer rB@0x50`.
# Each figure is the difference of two runs, the second with twice the work, so that the
# process's start and the link's open (whose handshake waits a second for its first INIT) drop
# out. Beside each rate the script prints its ratio to the line's bound (docs/performance.md):
# a write is 14 characters on the wire, 137.1 a second; a read carries 16 bytes in 21
# characters, 1,463 bytes a second.
#   bench/vtbus_speed.sh [BUILD_DIR] [N] [B] [DRIVERS]      (build, 100, 4096, "readiness tick")
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != --against-sim ]; then
  build=${1:-build}
  VANTOR_SIM_MODEL=vantor VANTOR_SIM_REPLY_DELAY=0 VANTOR_SIM_OPTIONS=--pace \
    exec examples/run_with_sim.sh "$build/bin/vantor-sim" 3 "$0" --against-sim "$@"
fi
shift
build=${1:-build} count=${2:-100} bytes=${3:-4096} drivers=${4:-readiness tick}
VANTOR_LIBRARY=$(cd "$build" && pwd)/lib/libvtbus.so
export VANTOR_LIBRARY PYTHONPATH=$PWD/python

writes() { for ((i = 0; i < $1; i++)); do printf 'w1@0x20 0x5a '; done; }
tool_writes() {
  # shellcheck disable=SC2046  # one word per message
  "$build/bin/vantor" transfer --model vantor --port 3 $(writes "$1") >/dev/null
}
python_writes() {
  python3 -c 'import sys, vantor
with vantor.open("vantor", 3) as bus:
    for _ in range(int(sys.argv[1])):
        bus.write(0x20, b"\x5a")' "$1"
}
tool_read() {
  local got
  got=$("$build/bin/vantor" transfer --model vantor --port 3 "r$1@0x50" | wc -w)
  [ "$got" -eq "$1" ] || { echo "vtbus_speed.sh: read $got of $1 bytes" >&2; return 1; }
}
# Microseconds a command takes.
timed() {
  local start end
  start=$(date +%s%N)
  "$@" || return 1
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}
# NAME UNIT BOUND COMMAND SIZE: the rate of SIZE more units over one run with SIZE and one
# with twice SIZE.
measure() {
  local single double
  single=$(timed "$4" "$5")
  double=$(timed "$4" $((2 * $5)))
  awk -v name="$1" -v unit="$2" -v bound="$3" -v size="$5" -v us=$((double - single)) 'BEGIN {
    if (us <= 0) { printf "%s: no time between the runs\n", name; exit 1 }
    rate = size * 1e6 / us
    printf "%-34s %8.1f %s a second, %.2f of the line'"'"'s %s\n", name, rate, unit, rate / bound, bound
  }'
}
for driver in $drivers; do
  export VANTOR_FRAME_DRIVER=$driver
  measure "$driver: vantor, 1-byte writes" writes 137.1 tool_writes "$count"
  measure "$driver: Python, 1-byte writes" writes 137.1 python_writes "$count"
  measure "$driver: vantor, r$bytes@0x50" bytes 1463 tool_read "$bytes"
done
