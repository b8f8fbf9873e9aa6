#!/usr/bin/env bash
# Builds the suite's Debian packages into build/packages/: libvtlink1 (the shared libraries),
# libvtlink-dev (headers, library links, pkg-config files), vantor-tools (the programs, the
# simulator, desktop entries, icons, manual pages, samples and examples) and python3-vantor.
# Builds the suite first (scripts/setup.sh, the same build folder as the README's commands).
#   scripts/package.sh          then: sudo apt install ./build/packages/*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=build scripts/setup.sh
out=$PWD/build/packages
rm -rf "$out"
# CPack installs each package's files from the build folder into a staging folder, strips the
# binaries and asks dpkg-shlibdeps what they load; the staging folder is not kept.
(cd build && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls -l "$out"/*.deb
