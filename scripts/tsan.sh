#!/usr/bin/env bash
# The window's tests under ThreadSanitizer, in a build folder of its own: the window's thread
# and the device thread meet only there, so this configuration builds only the window, its
# program and its tests. Fails on any report. Suppressions (and why each is there) are in
# scripts/tsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp"
SERVOTUNE_BUILD_DIR=${SERVOTUNE_TSAN_BUILD_DIR:-build-tsan} \
  SERVOTUNE_CMAKE_ARGS="-DSERVOTUNE_SANITIZE=thread" exec ./test.sh
