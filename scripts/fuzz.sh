#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UBSan) and runs each for SECONDS
# (default 60), as many at a time as there are cores. Fails when any target finds a crash, a
# leak or a broken property; the input is left in build-fuzz/findings/ to be kept as a
# regression case in fuzz/regressions/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build_dir=${SERVOTUNE_FUZZ_BUILD_DIR:-build-fuzz}

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CXX=${CXX_FUZZ:-clang++} cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSERVOTUNE_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)" >/dev/null

# The targets hand files over by path; on tmpfs their writes and syncs cost next to nothing.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

work="$build_dir/fuzz-run"
findings="$build_dir/findings"
rm -rf "$work" && mkdir -p "$work" "$findings"

run_target() {
  local target=$1 name=${1#fuzz_}
  # The corpus grows in a scratch copy; the seeds in the tree stay as they are.
  mkdir -p "$work/$name" && cp -r "fuzz/corpus/$name/." "$work/$name/"
  if "$build_dir/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "$work/$name" >"$work/$name.log" 2>&1; then
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
    echo "$name: clean, $runs executions in ${seconds}s"
  else
    echo "$name: FAILED, see $work/$name.log and $findings/" >&2
    tail -n 30 "$work/$name.log" >&2
    return 1
  fi
}

pids=()
status=0
for path in "$build_dir"/fuzz/fuzz_*; do
  [ -x "$path" ] || continue
  run_target "$(basename "$path")" &
  pids+=($!)
  if ((${#pids[@]} >= $(nproc))); then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
exit $status
