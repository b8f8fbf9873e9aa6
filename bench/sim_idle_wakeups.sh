#!/usr/bin/env bash
# How often an idle vantor-sim wakes: the process's context switches (voluntary and not) over a
# quiet stretch after "ready", with no host on its port and its standard input left open.
#
#   bench/sim_idle_wakeups.sh [PATH_TO_VANTOR_SIM] [SECONDS] [MODEL]
set -euo pipefail

sim=${1:-build/bin/vantor-sim}
seconds=${2:-10}
model=${3:-vantor}

work=$(mktemp -d)
export VANTOR_PORT_DIR=$work
fifo=$work/stdin
mkfifo "$fifo"
cleanup() {
  exec 3>&- || true
  [[ -n ${pid:-} ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$sim" --model "$model" --port 9 <"$fifo" >"$work/out" 2>&1 &
pid=$!
exec 3>"$fifo"  # standard input stays open, as a script that may still type commands keeps it
for _ in $(seq 100); do
  grep -q '^ready' "$work/out" && break
  sleep 0.05
done
grep -q '^ready' "$work/out" || { echo "vantor-sim did not become ready" >&2; exit 1; }

switches() {
  awk '/^(non)?voluntary_ctxt_switches/ { sum += $2 } END { print sum }' "/proc/$pid/status"
}
before=$(switches)
sleep "$seconds"
after=$(switches)
echo "$model: $((after - before)) wake-ups in $seconds s, $(((after - before) / seconds)) a second"
