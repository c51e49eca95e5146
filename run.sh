#!/usr/bin/env bash
# Installs what is missing and builds when anything changed since the last build, then starts
# the program with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"

build_dir=${SERVOTUNE_BUILD_DIR:-build}
build_dir=${build_dir#./}
program="$build_dir/app/servotune"
# Written when a build succeeds: its time is when that build began, its content the configure
# arguments it used.
stamp="$build_dir/.run-stamp"

# Files only: a folder's time changes whenever an entry in it comes or goes (build-deb/, say),
# which the build does not read. Hidden ones (.git, an editor's swap files) are not read either.
needs_build() {
  [ -x "$program" ] && [ -f "$stamp" ] || return 0
  [ "$(cat "$stamp")" = "${SERVOTUNE_CMAKE_ARGS:-}" ] || return 0
  [ -n "$(find . -path '*/.*' -prune -o -path './build*' -prune -o -path "./$build_dir" -prune \
    -o -type f -newer "$stamp" -print -quit)" ]
}

if needs_build; then
  mkdir -p "$build_dir"
  printf '%s' "${SERVOTUNE_CMAKE_ARGS:-}" >"$stamp.new"
  scripts/bootstrap.sh
  mv "$stamp.new" "$stamp"
fi
exec "$program" "$@"
