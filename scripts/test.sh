#!/usr/bin/env bash
# Every test, with warnings as errors: builds everything (the same build as scripts/run.sh, so
# after it nothing is built again) and runs every test; builds the unit tests again with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs them there; builds the fuzz targets
# with clang, everything they run instrumented, and runs each for a minute from its seed corpus
# (FUZZ_SECONDS changes that), failing on any crash; then builds the Debian packages and proves
# them installed, run and removed (scripts/check-packages.sh, which needs root or sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

BUILD_DIR=build scripts/setup.sh
ctest --test-dir build --output-on-failure -j "$jobs"

BUILD_DIR=build-asan BUILD_TYPE=Debug BUILD_TARGET=unit_tests scripts/setup.sh \
  -DVANTOR_SANITIZE=ON -DVANTOR_WITH_QT=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -L unit --output-on-failure -j "$jobs"

BUILD_DIR=build-fuzz BUILD_TARGET=fuzz_tests scripts/setup.sh \
  -DVANTOR_FUZZ=ON -DVANTOR_WITH_QT=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVANTOR_FUZZ_SECONDS="${FUZZ_SECONDS:-60}"
ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$jobs"

scripts/package.sh
scripts/check-packages.sh
