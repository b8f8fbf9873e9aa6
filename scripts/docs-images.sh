#!/usr/bin/env bash
# Draws the windows shown in the documents again and copies them into docs/images/: builds the
# render tests into build/ (BUILD_DIR changes that), runs them on the offscreen platform into a
# folder of their own, and copies the pictures the documents show. A render test that fails
# (a text cut off, controls overlapping) stops the script before anything is copied.
#   scripts/docs-images.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
[ -f "$build_dir/CMakeCache.txt" ] || cmake -S . -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" --target shared_render_tests msgcenter_render_tests \
  msgmanager_render_tests

renders=$(mktemp -d)
trap 'rm -rf "$renders"' EXIT
export VANTOR_RENDER_DIR=$renders QT_QPA_PLATFORM=offscreen
"$build_dir/bin/shared_render_tests" --gtest_brief=1
"$build_dir/bin/msgcenter_render_tests" --gtest_brief=1
"$build_dir/bin/msgmanager_render_tests" --gtest_brief=1

# What the tests write : what the documents show.
pictures=(
  varclk-first.png:varclk-first.png
  varclk-max.png:varclk-max.png
  main-vantor.png:msgcenter-main-vantor.png
  main-qx.png:msgcenter-main-qx.png
  chooser.png:msgcenter-chooser.png
  msgcenter-editor-write.png:msgcenter-editor-write.png
  msgcenter-editor-read.png:msgcenter-editor-read.png
  error-window.png:msgcenter-error-window.png
  msgcenter-quick-start.png:msgcenter-quick-start.png
  msgmanager-main-closed.png:msgmanager-main-closed.png
  msgmanager-main-vantor.png:msgmanager-main-vantor.png
  msgmanager-main-qx.png:msgmanager-main-qx.png
  msgmanager-chooser.png:msgmanager-chooser.png
  msgmanager-master-data.png:msgmanager-master-data.png
  msgmanager-slave-data.png:msgmanager-slave-data.png
  msgmanager-status.png:msgmanager-status.png
  msgmanager-about.png:msgmanager-about.png
  msgmanager-readme.png:msgmanager-readme.png
  msgmanager-revision-report.png:msgmanager-revision-report.png
  msgmanager-quick-start.png:msgmanager-quick-start.png
  msgmanager-setup-vantor-serial.png:msgmanager-setup-vantor-serial.png
  msgmanager-setup-vantor-advanced.png:msgmanager-setup-vantor-advanced.png
  msgmanager-setup-vantor-diagnostic.png:msgmanager-setup-vantor-diagnostic.png
  msgmanager-setup-qx-serial.png:msgmanager-setup-qx-serial.png
  msgmanager-setup-qx-advanced.png:msgmanager-setup-qx-advanced.png
  msgmanager-setup-qx-diagnostic.png:msgmanager-setup-qx-diagnostic.png
)
for pair in "${pictures[@]}"; do
  cp "$renders/${pair%%:*}" "docs/images/${pair##*:}"
  echo "docs/images/${pair##*:}"
done
