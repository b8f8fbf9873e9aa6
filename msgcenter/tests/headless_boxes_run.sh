#!/usr/bin/env bash
# The Message Center without a display and without an adapter, its standard output and standard
# error into one file, as a script that keeps one log runs it:
#   headless_boxes_run.sh MSGCENTER
# An argument the command line cannot apply shows the error window, and the open without any
# port found shows a warning box between status lines; each comes where it came in the run,
# whatever the console held back, and the run ends by itself with 2 (the link could not be
# opened). A port named that is not there ends the run with its error window alone.
set -euo pipefail
msgcenter=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/ports"

status=0
VANTOR_UI=headless VANTOR_PORT_DIR="$work/ports" XDG_DATA_HOME="$work/data" timeout 30 \
  "$msgcenter" VANTOR BAUD57600 AUTOOPEN AUTOEXIT >"$work/log" 2>&1 || status=$?
if [ "$status" -ne 2 ]; then
  echo "msgcenter ended with $status, not 2" >&2
  cat "$work/log" >&2
  exit 1
fi
# The status lines without their time stamps ("hh:mm:ss.mmm ").
sed -E 's/^[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3} //' "$work/log" >"$work/texts"
cat >"$work/expected" <<'TEXT'
<<Link Closed>>
No Available ComPorts Detected, See Windows Device Manager
[Vantor Message Center]
Error: Command Line Argument "BAUD57600" Ignored
[Warning] Link Open Not Accepted. Check Comm Port -> OK
<< Link Open Not Accepted. Check Comm Port >>
TEXT
if ! cmp -s "$work/expected" "$work/texts"; then
  echo "the run's log is not as expected:" >&2
  diff "$work/expected" "$work/texts" >&2 || true
  exit 1
fi
