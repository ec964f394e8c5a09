#!/usr/bin/env bash
# Cross-builds the computation, mexico-cli, the Win32 window and their tests for 64-bit Windows
# with Debian's MinGW-w64 toolchain into build-windows/, after installing what that needs (and
# any Debian packages named in $EXTRA_PACKAGES).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
EXTRA_PACKAGES="g++-mingw-w64-x86-64-posix ${EXTRA_PACKAGES:-}" BUILD_DIR="$root/build-windows" \
  CMAKE_ARGS="-DCMAKE_TOOLCHAIN_FILE=$root/cmake/mingw-w64-x86_64.cmake -DMEXICO_WINDOWS_CHECK=ON" \
  "$root/scripts/setup.sh"
