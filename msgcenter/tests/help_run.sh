#!/usr/bin/env bash
# "msgcenter --help" and "-h" print the usage text and exit 0 without a window, display or not.
set -euo pipefail
msgcenter=$1
for option in --help -h; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$msgcenter" "$option")
  [[ $out == "Usage: msgcenter [ARGUMENT]..."* ]] || { echo "$option printed: $out" >&2; exit 1; }
  [[ $out == *"AUTOEXIT"* ]] || { echo "$option does not list the keywords" >&2; exit 1; }
done
