#!/usr/bin/env bash
# Starts vantor-sim on a port in a private port folder, runs a command against it, and stops
# the simulator again.   run_with_sim.sh SIM PORT COMMAND [ARGS...]
# VANTOR_SIM_MODEL, when set, is the simulator's model (vantor-sim --model);
# VANTOR_SIM_REPLY_DELAY its reply delay in milliseconds (vantor-sim --reply-delay);
# VANTOR_SIM_OPTIONS further options, split at spaces (for example --pace).
set -euo pipefail
sim=$1 port=$2
shift 2
VANTOR_PORT_DIR=$(mktemp -d)
export VANTOR_PORT_DIR
# shellcheck disable=SC2086  # the further options are words
coproc SIM { exec "$sim" --port "$port" ${VANTOR_SIM_MODEL:+--model "$VANTOR_SIM_MODEL"} \
  ${VANTOR_SIM_REPLY_DELAY:+--reply-delay "$VANTOR_SIM_REPLY_DELAY"} ${VANTOR_SIM_OPTIONS:-}; }
# A simulator that has ended already took its coprocess variables with it.
cleanup() {
  if [ -n "${SIM[1]:-}" ]; then
    echo quit 1>&"${SIM[1]}" 2>/dev/null || true
  fi
  if [ -n "${SIM_PID:-}" ]; then
    wait "$SIM_PID" 2>/dev/null || true
  fi
  rm -rf "$VANTOR_PORT_DIR"
}
trap cleanup EXIT
while read -r -t 10 line <&"${SIM[0]}"; do
  [ "$line" = "ready COM$port" ] && break
done
[ -e "$VANTOR_PORT_DIR/COM$port" ] || { echo "vantor-sim did not publish COM$port" >&2; exit 1; }
"$@"
