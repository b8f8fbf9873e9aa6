#!/usr/bin/env bash
# Proves the Debian packages of build/packages/ (scripts/package.sh) as a user meets them:
# every installed file is in one package and lintian finds no error; apt-get installs them;
# the installed programs run, the manual pages are found by man and name only what is
# installed, bash completes vantor through the installed completion, the udev rule is in udev's
# folder and valid, the installed msgcenter sends a sample list to the installed vantor-sim
# without a window, the C example compiles with pkg-config alone and the examples in C, Python
# and shell run in place, the vantor tool and the vantor Python package (with its SMBus) reach
# the simulator's EEPROM through the installed libraries, the package knows its version from
# its metadata, and the installed programs' windows pass the real-window tests of what a user
# meets in them; then the packages are removed and no file of theirs is left.
# The suite's packages installed before are removed first. Needs root or sudo (apt-get);
# without either it fails, never passes unproven.
#   scripts/check-packages.sh
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD
start=$SECONDS
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)

packages=(libvtlink1 libvtlink-dev vantor-tools python3-vantor)
debs=()
for p in "${packages[@]}"; do
  deb=$(find build/packages -maxdepth 1 -name "${p}_*.deb" | head -n 1)
  [ -n "$deb" ] || { echo "check-packages: no ${p}_*.deb in build/packages (scripts/package.sh)" >&2; exit 1; }
  debs+=("./$deb")
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then
    sudo="sudo"
  else
    echo "check-packages: installing the packages needs root or sudo without a password;" \
         "neither is available, so the packages are NOT proven" >&2
    exit 1
  fi
fi

fail() {
  echo "check-packages: $*" >&2
  exit 1
}
step() { echo "== $*"; }

