#!/usr/bin/env bash
# Builds the Windows installer and the portable archive from the MinGW build in build-windows/
# (made by scripts/windows-check.sh, or by this script when it is missing):
#   build-windows/mexico-VERSION-x64.msi   installs mexico.exe and mexico-cli.exe (wixl)
#   build-windows/mexico-VERSION-x64.zip   the same two programs, to run from any folder, with a
#                                          short README in Russian (win32/README-ru.txt)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-windows"
EXTRA_PACKAGES="wixl" "$root/scripts/windows-build.sh"

version=$(sed -n 's/^project(MexicoAcapulco VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
staging="$build/package"
rm -rf "$staging"
mkdir -p "$staging"
# The programs as shipped: without their symbols.
x86_64-w64-mingw32-strip -o "$staging/mexico.exe" "$build/win32/mexico.exe"
x86_64-w64-mingw32-strip -o "$staging/mexico-cli.exe" "$build/cli/mexico-cli.exe"

cp "$root/win32/mexico.ico" "$staging/"
# wixl reads its sources by names relative to the folder it runs in.
sed -e "s|@PROJECT_VERSION@|$version|g" -e "s|@ICON@|mexico.ico|" \
    -e "s|@WINDOW_EXE@|mexico.exe|" -e "s|@CLI_EXE@|mexico-cli.exe|" \
    "$root/win32/mexico.wxs.in" >"$staging/mexico.wxs"
# wixl ignores the package's Platform: -a x64 makes it a 64-bit package.
(cd "$staging" && wixl -a x64 -o "$build/mexico-$version-x64.msi" mexico.wxs 2>&1 | grep -v "^$" >&2 || true)
[ -s "$build/mexico-$version-x64.msi" ] || { echo "windows-package: wixl made no installer" >&2; exit 1; }

rm -f "$build/mexico-$version-x64.zip"
# The README as Notepad reads it everywhere: UTF-8 with a byte order mark, CR LF line ends.
{ printf '\xEF\xBB\xBF'; sed 's/$/\r/' "$root/win32/README-ru.txt"; } >"$staging/README.txt"
(cd "$staging" && python3 -m zipfile -c "$build/mexico-$version-x64.zip" README.txt mexico.exe mexico-cli.exe)
ls -l "$build/mexico-$version-x64.msi" "$build/mexico-$version-x64.zip"
