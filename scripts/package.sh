#!/usr/bin/env bash
# Builds the Debian package into build-deb/ (the programs with Debian's hardening flags, see
# scripts/bootstrap.sh) and checks it as Debian does: any lintian error or warning fails, and so
# does invalid AppStream metadata or desktop entry. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${SERVOTUNE_BUILD_DIR:-build-deb}
SERVOTUNE_PACKAGING=1 SERVOTUNE_BUILD_DIR="$build_dir" scripts/bootstrap.sh

# The man pages carry the date of the newest changelog entry, not the build's.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l packaging/changelog -S Timestamp)
export SOURCE_DATE_EPOCH
version=$(dpkg-parsechangelog -l packaging/changelog -S Version)
deb="$build_dir/servotune_${version}_$(dpkg --print-architecture).deb"
rm -f "$deb"
(cd "$build_dir" && cpack -G DEB >/dev/null)

lintian -EvIL +pedantic --fail-on error,warning "$deb"

contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
# The programs look for libraries only where the system keeps them, never beside themselves or
# in the current folder.
for program in "$contents"/usr/bin/*; do
  if readelf -d "$program" | grep -E '\((RUNPATH|RPATH)\)' >&2; then
    echo "$program carries a library search path of its own" >&2
    exit 1
  fi
done
# No network here: the validator would report the homepage and screenshot as unreachable.
appstreamcli validate --pedantic --no-net "$contents"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$contents"/usr/share/applications/*.desktop
echo "$deb"
