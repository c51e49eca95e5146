#!/usr/bin/env bash
# The window's tests under ThreadSanitizer, in a build folder of its own: the window's thread
# and the device thread meet only there, so only the window, its program and its tests are
# built. Fails on any report. Suppressions (and why each is there) are in scripts/tsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${SERVOTUNE_TSAN_BUILD_DIR:-build-tsan}

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSERVOTUNE_SANITIZE=thread \
  >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target app_tests

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
