#!/usr/bin/env bash
# Runs a command on an X display (Xvfb) and in a D-Bus session of its own, where the
# accessibility bus starts on demand as on a desktop.
#
# X clients reach display N first through the abstract socket @/tmp/.X11-unix/XN, which every
# program sharing the network namespace sees, whatever its /tmp: a display number is taken only
# when that name is free too, or the window might meet another machine user's server.
# Usage: on_a_display.sh COMMAND [ARGS...]
set -euo pipefail
work=$(mktemp -d)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

abstract_name_free() {
  /usr/bin/python3 -c '
import socket, sys
probe = socket.socket(socket.AF_UNIX)
try:
    probe.bind("\0/tmp/.X11-unix/X" + sys.argv[1])
except OSError:
    sys.exit(1)
' "$1"
}

start_xvfb() {
  local display=$1
  [ ! -e "/tmp/.X$display-lock" ] && abstract_name_free "$display" || return 1
  # Without -noreset the server starts afresh each time its last client leaves, and a client
  # that comes just then (the window, after the accessibility bus's launcher) is turned away.
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp -noreset 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 300); do
    [ -S "/tmp/.X11-unix/X$display" ] && ! abstract_name_free "$display" && return 0
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
  return 1
}

display=""
for _ in $(seq 20); do
  candidate=$((200 + RANDOM % 700))
  if start_xvfb "$candidate"; then
    display=$candidate
    break
  fi
done
if [ -z "$display" ]; then
  echo "No X display could be started:" >&2
  cat "$work/xvfb.log" >&2 2>/dev/null || true
  exit 1
fi
export DISPLAY=":$display"
export XDG_RUNTIME_DIR="$work"
status=0
dbus-run-session -- "$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "The X server's log:" >&2
  cat "$work/xvfb.log" >&2
fi
exit "$status"
