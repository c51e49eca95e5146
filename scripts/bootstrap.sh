#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing, then configures and builds into build/.
# clang and its runtime are for scripts/fuzz.sh (libFuzzer); the build itself uses g++. umockdev
# emulates the kernel's side of an adapter for the tests of the real device path.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake g++ pkg-config make
  qt6-base-dev qt6-svg-dev qt6-base-dev-tools
  libhidapi-dev libudev-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev umockdev libumockdev-dev
  libcli11-dev nlohmann-json3-dev
  fonts-liberation xvfb xauth
  clang libclang-rt-14-dev
  help2man dpkg-dev file
)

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

build_dir=${SERVOTUNE_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${SERVOTUNE_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
