#!/usr/bin/env bash
# Fetches and unpacks Debian's own hidapi source package, the version of the libhidapi-dev that
# the Linux build uses, into the folder given (default build-windows/hidapi), for the Windows
# build to compile hidapi's Windows backend from. The system's apt sources stay as they are: a
# private APT_CONFIG names the same archive for source packages only. Prints the source folder.
set -euo pipefail
cd "$(dirname "$0")/.."

target=$(realpath -m "${1:-build-windows/hidapi}")
version=$(apt-cache policy libhidapi-dev | sed -n 's/^  Candidate: //p')
if [ -z "$version" ] || [ "$version" = "(none)" ]; then
  echo "libhidapi-dev is unknown to apt; run apt-get update first" >&2
  exit 1
fi
upstream=${version%-*}
upstream=${upstream#*:}
source_dir="$target/hidapi-$upstream"
if [ -f "$source_dir/windows/hid.c" ]; then
  echo "$source_dir"
  exit 0
fi

# The archive and suite that the binary package comes from, as apt-cache policy names them.
read -r archive suite < <(apt-cache policy libhidapi-dev |
  sed -n "/^ [* ]\{3\} $version /,/^ [* ]\{3\}/ s|^ *[0-9]\+ \([a-z]\+://[^ ]\+\) \([^/ ]\+\)/main .*|\1 \2|p" |
  head -1)
if [ -z "${archive:-}" ]; then
  echo "Cannot tell which archive libhidapi-dev $version comes from" >&2
  exit 1
fi

apt_dir="$target/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive $suite main" \
  >"$apt_dir/sources.list"
cat >"$apt_dir/apt.conf" <<CONF
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
APT::Sandbox::User "root";
CONF
export APT_CONFIG="$apt_dir/apt.conf"
apt-get update -qq >&2
(cd "$target" && apt-get source -qq "hidapi=$version" >&2)
if [ ! -f "$source_dir/windows/hid.c" ]; then
  echo "hidapi $version was fetched, but $source_dir/windows/hid.c is missing" >&2
  exit 1
fi
echo "$source_dir"
