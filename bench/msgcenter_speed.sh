#!/usr/bin/env bash
# Messages per second of the Message Center: one unattended run (AUTOLOAD, AUTOOPEN, AUTOSEND,
# AUTOEXIT) of a list of N one-byte writes with delay 0 against vantor-sim, the whole run
# timed from outside by whoever calls this script; the script itself prints the rate between
# the first message sent and the last completed, from the program's own console time stamps.
# On an ASCII model it then runs the bare client (ascii_bare_client: the same messages with
# nothing between the port and the protocol) against a fresh simulator of the same model and
# reply delay, and prints its rate and the ratio of the two; then the bare client through the
# programs' serial reader (--reader: the reply read on a thread of its own and handed to the main
# thread, which writes the next message), the most the programs' design allows, and the ratio
# of the program to that.
#   bench/msgcenter_speed.sh [BUILD_DIR] [MODEL] [N] [REPLY_DELAY] [LINE]
#                                                          (build, qx, 1000, 2, unpaced)
# MODEL is vantor-sim's: vantor (frame protocol, 19,200 baud) or qx (ASCII, 115,200 baud).
# REPLY_DELAY is the simulator's, in ms (vantor-sim --reply-delay): 0 measures the host alone.
# LINE paced runs every simulator with --pace, so the bytes cross at the line's rate; unpaced
# (the figures of docs/performance.md before the paced line) lets the pty pass them at once.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build} model=${2:-qx} count=${3:-1000} delay=${4:-2} line=${5:-unpaced}
case $model in
  vantor) word=VANTOR ;;
  qx) word=VANTOR/QX ;;
  *) echo "msgcenter_speed.sh: model vantor or qx" >&2; exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VANTOR_SIM_MODEL=$model VANTOR_SIM_REPLY_DELAY=$delay
case $line in
  paced) export VANTOR_SIM_OPTIONS=--pace ;;
  unpaced) ;;
  *) echo "msgcenter_speed.sh: line paced or unpaced" >&2; exit 2 ;;
esac

{
  printf 'Orrin I2C Message List File V2\r\n'
  for ((i = 0; i < count; i++)); do printf '$40,W,Y,$0000,5A,\r\n'; done
  printf 'AutoRepeat = OFF\r\nSendOnInt = OFF\r\nEnd of Sequence\r\n'
} >"$work/writes.iml"

VANTOR_UI=headless examples/run_with_sim.sh "$build/bin/vantor-sim" 3 \
  "$build/bin/msgcenter" "$word" COM3 "AUTOLOAD=$work/writes.iml" AUTOOPEN AUTOSEND AUTOEXIT \
  >"$work/console"

# hh:mm:ss.mmm to milliseconds of the day; a run that passes midnight is not measured.
program=$(awk -v count="$count" '
  function ms(t) { split(t, p, /[:.]/); return ((p[1] * 60 + p[2]) * 60 + p[3]) * 1000 + p[4] }
  / <<Sending \[Start\]/ { if (first == "") first = ms($1); sent++ }
  / <<I2C Master Tx Complete>>/ { last = ms($1); done++ }
  END {
    if (done != count || sent != count) { printf "sent %d, completed %d of %d\n", sent, done, count; exit 1 }
    printf "%d messages in %.3f s: %.1f messages per second\n", count, (last - first) / 1000,
           count * 1000 / (last - first)
  }' "$work/console") || { echo "program: $program" >&2; exit 1; }
echo "program: $program (reply delay $delay ms)"
[ "$model" = vantor ] && exit 0

bare=$(examples/run_with_sim.sh "$build/bin/vantor-sim" 3 \
  "$build/bin/ascii_bare_client" --port 3 --count "$count")
echo "bare client: $bare (reply delay $delay ms)"
reader=$(examples/run_with_sim.sh "$build/bin/vantor-sim" 3 \
  "$build/bin/ascii_bare_client" --port 3 --count "$count" --reader)
echo "bare client through the reader: $reader (reply delay $delay ms)"
# The rate is the last word but three of each line.
awk -v p="$program" -v b="$bare" -v r="$reader" 'BEGIN {
  n = split(p, pw, " "); m = split(b, bw, " "); k = split(r, rw, " ")
  printf "ratio program / bare client: %.2f\n", pw[n - 3] / bw[m - 3]
  printf "ratio bare client through the reader / bare client: %.2f\n", rw[k - 3] / bw[m - 3]
  printf "ratio program / bare client through the reader: %.2f\n", pw[n - 3] / rw[k - 3]
}'
