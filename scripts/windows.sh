#!/usr/bin/env bash
# Cross-builds the Qt-free core for 64-bit Windows into build-windows/ (scripts/bootstrap.sh with
# SERVOTUNE_WINDOWS=1 installs mingw-w64 and wine and builds), then runs its suites under wine,
# without a display, in a wine prefix of the build folder's own.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${SERVOTUNE_BUILD_DIR:-build-windows}
SERVOTUNE_WINDOWS=1 SERVOTUNE_BUILD_DIR="$build_dir" scripts/bootstrap.sh

export WINEPREFIX="$PWD/$build_dir/wine"
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
# The first start of a prefix sets it up (some seconds); done once here rather than by the first
# suites at once.
wine wineboot --init >/dev/null 2>&1 || true
status=0
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" || status=$?
wineserver --kill >/dev/null 2>&1 || true
exit "$status"
