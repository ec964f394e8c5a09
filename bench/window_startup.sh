#!/usr/bin/env bash
# The window's start-up time and peak memory beside the smallest Qt Widgets program that maps a
# window, the smallest one that maps a window showing text, and the smallest main window with a
# menu bar and text, all launched in turns on one Xvfb server. Usage: bench/window_startup.sh [RUNS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
xvfb-run --auto-servernum "$build/bench/launch_timer" "${1:-40}" "$build/bench/minimal_window" "$build/bench/minimal_text_window" \
  "$build/bench/minimal_menu_window" "$build/window/mexico"
