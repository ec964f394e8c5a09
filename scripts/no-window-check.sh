#!/usr/bin/env bash
# Builds without the window into build-no-window/, where the configure step may not even look
# for Qt, and runs every test that is left: the computation, the files, mexico-cli and its
# cases. Proves the command line, its tests and the benchmarks need no Qt.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-no-window"
BUILD_DIR="$build" CMAKE_ARGS="-DMEXICO_WINDOW=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON" "$root/scripts/setup.sh"
ctest --test-dir "$build" --output-on-failure --timeout 600
