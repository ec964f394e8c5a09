#!/usr/bin/env bash
# Cross-builds the computation, mexico-cli and their tests for 64-bit Windows with Debian's
# MinGW-w64 toolchain into build-windows/, and runs the engine's tests and the command-line
# cases under Wine, and the Win32 window (win32/), driven from the keyboard under Wine on Xvfb;
# then builds the MSI and the portable .zip and installs, starts and uninstalls the MSI.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-windows"
EXTRA_PACKAGES="wine wine64 wixl" "$root/scripts/windows-build.sh"

export WINEDEBUG=-all WINEPREFIX="$build/wine-prefix"
# One Wine server for all the test processes, instead of one start-up each.
wineserver -p || true
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot --init >/dev/null 2>&1 || true
ctest --test-dir "$build" --output-on-failure --timeout 300

# The installer and the portable archive, then the installer under Wine.
"$root/scripts/windows-package.sh"
version=$(sed -n 's/^project(MexicoAcapulco VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
xvfb-run --auto-servernum "$root/tests/win32/install.sh" "$build/mexico-$version-x64.msi" "$version"
