#!/usr/bin/env bash
# Installs every Debian package the build needs (when missing) and builds the suite, with
# warnings as errors: both README commands build the one folder alike, so the second builds
# nothing again (a plain cmake configure only shows warnings).
#   scripts/setup.sh [extra cmake arguments]
# BUILD_DIR selects the build folder (default build), BUILD_TYPE the build type (default
# RelWithDebInfo), BUILD_TARGET what to build (default everything).
set -euo pipefail
cd "$(dirname "$0")/.."

# clang, its run-time libraries and llvm (the symbolizer) build and run the fuzz targets; the
# tests that click real windows run them on an X server of their own (xvfb) through xdotool,
# with a session bus of their own (dbus-daemon) and, for an assistive tool, the accessibility
# bus (at-spi2-core) reached with gdbus (libglib2.0-bin); they read the windows' properties with
# xprop (x11-utils) and their pixels with xwd (x11-apps), and the conformance table's program
# reads its window's property through libxcb (libxcb1-dev); pytest runs the Python package's
# tests; groff and desktop-file-validate check the manual pages and the desktop entries; file
# and dpkg-shlibdeps (dpkg-dev) find what the packages depend on (scripts/package.sh); pip,
# setuptools and wheel install the Python package offline in its test; xmllint (libxml2-utils)
# validates the JUnit reports of a list's run.
packages=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev libgl-dev libxcb1-dev fonts-dejavu-core python3 python3-pytest binutils
          clang libclang-rt-dev llvm xvfb xdotool dbus-daemon at-spi2-core libglib2.0-bin
          x11-utils x11-apps groff-base desktop-file-utils file dpkg-dev python3-pip
          python3-setuptools python3-wheel libxml2-utils)
scripts/apt-install.sh "${packages[@]}"

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DVANTOR_WERROR=ON "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target "${BUILD_TARGET:-all}"
