#!/usr/bin/env bash
# Dumps the 256 bytes of the EEPROM at 0x50 (A0 in the programs' 8-bit form), 16 to a line:
#   eeprom_dump.sh MODEL PORT
# One transfer reads it all: the pointer 0x00 is written, a repeated start, 256 bytes read.
# vantor's exit status goes on as the script's: 1 a bus fault, 2 no link (it has said why).
# The program is $VANTOR, else vantor on the path.
set -uo pipefail
model=$1 port=$2
bytes=$("${VANTOR:-vantor}" transfer --model "$model" --port "$port" w1@0x50 0x00 r256@0x50) ||
  exit
# "0xff 0xff ..." -> "00: ff ff ...", sixteen to a line
tr ' ' '\n' <<<"$bytes" | awk '
  { line = line " " substr($0, 3) }
  NR % 16 == 0 { printf "%02x:%s\n", NR - 16, line; line = "" }'
