#!/usr/bin/env bash
# The instructions each start-up program runs until its first frame, all threads together,
# counted by valgrind's callgrind: unlike times, these counts come out the same from run to run
# on a busy machine. The same programs as window_startup_bench, and servotune's ratios to both
# yardsticks. Needs valgrind (not installed by scripts/bootstrap.sh: apt-get install valgrind).
#
# Usage: bench/startup_instructions.sh [BUILD_DIR]
# SERVOTUNE_PROGRAM names another build of servotune to count, for a before and after.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-${SERVOTUNE_BUILD_DIR:-build}}
servotune=${SERVOTUNE_PROGRAM:-$build/app/servotune}
if ! command -v valgrind >/dev/null; then
  echo "valgrind is needed: apt-get install valgrind" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Counts until the program prints "first frame": callgrind writes its counts when puts is first
# called, which only that line does; the program is then stopped.
count() {
  local name=$1
  shift
  mkfifo "$work/$name.out"
  QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} valgrind --tool=callgrind --dump-before=puts \
    --callgrind-out-file="$work/$name.%p" "$@" >"$work/$name.out" 2>"$work/$name.log" &
  local running=$!
  local line=""
  while [ "$line" != "first frame" ] && read -r line; do :; done <"$work/$name.out"
  kill -KILL "$running" 2>/dev/null || true
  wait "$running" 2>/dev/null || true
  local counts=("$work/$name".*.1)
  if [ "$line" != "first frame" ] || [ ! -f "${counts[0]}" ]; then
    echo "$name drew no first frame (see $work/$name.log)" >&2
    trap - EXIT
    exit 1
  fi
  sed -n 's/^summary: //p' "${counts[0]}"
}

bare=$(count bare_window "$build/bench/bare_window")
label=$(count label_window "$build/bench/label_window")
window=$(count servotune "$servotune" --report-first-frame)
simulated=$(count servotune_simulated "$servotune" --report-first-frame --simulate type3)

awk -v bare="$bare" -v label="$label" 'BEGIN {
  printf "%-20s %14s %12s %12s\n", "instructions to the", "first frame", "/ bare", "/ label"
}
{ printf "%-20s %14d %11.2fx %11.2fx\n", $1, $2, $2 / bare, $2 / label }' <<EOF
BareWindow $bare
LabelWindow $label
Servotune $window
ServotuneSimulated $simulated
EOF