work=$(mktemp -d)
installed=0
cleanup() {
  if [ "$installed" -eq 1 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq "${packages[@]}" >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# status PACKAGE: dpkg's word for it, "not-installed" when dpkg does not know it.
status() {
  local words
  words=$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)
  echo "${words##* }"
}
# A suite installed before (by hand, or left by a run that was killed) would hide what these
# packages install and leave: it goes first, and the check says so.
present=()
for p in "${packages[@]}"; do
  if [ "$(status "$p")" != not-installed ] && [ -n "$(status "$p")" ]; then
    present+=("$p")
  fi
done
if [ ${#present[@]} -gt 0 ]; then
  echo "== removing the suite's packages already on this machine: ${present[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq "${present[@]}" >/dev/null
fi

step "every file of an install is in exactly one package"
DESTDIR=$work/install cmake --install build --prefix /usr >/dev/null
(cd "$work/install" && find . ! -type d | sed 's|^\.||' | sort) >"$work/installed.txt"
for deb in "${debs[@]}"; do
  dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\.||'
done | sort >"$work/packaged.txt"
if ! diff -u "$work/installed.txt" "$work/packaged.txt"; then
  fail "the packages differ from what cmake --install installs (- missing, + extra)"
fi
[ -z "$(uniq -d "$work/packaged.txt")" ] || fail "files in more than one package: $(uniq -d "$work/packaged.txt")"

step "lintian"
# lintian checks the packages; man-db and bash-completion are how a user reads the manual pages
# and completes vantor, so the installed ones are proven through them.
scripts/apt-install.sh lintian man-db bash-completion >/dev/null
# Errors fail the check; warnings are shown.
lintian --fail-on error "${debs[@]}"

step "apt-get install ${debs[*]}"
installed=1
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${debs[@]}" \
  >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install failed"; }
dpkg -L "${packages[@]}" | sort -u >"$work/owned.txt"

# From here on only the installed files: the programs by their installed paths, the examples
# from the documentation folder, no variable that points into the build folder.
# python3-vantor is for Debian's interpreter, which may not be the first python3 on the path.
unset VANTOR_LIBRARY VTLINK_LIBRARY PYTHONPATH LD_LIBRARY_PATH
docs=/usr/share/doc/vantor-tools
python=/usr/bin/python3
cd "$work"

step "the programs answer"
# Outputs are taken whole before they are searched: with pipefail, a `grep -q` that stops reading
# at its match makes a writer still writing die of SIGPIPE, and the check fail at random.
answer=$(/usr/bin/msgcenter --help)
grep -q AUTOEXIT <<<"$answer" || fail "msgcenter --help lists no AUTOEXIT"
answer=$(/usr/bin/msgmanager --version)
[ "$answer" = "msgmanager $version" ] || fail "msgmanager --version said \"$answer\""
answer=$(/usr/bin/vantor-sim --help)
grep -q -- --port <<<"$answer" || fail "vantor-sim --help names no --port"
for program in msgcenter msgmanager vantor-sim vantor; do
  if grep -q -E 'RPATH|RUNPATH' <<<"$(readelf -d "/usr/bin/$program")"; then
    fail "/usr/bin/$program carries a library path"
  fi
done

step "the desktop entries, their programs and their icons"
for entry in /usr/share/applications/vantor-msgcenter.desktop \
             /usr/share/applications/vantor-msgmanager.desktop; do
  desktop-file-validate "$entry" || fail "$entry is not a valid desktop entry"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  compgen -G "/usr/share/icons/hicolor/*/apps/$icon.*" >/dev/null ||
    fail "$entry names the icon $icon, which is not installed"
  [ -x "/usr/bin/$exec" ] || fail "$entry runs $exec, which is not installed"
done

step "the programs' windows find their installed pictures"
# Each window is shown off-screen and stays open until it is stopped after two seconds; a
# picture it cannot find is named on standard error.
for program in msgcenter msgmanager; do
  status=0
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work timeout 2 "/usr/bin/$program" VANTOR \
    >/dev/null 2>"$work/$program.err" || status=$?
  if [ "$status" -ne 124 ]; then
    cat "$work/$program.err" >&2
    fail "/usr/bin/$program's window ended by itself with $status instead of staying open"
  fi
  if grep 'vantor: picture' "$work/$program.err"; then
    fail "/usr/bin/$program does not find its pictures"
  fi
done

step "the manual pages, found by man, name only what is installed"
# Paths the installed documentation names must exist; a path of the source tree (build/,
# docs/) means nothing to a user of the packages.
for page in vantor.1 vantor-sim.1 msgcenter.1 msgmanager.1 vtbus.3; do
  name=${page%.*} section=${page##*.}
  found=$(man -w "$section" "$name") || fail "man finds no $name($section)"
  [ "$found" = "/usr/share/man/man$section/$page.gz" ] || fail "man $section $name is $found"
  man -P cat "$section" "$name" 2>"$work/man.err" >"$work/$page.shown"
  [ ! -s "$work/man.err" ] || fail "man $section $name: $(cat "$work/man.err")"
  # The words as written, without roff's escapes, for the paths the page names.
  zcat "$found" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' >"$work/$page.txt"
done
grep -q 'sudo adduser \$USER dialout' "$work/vantor.1.shown" || fail "vantor(1) does not say how to join dialout"
grep -q 'vtbus(3)' "$work/vantor.1.shown" || fail "vantor(1) does not refer to vtbus(3)"
for text in "$work"/*.[13].txt "$docs/examples/README.md"; do
  if grep -n -E '(^|[[:space:]`(])(build|docs)/' "$text"; then
    fail "$(basename "$text") names a folder of the source tree"
  fi
done
for text in "$work"/*.[13].txt "$docs/examples/README.md" "$docs/scripting.md"; do
  for path in $(grep -o -E '/usr/[A-Za-z0-9_./+-]*[A-Za-z0-9_/]' "$text" | sort -u); do
    [ -e "$path" ] || fail "$(basename "$text") names $path, which is not installed"
  done
done

step "bash completes vantor through the installed completion"
# As an interactive shell gets it: bash-completion loads the command's file by its name.
completion=/usr/share/bash-completion/completions/vantor
# shellcheck disable=SC2016 # expanded by the inner shell
complete_words='source /usr/share/bash-completion/bash_completion
_completion_loader vantor
COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _vantor; echo "${COMPREPLY[*]}"'
[ -f "$completion" ] || fail "$completion is not installed"
offered=$(bash -c "$complete_words" bash vantor dump --r)
[ "$offered" = "--range" ] || fail "vantor dump --r completes to \"$offered\", not --range"
offered=$(bash -c "$complete_words" bash vantor get -m q)
[ "$offered" = "qx" ] || fail "vantor get -m q completes to \"$offered\", not qx"

step "the udev rule is in udev's folder and valid"
rule=/usr/lib/udev/rules.d/70-vantor.rules
grep -qx "$rule" "$work/owned.txt" || fail "vantor-tools installs no $rule"
if command -v udevadm >/dev/null && udevadm verify --help >/dev/null 2>&1; then
  udevadm verify "$rule" || fail "udevadm verify refuses $rule"
else
  # udevadm verify comes with systemd 254; before it, the rule's syntax and name are checked
  # by the suite's own reading of the rules format.
  python3 "$checkout/packaging/tests/udev_rule_check.py" "$rule" || fail "$rule is not valid"
fi

# with_sim COMMAND...: runs COMMAND while the installed vantor-sim serves COM3.
with_sim() {
  "$docs/examples/run_with_sim.sh" /usr/bin/vantor-sim 3 "$@"
}

step "the example scripts run in place"
for example in "$docs"/examples/*; do
  if [ "$(head -c 2 "$example")" = "#!" ] && [ ! -x "$example" ]; then
    fail "$example is a script without its run bit"
  fi
done
with_sim "$docs/examples/eeprom_dump.sh" vantor 3 | tee "$work/dump.txt"
[ "$(wc -l <"$work/dump.txt")" -eq 16 ] || fail "eeprom_dump.sh printed no 16 lines"
# The Python scripts run by "env python3", which must be Debian's, the one python3-vantor is for.
PATH=/usr/bin:$PATH with_sim "$docs/examples/io_poll.py" vantor 3 1.5 | tee "$work/poll.txt"
grep -q 'pins 11111111' "$work/poll.txt" || fail "io_poll.py did not read the I/O port's pins"

step "msgcenter sends $docs/samples/eeprom-write-read.iml to vantor-sim, without a window"
status=0
VANTOR_UI=headless with_sim timeout 120 /usr/bin/msgcenter VANTOR COM3 \
  "AUTOLOAD=$docs/samples/eeprom-write-read.iml" AUTOOPEN AUTOSEND AUTOSAVE="$work/out.iml" \
  AUTOEXIT || status=$?
[ "$status" -eq 0 ] || fail "msgcenter ended with $status"
grep -q '48,65,6C,6C,6F,2C,20,62,75,73,' "$work/out.iml" ||
  fail "the saved list does not hold the bytes read back: $(tr -d '\r' <"$work/out.iml")"

step "examples/eeprom.c compiled with pkg-config --cflags --libs vtlink alone"
# shellcheck disable=SC2046 # pkg-config's flags are separate words
cc -std=c99 -Wall -Werror -o "$work/eeprom" "$docs/examples/eeprom.c" \
  $(pkg-config --cflags --libs vtlink)
with_sim "$work/eeprom" 3 "Hello, bus" | tee "$work/eeprom-c.txt"
grep -q '^read:  48 65 6C 6C 6F 2C 20 62 75 73' "$work/eeprom-c.txt" || fail "eeprom read back other bytes"

step "examples/eeprom.py, the library found by name"
with_sim "$python" "$docs/examples/eeprom.py" 3 "By name" | tee "$work/eeprom-py.txt"
grep -q '^read:  42 79 20 6E 61 6D 65' "$work/eeprom-py.txt" || fail "eeprom.py read back other bytes"

step "vantor transfer --model vantor --port 3 w1@0x50 0x00 r5@0x50"
# shellcheck disable=SC2016 # expanded by the inner shell
with_sim bash -c '/usr/bin/vantor transfer --model vantor --port 3 w6@0x50 0x00 0x48 0x65 0x6c 0x6c 0x6f >/dev/null &&
  /usr/bin/vantor transfer --model vantor --port 3 w1@0x50 0x00 r5@0x50' | tee "$work/transfer.txt"
[ "$(cat "$work/transfer.txt")" = "0x48 0x65 0x6c 0x6c 0x6f" ] || fail "vantor transfer printed other bytes"

step "vantor set, get --json and the port completed from the simulator's port"
# shellcheck disable=SC2016 # expanded by the inner shell
with_sim bash -c '/usr/bin/vantor set -m vantor -p 3 0x50 0x10 0x6948 w &&
  /usr/bin/vantor get -m vantor -p 3 --json 0x50 0x10 w &&
  bash -c "$0" bash vantor get --port ""' "$complete_words" | tee "$work/get.txt"
[ "$(head -n 1 "$work/get.txt")" = '{"address":80,"register":16,"mode":"w","value":26952,"error":null}' ] ||
  fail "vantor get --json printed other than the word written"
[ "$(sed -n 2p "$work/get.txt")" = "3" ] || fail "vantor get --port completes to other than the port 3"

step "the vantor Python package reads the EEPROM, also through vantor.SMBus, and knows its version"
with_sim "$python" -c 'import importlib.metadata, vantor
with vantor.open("vantor", port=3) as bus:
    bus.write(0x50, b"\0Hello")
    print(bus.write_read(0x50, b"\0", 5))
    smbus = vantor.SMBus(bus)
    smbus.write_i2c_block_data(0x50, 0x10, b"SMBus")
    print(bytes(smbus.read_i2c_block_data(0x50, 0x10, 5)))
print(vantor.__version__, importlib.metadata.version("vantor"))
print(vantor.__file__)' | tee "$work/python.txt"
[ "$(sed -n 1p "$work/python.txt")" = "b'Hello'" ] || fail "the vantor package read other bytes"
[ "$(sed -n 2p "$work/python.txt")" = "b'SMBus'" ] || fail "vantor.SMBus read other bytes"
[ "$(sed -n 3p "$work/python.txt")" = "$version $version" ] ||
  fail "the vantor package's version and metadata are not $version"
grep -q '^/usr/lib/python3/dist-packages/vantor/' "$work/python.txt" ||
  fail "python3 did not take the installed vantor package"

step "the installed programs in real windows: the mouse, the keys and an assistive tool"
# The build's real-window tests of the two programs, given the installed programs: the user
# paths of what the Qt backend keeps to the model (a pane's double-click, a refused data text,
# Quick Start from a modal dialog, the Auto Repeat colour, an assistive tool's text), and the
# windows' class and icon against the installed desktop entries. Each runs on an X server and
# buses of its own, which end with it.
checkout=$OLDPWD
"$checkout/scripts/apt-install.sh" xvfb xdotool dbus-daemon at-spi2-core libglib2.0-bin \
  x11-utils x11-apps >/dev/null
for tests in msgmanager_desktop_tests msgcenter_desktop_tests; do
  [ -x "$checkout/build/bin/$tests" ] || fail "no build/bin/$tests (scripts/setup.sh builds it)"
  VANTOR_INSTALLED_PROGRAMS=/usr/bin "$checkout/build/bin/$tests" --gtest_filter='*UserPath*' \
    --gtest_brief=1 || fail "$tests failed on the installed programs"
done

step "apt-get purge ${packages[*]}"
cd "$OLDPWD"
DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq "${packages[@]}" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get purge failed"; }
installed=0
left=()
while read -r path; do
  # A folder stays only while another package of the system owns it too (/usr/bin).
  if [ -e "$path" ] || [ -L "$path" ]; then
    if [ ! -d "$path" ] || ! dpkg-query -S "$path" >/dev/null 2>&1; then
      left+=("$path")
    fi
  fi
done <"$work/owned.txt"
[ ${#left[@]} -eq 0 ] || fail "left after the removal: ${left[*]}"
for p in "${packages[@]}"; do
  if [ "$(status "$p")" != not-installed ] && [ -n "$(status "$p")" ]; then
    fail "$p is still known to dpkg: $(status "$p")"
  fi
done

echo "== the packages installed, ran and went again in $((SECONDS - start)) s"
