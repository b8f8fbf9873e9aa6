#!/usr/bin/env bash
# The main job: builds the suite (installing what is missing), starts the adapter simulator on a
# pseudo-terminal, and lets the Message Center send a message list to it without a window:
# load the list, open the link, send it, save it with the bytes read, close and exit. Shows the
# Message Center's console (one line per status change) and the saved list, and ends with the
# Message Center's exit status (0 every message completed, 1 a message ended in an error
# report, 2 the link could not be opened or was lost).
#   scripts/run.sh [LIST]          (default samples/eeprom-write-read.iml)
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=build scripts/setup.sh
list=${1:-samples/eeprom-write-read.iml}
port=3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
saved=$work/saved.iml

echo "== vantor-sim --model vantor --port $port; msgcenter sends $list to it"
# run_with_sim.sh gives both programs one private port folder (VANTOR_PORT_DIR), in which the
# simulator publishes COM$port; the Message Center finds it there as any port. timeout bounds a
# run that would hang, which the unattended chain must never do.
status=0
VANTOR_UI=headless examples/run_with_sim.sh build/bin/vantor-sim "$port" \
  timeout 120 build/bin/msgcenter VANTOR "COM$port" "AUTOLOAD=$list" AUTOOPEN AUTOSEND \
  "AUTOSAVE=$saved" AUTOEXIT || status=$?
echo
if [ -f "$saved" ]; then
  echo "== the saved list ($(basename "$list") with the bytes read in the read messages' rows)"
  tr -d '\r' <"$saved"
else
  echo "== no list was saved"
fi
echo
case $status in
  0) echo "== msgcenter ended with 0: every message completed" ;;
  1) echo "== msgcenter ended with 1: at least one message ended in an error report" ;;
  2) echo "== msgcenter ended with 2: the link could not be opened or was lost" ;;
  124) echo "== msgcenter did not end within 120 s and was stopped" ;;
  *) echo "== msgcenter ended with $status" ;;
esac
exit "$status"
