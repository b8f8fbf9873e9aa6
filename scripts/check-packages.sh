#!/usr/bin/env bash
# Proves the Debian packages of build/packages/ (scripts/package.sh) as a user meets them:
# every installed file is in one package and lintian finds no error; apt-get installs them;
# the installed programs run, the installed msgcenter sends a sample list to the installed
# vantor-sim without a window, the C example compiles with pkg-config alone and the examples in
# C and Python, the vantor tool and the vantor Python package reach the simulator's EEPROM
# through the installed libraries, the installed programs' windows pass the real-window tests of
# what a user meets in them; then the packages are removed and no file of theirs is left.
# The suite's packages installed before are removed first. Needs root or sudo (apt-get);
# without either it fails, never passes unproven.
#   scripts/check-packages.sh
set -euo pipefail
cd "$(dirname "$0")/.."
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
scripts/apt-install.sh lintian >/dev/null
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
/usr/bin/msgcenter --help | grep -q AUTOEXIT || fail "msgcenter --help lists no AUTOEXIT"
answer=$(/usr/bin/msgmanager --version)
[ "$answer" = "msgmanager $version" ] || fail "msgmanager --version said \"$answer\""
/usr/bin/vantor-sim --help | grep -q -- --port || fail "vantor-sim --help names no --port"
for program in msgcenter msgmanager vantor-sim vantor; do
  if readelf -d "/usr/bin/$program" | grep -q -E 'RPATH|RUNPATH'; then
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

# with_sim COMMAND...: runs COMMAND while the installed vantor-sim serves COM3.
with_sim() {
  bash "$docs/examples/run_with_sim.sh" /usr/bin/vantor-sim 3 "$@"
}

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

step "the vantor Python package reads the EEPROM"
with_sim "$python" -c 'import vantor
with vantor.open("vantor", port=3) as bus:
    bus.write(0x50, b"\0Hello")
    print(bus.write_read(0x50, b"\0", 5))
print(vantor.__file__)' | tee "$work/python.txt"
[ "$(head -n 1 "$work/python.txt")" = "b'Hello'" ] || fail "the vantor package read other bytes"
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
