#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing, then configures and builds into build/.
# clang and its runtime are for scripts/fuzz.sh (libFuzzer); the build itself uses g++. umockdev
# emulates the kernel's side of an adapter for the tests of the real device path. qt6-wayland
# lets the window run natively on Wayland; weston, dbus, at-spi2-core and python3-pyatspi are
# for the tests that use the window on a Wayland compositor and through the accessibility bus.
#
# SERVOTUNE_PACKAGING=1 builds what the Debian package holds instead: into build-deb/, the
# programs only, with the compiler and linker flags of dpkg-buildflags (hardening included), and
# installs the package's checkers (lintian, appstream) too. scripts/package.sh uses it.
#
# SERVOTUNE_WINDOWS=1 cross-builds for Windows instead: into build-windows/, with mingw-w64 and
# hidapi's Windows backend from Debian's hidapi source package, and installs mingw-w64 and wine
# too (some 700 MB, which the Linux build does without), and zip for the Windows users' download.
# scripts/windows.sh uses it.
set -euo pipefail
cd "$(dirname "$0")/.."

packaging=${SERVOTUNE_PACKAGING:-}
windows=${SERVOTUNE_WINDOWS:-}
packages=(
  cmake g++ pkg-config make
  qt6-base-dev qt6-svg-dev qt6-base-dev-tools
  libhidapi-dev libudev-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev umockdev libumockdev-dev
  libcli11-dev nlohmann-json3-dev
  fonts-liberation xvfb xauth qt6-wayland
  weston dbus at-spi2-core python3-pyatspi
  clang libclang-rt-14-dev
  help2man groff-base dpkg-dev file
)
if [ -n "$packaging" ]; then
  packages+=(lintian appstream desktop-file-utils)
fi
if [ -n "$windows" ]; then
  packages+=(g++-mingw-w64-x86-64-posix wine wine64 zip unzip)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages need root: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
build_dir=${SERVOTUNE_BUILD_DIR:-build}
if [ -n "$packaging" ]; then
  build_dir=${SERVOTUNE_BUILD_DIR:-build-deb}
  # Debian builds with build type None, so that only these flags apply.
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  configure=(
    -DCMAKE_BUILD_TYPE=None
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
    -DSERVOTUNE_BUILD_TESTS=OFF -DSERVOTUNE_BUILD_BENCH=OFF
  )
fi
if [ -n "$windows" ]; then
  build_dir=${SERVOTUNE_BUILD_DIR:-build-windows}
  hidapi_source=$(scripts/hidapi-source.sh "$build_dir/hidapi")
  configure=(
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
    -DSERVOTUNE_HIDAPI_SOURCE_DIR="$hidapi_source"
  )
fi
cmake -S . -B "$build_dir" "${configure[@]}" ${SERVOTUNE_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
