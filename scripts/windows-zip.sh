#!/usr/bin/env bash
# Packs the Windows command line for Windows users from the Windows build (default
# build-windows/, which scripts/windows.sh makes): servotune-cli-VERSION-win64.zip in it, holding
# the program (stripped, one file that needs no DLL beside it), README.md, the licence
# (LICENCE.txt) and the notices of the libraries linked into the program (THIRD-PARTY.txt). Fails
# when the program needs a DLL that is not part of Windows.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build-windows}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
hidapi=$(sed -n 's/^SERVOTUNE_HIDAPI_SOURCE_DIR:PATH=//p' "$build_dir/CMakeCache.txt")
program=$build_dir/cli/servotune-cli.exe
name=servotune-cli-$version-win64

# Windows' own DLLs, the only ones the program may import.
system_dlls='^(KERNEL32|msvcrt|bcrypt|SHELL32|ADVAPI32|USER32)\.dll$'
imports=$(x86_64-w64-mingw32-objdump -p "$program" | sed -n 's/^\tDLL Name: //p')
if foreign=$(grep -Ev "$system_dlls" <<<"$imports"); then
  echo "$program needs DLLs that Windows lacks: $foreign" >&2
  exit 1
fi

staging=$build_dir/$name
rm -rf "$staging" "$build_dir/$name.zip"
mkdir -p "$staging"
x86_64-w64-mingw32-strip -o "$staging/servotune-cli.exe" "$program"
cp README.md "$staging/README.md"
cp packaging/copyright "$staging/LICENCE.txt"
{
  echo "servotune-cli.exe holds these libraries, linked in statically. Their notices follow."
  for notice in "$hidapi/debian/copyright" /usr/share/doc/libcli11-dev/copyright \
    /usr/share/doc/nlohmann-json3-dev/copyright /usr/share/doc/mingw-w64-x86-64-dev/copyright \
    /usr/share/doc/gcc-mingw-w64-base/copyright; do
    printf '\n==== %s ====\n\n' "$notice"
    cat "$notice"
  done
} >"$staging/THIRD-PARTY.txt"
(cd "$build_dir" && zip -q -r -X "$name.zip" "$name")
rm -rf "$staging"
echo "$build_dir/$name.zip"
