#!/usr/bin/env bash
# Builds the Debian packages into build-package/: mexico-cli (the command line alone, no
# graphical dependency) and mexico (the window, its menu entry, icon and AppStream data), then
# checks them with desktop-file-validate, appstreamcli and lintian; any error fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-package"
BUILD_DIR="$build" CMAKE_ARGS="-DCMAKE_INSTALL_PREFIX=/usr -DMEXICO_BUILD_BENCHMARKS=OFF" "$root/scripts/setup.sh"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)

desktop-file-validate "$root/data/ru.shuttle.Mexico.desktop"
appstreamcli validate --no-net --pedantic "$root/data/ru.shuttle.Mexico.metainfo.xml" >/dev/null
for deb in "$build"/*.deb; do
  echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
  # Errors fail the run; warnings and notes are shown.
  lintian --fail-on error --suppress-tags-from-file "$root/packaging/lintian-notes" "$deb"
done
