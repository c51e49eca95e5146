#!/usr/bin/env bash
# ./run.sh builds only when a file that the build reads changed since its last build, or the
# configure arguments did: an entry coming or going in a folder (scripts/package.sh making
# build-deb/, an editor's swap file) starts the program at once, silently. Runs run.sh in a
# checkout of its own whose bootstrap only notes that it built.
set -euo pipefail
# The suite may run with a build folder and configure arguments of its own (the sanitizer run).
unset SERVOTUNE_BUILD_DIR SERVOTUNE_CMAKE_ARGS
run_sh=$1
checkout=$(mktemp -d)
builds=$(mktemp)
trap 'rm -rf "$checkout" "$builds"' EXIT
cp "$run_sh" "$checkout/run.sh"
mkdir -p "$checkout/scripts" "$checkout/app"
echo 'int main() {}' >"$checkout/app/main.cpp"
cat >"$checkout/scripts/bootstrap.sh" <<'BOOTSTRAP'
#!/usr/bin/env bash
echo built >>"$BUILDS"
mkdir -p build/app
printf '#!/bin/sh\necho "started $*"\n' >build/app/servotune
chmod +x build/app/servotune
BOOTSTRAP
chmod +x "$checkout/scripts/bootstrap.sh"

# Everything in the checkout older than the last build's stamp, so that only what a step
# changes afterwards is newer.
settle() {
  find "$checkout" -exec touch -h -d '2000-01-01' {} +
  touch -d '2001-01-01' "$checkout/build/.run-stamp"
}
expect_run() {
  local what=$1 want=$2
  local output
  output=$(cd / && BUILDS=$builds "$checkout/run.sh" --simulate type3)
  if [ "$output" != "started --simulate type3" ]; then
    echo "$what: the program was not started as asked: $output" >&2
    exit 1
  fi
  local got
  got=$(wc -l <"$builds")
  if [ "$got" -ne "$want" ]; then
    echo "$what: $got builds instead of $want" >&2
    exit 1
  fi
  settle
}

expect_run "first run" 1
expect_run "nothing changed" 1
mkdir "$checkout/build-deb"
touch "$checkout/app/.main.cpp.swp"
expect_run "a folder and a hidden file came" 1
rm "$checkout/app/.main.cpp.swp"
rmdir "$checkout/build-deb"
expect_run "they went again" 1
touch "$checkout/app/main.cpp"
expect_run "a source changed" 2
SERVOTUNE_CMAKE_ARGS=-DSERVOTUNE_BUILD_BENCH=OFF expect_run "other configure arguments" 3
