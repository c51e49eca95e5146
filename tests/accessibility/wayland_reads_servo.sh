#!/usr/bin/env bash
# The window on a Wayland compositor (weston, headless, at scale 2) with Qt's Wayland platform:
# it starts there, reads a simulated servo and draws itself at twice its size, crisp.
# Usage: wayland_reads_servo.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
weston=""
cleanup() {
  if [ -n "$weston" ]; then
    kill "$weston" 2>/dev/null || true
    wait "$weston" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
chmod 700 "$work"
export XDG_RUNTIME_DIR="$work"
weston --backend=headless-backend.so --socket=servotune-test --scale=2 --idle-time=0 \
  >"$work/weston.log" 2>&1 &
weston=$!
for _ in $(seq 600); do
  [ -S "$work/servotune-test" ] && break
  kill -0 "$weston" 2>/dev/null || { cat "$work/weston.log" >&2; exit 1; }
  sleep 0.1
done
[ -S "$work/servotune-test" ] || { echo "weston did not start" >&2; exit 1; }

# Under AddressSanitizer: Qt's Wayland plugin and Mesa leave some of the connection's objects to
# the end of the process, and the leak check would blame the window for them; the window's own
# leaks are looked for by the tests that run it offscreen.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
status=0
WAYLAND_DISPLAY=servotune-test QT_QPA_PLATFORM=wayland timeout 120 \
  "$program" --simulate type3 --screenshot "$work/window.png" 2>"$work/stderr" || status=$?
cat "$work/stderr" >&2
if [ "$status" -ne 0 ]; then
  echo "FAIL: the window on Wayland ended with $status" >&2
  exit 1
fi
# The picture is taken once the servo was read; at scale 2 it has twice the window's pixels.
size=$(od -An -tu1 -j16 -N8 "$work/window.png" | awk '{print $3*256+$4, $7*256+$8}')
if [ "$size" != "1496 1274" ]; then
  echo "FAIL: the window was drawn at $size pixels, not 1496 1274" >&2
  exit 1
fi
echo "PASS: read a servo on Wayland, drawn at $size pixels"
