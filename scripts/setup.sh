#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the program need, when missing,
# then configures and builds the project into build/ (or $BUILD_DIR).
set -euo pipefail

packages=(
  g++ cmake make                 # compiler and build
  libboost-dev                   # Boost.Multiprecision (headers only): exact hour conversion
  qt6-base-dev libgl-dev         # Qt 6 Core and Widgets: the window and the command line
  libgtest-dev libgmock-dev      # GoogleTest: the tests
  libbenchmark-dev               # Google Benchmark: the benchmarks
  clang libclang-rt-14-dev       # libFuzzer and its sanitizer runtimes: the fuzz targets
  xvfb xauth x11-utils          # a real X server for the window smoke test
  fonts-dejavu-core fonts-liberation  # sans fonts for the window's Latin and Cyrillic texts
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)"
