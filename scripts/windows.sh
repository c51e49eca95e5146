#!/usr/bin/env bash
# Cross-builds servotune-cli and the Qt-free core for 64-bit Windows into build-windows/
# (scripts/bootstrap.sh with SERVOTUNE_WINDOWS=1 installs mingw-w64 and wine and builds), runs
# the suites under wine, without a display, in a wine prefix of the build folder's own, and packs
# the program for Windows users (scripts/windows-zip.sh).
#
# One test compares the Windows program's flash with the Linux program's: it takes the Linux
# command line from build/ (or $SERVOTUNE_LINUX_BUILD_DIR) when that is configured, else builds
# it alone into build-windows/linux/.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${SERVOTUNE_BUILD_DIR:-build-windows}
linux_dir=${SERVOTUNE_LINUX_BUILD_DIR:-build}
if [ ! -f "$linux_dir/CMakeCache.txt" ]; then
  linux_dir=$build_dir/linux
fi
linux_cli=$(realpath -m "$linux_dir/cli/servotune-cli")

SERVOTUNE_WINDOWS=1 SERVOTUNE_BUILD_DIR="$build_dir" \
  SERVOTUNE_CMAKE_ARGS="-DSERVOTUNE_LINUX_CLI=$linux_cli ${SERVOTUNE_CMAKE_ARGS:-}" \
  scripts/bootstrap.sh
if [ ! -f "$linux_dir/CMakeCache.txt" ]; then
  cmake -S . -B "$linux_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSERVOTUNE_BUILD_APP=OFF \
    -DSERVOTUNE_BUILD_TESTS=OFF -DSERVOTUNE_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$linux_dir" -j "$(nproc)" --target servotune-cli

export WINEPREFIX="$PWD/$build_dir/wine"
export WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
# The first start of a prefix sets it up (some seconds); done once here rather than by the first
# suites at once.
wine wineboot --init >/dev/null 2>&1 || true
status=0
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" || status=$?
if [ "$status" -eq 0 ]; then
  zip=$(scripts/windows-zip.sh "$build_dir")
  # The program as a Windows user unpacks it runs on its own.
  unpacked=$(mktemp -d)
  unzip -q "$zip" -d "$unpacked"
  info=$(wine "$unpacked"/*/servotune-cli.exe --simulate type3 info) || status=$?
  grep -q "Servo Name: ST-3015" <<<"$info" || status=1
  rm -rf "$unpacked"
  echo "$zip"
fi
wineserver --kill >/dev/null 2>&1 || true
exit "$status"
