#!/usr/bin/env bash
# The Message Center without a display against vantor-sim, as a script runs it:
#   headless_run.sh RUN_WITH_SIM SIM MSGCENTER SAMPLE
# loads the sample list, saves it again, exits by itself with 0, and the saved file is the
# sample byte for byte (a version 2 list is written back as it was read). Its status line goes
# to standard output; no box or error window may appear on standard error.
set -euo pipefail
run_with_sim=$1 sim=$2 msgcenter=$3 sample=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
VANTOR_UI=headless "$run_with_sim" "$sim" 3 timeout 30 "$msgcenter" VANTOR COM3 \
  "AUTOLOAD=$sample" "AUTOSAVE=$work/out.iml" AUTOEXIT >"$work/console" 2>"$work/errors" ||
  status=$?
cat "$work/console"
if [ "$status" -ne 0 ]; then
  echo "msgcenter ended with $status" >&2
  cat "$work/errors" >&2
  exit 1
fi
if [ -s "$work/errors" ]; then
  echo "unexpected boxes on standard error:" >&2
  cat "$work/errors" >&2
  exit 1
fi
cmp "$sample" "$work/out.iml"
grep -q ' <<Link Closed>>$' "$work/console"
