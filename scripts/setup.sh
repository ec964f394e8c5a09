#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the program need (and any named in
# $EXTRA_PACKAGES), when missing, then configures and builds the project into build/ (or
# $BUILD_DIR) with $CMAKE_ARGS.
set -euo pipefail

packages=(
  g++ cmake make                 # compiler and build
  libboost-dev                   # Boost.Multiprecision (headers only): exact hour conversion
  qt6-base-dev libgl-dev libx11-dev  # Qt 6 Core and Widgets: the window; Xlib: timing its start-up
  libcli11-dev                   # CLI11: the command line's options and help
  nlohmann-json3-dev             # nlohmann-json: the command line's JSON and JSON Lines
  libutfcpp-dev                  # utfcpp (headers only): checking timetable files' UTF-8 and decoding UTF-16
  locales                        # German and Russian locales for the tests of the decimal comma and of Wine
  hyperfine time                 # timing whole processes and their memory in the benchmark scripts
  libgtest-dev libgmock-dev      # GoogleTest: the tests
  libbenchmark-dev               # Google Benchmark: the benchmarks
  clang libclang-rt-14-dev       # libFuzzer and its sanitizer runtimes: the fuzz targets
  xvfb xauth x11-utils xdotool xclip  # a real X server, keys and clipboard for the window smoke test
  poppler-utils                  # pdftotext: the test of the printed page
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0  # a screen-reader client (AT-SPI) reading the window in the monkey run
  dpkg-dev help2man desktop-file-utils appstream lintian  # packages, manual pages and their checks
  bash-completion pkg-config     # where the command line's bash completion is installed
  qt6-translations-l10n          # Qt's own texts (OK, edit menus) in the system language
  qt6-svg-dev                    # Qt SVG: saving the rotation chart as SVG
  fonts-dejavu-core fonts-liberation  # sans fonts for the window's Latin and Cyrillic texts
)

# A caller may need more, such as the Windows cross-build's toolchain and Wine.
read -r -a extra <<<"${EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")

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

# The command line reads the decimal separator from the C library's locale; its tests run it
# under de_DE.UTF-8, and the Windows check runs Wine under ru_RU.UTF-8 for the Russian code page
# (Wine reads file names typed in UTF-8 only under a locale the machine has). A fresh machine may
# not have generated them yet.
for locale in de_DE ru_RU; do
  if ! locale -a 2>/dev/null | grep -qi "^$locale\.utf-\?8$"; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
  fi
done

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --parallel "$(nproc)"
